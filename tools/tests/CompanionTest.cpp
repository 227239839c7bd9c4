// ecuctl end to end: the real program, the real link library, a virtual ECU
// on a real pseudo-terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Companion.h"
#include "ConfCar.h"
#include "EcuMemory.h"
#include "LogWriter.h"
#include "VirtualEcuOnPty.h"

namespace {

namespace fs = std::filesystem;
using linktest::EcuOnPty;

// code stays -1 when the program could not be started or did not exit normally.
struct Outcome {
  int code = -1;
  std::string output;  // standard output and error together
};

// Each run first hands the port to linktest::UsePort, then starts the built program through the
// shell with err merged into the output. The arguments are inserted as they are, so the shell
// splits them on spaces.
Outcome Ecuctl(const std::string& port, const std::string& args) {
  linktest::UsePort(port);
  Outcome run;
  FILE* pipe = ::popen((std::string(ECUCTL_PATH) + " " + args + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.output.append(buffer, n);
  }
  const int status = ::pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Counts the ECU's logged commands that begin with "WRITE", using rfind from position 0 as a
// prefix test.
int Writes(vecu::VirtualEcu& ecu) {
  int writes = 0;
  for (const auto& line : ecu.CommandLog()) writes += line.rfind("WRITE", 0) == 0;
  return writes;
}

// File creates the directory on first use, and TearDown removes it with everything in it.
class Companion : public ::testing::Test {
 protected:
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const std::string& name) {
    fs::create_directories(dir_);
    return (dir_ / name).string();
  }
  fs::path dir_ = fs::temp_directory_path() / ("ecuctl-" + std::to_string(::getpid()));
};

TEST_F(Companion, IdentifiesTheEcu) {
  EcuOnPty ecu;
  const Outcome run = Ecuctl(ecu.Port(), "identify");
  EXPECT_EQ(run.code, kExitOk) << run.output;
  // Checks the whole output exactly, both the identification line and the port line.
  EXPECT_EQ(run.output, "type code 18, variant 0, feature flags 1, version 23\nport COM1\n");
}

// A configuration read from one ECU and written into another leaves the two
// with identical memories.
TEST_F(Companion, AFileSavedFromOneEcuLoadsIntoAnother) {
  EcuOnPty source;
  EcuOnPty target;
  const struct {
    int address, index, value;
  } changes[] = {{2, 0, 97},   {25, 1, 120}, {27, 1, 33},   {59, 0, 131}, {60, 3, 170},
                 {61, 5, 240}, {54, 0, 35},  {22, 0, 0x8B}, {1, 0, 0x15}, {56, 0, 48}};
  auto memory = source.Ecu().Memory();
  for (const auto& c : changes) {
    // Written through the protocol, as a technician's tool would.
    linktest::UsePort(source.Port());
    serlink::SerialEcuLink link;
    ASSERT_TRUE(link.OpenLink());
    ASSERT_TRUE(link.WriteParameterElement(c.address, c.index, c.value));
  }
  const std::string file = File("car.dmr");
  const Outcome saved = Ecuctl(source.Port(), "read " + file);
  ASSERT_EQ(saved.code, kExitOk) << saved.output;
  const Outcome loaded = Ecuctl(target.Port(), "write " + file);
  ASSERT_EQ(loaded.code, kExitOk) << loaded.output;
  // The second check rules out two memories that are equal only because neither was ever changed.
  EXPECT_EQ(target.Ecu().Memory(), source.Ecu().Memory());
  EXPECT_NE(target.Ecu().Memory(), vecu::EcuMemory());
}

TEST_F(Companion, GetsAndSetsInEngineeringUnits) {
  EcuOnPty ecu;
  const struct {
    const char* args;
    const char* shown;
    int address, index, raw;
  } cases[] = {
      {"set 56 2500", "2500\n", 56, 0, 48},
      {"set 23 2.0", "2\n", 23, 0, 102},
      {"set 25 2 4", "4\n", 25, 2, 204},
      {"set 64 1", "1\n", 1, 0, 16},
      {"set 58 40", "", 58, 0, RawOfTemperature(40)},
      {"set 2 0", "0\n", 2, 0, 51},
  };
  // Each set must exit with kExitOk, print its shown text at the start of the output and leave the
  // given raw value in memory. An empty shown text matches any output.
  for (const auto& c : cases) {
    const Outcome run = Ecuctl(ecu.Port(), c.args);
    EXPECT_EQ(run.code, kExitOk) << c.args << ": " << run.output;
    EXPECT_EQ(run.output.rfind(c.shown, 0), 0u) << c.args << ": " << run.output;
    EXPECT_EQ(ecu.Ecu().Memory().Get(c.address, c.index), c.raw) << c.args;
  }
  EXPECT_EQ(Ecuctl(ecu.Port(), "get 56").output, "2500\n");
  EXPECT_EQ(Ecuctl(ecu.Port(), "get 25").output, "0 2 4\n");
  // Identifier 72 is the customer code, which is checked through CustomerCode rather than Get.
  EXPECT_EQ(Ecuctl(ecu.Port(), "set 72 123").code, kExitOk);
  EXPECT_EQ(ecu.Ecu().Memory().CustomerCode(), 123);
}

TEST_F(Companion, ARefusedValueHasItsOwnExitCode) {
  vecu::EcuOptions options = EcuOnPty::Still();
  options.refusedAddresses = {56};
  EcuOnPty ecu(options);
  // The ECU refuses address 56: the set exits with kExitRefused and memory keeps 60.
  const Outcome set = Ecuctl(ecu.Port(), "set 56 3000");
  EXPECT_EQ(set.code, kExitRefused) << set.output;
  EXPECT_NE(set.output.find("refused"), std::string::npos);
  EXPECT_EQ(ecu.Ecu().Memory().Get(56), 60);

  EcuOnPty other;
  const std::string file = File("other.dmr");
  linktest::UsePort(other.Port());
  // A file from a second ECU, with 56 changed, fails the same way on the refusing ECU, and the
  // message names 56.
  ASSERT_EQ(Ecuctl(other.Port(), "set 56 1000").code, kExitOk);
  ASSERT_EQ(Ecuctl(other.Port(), "read " + file).code, kExitOk);
  const Outcome loaded = Ecuctl(ecu.Port(), "write " + file);
  EXPECT_EQ(loaded.code, kExitRefused) << loaded.output;
  EXPECT_NE(loaded.output.find("56"), std::string::npos) << loaded.output;
}

TEST_F(Companion, ABadFileIsRefusedBeforeAnythingIsWritten) {
  EcuOnPty ecu;
  const std::string good = File("good.dmr");
  ASSERT_EQ(Ecuctl(ecu.Port(), "read " + good).code, kExitOk);
  std::vector<std::string> lines;
  {
    std::ifstream in(good);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  const struct {
    int line;  // 0-based line to replace, -1 to cut the file after 40 lines
    const char* text;
  } damage[] = {{0, "#define start  \"Other\"\r"}, {-1, ""},       {4, "3 3 300\r"}, {4, "4 4 0\r"},
                {27, "25 12569 0 102\r"},          {1, "18 0 1\r"}};
  for (const auto& d : damage) {
    auto copy = lines;
    if (d.line < 0)
      copy.resize(40);
    else
      copy[static_cast<std::size_t>(d.line)] = d.text;
    const std::string bad = File("bad.dmr");
    std::ofstream out(bad, std::ios::binary);
    for (const auto& line : copy) out << line << "\n";
    out.close();
    const Outcome run = Ecuctl(ecu.Port(), "write " + bad);
    EXPECT_EQ(run.code, kExitBadFile) << d.text << ": " << run.output;
  }
  EXPECT_EQ(Ecuctl(ecu.Port(), "write " + File("missing.dmr")).code, kExitBadFile);
  // No damaged or missing file may reach the write stage. Across all the runs, not one WRITE
  // reaches the ECU.
  EXPECT_EQ(Writes(ecu.Ecu()), 0);
}

TEST_F(Companion, NoEcuAndAWrongEcuAreToldApart) {
  // A port that does not exist and a terminal that never answers both give kExitNoEcu.
  EXPECT_EQ(Ecuctl("/dev/ttyUSB-not-here", "identify").code, kExitNoEcu);
  vecu::PseudoTerminal silent;
  std::string error;
  ASSERT_TRUE(silent.Open(&error));
  EXPECT_EQ(Ecuctl(silent.SlavePath(), "identify").code, kExitNoEcu);
  // An ECU with another type code or variant is rejected with kExitRejectedEcu after exactly two
  // commands, so nothing is read or written.
  for (const vecu::Identity id : {vecu::Identity{17, 0, 1, 1}, vecu::Identity{18, 1, 1, 1}}) {
    vecu::EcuOptions options = EcuOnPty::Still();
    options.identity = id;
    EcuOnPty wrong(options);
    const Outcome run = Ecuctl(wrong.Port(), "get 2");
    EXPECT_EQ(run.code, kExitRejectedEcu) << run.output;
    EXPECT_EQ(wrong.Ecu().CommandLog().size(), 2u) << "ping and identification only";
  }
}

TEST_F(Companion, EraseOnlyWithConfirmation) {
  EcuOnPty ecu;
  ASSERT_EQ(Ecuctl(ecu.Port(), "set 56 2500").code, kExitOk);
  // Without --yes the erase is a usage mistake, and the value set before (raw 48) stays.
  EXPECT_EQ(Ecuctl(ecu.Port(), "erase").code, kExitUsage);
  EXPECT_EQ(ecu.Ecu().Memory().Get(56), 48);
  EXPECT_EQ(Ecuctl(ecu.Port(), "erase --yes").code, kExitOk);
  EXPECT_EQ(ecu.Ecu().Memory(), vecu::EcuMemory());
}

// The ECU takes the erase, then the cable goes while its factory values are
// read back: the outcome is said once, when it is known, and it is not
// "erased".
TEST_F(Companion, AnEraseCutShortSaysSoOnceAndNotDone) {
  vecu::ServeOptions serve;
  // The connection (2), the full read before the erase (55), the erase (1)
  // and part of the read back.
  serve.faults.pullAfterRequests = 2 + 55 + 1 + 10;
  EcuOnPty ecu(EcuOnPty::Still(), serve);
  const Outcome run = Ecuctl(ecu.Port(), "erase --yes");
  EXPECT_EQ(run.code, kExitLinkLost) << run.output;
  EXPECT_EQ(run.output.find("erased"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("the ECU took the erase, then stopped answering"), std::string::npos)
      << run.output;
  // One line of ecuctl's own (the library may add its reason on another).
  std::istringstream lines(run.output);
  int own = 0;
  // Counts only the lines that start with "ecuctl: ". The outcome must be reported on exactly one
  // of them.
  for (std::string line; std::getline(lines, line);) own += line.rfind("ecuctl: ", 0) == 0;
  EXPECT_EQ(own, 1) << run.output;
}

// ecuctl read saves only onto a regular file or a new name: a name that is a
// device (here through a link) is refused with the reason and left alone.
TEST_F(Companion, ReadRefusesToSaveOverWhatIsNotAFile) {
  EcuOnPty ecu;
  const std::string link = File("device.dmr");
  // The symlink points at /dev/null. After the refusal it must still point there.
  fs::create_symlink("/dev/null", link);
  const Outcome run = Ecuctl(ecu.Port(), "read " + link);
  EXPECT_EQ(run.code, kExitBadFile) << run.output;
  EXPECT_NE(run.output.find("not saved: " + link + " is a device, not a regular file"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("saved " + link), std::string::npos) << run.output;
  EXPECT_EQ(fs::read_symlink(link), "/dev/null");
}

TEST_F(Companion, StreamsLiveValuesAsCsv) {
  vecu::EcuOptions running;
  // timeScale 20 makes the virtual engine run, so live values change between samples.
  running.timeScale = 20;
  EcuOnPty ecu(running);
  const Outcome run = Ecuctl(ecu.Port(), "live --csv --samples 3 --interval 10");
  ASSERT_EQ(run.code, kExitOk) << run.output;
  std::istringstream lines(run.output);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(
      line,
      "sample,rpm,lambda_v,tps_v,temperature_c,gas_level,fuel,actuator,default_position,cut_off");
  for (int n = 0; n < 3; ++n) {
    ASSERT_TRUE(std::getline(lines, line));
    // Each row starts with its sample number counted from 0 and has nine commas, matching the ten
    // header columns.
    EXPECT_EQ(line.rfind(std::to_string(n) + ",", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 9) << line;
  }
}

// A recording made with ecuctl, then described and converted: the three
// commands agree on the records, and the RPM channel carries the engine's.
TEST_F(Companion, RecordsALogThatInfoAndCsvAgreeOn) {
  vecu::EcuOptions running;
  running.timeScale = 20;
  EcuOnPty ecu(running);
  const std::string log = File("session.mlg");
  const Outcome recorded = Ecuctl(ecu.Port(), "log --seconds 3 --rate 20 " + log);
  ASSERT_EQ(recorded.code, kExitOk) << recorded.output;
  std::istringstream summary(recorded.output);
  std::size_t records = 0;
  // The record count is read as the first number of the log command's output.
  summary >> records;
  EXPECT_GT(records, 20u) << recorded.output;
  EXPECT_NE(recorded.output.find(" records written to " + log + " in "), std::string::npos);

  const Outcome info = Ecuctl(ecu.Port(), "log-info " + log);
  ASSERT_EQ(info.code, kExitOk) << info.output;
  EXPECT_NE(info.output.find("\nrecords " + std::to_string(records) + "\n"), std::string::npos)
      << info.output;
  EXPECT_NE(info.output.find("  RPM [rpm] U16"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("info ECU type 18 variant 0 version 23; recorded by ecuctl; rate 20 Hz"),
            std::string::npos) << info.output;

  const Outcome csv = Ecuctl(ecu.Port(), "log-csv " + log);
  ASSERT_EQ(csv.code, kExitOk) << csv.output;
  std::istringstream lines(csv.output);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("Time,RPM,Lambda,TPS,", 0), 0u) << line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("s,rpm,V,V,", 0), 0u) << line;
  std::size_t rows = 0, turning = 0;
  while (std::getline(lines, line)) {
    // Lines that do not end in a comma are taken as marker lines and are not counted.
    if (line.back() != ',') continue;  // a marker's line
    ++rows;
    // The RPM field is the text between the first and second commas.
    const std::string rpm = line.substr(line.find(',') + 1, line.find(',', line.find(',') + 1) -
                                                                line.find(',') - 1);
    turning += rpm != "0";
  }
  EXPECT_EQ(rows, records);
  // More than half of the rows must show a non-zero RPM.
  EXPECT_GT(turning, records / 2) << "the engine runs";

  const std::string out = File("session.csv");
  const Outcome converted = Ecuctl(ecu.Port(), "log-csv " + log + " " + out);
  EXPECT_EQ(converted.code, kExitOk) << converted.output;
  std::ifstream written(out);
  std::stringstream text;
  text << written.rdbuf();
  // Converting into a file must produce exactly what log-csv prints to stdout.
  EXPECT_EQ(text.str(), csv.output);
}

TEST_F(Companion, LogCommandMistakesAndBadLogs) {
  std::ofstream(File("not-a-log.mlg")) << "hello";
  const std::pair<std::string, int> cases[] = {
      {"log", kExitUsage},
      {"log --rate 0 " + File("a.mlg"), kExitUsage},
      {"log --seconds x " + File("a.mlg"), kExitUsage},
      {"log-info --rate 20 " + File("a.mlg"), kExitUsage},
      {"log-csv a b c", kExitUsage},
      {"log-info " + File("missing.mlg"), kExitBadFile},
      {"log-info " + File("not-a-log.mlg"), kExitBadFile},
      {"log-csv " + File("not-a-log.mlg"), kExitBadFile},
  };
  for (const auto& [args, code] : cases) {
    // These mistakes and bad files are caught before any ECU is needed, so the port does not
    // exist.
    const Outcome run = Ecuctl("/nonexistent", args);
    EXPECT_EQ(run.code, code) << args << ": " << run.output;
  }
  EXPECT_NE(Ecuctl("", "log-info " + File("not-a-log.mlg")).output.find("not an MLVLG log"),
            std::string::npos);
}

// log-csv never puts its CSV over the log, by the log's own name or through
// a link, and never opens what is no regular file (a FIFO would block it for
// ever); the log keeps every byte.
TEST_F(Companion, LogCsvNeverGoesOverTheLogNorIntoAFifo) {
  const std::string log = File("kept.mlg");
  {
    logging::LogWriter writer;
    const logging::Channel rpm{logging::ValueType::U16, "RPM", "rpm"};
    // Fifty records of one U16 RPM channel, valued 800 to 849, 0.1 s apart.
    ASSERT_TRUE(writer.Open(log, 1700000000, {&rpm, 1}, "test"));
    for (int i = 0; i < 50; ++i) {
      const double value = 800 + i;
      writer.AppendRecord(i * 0.1, {&value, 1});
    }
    writer.Close();
  }
  const auto bytes = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string before = bytes(log);
  fs::create_symlink(log, File("link.mlg"));
  ASSERT_EQ(::mkfifo(File("pipe.csv").c_str(), 0600), 0);
  fs::create_directory(File("folder.csv"));
  // Writing onto the log, by its own name or through the link in either position, is a usage
  // mistake. A FIFO or a folder as the target is a bad file. The log's bytes are checked unchanged
  // after every case.
  const std::pair<std::string, int> cases[] = {
      {"log-csv " + log + " " + log, kExitUsage},
      {"log-csv " + log + " " + File("link.mlg"), kExitUsage},
      {"log-csv " + File("link.mlg") + " " + log, kExitUsage},
      {"log-csv " + log + " " + File("pipe.csv"), kExitBadFile},
      {"log-csv " + log + " " + File("folder.csv"), kExitBadFile},
  };
  for (const auto& [args, code] : cases) {
    const Outcome run = Ecuctl("", args);
    EXPECT_EQ(run.code, code) << args << ": " << run.output;
    EXPECT_EQ(bytes(log), before) << args;
  }
  // The FIFO must still exist as a FIFO, so it was neither opened nor replaced.
  EXPECT_TRUE(fs::is_fifo(File("pipe.csv")));
  EXPECT_EQ(Ecuctl("", "log-csv " + log + " " + File("new.csv")).code, kExitOk);
  EXPECT_EQ(bytes(File("new.csv")).rfind("RPM", 0), 0u) << bytes(File("new.csv")).substr(0, 80);
}

// Texts a log carries (its info, a channel's name and units, a marker) reach
// the terminal with their control characters shown, never acted on: an
// escape sequence could retitle the window or hide what follows.
TEST_F(Companion, LogTextsReachTheTerminalWithTheirControlCharactersShown) {
  const std::string log = File("hostile.mlg");
  {
    logging::LogWriter writer;
    // ESC and BEL are placed in the channel's name and units, in the info and in a marker.
    const logging::Channel channel{logging::ValueType::U16, "R\x1B[2J", "r\x07"};
    ASSERT_TRUE(writer.Open(log, 1700000000, {&channel, 1}, "info \x1B]0;owned\x07"));
    const double value = 1;
    writer.AppendRecord(0, {&value, 1});
    writer.AppendMarker(0, "mark \x1B[8m");
    writer.Close();
  }
  for (const char* command : {"log-info ", "log-csv "}) {
    const Outcome run = Ecuctl("", command + log);
    EXPECT_EQ(run.code, kExitOk) << command << run.output;
    // No raw ESC or BEL may appear in either command's output, and the name must show ESC written
    // out as the text "\x1B".
    EXPECT_EQ(run.output.find('\x1B'), std::string::npos) << command << run.output;
    EXPECT_EQ(run.output.find('\x07'), std::string::npos) << command << run.output;
    EXPECT_NE(run.output.find("R\\x1B[2J"), std::string::npos) << command << run.output;
  }
}

TEST_F(Companion, ALostEcuDuringACommand) {
  vecu::ServeOptions serve;
  // The cable goes after 12 requests, in the middle of the read.
  serve.faults.pullAfterRequests = 12;
  EcuOnPty ecu(EcuOnPty::Still(), serve);
  const Outcome run = Ecuctl(ecu.Port(), "read " + File("lost.dmr"));
  EXPECT_EQ(run.code, kExitLinkLost) << run.output;
  // A read cut short leaves no file behind.
  EXPECT_FALSE(fs::exists(dir_ / "lost.dmr"));
}

// The customer code is a write the store never reads back: ecuctl reports
// the link's own answer, not the store's.
TEST_F(Companion, TheCustomerCodeTellsWhatTheEcuAnswered) {
  EcuOnPty ecu;
  const Outcome taken = Ecuctl(ecu.Port(), "set 72 456");
  EXPECT_EQ(taken.code, kExitOk) << taken.output;
  EXPECT_EQ(ecu.Ecu().Memory().CustomerCode(), 456);

  const std::size_t before = ecu.Ecu().CommandLog().size();
  // Values that are out of range or not whole numbers are refused as usage mistakes before
  // anything is sent, so the command log does not grow.
  for (const char* args : {"set 72 1000", "set 72 70000", "set 72 -1", "set 72 12.5"}) {
    const Outcome run = Ecuctl(ecu.Port(), args);
    EXPECT_EQ(run.code, kExitUsage) << args << ": " << run.output;
  }
  EXPECT_EQ(ecu.Ecu().CommandLog().size(), before) << "nothing was sent";
  EXPECT_EQ(ecu.Ecu().Memory().CustomerCode(), 456);

  vecu::EcuOptions refusing = EcuOnPty::Still();
  // Refusing address 64 makes the customer code write fail with kExitRefused, and the code stays
  // 0.
  refusing.refusedAddresses = {64};
  EcuOnPty locked(refusing);
  const Outcome refused = Ecuctl(locked.Port(), "set 72 123");
  EXPECT_EQ(refused.code, kExitRefused) << refused.output;
  EXPECT_NE(refused.output.find("refused"), std::string::npos) << refused.output;
  EXPECT_EQ(locked.Ecu().Memory().CustomerCode(), 0);

  vecu::ServeOptions silent;
  silent.faults.pullAfterRequests = 2;  // the connection's ping and the identification
  EcuOnPty gone(EcuOnPty::Still(), silent);
  const Outcome lost = Ecuctl(gone.Port(), "set 72 123");
  // With the cable gone right after the connection, the result is kExitLinkLost and the code stays
  // 0.
  EXPECT_EQ(lost.code, kExitLinkLost) << lost.output;
  EXPECT_EQ(gone.Ecu().Memory().CustomerCode(), 0);
}

// The cable goes in the middle of a file write: the count of values written
// is the count the ECU took, and the message says the ECU holds a mix.
TEST_F(Companion, AWriteCutShortSaysHowFarItCame) {
  const std::string file = File("changed.dmr");
  {
    EcuOnPty source;
    ASSERT_EQ(Ecuctl(source.Port(), "set 56 1000").code, kExitOk);
    ASSERT_EQ(Ecuctl(source.Port(), "read " + file).code, kExitOk);
  }
  vecu::ServeOptions serve;
  // The connection (2 requests) and the full read (55) go through; the cable
  // goes some way into the write.
  serve.faults.pullAfterRequests = 2 + 55 + 20;
  EcuOnPty ecu(EcuOnPty::Still(), serve);
  const Outcome run = Ecuctl(ecu.Port(), "write " + file);
  EXPECT_EQ(run.code, kExitLinkLost) << run.output;
  const int written = Writes(ecu.Ecu());
  EXPECT_GT(written, 0);
  // The count in the message must equal the number of WRITE commands the ECU logged.
  EXPECT_NE(run.output.find("after " + std::to_string(written) + " of "), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("part of the new configuration and part of the old"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Write the file again"), std::string::npos) << run.output;
}

TEST_F(Companion, CommandLineMistakes) {
  EcuOnPty ecu;
  // Each case is a mistake on the command line: an unknown command, a missing operand, an
  // identifier out of range, a bad value, an index on a parameter that takes none, a zero sample
  // count or an unknown option.
  for (const char* args : {"fly", "get", "get 80", "set 56 fast", "set 1 3", "set 2 7",
                           "set 25 3 1.0", "set 56 1 2", "live --samples 0", "--bogus identify"}) {
    const Outcome run = Ecuctl(ecu.Port(), args);
    EXPECT_EQ(run.code, kExitUsage) << args << ": " << run.output;
  }
  // The ECU's command log is still empty after every run, so no mistake opened the link.
  EXPECT_TRUE(ecu.Ecu().CommandLog().empty()) << "nothing reached the ECU";
}

// The identifiers' range and the arrays come from the parameter table; the
// help and the messages read as they always have.
TEST_F(Companion, HelpAndMistakesNameTheIdentifiers) {
  // The help must contain both lines exactly as given, spacing included.
  const std::string help = CompanionUsage();
  for (const char* line :
       {"  get ID                     show parameter ID (0..74) in its units\n",
        "  set ID INDEX VALUE         write one element of array 25, 27, 60 or 61\n"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line << help;
  }
  const struct {
    const char* args;
    const char* message;
  } mistakes[] = {
      {"get 75", "a parameter identifier runs 0..74"},
      {"set 75 3", "a parameter identifier runs 0..74"},
      {"set 56 1 2", "only arrays 25, 27, 60, 61 take an index"},
  };
  for (const auto& m : mistakes) {
    // The port does not exist, because these mistakes must be reported before any connection.
    const Outcome run = Ecuctl("/dev/no-such-port", m.args);
    EXPECT_EQ(run.code, kExitUsage) << m.args;
    EXPECT_NE(run.output.find(m.message), std::string::npos) << m.args << ": " << run.output;
  }
}

TEST_F(Companion, SaysItsVersion) {
  const Outcome run = Ecuctl("/dev/no-such-port", "--version");
  EXPECT_EQ(run.code, kExitOk) << run.output;
  // --version prints exactly the text CompanionVersion returns.
  EXPECT_EQ(run.output, CompanionVersion());
}

}  // namespace
