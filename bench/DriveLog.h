// A recording of a car driven about, as the benchmarks of logs and charts
// read it: every channel moves, the fuel changes over now and then, with a
// marker every minute. Written with the program's own log writer.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "EcuChannels.h"
#include "LogWriter.h"

namespace bench {

// records at rate a second, from the start.
inline void WriteDrive(const std::string& path, long records, int rate, const char* info) {
  logging::LogWriter writer;
  if (!writer.Open(path, 1765360800, logging::EcuChannels(), info)) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), writer.Error().c_str());
    std::exit(1);
  }
  std::array<double, logging::kEcuChannelCount> values;
  for (long i = 0; i < records; ++i) {
    const double t = static_cast<double>(i) / rate;
    logging::EcuRecord r;
    r.time = t;
    r.rpm = static_cast<int>(800 + 2500 * (0.5 + 0.5 * std::sin(t / 17)) + (i * 37) % 90);
    r.lambdaCentivolts = static_cast<int>((i / 23) % 2 == 0 ? 10 + i % 7 : 80 + i % 5);
    r.tpsCentivolts = static_cast<int>(60 + 300 * (0.5 + 0.5 * std::sin(t / 11)));
    r.tpsZone = (r.tpsCentivolts / 100) % 4;
    r.lambdaStatus = static_cast<int>((i / 400) % 4);
    r.actuator = static_cast<int>(std::lround(120 + 40 * std::sin(t / 6)));
    r.defaultPosition = 118;
    r.minTpsCentivolts = 55;
    r.temperature = t < 30 ? live::kNoTemperature : 20 + static_cast<int>(t / 120);
    r.gasLevel = 4 - static_cast<int>(t / 900);
    r.onGas = static_cast<int>(t / 300) % 2 == 1;
    r.cutOff = r.rpm > 3200;
    r.upperLimit = r.actuator > 155;
    r.lowerLimit = r.actuator < 85;
    logging::ValuesOf(r, values);
    writer.AppendRecord(t, values);
    if (i % (rate * 60) == 0) writer.AppendMarker(t, "minute " + std::to_string(i / rate / 60));
  }
  writer.Close();
  if (writer.Failed()) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), writer.Error().c_str());
    std::exit(1);
  }
}

}  // namespace bench
