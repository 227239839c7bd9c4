#include "SimLine.h"

#include "InProcessLine.h"
#include "InProcessStream.h"

namespace serlink {

bool MakeSimLine(SimLine* line, std::string* /*error*/) {
  line->ecuSide = std::make_unique<vecu::InProcessLine>();
  line->portName = "sim";
  return true;
}

// The line speed plays no part in process: the virtual ECU paces its bytes
// itself when asked to.
std::unique_ptr<ByteStream> OpenSimClient(SimLine& line, int /*baud*/, Failure* /*failure*/) {
  return std::make_unique<InProcessStream>(static_cast<vecu::InProcessLine&>(*line.ecuSide));
}

}  // namespace serlink
