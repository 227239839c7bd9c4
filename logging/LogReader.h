// Reads an .mlg log (MLVLG version 1) block by block: its channels, every
// record's time and values, and its markers. A file that is not such a log,
// or whose header is damaged, is refused with the reason; a damaged or
// cut-off block ends the reading there and keeps everything before it, with
// the reason in stoppedEarly. Nothing in the bytes can make it crash, and a
// log too large for the memory is refused with the reason, never aborted.
//
// A file is read through a window of a megabyte at a time, never whole.
// A log read keeps each record's values as the file stores them (every
// channel at its own width) and converts a value when it is asked for, so a
// log costs about its file's size in memory (plus a time per record).
//
// Record access for other code: log.Records() rows; log.times[r] in seconds
// since the start; log.Value(r, c) the shown value of channel c (index from
// log.ChannelIndex("RPM")); log.Row(r, row) all of a record's values at once.
//
// What needs no record's values (ecuctl log-info) reads the log's outline
// instead: counted and timed while the blocks stream past, nothing held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "MlgFormat.h"

namespace logging {

struct Marker {
  double time = 0;  // seconds since the start
  std::string text;

  bool operator==(const Marker&) const = default;
};

// The values of a log's records. Read from a file, each record's value bytes
// as the file holds them, each channel at its stored width, converted to the
// shown value on access; made in memory, the shown values given, row by row.
class RecordValues {
 public:
  RecordValues() = default;
  RecordValues(std::initializer_list<double> shown) : shown_(shown) {}

  // Empties it for records stored as these channels are.
  void StoreAs(std::span<const Channel> channels);
  void Reserve(std::size_t records);
  // One record's value bytes as the file holds them (RecordLength(channels)).
  void Append(const std::uint8_t* stored);

  // Values held: records x channels.
  std::size_t size() const;
  bool empty() const { return size() == 0; }
  // The shown value, (raw + transform) x scale for stored records; columns
  // is the log's number of channels.
  double At(std::size_t record, std::size_t channel, std::size_t columns) const;

 private:
  std::vector<Channel> layout_;
  std::vector<std::size_t> offsets_;  // of each channel in a record's bytes
  std::size_t stride_ = 0;           // bytes of one record
  std::vector<std::uint8_t> stored_;
  std::vector<double> shown_;
};

// What comes before a log's blocks.
struct LogHead {
  std::uint32_t startTime = 0;  // Unix seconds
  std::string info;             // at most kInfoTextMost bytes are read
  std::vector<Channel> channels;

  // -1 when the log has no channel of that name.
  int ChannelIndex(std::string_view name) const;
};

// The info text is read up to its NUL or this many bytes, whichever comes first.
constexpr std::size_t kInfoTextMost = 64 * 1024;

struct Log : LogHead {
  std::vector<double> times;  // one per record, seconds since the start
  RecordValues values;
  std::vector<Marker> markers;
  std::string stoppedEarly;  // why the blocks were not read to the end; empty when they were

  std::size_t Records() const { return times.size(); }
  double Value(std::size_t record, std::size_t channel) const {
    return values.At(record, channel, channels.size());
  }
  // Every channel's shown value of the record, in row (resized to the channels).
  std::span<const double> Row(std::size_t record, std::vector<double>& row) const;
  // Time of the last record (0 without records).
  double Duration() const { return times.empty() ? 0 : times.back(); }
};

// A log without its records' values: how many, how long, and its markers.
struct LogOutline : LogHead {
  std::uint64_t records = 0;
  double duration = 0;  // time of the last record (0 without records)
  std::vector<Marker> markers;
  std::string stoppedEarly;
};

struct ReadResult {
  bool ok = false;
  Log log;
  std::string error;  // why the file was refused
};

struct OutlineResult {
  bool ok = false;
  LogOutline outline;
  std::string error;
};

ReadResult ParseLog(std::span<const std::uint8_t> bytes);
ReadResult ReadLog(const std::filesystem::path& file);
OutlineResult ParseLogOutline(std::span<const std::uint8_t> bytes);
OutlineResult ReadLogOutline(const std::filesystem::path& file);

}  // namespace logging
