/*
 * Implements the log, log-info and log-csv commands. RunLogCommand parses the options, rejects
 * --rate and --seconds outside log, checks the number of operands and dispatches. Record connects,
 * reads the ECU configuration and polls at a paced rate into a SessionRecorder, stopping on an
 * interrupt, a time limit, a lost link or a disk failure. Info streams through a log's outline
 * without holding its records. Csv reads a whole log and writes it either to the terminal or to a
 * file. Texts taken from files pass through Printable before they reach the terminal.
 */
#include "LogCommands.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <thread>

#include "Companion.h"
#include "ConfCar.h"
#include "CsvExport.h"
#include "HistoryCommands.h"
#include "Interrupt.h"
#include "LivePolling.h"
#include "LocalTime.h"
#include "LogReader.h"
#include "SessionRecorder.h"
#include "TerminalText.h"
#include "Utf8Path.h"

namespace {

struct Options {
  std::vector<std::string> operands;
  int rate = 10;    // polls a second; 0: as fast as the line allows
  int seconds = 0;  // 0: until interrupted
};

int Usage(std::ostream& err, const std::string& why) {
  err << "ecuctl: " << why << " (ecuctl help shows the commands)\n";
  return kExitUsage;
}

// Accepts only a complete decimal integer in int range: "12" passes, while "12x", "" and " 12"
// fail.
bool ParseWhole(const std::string& text, int* value) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, *value);
  return r.ec == std::errc() && r.ptr == end;
}

// Only arguments that start with "--" count as options, so "-" and "-x" become operands. A
// repeated option overwrites the earlier one.
bool Parse(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--rate" || a == "--seconds") {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      const std::string& v = args[++i];
      if (a == "--rate") {
        if (v == "max") {
          // A rate of 0 means no pacing. The defaults of 10 polls a second and 0 seconds are also
          // how RunLogCommand tells whether recording options were given.
          o->rate = 0;
        } else if (!ParseWhole(v, &o->rate) || o->rate < 1 || o->rate > 1000) {
          *error = "--rate takes 1..1000 polls a second, or max";
          return false;
        }
      } else if (!ParseWhole(v, &o->seconds) || o->seconds < 1) {
        *error = "--seconds needs a whole number of at least 1";
        return false;
      }
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      *error = "unknown option " + a;
      return false;
    } else {
      o->operands.push_back(a);
    }
  }
  return true;
}

// Formats with a fixed number of decimals. For example, Fixed(12.3456, 1) gives "12.3".
std::string Fixed(double value, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// Indexes the names by the enum's value, so the enumerators must run from 0 to 7 in this order.
const char* TypeName(logging::ValueType type) {
  static const char* const names[] = {"U08", "S08", "U16", "S16", "U32", "S32", "S64", "F32"};
  return names[static_cast<int>(type)];
}

// Converts Unix seconds to year-month-day and hours:minutes:seconds in the local time zone.
std::string LocalTime(std::uint32_t unixSeconds) {
  const std::time_t t = unixSeconds;
  const std::tm local = platform::LocalTime(t);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The steps run in order: connect and identify, read the whole configuration, create the file,
// then poll. Every return after the connection attempt disconnects the link.
int Record(const Options& o, ecu::EcuLink& link, std::ostream& out, std::ostream& err) {
  const std::string& file = o.operands[0];
  ecu::Identification id;
  if (const int connected = ConnectAndIdentify(link, &id, err); connected != kExitOk) {
    link.Disconnect();
    return connected;
  }
  // The store gives the minimum TPS rule, as for the live view.
  ConfCar store("ecuctl.dmr", &link);
  store.SetVariantFlag(id.variant == 2);
  store.ReadAll();
  // A connection lost while the configuration is read is caught here, before any file is created.
  if (link.IsConnected() == 0) {
    link.Disconnect();
    err << "ecuctl: the ECU stopped answering\n";
    return kExitLinkLost;
  }

  logging::SessionRecorder recorder;
  const std::string rateText =
      o.rate == 0 ? "as fast as the line allows" : std::to_string(o.rate) + " Hz";
  const std::string info = "ECU type " + std::to_string(id.typeCode) + " variant " +
                           std::to_string(id.variant) + " version " + std::to_string(id.version) +
                           "; recorded by ecuctl; rate " + rateText;
  const auto started = std::chrono::system_clock::now();
  // The start time stored in the file is wall-clock seconds. The pacing below uses the steady
  // clock, so a change to the system clock does not disturb it.
  if (!recorder.Start(platform::PathFromUtf8(file),
                      static_cast<std::uint32_t>(std::chrono::system_clock::to_time_t(started)),
                      info)) {
    link.Disconnect();
    err << "ecuctl: " << file << ": " << recorder.Error() << "\n";
    return kExitBadFile;
  }

  // Constructed before polling starts, so an interrupt ends the loop and the recorder is still
  // stopped and the link disconnected.
  const platform::InterruptWatch interruptWatch;

  live::Poller poller(&link, &store);
  poller.SetSlowAtLeastEverySecond(o.rate != 10);
  // The period is the time per poll: 10 Hz gives 0.1 s, and max gives 0, so polls run back to
  // back.
  const auto period = std::chrono::duration<double>(o.rate == 0 ? 0.0 : 1.0 / o.rate);
  const auto begin = std::chrono::steady_clock::now();
  // When seconds is 0, end equals begin, but in that case the loop condition does not look at end.
  const auto end = begin + std::chrono::seconds(o.seconds);
  auto next = begin;
  std::uint64_t slowBlocks = 0;
  bool lost = false;
  while (!platform::InterruptWatch::Interrupted() &&
         (o.seconds == 0 || std::chrono::steady_clock::now() < end)) {
    const live::Sample sample = poller.Poll();
    // The sample that reveals a lost link is still handed to the recorder before the loop stops.
    recorder.Take(sample);
    if (sample.slowRead) ++slowBlocks;
    if (!sample.connected) {
      lost = true;
      break;
    }
    if (recorder.Failed()) break;
    // Each deadline advances from the previous deadline, not from now, so the average rate holds.
    // When a poll overruns, next resets to now instead of firing a burst of polls to catch up. For
    // example, at 10 Hz a poll that takes 0.3 s moves next to that moment, and the following poll
    // is due 0.1 s later.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
    const auto now = std::chrono::steady_clock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else
      next = now;
  }
  // Elapsed time is measured before Stop, so the time spent closing the file does not lower the
  // reported rate.
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  recorder.Stop();
  link.Disconnect();

  // What the file holds, not what was taken: on a full disk the rest is lost.
  out << recorder.RecordsOnDisk() << " records written to " << file << " in " << Fixed(elapsed, 1)
      << " s: "
      << Fixed(elapsed > 0 ? static_cast<double>(recorder.RecordsOnDisk()) / elapsed : 0, 1)
      << " records/s (asked: " << rateText << "), " << slowBlocks << " slow blocks, "
      << recorder.MarkersOnDisk() << " markers\n";
  // The recorder can fail on the same sample that shows the link lost. When both happen, the file
  // error decides the exit code.
  if (recorder.Failed()) {
    err << "ecuctl: " << file << ": " << recorder.Error() << "; the log holds what came before\n";
    return kExitBadFile;
  }
  if (lost) {
    err << "ecuctl: the ECU stopped answering; the log holds what came before\n";
    return kExitLinkLost;
  }
  return kExitOk;
}

// RunLogCommand has already checked that exactly one operand is present.
int Info(const Options& o, std::ostream& out, std::ostream& err) {
  // Counted as the blocks stream past: no record is held, whatever the size.
  const logging::OutlineResult read =
      logging::ReadLogOutline(platform::PathFromUtf8(o.operands[0]));
  if (!read.ok) {
    err << "ecuctl: " << o.operands[0] << ": " << read.error << "\n";
    return kExitBadFile;
  }
  // Texts from the file go to the terminal with their control characters
  // shown, never acted on.
  const logging::LogOutline& log = read.outline;
  out << "file " << Printable(o.operands[0]) << "\nstarted " << LocalTime(log.startTime)
      << "\ninfo " << Printable(log.info) << "\nrecords " << log.records << "\nduration "
      << Fixed(log.duration, 3) << " s\nchannels " << log.channels.size() << "\n";
  for (const logging::Channel& c : log.channels) {
    out << "  " << Printable(c.name) << " [" << (c.units.empty() ? "-" : Printable(c.units))
        << "] " << TypeName(c.type) << " scale " << c.scale << "\n";
  }
  out << "markers " << log.markers.size() << "\n";
  for (const logging::Marker& m : log.markers)
    out << "  " << Fixed(m.time, 3) << " s " << Printable(m.text) << "\n";
  // A log that was read only in part still prints its outline, with where reading stopped on the
  // last line.
  if (!log.stoppedEarly.empty()) out << "read up to: " << log.stoppedEarly << "\n";
  return kExitOk;
}

int Csv(const Options& o, std::ostream& out, std::ostream& err) {
  // The CSV never goes over the log itself, by its own name or through a link.
  if (o.operands.size() == 2) {
    std::error_code error;
    // With an error_code, equivalent does not throw, and it returns false when the output does not
    // exist yet, so a new file name passes this check.
    if (std::filesystem::equivalent(platform::PathFromUtf8(o.operands[0]),
                                    platform::PathFromUtf8(o.operands[1]), error)) {
      err << "ecuctl: " << o.operands[1] << " is the log itself: give the CSV another name\n";
      return kExitUsage;
    }
  }
  const logging::ReadResult read = logging::ReadLog(platform::PathFromUtf8(o.operands[0]));
  if (!read.ok) {
    err << "ecuctl: " << o.operands[0] << ": " << read.error << "\n";
    return kExitBadFile;
  }
  if (!read.log.stoppedEarly.empty())
    err << "ecuctl: " << o.operands[0] << ": read up to: " << read.log.stoppedEarly << "\n";
  // With one operand, the whole CSV is built in memory first and then written line by line, so
  // each line can pass through Printable.
  if (o.operands.size() == 1) {
    // To the terminal: line by line, control characters shown.
    std::ostringstream csv;
    logging::WriteCsv(read.log, csv);
    std::istringstream lines(csv.str());
    for (std::string line; std::getline(lines, line);) out << Printable(line) << "\n";
    return kExitOk;
  }
  std::string error;
  if (!logging::ExportCsv(read.log, platform::PathFromUtf8(o.operands[1]), &error)) {
    err << "ecuctl: " << error << "\n";
    return kExitBadFile;
  }
  // The counts come from the log that was read, not from the file that was written.
  out << read.log.Records() << " records and " << read.log.markers.size() << " markers written to "
      << o.operands[1] << "\n";
  return kExitOk;
}

}  // namespace

bool IsLogCommand(const std::string& name) {
  return name == "log" || name == "log-info" || name == "log-csv";
}

const char* LogUsage() {
  return "  log [--rate HZ|max] [--seconds N] FILE.mlg\n"
         "                             record the live values into FILE.mlg until Ctrl-C\n"
         "                             or N seconds (default 10 polls a second)\n"
         "  log-info FILE.mlg          channels, duration, records and markers of a log\n"
         "  log-csv FILE.mlg [OUT.csv] a log as CSV, to OUT.csv or the standard output\n";
}

int RunLogCommand(const std::vector<std::string>& args, ecu::EcuLink& link, std::ostream& out,
                  std::ostream& err) {
  Options o;
  std::string error;
  if (!Parse(args, &o, &error)) return Usage(err, error);
  const std::string& name = args[0];
  // Recording options are detected by their values differing from the defaults.
  const bool recordOptions = o.rate != 10 || o.seconds != 0;
  if (name != "log" && recordOptions) return Usage(err, "--rate and --seconds are for log");
  const std::size_t least = 1, most = name == "log-csv" ? 2 : 1;
  if (o.operands.size() < least || o.operands.size() > most)
    return Usage(err, "wrong number of operands for " + name);
  // Only log uses the link; log-info and log-csv work on files alone.
  if (name == "log") return Record(o, link, out, err);
  if (name == "log-info") return Info(o, out, err);
  return Csv(o, out, err);
}
