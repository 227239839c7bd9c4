// Large logs: read from a file block by block (through a window that moves
// along it) exactly as from memory, an outline that counts without holding,
// and a log larger than the memory refused with the reason instead of an
// abort.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "LogReader.h"
#include "LogWriter.h"
#include "TempFolder.h"

namespace {

using logging::Channel;
using logging::DisplayStyle;
using logging::ValueType;

const std::array<Channel, 3> kChannels = {{
    {ValueType::U32, "Time", "s", DisplayStyle::Float, 0.001f, 0, 3},
    {ValueType::U16, "RPM", "rpm", DisplayStyle::Float, 1, 0, 0},
    {ValueType::S16, "Min TPS", "V", DisplayStyle::Float, 0.01f, 0, 2},
}};

// Bytes of a log whose file reading crosses the reading window many times,
// records and markers straddling its edges.
std::filesystem::path WriteLongLog(const TempFolder& folder, int records) {
  const auto file = folder / "long.mlg";
  logging::LogWriter writer;
  EXPECT_TRUE(writer.Open(file, 1700000000, kChannels, "long"));
  for (int r = 0; r < records; ++r) {
    const double time = 0.02 * r;
    writer.AppendRecord(time, std::array<double, 3>{time, 800.0 + r % 5000, -1.0 + (r % 300) * 0.01});
    if (r % 997 == 0) writer.AppendMarker(time + 0.01, "mark " + std::to_string(r));
  }
  writer.Close();
  return file;
}

TEST(LargeLog, AFileReadByBlocksGivesWhatItsBytesGiveAndItsOutlineAgrees) {
  TempFolder folder;
  const auto file = WriteLongLog(folder, 200000);  // about 2.6 MB
  const std::vector<std::uint8_t> bytes = Bytes(file);
  ASSERT_GT(bytes.size(), 2u << 20);
  const logging::ReadResult fromFile = logging::ReadLog(file);
  const logging::ReadResult fromMemory = logging::ParseLog(bytes);
  ASSERT_TRUE(fromFile.ok) << fromFile.error;
  ASSERT_TRUE(fromMemory.ok) << fromMemory.error;
  const logging::Log& a = fromFile.log;
  const logging::Log& b = fromMemory.log;
  ASSERT_EQ(a.Records(), 200000u);
  ASSERT_EQ(a.Records(), b.Records());
  EXPECT_EQ(a.times, b.times);
  EXPECT_EQ(a.markers, b.markers);
  EXPECT_EQ(a.stoppedEarly, "");
  EXPECT_EQ(a.values.size(), a.Records() * 3);
  for (std::size_t r = 0; r < a.Records(); r += 7)
    for (std::size_t c = 0; c < 3; ++c) ASSERT_EQ(a.Value(r, c), b.Value(r, c)) << r << "," << c;
  EXPECT_EQ(a.Value(123456, 1), 800.0 + 123456 % 5000);

  // The outline, of the file and of logs cut or damaged anywhere, says what
  // the whole reading says, without its values.
  const auto same = [](const logging::OutlineResult& o, const logging::ReadResult& w,
                       const std::string& what) {
    ASSERT_EQ(o.ok, w.ok) << what;
    EXPECT_EQ(o.error, w.error) << what;
    if (!w.ok) return;
    EXPECT_EQ(o.outline.records, w.log.Records()) << what;
    EXPECT_EQ(o.outline.duration, w.log.Duration()) << what;
    EXPECT_EQ(o.outline.markers, w.log.markers) << what;
    EXPECT_EQ(o.outline.stoppedEarly, w.log.stoppedEarly) << what;
    EXPECT_EQ(o.outline.channels, w.log.channels) << what;
    EXPECT_EQ(o.outline.info, w.log.info) << what;
  };
  same(logging::ReadLogOutline(file), fromFile, "file");
  const std::size_t cuts[] = {0, 30, 200, 1000, 1001, 1002, 70000, bytes.size() - 1};
  for (std::size_t cut : cuts) {
    const std::span<const std::uint8_t> part(bytes.data(), cut);
    same(logging::ParseLogOutline(part), logging::ParseLog(part), "cut at " + std::to_string(cut));
  }
  std::vector<std::uint8_t> damaged = bytes;
  damaged[damaged.size() / 2] ^= 0x55;
  same(logging::ParseLogOutline(damaged), logging::ParseLog(damaged), "damaged");
}

// The address space a process holds now, in bytes.
rlim_t AddressSpaceNow() {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// A 128 MB log (a header, then sparse zeros: every 11 bytes a valid record
// of time 0) read by a process that may take 96 MB more than it has: the
// records cannot be held, so the reading refuses with the reason (before, the
// reader ended the process with an uncaught allocation failure); the outline,
// which holds no record, counts them all.
TEST(LargeLogDeathTest, ALogLargerThanTheMemoryIsRefusedWithTheReasonAndItsOutlineIsRead) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's shadow memory ignores a limit";
  TempFolder folder;
  const auto file = folder / "big.mlg";
  std::uint64_t preamble = 0;
  {
    logging::LogWriter writer;
    ASSERT_TRUE(writer.Open(file, 1700000000, std::span(kChannels).first(2), "big"));
    writer.Close();
    preamble = std::filesystem::file_size(file);
  }
  const std::uint64_t recordBlock = 4 + 6 + 1;
  const std::uint64_t records = ((128ull << 20) - preamble) / recordBlock;
  std::filesystem::resize_file(file, preamble + records * recordBlock);

  const auto readUnderALimit = [&] {
    const rlim_t limit = AddressSpaceNow() + (96u << 20);
    const rlimit space = {limit, limit};
    if (::setrlimit(RLIMIT_AS, &space) != 0) std::_Exit(2);
    const logging::ReadResult whole = logging::ReadLog(file);
    const logging::OutlineResult outline = logging::ReadLogOutline(file);
    std::fprintf(stderr, "whole: %s; outline: %llu records\n", whole.error.c_str(),
                 static_cast<unsigned long long>(outline.outline.records));
    std::_Exit(!whole.ok && outline.ok && outline.outline.records == records ? 7 : 1);
  };
  EXPECT_EXIT(readUnderALimit(), testing::ExitedWithCode(7),
              "whole: the log is too large for the memory available.*outline: " +
                  std::to_string(records) + " records");
}

}  // namespace
