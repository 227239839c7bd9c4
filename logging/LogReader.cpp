#include "LogReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <optional>
#include <stdexcept>

#include "FileTexts.h"
#include "RawFile.h"

namespace logging {
namespace {

constexpr double kStampUnit = 1e-5;          // seconds per block stamp step
constexpr std::size_t kWindowBytes = 1 << 20;  // read from a file at a time

// Takes a log's parts as the reading meets them, in the file's order.
class LogVisitor {
 public:
  virtual ~LogVisitor() = default;
  // Before any block; recordsAtMost is what the rest of the file could hold.
  // A reason returned refuses the log (it cannot be held, say).
  virtual std::string Head(const LogHead& head, std::uint64_t recordsAtMost) = 0;
  // One record's value bytes as stored (RecordLength(channels)) and its time.
  virtual void Record(const std::uint8_t* stored, double time) = 0;
  // One marker, its time worked out from the records around it.
  virtual void Mark(Marker marker) = 0;
};

struct ScanResult {
  bool ok = false;
  std::string error;         // why the file was refused
  std::string stoppedEarly;  // why the blocks were not read to the end
};

ScanResult Refused(std::string why) {
  ScanResult result;
  result.error = std::move(why);
  return result;
}

double StampDistance(std::uint16_t from, std::uint16_t to) {
  return static_cast<std::uint16_t>(to - from) * kStampUnit;
}

// Reads one descriptor; a reason when it cannot be used.
std::optional<std::string> ParseChannel(const std::uint8_t* d, std::size_t index, Channel* c) {
  const std::string number = std::to_string(index + 1);
  if (!IsKnownType(d[0])) return "channel " + number + " has an unknown value type " +
                                 std::to_string(d[0]);
  c->type = static_cast<ValueType>(d[0]);
  c->name = filetexts::WithoutBidiControls(GetText(d + 1, kNameSize));
  c->units = filetexts::WithoutBidiControls(GetText(d + 35, kUnitsSize));
  c->style = static_cast<DisplayStyle>(d[45]);
  c->scale = std::bit_cast<float>(GetU32(d + 46));
  c->transform = std::bit_cast<float>(GetU32(d + 50));
  c->digits = static_cast<std::int8_t>(d[54]);
  if (!std::isfinite(c->scale) || !std::isfinite(c->transform))
    return "channel " + number + " has an unusable scale or transform";
  return std::nullopt;
}

// The bytes of a log: all in memory, or a file seen through a window that
// moves along it (the reading goes forward, block after block).
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> memory) : memory_(memory), size_(memory.size()) {}
  Bytes(const platform::RawFile& file, std::uint64_t size) : file_(&file), size_(size) {}

  std::uint64_t Size() const { return size_; }
  // The length bytes at offset, which the caller knows lie inside; nullptr
  // when the file would not give them.
  const std::uint8_t* At(std::uint64_t offset, std::size_t length) {
    if (file_ == nullptr) return memory_.data() + offset;
    if (offset >= start_ && offset + length <= start_ + held_)
      return window_.data() + (offset - start_);
    const std::size_t want = static_cast<std::size_t>(
        std::max<std::uint64_t>(length, std::min<std::uint64_t>(kWindowBytes, size_ - offset)));
    if (window_.size() < want) window_.resize(want);
    held_ = 0;
    if (!file_->ReadAt(static_cast<std::int64_t>(offset), window_.data(), want)) return nullptr;
    start_ = offset;
    held_ = want;
    return window_.data();
  }

 private:
  std::span<const std::uint8_t> memory_;
  const platform::RawFile* file_ = nullptr;
  std::uint64_t size_ = 0;
  std::vector<std::uint8_t> window_;
  std::uint64_t start_ = 0;
  std::size_t held_ = 0;
};

std::string CannotRead(std::uint64_t at) {
  return "the file could not be read at byte " + std::to_string(at);
}

ScanResult Scan(Bytes& bytes, LogVisitor& visitor) {
  const std::uint64_t size = bytes.Size();
  const std::uint8_t* b = bytes.At(0, static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderSize)));
  if (b == nullptr) return Refused(CannotRead(0));
  if (size < 6 || GetText(b, 6) != "MLVLG" || b[5] != 0)
    return Refused("not an MLVLG log: the file does not start with \"MLVLG\"");
  if (size < kHeaderSize) return Refused("the file ends inside its header");
  const std::uint16_t version = GetU16(b + 6);
  if (version != kFormatVersion)
    return Refused("MLVLG version " + std::to_string(version) + " is not supported (only 1)");

  LogHead head;
  head.startTime = GetU32(b + 8);
  const std::uint64_t infoOffset = GetU16(b + 12);
  const std::uint64_t dataOffset = GetU32(b + 14);
  const std::size_t recordLength = GetU16(b + 18);
  const std::size_t count = GetU16(b + 20);
  if (count == 0) return Refused("the log has no channels");
  const std::uint64_t descriptorsEnd = kHeaderSize + kDescriptorSize * count;
  if (size < descriptorsEnd) return Refused("the file ends inside its channel descriptors");
  if (infoOffset < descriptorsEnd)
    return Refused("the header's info text offset lies inside the channel descriptors");
  if (dataOffset <= infoOffset || dataOffset > size)
    return Refused("the header's data offset lies outside the file");

  const std::uint8_t* d = bytes.At(kHeaderSize, kDescriptorSize * count);
  if (d == nullptr) return Refused(CannotRead(kHeaderSize));
  head.channels.resize(count);
  std::size_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (auto why = ParseChannel(d + kDescriptorSize * i, i, &head.channels[i]))
      return Refused(*why);
    sum += SizeOf(head.channels[i].type);
  }
  if (sum != recordLength)
    return Refused("the header's record length " + std::to_string(recordLength) +
                   " does not match its channels (" + std::to_string(sum) + " bytes)");
  const auto infoLength =
      static_cast<std::size_t>(std::min<std::uint64_t>(dataOffset - infoOffset, kInfoTextMost));
  const std::uint8_t* info = bytes.At(infoOffset, infoLength);
  if (info == nullptr) return Refused(CannotRead(infoOffset));
  head.info = filetexts::WithoutBidiControls(GetText(info, infoLength));

  // The time channel's place in a record.
  const int timeChannel = head.ChannelIndex("Time");
  std::size_t timeOffset = 0;
  for (int i = 0; i < timeChannel; ++i) timeOffset += SizeOf(head.channels[static_cast<std::size_t>(i)].type);

  const std::size_t recordBlock = kBlockHeaderSize + recordLength + 1;
  const std::size_t markerBlock = kBlockHeaderSize + kMarkerTextSize;
  if (std::string why = visitor.Head(head, (size - dataOffset) / recordBlock); !why.empty())
    return Refused(std::move(why));

  ScanResult result;
  result.ok = true;
  // A marker's stamp tells its time within 655.36 ms: it is counted from the
  // record before it (from the record after it when none came before, so
  // those wait for the first record).
  struct Waiting {
    std::uint16_t stamp = 0;
    std::string text;
  };
  std::vector<Waiting> waiting;
  bool anyRecord = false;
  double lastTime = 0;
  std::uint16_t lastStamp = 0;

  std::uint64_t at = dataOffset;
  while (at < size) {
    const std::uint64_t left = size - at;
    if (left < kBlockHeaderSize) {
      result.stoppedEarly = "the last block is incomplete";
      break;
    }
    const std::uint8_t* block = bytes.At(at, kBlockHeaderSize);
    if (block == nullptr) return Refused(CannotRead(at));
    const std::uint8_t type = block[0];
    const std::uint16_t stamp = GetU16(block + 2);
    if (type == static_cast<std::uint8_t>(BlockType::Record)) {
      if (left < recordBlock) {
        result.stoppedEarly = "the last block is incomplete";
        break;
      }
      block = bytes.At(at, recordBlock);
      if (block == nullptr) return Refused(CannotRead(at));
      const std::uint8_t* v = block + kBlockHeaderSize;
      unsigned check = 0;
      for (std::size_t i = 0; i < recordLength; ++i) check += v[i];
      if ((check & 0xFF) != v[recordLength]) {
        result.stoppedEarly = "the record at byte " + std::to_string(at) + " is damaged";
        break;
      }
      double time = 0;
      if (timeChannel >= 0) {
        const Channel& c = head.channels[static_cast<std::size_t>(timeChannel)];
        time = ValueOf(c, GetRaw(v + timeOffset, c.type));
        // A time that is no number would make every later time, duration and
        // marker time none either: the log is read up to the record before.
        if (!std::isfinite(time)) {
          result.stoppedEarly =
              "the record at byte " + std::to_string(at) + " has a time that is not a number";
          break;
        }
      } else if (anyRecord) {
        time = lastTime + StampDistance(lastStamp, stamp);
      }
      if (!anyRecord) {
        for (Waiting& w : waiting) visitor.Mark({time - StampDistance(w.stamp, stamp), std::move(w.text)});
        waiting.clear();
        waiting.shrink_to_fit();
      }
      visitor.Record(v, time);
      anyRecord = true;
      lastTime = time;
      lastStamp = stamp;
      at += recordBlock;
    } else if (type == static_cast<std::uint8_t>(BlockType::Marker)) {
      if (left < markerBlock) {
        result.stoppedEarly = "the last block is incomplete";
        break;
      }
      block = bytes.At(at, markerBlock);
      if (block == nullptr) return Refused(CannotRead(at));
      std::string text =
          filetexts::WithoutBidiControls(GetText(block + kBlockHeaderSize, kMarkerTextSize));
      if (anyRecord)
        visitor.Mark({lastTime + StampDistance(lastStamp, stamp), std::move(text)});
      else
        waiting.push_back({stamp, std::move(text)});
      at += markerBlock;
    } else {
      result.stoppedEarly =
          "unknown block type " + std::to_string(type) + " at byte " + std::to_string(at);
      break;
    }
  }
  for (Waiting& w : waiting) visitor.Mark({w.stamp * kStampUnit, std::move(w.text)});
  return result;
}

// Reading and allocation failures both end as a reason, never an abort.
ScanResult Guarded(Bytes& bytes, LogVisitor& visitor) {
  try {
    return Scan(bytes, visitor);
  } catch (const std::bad_alloc&) {
    return Refused("the log is too large for the memory available");
  } catch (const std::length_error&) {
    return Refused("the log is too large for the memory available");
  }
}

// Holds every record, as the file stores it.
class WholeLog : public LogVisitor {
 public:
  explicit WholeLog(Log& log) : log_(log) {}

  std::string Head(const LogHead& head, std::uint64_t recordsAtMost) override {
    static_cast<LogHead&>(log_) = head;
    log_.values.StoreAs(head.channels);
    // Room for all the records the file can hold, taken at once: a log too
    // large for the memory is refused here, before any of it is read.
    try {
      log_.times.reserve(static_cast<std::size_t>(recordsAtMost));
      log_.values.Reserve(static_cast<std::size_t>(recordsAtMost));
    } catch (const std::exception&) {
      return "the log is too large for the memory available: room for up to " +
             std::to_string(recordsAtMost) + " records of " +
             std::to_string(RecordLength(head.channels)) + " bytes was refused";
    }
    return {};
  }
  void Record(const std::uint8_t* stored, double time) override {
    log_.times.push_back(time);
    log_.values.Append(stored);
  }
  void Mark(Marker marker) override { log_.markers.push_back(std::move(marker)); }

 private:
  Log& log_;
};

// Counts and times the records as they pass; holds none.
class Outline : public LogVisitor {
 public:
  explicit Outline(LogOutline& outline) : outline_(outline) {}

  std::string Head(const LogHead& head, std::uint64_t) override {
    static_cast<LogHead&>(outline_) = head;
    return {};
  }
  void Record(const std::uint8_t*, double time) override {
    ++outline_.records;
    outline_.duration = time;
  }
  void Mark(Marker marker) override { outline_.markers.push_back(std::move(marker)); }

 private:
  LogOutline& outline_;
};

// Only a regular file is opened: a folder cannot be read as bytes, and
// opening a FIFO would wait for a writer that may never come.
std::optional<std::string> OpenLog(const std::filesystem::path& file, platform::RawFile& raw,
                                   std::uint64_t* size) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return (std::filesystem::exists(file, error) ? "not a regular file: " : "cannot open ") +
           file.string();
  }
  std::string why;
  if (!raw.Open(file, platform::RawFile::Mode::Read, &why)) return "cannot open " + file.string();
  const std::int64_t length = raw.Size(&why);
  if (length < 0) return "cannot read " + file.string();
  *size = static_cast<std::uint64_t>(length);
  return std::nullopt;
}

// Reads the bytes with the visitor that fills the result's held part.
template <typename Visitor, typename Result, typename Held>
Result ReadInto(Bytes& bytes, Held Result::*held) {
  Result result;
  Visitor visitor(result.*held);
  ScanResult scan = Guarded(bytes, visitor);
  if (!scan.ok) {
    Result refused;
    refused.error = std::move(scan.error);
    return refused;
  }
  result.ok = true;
  (result.*held).stoppedEarly = std::move(scan.stoppedEarly);
  return result;
}

template <typename Visitor, typename Result, typename Held>
Result ReadFileInto(const std::filesystem::path& file, Held Result::*held) {
  platform::RawFile raw;
  std::uint64_t size = 0;
  if (auto why = OpenLog(file, raw, &size)) {
    Result refused;
    refused.error = std::move(*why);
    return refused;
  }
  Bytes window(raw, size);
  return ReadInto<Visitor>(window, held);
}

}  // namespace

void RecordValues::StoreAs(std::span<const Channel> channels) {
  layout_.assign(channels.begin(), channels.end());
  offsets_.clear();
  stride_ = 0;
  for (const Channel& c : layout_) {
    offsets_.push_back(stride_);
    stride_ += SizeOf(c.type);
  }
  stored_.clear();
  shown_.clear();
}

void RecordValues::Reserve(std::size_t records) {
  if (stride_ > 0 && records > stored_.max_size() / stride_) throw std::length_error("records");
  stored_.reserve(records * stride_);
}

void RecordValues::Append(const std::uint8_t* stored) {
  stored_.insert(stored_.end(), stored, stored + stride_);
}

std::size_t RecordValues::size() const {
  if (stride_ == 0) return shown_.size();
  return stored_.size() / stride_ * layout_.size();
}

double RecordValues::At(std::size_t record, std::size_t channel, std::size_t columns) const {
  if (stride_ == 0) return shown_[record * columns + channel];
  const Channel& c = layout_[channel];
  return ValueOf(c, GetRaw(stored_.data() + record * stride_ + offsets_[channel], c.type));
}

int LogHead::ChannelIndex(std::string_view name) const {
  for (std::size_t i = 0; i < channels.size(); ++i)
    if (channels[i].name == name) return static_cast<int>(i);
  return -1;
}

std::span<const double> Log::Row(std::size_t record, std::vector<double>& row) const {
  row.resize(channels.size());
  for (std::size_t c = 0; c < row.size(); ++c) row[c] = Value(record, c);
  return row;
}

ReadResult ParseLog(std::span<const std::uint8_t> bytes) {
  Bytes all(bytes);
  return ReadInto<WholeLog>(all, &ReadResult::log);
}

ReadResult ReadLog(const std::filesystem::path& file) {
  return ReadFileInto<WholeLog>(file, &ReadResult::log);
}

OutlineResult ParseLogOutline(std::span<const std::uint8_t> bytes) {
  Bytes all(bytes);
  return ReadInto<Outline>(all, &OutlineResult::outline);
}

OutlineResult ReadLogOutline(const std::filesystem::path& file) {
  return ReadFileInto<Outline>(file, &OutlineResult::outline);
}

}  // namespace logging
