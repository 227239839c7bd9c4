// Windows' port names: the number the program shows, and what opening a
// port that is not there or not a serial port says. (The port itself is
// tried end to end against ecu-sim through a COM port under Wine.)
#include <gtest/gtest.h>

#include "EcuLink.h"
#include "PortChoice.h"
#include "SerialPort.h"

namespace {

TEST(WindowsPort, NumbersCountComPortsFromZero) {
  const struct {
    const char* name;
    int number;
  } cases[] = {
      {"COM1", 0}, {"COM3", 2}, {"com4", 3}, {"\\\\.\\COM12", 11},
      {"sim", 0},  {"LPT1", 0}, {"COM", 0},  {"COMX", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(serlink::PortNumber(c.name), c.number) << c.name;
}

TEST(WindowsPort, OpeningSaysWhyItCannot) {
  const struct {
    const char* name;
    int kind;
  } cases[] = {
      {"COM231", ecu::kFailureNoSuchPort},  // no such port
      {"NUL", ecu::kFailureNotSerialPort},  // a device, not a serial port
  };
  for (const auto& c : cases) {
    serlink::SerialPort port;
    serlink::Failure failure;
    EXPECT_FALSE(port.Open(c.name, 19200, &failure)) << c.name;
    EXPECT_EQ(failure.kind, c.kind) << c.name << ": " << failure.text;
    EXPECT_EQ(failure.port, c.name);
    EXPECT_FALSE(port.IsOpen());
  }
}

}  // namespace
