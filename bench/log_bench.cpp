// Measures reading logs: an hour of every channel at 50 records a second
// (180,000 records) opened whole, as the chart, the replay and the check
// open it; and a 256 MB log read as ecuctl log-info reads it (counted while
// it streams past) and whole. Each reading runs in a process of its own, so
// its peak resident memory (getrusage's maxrss) is its own.
//
//   log_bench [--keep FOLDER]   (--keep writes the logs there and leaves them)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "DriveLog.h"
#include "LogReader.h"

namespace {

using Clock = std::chrono::steady_clock;

double MaxRssMiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;  // kilobytes on Linux
}

// Runs the reading in a child and prints its time and memory beside the file's size.
void Measure(const char* what, const std::filesystem::path& file,
             const std::function<std::string()>& read) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    const double before = MaxRssMiB();
    const auto start = Clock::now();
    const std::string outcome = read();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double after = MaxRssMiB();
    const double size = static_cast<double>(std::filesystem::file_size(file)) / (1 << 20);
    std::printf("  %-30s %8.3f s   peak %7.1f MiB (%.1f before: +%.1f MiB = %.2f x the file's %.1f MiB)   %s\n",
                what, seconds, after, before, after - before, (after - before) / size, size,
                outcome.c_str());
    std::fflush(stdout);
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status)) std::printf("  %-30s ended by signal %d\n", what, WTERMSIG(status));
}

std::string Whole(const std::filesystem::path& file) {
  const logging::ReadResult read = logging::ReadLog(file);
  if (!read.ok) return "refused: " + read.error;
  return std::to_string(read.log.Records()) + " records, " +
         std::to_string(read.log.markers.size()) + " markers, " +
         std::to_string(read.log.Duration()) + " s";
}

std::string Outline(const std::filesystem::path& file) {
  const logging::OutlineResult read = logging::ReadLogOutline(file);
  if (!read.ok) return "refused: " + read.error;
  return std::to_string(read.outline.records) + " records, " +
         std::to_string(read.outline.markers.size()) + " markers, " +
         std::to_string(read.outline.duration) + " s";
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder;
  const bool keep = argc == 3 && std::strcmp(argv[1], "--keep") == 0;
  if (keep) {
    folder = argv[2];
    std::filesystem::create_directories(folder);
  } else {
    folder = std::filesystem::temp_directory_path() / ("log_bench-" + std::to_string(::getpid()));
    std::filesystem::create_directory(folder);
  }
  const auto hour = folder / "hour.mlg";
  const auto big = folder / "256MB.mlg";

  auto start = Clock::now();
  bench::WriteDrive(hour.string(), 50L * 3600, 50, "log bench: an hour at 50 Hz");
  std::printf("an hour at 50 Hz: %.1f MiB written in %.2f s\n",
              static_cast<double>(std::filesystem::file_size(hour)) / (1 << 20),
              std::chrono::duration<double>(Clock::now() - start).count());
  Measure("hour, opened whole", hour, [&] { return Whole(hour); });
  Measure("hour, outline (log-info)", hour, [&] { return Outline(hour); });

  // 30 bytes a record block: 256 MiB are about 8.9 million records, 50 hours.
  start = Clock::now();
  bench::WriteDrive(big.string(), (256L << 20) / 30, 50, "log bench: 256 MB");
  std::printf("256 MB log: %.1f MiB written in %.2f s\n",
              static_cast<double>(std::filesystem::file_size(big)) / (1 << 20),
              std::chrono::duration<double>(Clock::now() - start).count());
  Measure("256 MB, outline (log-info)", big, [&] { return Outline(big); });
  Measure("256 MB, opened whole", big, [&] { return Whole(big); });

  if (!keep) std::filesystem::remove_all(folder);
  return 0;
}
