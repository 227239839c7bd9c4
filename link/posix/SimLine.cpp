/*
 * MakeSimLine opens a pseudo-terminal, keeps it in ecuSide for the virtual ECU and records its
 * slave path. OpenSimClient, called afterwards, opens that path as an ordinary serial port.
 */
#include "SimLine.h"

#include "PseudoTerminal.h"
#include "SerialPort.h"

namespace serlink {

bool MakeSimLine(SimLine* line, std::string* error) {
  auto pty = std::make_unique<vecu::PseudoTerminal>();
  if (!pty->Open(error)) return false;
  line->portName = pty->SlavePath();
  line->ecuSide = std::move(pty);
  return true;
}

std::unique_ptr<ByteStream> OpenSimClient(SimLine& line, int baud, Failure* failure) {
  auto port = std::make_unique<SerialPort>();
  if (!port->Open(line.portName, baud, failure)) return nullptr;
  return port;
}

}  // namespace serlink
