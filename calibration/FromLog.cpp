#include "FromLog.h"

#include <limits>

#include "EcuChannels.h"
#include "FromLive.h"
#include "Guide.h"

namespace calibration {

std::vector<Sample> SamplesOf(const logging::Log& log) {
  // A check made live ends at its done marker; the recording may go on
  // while the window stays open, and that is no part of the check.
  double end = std::numeric_limits<double>::infinity();
  for (const logging::Marker& marker : log.markers) {
    if (marker.text == MarkerTextOf(Step::Done)) {
      end = marker.time;
      break;
    }
  }
  std::vector<Sample> samples;
  samples.reserve(log.Records());
  const logging::LogRecords records(log);
  for (std::size_t r = 0; r < log.Records() && log.times[r] <= end; ++r)
    samples.push_back(SampleOfRecord(records.At(r)));
  return samples;
}

}  // namespace calibration
