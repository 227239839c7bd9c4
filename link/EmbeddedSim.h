// The virtual ECU run inside the library (SEROXT_PORT=sim): a thread serves
// the ECU's side of a line (SimLine), and the link opens the other side as
// it would a serial port.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "ByteStream.h"
#include "EcuServer.h"
#include "LastFailure.h"
#include "SimLine.h"
#include "SimOptions.h"
#include "VirtualEcu.h"

namespace serlink {

class EmbeddedSim {
 public:
  ~EmbeddedSim();
  // options: virtual ECU arguments, as for ecu-sim (SEROXT_SIM). nullptr with
  // a reason in error when it cannot start.
  static std::unique_ptr<EmbeddedSim> Start(const std::string& options, std::string* error);

  // The name failures give the port: the pseudo-terminal's path, or "sim".
  const std::string& PortPath() const { return line_.portName; }
  // A byte stream to the virtual ECU; nullptr with why in failure.
  std::unique_ptr<ByteStream> Open(int baud, Failure* failure) {
    return OpenSimClient(line_, baud, failure);
  }

 private:
  EmbeddedSim() = default;
  SimLine line_;
  std::unique_ptr<vecu::VirtualEcu> ecu_;
  std::unique_ptr<vecu::EcuServer> server_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace serlink
