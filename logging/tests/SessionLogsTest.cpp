// Where session logs go and which old ones make room for new ones.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "History.h"
#include "MlgFormat.h"
#include "SessionLogs.h"
#include "TempFolder.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, std::size_t bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << std::string(bytes, 'x');
}

// A session log as the recorder starts it (its header with the start time),
// padded to bytes.
void WriteLog(const fs::path& file, std::uint32_t startTime, std::size_t bytes) {
  fs::create_directories(file.parent_path());
  const logging::Channel channel{logging::ValueType::U16, "RPM", "rpm"};
  const auto preamble = logging::EncodePreamble(startTime, {&channel, 1}, "test");
  std::string text(preamble.begin(), preamble.end());
  if (text.size() < bytes) text.resize(bytes, '\0');
  std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> Left(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(SessionLogs, NamedLikeTheHistoryBesideIt) {
  TempFolder folder;
  EXPECT_EQ(logging::LogsFolderBeside(folder / "data/History"), folder / "data/Logs");
  ecu::Identification id;
  id.typeCode = 18;
  id.version = 23;
  EXPECT_EQ(logging::EcuLogFolder(folder / "Logs", id),
            folder / "Logs" / history::EcuFolderName(id));
  EXPECT_EQ(logging::EcuLogFolder(folder / "Logs", id, "AB123CD").filename().string(),
            history::EcuFolderName(id, "AB123CD"));

  // A second session in the same second does not replace the first.
  const fs::path ecu = folder / "Logs/ecu-18-0-0-23";
  const auto start = std::chrono::system_clock::now();
  const fs::path first = logging::NewLogFile(ecu, start);
  EXPECT_EQ(first.filename().string(), history::TimeStamp(start) + ".mlg");
  Write(first, 10);
  const fs::path second = logging::NewLogFile(ecu, start);
  EXPECT_EQ(second.filename().string(), history::TimeStamp(start) + "_2.mlg");
}

TEST(SessionLogs, RetentionKeepsTheNewestWithinCountAndBytes) {
  struct Case {
    const char* what;
    int keepPerEcu;
    std::uintmax_t maxBytes;
    std::vector<std::string> left;
  };
  // Two ECUs, one of them with a car folder of its own (the same ECU), and
  // a file that is not a log. Each log's header holds the time its name says.
  const std::vector<std::tuple<std::string, std::uint32_t, std::size_t>> logs = {
      {"ecu-1-0-0-1/2026-01-01_100000.mlg", 2000, 100},
      {"ecu-1-0-0-1_CAR/2026-01-02_100000.mlg", 3000, 100},
      {"ecu-1-0-0-1/2026-01-03_100000.mlg", 4000, 100},
      {"ecu-2-0-0-1/2026-01-01_090000.mlg", 1000, 100},
      {"ecu-2-0-0-1/2026-01-04_090000.mlg", 5000, 100},
  };
  const std::vector<Case> cases = {
      {"room enough", 200, 10000,
       {"ecu-1-0-0-1/2026-01-01_100000.mlg", "ecu-1-0-0-1/2026-01-03_100000.mlg",
        "ecu-1-0-0-1_CAR/2026-01-02_100000.mlg", "ecu-2-0-0-1/2026-01-01_090000.mlg",
        "ecu-2-0-0-1/2026-01-04_090000.mlg", "ecu-2-0-0-1/notes.txt"}},
      {"two per ECU, its cars counted with it", 2, 10000,
       {"ecu-1-0-0-1/2026-01-03_100000.mlg", "ecu-1-0-0-1_CAR/2026-01-02_100000.mlg",
        "ecu-2-0-0-1/2026-01-01_090000.mlg", "ecu-2-0-0-1/2026-01-04_090000.mlg",
        "ecu-2-0-0-1/notes.txt"}},
      {"bytes: the oldest of all go first", 200, 250,
       {"ecu-1-0-0-1/2026-01-03_100000.mlg", "ecu-2-0-0-1/2026-01-04_090000.mlg",
        "ecu-2-0-0-1/notes.txt"}},
      {"the log being written stays even over the limit", 1, 0,
       {"ecu-1-0-0-1/2026-01-03_100000.mlg", "ecu-2-0-0-1/notes.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    for (const auto& [name, time, size] : logs) WriteLog(folder / name, time, size);
    Write(folder / "ecu-2-0-0-1/notes.txt", 5000);
    logging::ApplyLogRetention(folder.Path(), folder / "ecu-1-0-0-1/2026-01-03_100000.mlg",
                               c.keepPerEcu, c.maxBytes);
    EXPECT_EQ(Left(folder.Path()), c.left);
  }
  // No logs folder yet: nothing to do.
  TempFolder empty;
  EXPECT_TRUE(logging::ApplyLogRetention(empty / "Logs", {}).empty());
}

// Retention removes only the program's own session logs, oldest by the time
// in their headers: a large import whose name is no date, a file named like a
// log that is none, another program's file and a link to a log all stay, and
// none of them counts towards the limits.
TEST(SessionLogs, RetentionLeavesEveryOtherFileAloneAndGoesByTheHeadersTime) {
  TempFolder folder;
  const fs::path ecu = folder / "ecu-18-0-1-23";
  // Named as later sessions, but written earlier: the header decides.
  WriteLog(ecu / "2026-03-01_080000.mlg", 1700000000, 400);
  WriteLog(ecu / "2026-01-01_080000.mlg", 1700000300, 400);
  WriteLog(ecu / "2026-02-01_080000_2.mlg", 1700000600, 400);
  const fs::path current = ecu / "2026-04-01_080000.mlg";
  WriteLog(current, 1700000900, 400);
  // Not the program's own: all stay whatever their age or size.
  WriteLog(ecu / "customer-import.mlg", 1580000000, 100000);
  Write(ecu / "2026-01-02_080000.mlg", 300);  // a session's name, no header
  Write(ecu / "2026-01-03_0800.mlg", 300);
  Write(ecu / "readme.txt", 50000);
  std::error_code linked;
  fs::create_symlink(ecu / "2026-03-01_080000.mlg", ecu / "2026-01-04_080000.mlg", linked);

  // 1000 bytes for the logs: the 1600 of the four session logs is over it,
  // the 150000 of the others does not count.
  const auto removed = logging::ApplyLogRetention(folder.Path(), current, 200, 1000);
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_EQ(removed[0].filename(), "2026-03-01_080000.mlg");
  EXPECT_EQ(removed[1].filename(), "2026-01-01_080000.mlg");
  for (const char* kept : {"2026-02-01_080000_2.mlg", "2026-04-01_080000.mlg",
                           "customer-import.mlg", "2026-01-02_080000.mlg",
                           "2026-01-03_0800.mlg", "readme.txt"}) {
    EXPECT_TRUE(fs::exists(ecu / kept)) << kept;
  }
  if (!linked) EXPECT_TRUE(fs::is_symlink(fs::symlink_status(ecu / "2026-01-04_080000.mlg")));

  // Over the count alone, the log being written stays even when it is the
  // only one left to remove.
  const auto more = logging::ApplyLogRetention(folder.Path(), current, 1, 1u << 30);
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(more[0].filename(), "2026-02-01_080000_2.mlg");
  EXPECT_TRUE(logging::ApplyLogRetention(folder.Path(), current, 0, 0).empty());
  EXPECT_TRUE(fs::exists(current));
}
