// The ECU's side of a line: what the virtual ECU reads its requests from and
// writes its replies to. The master side of a pseudo-terminal is one; an
// in-process pair of byte queues is the other, where a system has no
// pseudo-terminals.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vecu {

class ServerLine {
 public:
  virtual ~ServerLine() = default;
  // Waits up to timeoutMs for bytes: the count read, 0 when none came (also
  // while no client holds the other side), -1 when the line is gone for good.
  virtual int Receive(std::uint8_t* buffer, std::size_t size, int timeoutMs) = 0;
  // Hands bytes to the client: the count taken (perhaps fewer), -1 on failure.
  virtual long Send(const std::uint8_t* bytes, std::size_t count) = 0;
};

}  // namespace vecu
