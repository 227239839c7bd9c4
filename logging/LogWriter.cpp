/*
 * Writes a log as it happens. Open checks the channels, creates the folder and file, and writes
 * the preamble. AppendRecord and AppendMarker encode blocks into pending_, and Flush sends that
 * buffer to the file, advancing written_ and the on-disk counts only when the write succeeds. A
 * failed write goes through Fail, which drops the buffer, cuts the file back to written_ and turns
 * every later append and flush into a no-op. Close, also run by the destructor, flushes, syncs and
 * closes.
 */
#include "LogWriter.h"

#include <cmath>

namespace logging {
namespace {

// Buffer limit in bytes: a record flushes once the buffer reaches it, even if half a second of log
// time has not passed, so a clock that stands still cannot grow memory without bound.
constexpr std::size_t kMaxPending = 64 * 1024;

}  // namespace

std::uint16_t BlockStamp(double time) {
  // The negated comparison also catches NaN, so NaN and negative times both stamp 0.
  if (!(time >= 0)) return 0;
  // Rounds to 10 µs ticks and wraps: 1.23456 s gives 123456 ticks, and 123456 mod 65536 is 57920.
  const double ticks = std::fmod(std::floor(time * 100000.0 + 0.5), 65536.0);
  return static_cast<std::uint16_t>(ticks);
}

LogWriter::~LogWriter() { Close(); }

bool LogWriter::Open(const std::filesystem::path& file, std::uint32_t startTime,
                     std::span<const Channel> channels, std::string_view info) {
  Close();
  file_ = file;
  failed_ = false;
  error_.clear();
  records_ = markers_ = recordsOnDisk_ = markersOnDisk_ = 0;
  counter_ = 0;
  lastFlush_ = 0;
  pending_.clear();
  written_ = 0;
  // An empty channel list is refused here, before any file is touched. So is a header plus
  // descriptors above 32767 bytes, or a record longer than that.
  if (channels.empty() || kHeaderSize + kDescriptorSize * channels.size() > 32767 ||
      RecordLength(channels) > 32767) {
    failed_ = true;
    error_ = "the channels do not fit the log format";
    return false;
  }
  for (const Channel& c : channels) {
    if (SizeOf(c.type) == 0) {
      failed_ = true;
      error_ = "unknown value type of channel " + c.name;
      return false;
    }
  }
  channels_.assign(channels.begin(), channels.end());

  std::error_code folderError;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), folderError);
  std::string why;
  if (!out_.Open(file, platform::RawFile::Mode::Create, &why)) {
    failed_ = true;
    error_ = "cannot create the log: " + why;
    return false;
  }
  const std::vector<std::uint8_t> preamble = EncodePreamble(startTime, channels_, info);
  if (!out_.Write(preamble.data(), preamble.size(), &why)) {
    // Not even the header fits (the disk is full): no empty log is left.
    Fail("cannot write the log: " + why);
    out_.Close();
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
  }
  written_ = preamble.size();
  return true;
}

void LogWriter::StartBlock(BlockType type, double time) {
  pending_.push_back(static_cast<std::uint8_t>(type));
  pending_.push_back(counter_++);
  PutU16(pending_, BlockStamp(time));
}

void LogWriter::AppendRecord(double time, std::span<const double> values) {
  if (!out_.IsOpen() || failed_) return;
  StartBlock(BlockType::Record, time);
  const std::size_t first = pending_.size();
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    const double value = i < values.size() ? values[i] : 0.0;
    PutRaw(pending_, channels_[i].type, RawOf(channels_[i], value));
  }
  unsigned sum = 0;
  // The check byte covers only the value bytes, not the 4-byte block start: values 0x10 and 0xFF
  // sum to 0x10F and store 0x0F.
  for (std::size_t i = first; i < pending_.size(); ++i) sum += pending_[i];
  pending_.push_back(static_cast<std::uint8_t>(sum & 0xFF));
  ++records_;
  if (time - lastFlush_ >= kFlushInterval || time < lastFlush_ || pending_.size() >= kMaxPending)
    Flush();
  // The flush time moves only when the buffer is empty after this record, so the interval counts
  // from the last emptying, not from the last record.
  if (pending_.empty()) lastFlush_ = time;
}

void LogWriter::AppendMarker(double time, std::string_view text) {
  if (!out_.IsOpen() || failed_) return;
  StartBlock(BlockType::Marker, time);
  PutText(pending_, text, kMarkerTextSize);
  ++markers_;
  Flush();
}

bool LogWriter::Flush() {
  if (!out_.IsOpen() || failed_) return false;
  if (pending_.empty()) return true;
  std::string why;
  if (!out_.Write(pending_.data(), pending_.size(), &why)) {
    Fail("cannot write the log: " + why);
    return false;
  }
  written_ += pending_.size();
  pending_.clear();
  recordsOnDisk_ = records_;
  markersOnDisk_ = markers_;
  return true;
}

void LogWriter::Fail(const std::string& why) {
  failed_ = true;
  error_ = why;
  pending_.clear();
  // A part of a block would stop a reader short of what follows it; cut the
  // file back to the last whole block (a full disk still allows shrinking).
  out_.Truncate(static_cast<std::int64_t>(written_));
}

void LogWriter::Close() {
  if (!out_.IsOpen()) return;
  Flush();
  out_.Sync();
  out_.Close();
}

}  // namespace logging
