/*
 * Turns a read log into chart data. ChartColumns is built from the log's channel list and picks
 * which columns become chart channels: every column except the time column and the gas temperature
 * validity flag. It then maps each log row onto those chart channels. ChartDataOfLog runs every
 * record through that mapping and copies the log's markers. LoadRecording reads a file into a Log,
 * or hands back the reader's error text. The validity flag is never charted itself; it only blanks
 * the gas temperature in rows where it reads zero.
 */
#include "RecordingChart.h"

#include <limits>

#include "LogReader.h"

namespace monitor {
namespace {
constexpr const char* kTime = "Time";
constexpr const char* kTemperature = "Gas temp";
constexpr const char* kTemperatureValid = "Gas temp valid";

// The unit as the chart shows it after a value: a log keeps degrees as "C"
// and marks the fuel channel's meaning as "gas=1", which reads badly after a
// number ("1 gas=1"); the channel's caption already says what 1 means.
std::string ShownUnit(const std::string& unit) {
  if (unit == "C") return "\u00B0C";
  if (unit.find('=') != std::string::npos) return {};
  return unit;
}
}  // namespace

// sources_ holds log column indices in their original order. temperature_ is a position in
// sources_, while temperatureValid_ is a position in the log row. Example: for channels Time, Gas
// temp, Gas temp valid, RPM, sources_ becomes {1, 3}, temperature_ becomes 0 and temperatureValid_
// becomes 2. If a name repeats, the later column wins.
ChartColumns::ChartColumns(std::span<const logging::Channel> channels)
    : channels_(channels.begin(), channels.end()) {
  for (std::size_t c = 0; c < channels_.size(); ++c) {
    const std::string& name = channels_[c].name;
    if (name == kTime) continue;
    if (name == kTemperatureValid) {
      temperatureValid_ = static_cast<int>(c);
      continue;
    }
    // This is taken before push_back, so it equals the slot this channel is about to fill.
    if (name == kTemperature) temperature_ = static_cast<int>(sources_.size());
    sources_.push_back(c);
  }
}

std::vector<ChartChannel> ChartColumns::Channels() const {
  std::vector<ChartChannel> out;
  for (std::size_t source : sources_) {
    ChartChannel c;
    c.name = channels_[source].name;
    c.unit = ShownUnit(channels_[source].units);
    c.digits = channels_[source].digits;
    out.push_back(std::move(c));
  }
  return out;
}

// out is resized and overwritten, so one buffer serves every row. Chart channels whose column lies
// beyond a short row become NaN.
void ChartColumns::RowOf(std::span<const double> row, std::vector<float>& out) const {
  out.resize(sources_.size());
  for (std::size_t i = 0; i < sources_.size(); ++i)
    out[i] = sources_[i] < row.size() ? static_cast<float>(row[sources_[i]])
                                      : std::numeric_limits<float>::quiet_NaN();
  // The temperature is blanked only when the flag is present in this row and exactly zero. A
  // missing flag column, or a row too short to hold it, leaves the temperature as read.
  if (temperature_ >= 0 && temperatureValid_ >= 0 &&
      static_cast<std::size_t>(temperatureValid_) < row.size() &&
      row[static_cast<std::size_t>(temperatureValid_)] == 0)
    out[static_cast<std::size_t>(temperature_)] = std::numeric_limits<float>::quiet_NaN();
}

// values and row are reused across records, and Reserve sizes the output once, so the loop does
// not allocate per record.
ChartData ChartDataOfLog(const logging::Log& log) {
  const ChartColumns columns(log.channels);
  ChartData data(columns.Channels());
  data.Reserve(log.Records());
  std::vector<double> values;
  std::vector<float> row;
  for (std::size_t r = 0; r < log.Records(); ++r) {
    columns.RowOf(log.Row(r, values), row);
    data.Append(log.times[r], row);
  }
  for (const logging::Marker& marker : log.markers) data.AddMarker(marker.time, marker.text);
  return data;
}

// On failure *log is left untouched and reason may be null. On success the read log is moved into
// *log, so log must not be null.
bool LoadRecording(const std::filesystem::path& file, logging::Log* log, std::string* reason) {
  logging::ReadResult result = logging::ReadLog(file);
  if (!result.ok) {
    if (reason != nullptr) *reason = result.error;
    return false;
  }
  *log = std::move(result.log);
  return true;
}

}  // namespace monitor
