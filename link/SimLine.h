// The line between the link and its built-in virtual ECU: a pseudo-terminal
// pair on Linux, so the link reaches the ECU through the same serial code as
// a real cable; an in-process line on Windows, which has no pseudo-terminals.
#pragma once

#include <memory>
#include <string>

#include "ByteStream.h"
#include "LastFailure.h"
#include "ServerLine.h"

namespace serlink {

struct SimLine {
  std::unique_ptr<vecu::ServerLine> ecuSide;
  std::string portName;  // what failures call the port
};

// false with a reason in error when no line could be made.
bool MakeSimLine(SimLine* line, std::string* error);

// The client's end, set up as a serial port at baud would be; nullptr with
// why in failure.
std::unique_ptr<ByteStream> OpenSimClient(SimLine& line, int baud, Failure* failure);

}  // namespace serlink
