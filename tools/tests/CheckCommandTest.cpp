// ecuctl check: its command line, its text, and its verdict and exit code on
// logs, small synthetic ones and ones recorded from the virtual ECU on a
// bench test.
#include "CheckCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BenchPolling.h"
#include "Companion.h"
#include "ConfCar.h"
#include "FromLive.h"
#include "Parameters.h"
#include "SessionRecorder.h"
#include "SyntheticDrive.h"
#include "SyntheticLog.h"

namespace {

namespace fs = std::filesystem;
using calibration::Sample;
using calibration::testing::Recording;
using calibration::testing::Wave;

// Each test gets a directory of its own, created before the test and removed with all its content
// afterwards.
class CheckCommand : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The process id in the name keeps test processes that run at the same time from sharing files.
  fs::path dir_ = fs::temp_directory_path() / ("ecuctl-check-" + std::to_string(::getpid()));
};

// The option parser has to turn --probe and --probe-offset into lambdaLow and lambdaHigh, and
// --warm into changeOverTemperature. The actuator windows always stay at the factory values.
TEST_F(CheckCommand, OptionsGiveTheProbeScaleAndWarmth) {
  ConfCar factory("factory.dmr");
  const calibration::CarSettings factoryCar = calibration::CarSettingsOf(factory);
  struct Case {
    std::vector<std::string> args;
    int low, high, warm;
    bool csv;
  };
  // Options may come before or after the log name. A negative --warm is accepted. The fourth case
  // has no --probe and expects 0 and 100, so it holds only while the factory file's probe scale is
  // 0..100.
  const Case cases[] = {
      {{"check", "a.mlg"}, factoryCar.lambdaLow, factoryCar.lambdaHigh,
       factoryCar.changeOverTemperature, false},
      {{"check", "a.mlg", "--probe", "3", "--warm", "40"}, 500, 0, 40, false},
      {{"check", "--probe", "5", "--probe-offset", "0.9", "a.mlg", "--csv"}, 90, 170,
       factoryCar.changeOverTemperature, true},
      {{"check", "a.mlg", "--warm", "-5"}, 0, 100, -5, false},
  };
  for (const Case& c : cases) {
    CheckOptions options;
    std::string error;
    ASSERT_TRUE(ParseCheckOptions(c.args, &options, &error)) << error;
    EXPECT_EQ(options.file, "a.mlg");
    EXPECT_EQ(options.csv, c.csv);
    // The argument count is streamed to tell the failing case apart from the others.
    EXPECT_EQ(options.car.lambdaLow, c.low) << c.args.size();
    EXPECT_EQ(options.car.lambdaHigh, c.high) << c.args.size();
    EXPECT_EQ(options.car.changeOverTemperature, c.warm) << c.args.size();
    // The actuator's windows are always the factory ones.
    EXPECT_EQ(options.car.idleUp, factoryCar.idleUp);
    EXPECT_EQ(options.car.offIdleDown, factoryCar.offIdleDown);
  }
}

// Each bad command line must exit with kExitUsage, name its reason on err and print nothing on
// out. A comma decimal, "nan" and a fraction for --warm all count as bad values.
TEST_F(CheckCommand, RefusesABadCommandLineWithAReason) {
  const struct {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{"check"}, "needs a log"},
      {{"check", "a.mlg", "b.mlg"}, "one log"},
      {{"check", "a.mlg", "--probe", "6"}, "bad value '6' for --probe"},
      {{"check", "a.mlg", "--probe", "1.5"}, "bad value '1.5'"},
      {{"check", "a.mlg", "--probe-offset", "0,9"}, "bad value '0,9'"},
      {{"check", "a.mlg", "--probe-offset", "nan"}, "bad value 'nan'"},
      {{"check", "a.mlg", "--warm", "20.5"}, "bad value '20.5' for --warm"},
      {{"check", "a.mlg", "--warm"}, "--warm needs a value"},
      {{"check", "a.mlg", "--fast"}, "unknown option --fast"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckCommand(c.args, out, err), kExitUsage) << c.reason;
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
  }
}

TEST_F(CheckCommand, PrintsAVerdictPerBandAndFuel) {
  Recording r;
  // Petrol at idle for 25 s, then gas at idle with the given wave. No 2500 rpm phase is recorded,
  // so both 2500 rpm lines must report the phase as not recorded.
  r.Phase(false, 800, 25).Phase(true, 800, 25, {0.5, 0.5, 0, 1});
  const auto result = calibration::Check(r.samples, r.car);
  std::ostringstream text;
  PrintCheck(result, false, text);
  const std::string expected[] = {
      "idle      petrol  OK; switching 2.0/s, lean 51 %, mean 0.49 V (22.6 s counted)\n",
      "idle      gas     lambda not switching on gas; switching 0.0/s, lean 0 %, mean 0.50 V, "
      "actuator 100 +- 4 steps, upper limit 0 %, lower limit 0 % (23.0 s counted)\n",
      "                  Check the lambda probe, its wiring to the ECU and the emulation "
      "setting.\n",
      "2500 rpm  petrol  not enough data: this phase was not recorded\n",
      "                  Hold the band for at least 20 s on this fuel.\n",
      "2500 rpm  gas     not enough data: this phase was not recorded\n",
  };
  // Each expected line is searched from the end of the previous match. This enforces their order
  // while still allowing other lines between them.
  std::size_t at = 0;
  for (const std::string& line : expected) {
    const std::size_t found = text.str().find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\nin\n" << text.str();
    at = found + line.size();
  }
  std::ostringstream csv;
  PrintCheck(result, true, csv);
  // In CSV mode the header comes first, and the idle gas row carries the verdict as a kebab-case
  // token followed by an empty field.
  EXPECT_EQ(csv.str().substr(0, 10), "band,fuel,");
  EXPECT_NE(csv.str().find("\nidle,gas,lambda-not-switching,,"), std::string::npos);
}

// Small logs, written as the recorder writes them: each gives its verdict
// and the exit code that goes with it.
TEST_F(CheckCommand, VerdictAndExitCodeOfALog) {
  // Records four 25 s phases: petrol idle, petrol 2500, gas idle and gas 2500. Only the gas phases
  // take the given wave, and an empty wave is the default.
  const auto both = [](Recording& r, const Wave& gas = {}) {
    r.Phase(false, 800, 25).Phase(false, 2500, 25).Phase(true, 800, 25, gas).Phase(true, 2500, 25, gas);
  };
  struct Case {
    const char* name;
    std::function<void(Recording&)> drive;
    std::vector<std::string> options;
    int code;
    // Prefixed with "\n" when searched, so it must start a line of the output.
    const char* line;  // a line of the CSV that must be there
  };
  const Case cases[] = {
      {"every band OK", [&](Recording& r) { both(r); }, {}, kCheckAllOk, "2500,gas,ok,"},
      {"lean on gas", [&](Recording& r) { both(r, {0.08, 0.08, 0, 1}); }, {}, kCheckAdjust,
       "idle,gas,lean-on-gas,"},
      {"petrol only", [](Recording& r) { r.Phase(false, 800, 25).Phase(false, 2500, 25); }, {},
       kCheckNotEnoughData, "idle,gas,not-enough-data,not-recorded,"},
      {"one band to adjust, the other missing",
       [](Recording& r) { r.Phase(false, 800, 25).Phase(true, 800, 25, {0.92, 0.92, 0, 1}); },
       {}, kCheckAdjust, "idle,gas,rich-on-gas,"},
      {"gas cold",
       [&](Recording& r) {
         // The last argument edits every sample of the phase. Here the gas phase runs at 10
         // degrees against a --warm of 30, so it is judged cold.
         r.Phase(false, 800, 25).Phase(true, 800, 25, {}, [](Sample& s) { s.temperature = 10; });
       },
       {"--warm", "30"}, kCheckNotEnoughData, "idle,gas,not-enough-data,cold,"},
      {"no temperature readings",
       [&](Recording& r) {
         both(r);
         // A log with no temperature readings is not taken as cold, and every band still comes out
         // OK.
         for (Sample& s : r.samples) s.temperature = calibration::kNoTemperature;
       },
       {}, kCheckAllOk, "idle,gas,ok,"},
      {"inverted probe, told", [&](Recording& r) { r.car.lambdaLow = 500, r.car.lambdaHigh = 0; both(r); },
       {"--probe", "3"}, kCheckAllOk, "idle,petrol,ok,"},
      // Taken as a 0-1 V probe, 5-0 V voltages never come below its middle.
      {"inverted probe, not told",
       [&](Recording& r) { r.car.lambdaLow = 500, r.car.lambdaHigh = 0; both(r); }, {},
       kCheckNotEnoughData, "idle,petrol,not-enough-data,no-switching,"},
      {"empty log", [](Recording&) {}, {}, kCheckNotEnoughData,
       "idle,petrol,not-enough-data,not-recorded,"},
  };
  // Every case writes the same drive.mlg in the fixture's directory, replacing the previous case's
  // log.
  for (const Case& c : cases) {
    Recording r;
    c.drive(r);
    const std::string log = Path("drive.mlg");
    std::string error;
    ASSERT_TRUE(calibration::testing::WriteLog(log, r.samples, &error)) << error;
    // Case options are appended after --csv, so they also follow the log name.
    std::vector<std::string> args = {"check", log, "--csv"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckCommand(args, out, err), c.code) << c.name << "\n" << out.str() << err.str();
    EXPECT_NE(out.str().find(std::string("\n") + c.line), std::string::npos)
        << c.name << "\n" << out.str();
    // Something is written to err exactly when the code is kCheckNotEnoughData, and err stays
    // empty for OK and adjust verdicts.
    EXPECT_EQ(err.str().empty(), c.code != kCheckNotEnoughData) << c.name << ": " << err.str();
  }
}

// A file that is no log is refused as a bad file; a log cut short is judged
// on what it holds, and says so.
TEST_F(CheckCommand, UnreadableAndCutShortLogs) {
  Recording r;
  r.Phase(false, 800, 25).Phase(true, 800, 25, {0.08, 0.08, 0, 1});
  const std::string log = Path("drive.mlg");
  std::string error;
  ASSERT_TRUE(calibration::testing::WriteLog(log, r.samples, &error)) << error;
  const std::string cut = Path("cut.mlg");
  fs::copy_file(log, cut);
  // Cutting 7 bytes off the end leaves the last block incomplete, so the check must say it stopped
  // at the last whole block.
  fs::resize_file(cut, fs::file_size(log) - 7);
  std::ofstream(Path("notes.mlg")) << "not a log\n";
  // The FIFO must be refused before it is opened, since opening a FIFO with no writer would block.
  ASSERT_EQ(::mkfifo(Path("fifo.mlg").c_str(), 0600), 0);
  const struct {
    std::string file;
    int code;
    const char* message;
  } cases[] = {
      {Path("missing.mlg"), kExitBadFile, "cannot be read"},
      {Path("notes.mlg"), kExitBadFile, "cannot be read"},
      {dir_.string(), kExitBadFile, "not a regular file"},
      {Path("fifo.mlg"), kExitBadFile, "not a regular file"},
      {cut, kCheckAdjust, "is read up to its last whole block"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCheckCommand({"check", c.file}, out, err), c.code) << c.file;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // Only refused files must leave out empty. The cut log still prints its verdict, which is
    // kCheckAdjust because of the lean gas wave.
    if (c.code == kExitBadFile) {
      EXPECT_TRUE(out.str().empty()) << out.str();
    }
  }
}

// The whole way: the virtual ECU drives a bench test, the session recorder
// writes the log as the program does, and ecuctl (the program, without an
// ECU) judges it.
struct BenchCase {
  const char* name;
  double mixture;
  int code;
  // The gas verdict may be any one of these, and the same list is used for both bands.
  std::vector<std::string> gasVerdicts;  // either is right, in both bands
};

// Test listings name the case, not its bytes.
void PrintTo(const BenchCase& c, std::ostream* out) { *out << c.name; }

class CheckOfARecordedBenchTest : public ::testing::TestWithParam<BenchCase> {};

// Records a four-phase bench drive from the virtual ECU into a real log, then runs the built
// ecuctl on it as a separate process.
TEST_P(CheckOfARecordedBenchTest, GivesTheVerdict) {
  const BenchCase& c = GetParam();
  constexpr double kPhaseSeconds = 30;
  vecu::EcuOptions options;
  options.secondsPerRequest = 0.1;
  options.gasMixture = c.mixture;
  // Petrol then gas, each first at rpm 0 and then at 2500, for 30 s per phase.
  options.drive = {{false, 0, kPhaseSeconds},
                   {false, 2500, kPhaseSeconds},
                   {true, 0, kPhaseSeconds},
                   {true, 2500, kPhaseSeconds}};
  const fs::path log =
      fs::temp_directory_path() / ("ecuctl-bench-" + std::to_string(::getpid()) + ".mlg");
  logging::SessionRecorder recorder;
  // The session is started with a fixed timestamp, so the test does not depend on the clock.
  ASSERT_TRUE(recorder.Start(log, 1765396800, "bench test")) << recorder.Error();
  // Polling runs for the four phases plus 2 more, so the last phase is recorded in full.
  linktest::PollBench(options, 4 * kPhaseSeconds + 2,
                      [&](const live::Sample& sample) { recorder.Take(sample); });
  recorder.Stop();
  ASSERT_FALSE(recorder.Failed()) << recorder.Error();
  // The virtual ECU runs with the factory configuration, which the check
  // takes when not told otherwise.
  const std::string command = std::string(ECUCTL_PATH) + " check " + log.string() + " --csv 2>&1";
  // "2>&1" merges err into the captured output, so a failure message shows up in the assertion
  // text.
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  fs::remove(log);
  // A child that did not exit normally yields -1, which matches no expected code.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code) << output;
  // Petrol must be OK in both bands. On gas, at least one of the listed verdicts must head a CSV
  // row for each band.
  for (const char* band : {"idle", "2500"}) {
    EXPECT_NE(output.find(std::string("\n") + band + ",petrol,ok,"), std::string::npos)
        << band << "\n" << output;
    bool found = false;
    for (const std::string& verdict : c.gasVerdicts)
      found |= output.find(std::string("\n") + band + ",gas," + verdict + ",") != std::string::npos;
    EXPECT_TRUE(found) << band << "\n" << output;
  }
}

// The mixture is the percentage offset passed to the virtual ECU as gasMixture. 0 must pass, while
// -25 and -15 must both ask for adjustment.
const BenchCase kBenchCases[] = {
    {"RightMixture", 0, kCheckAllOk, {"ok"}},
    {"Lean25", -25, kCheckAdjust, {"lean-on-gas", "actuator-upper-limit"}},
    // A regulator 15 % lean: the lambda reads right, the ECU's learnt default
    // has followed the actuator; the default on petrol tells.
    {"Lean15", -15, kCheckAdjust, {"compensated-by-ecu"}},
};

// Each case's name becomes its test name instead of a dump of its bytes.
INSTANTIATE_TEST_SUITE_P(VirtualEcu, CheckOfARecordedBenchTest, ::testing::ValuesIn(kBenchCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
