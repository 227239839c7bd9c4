// The client's end of an in-process line as a byte stream: what the link
// speaks to the built-in virtual ECU where there is no pseudo-terminal.
#pragma once

#include "ByteStream.h"
#include "InProcessLine.h"

namespace serlink {

class InProcessStream final : public ByteStream {
 public:
  explicit InProcessStream(vecu::InProcessLine& line) : line_(line) { line_.ClientOpen(); }
  ~InProcessStream() override { line_.ClientClose(); }
  InProcessStream(const InProcessStream&) = delete;
  InProcessStream& operator=(const InProcessStream&) = delete;

  bool Write(std::span<const std::uint8_t> bytes) override { return line_.ClientWrite(bytes); }
  int Read(std::uint8_t* buffer, std::size_t size, int timeoutMs) override {
    return line_.ClientRead(buffer, size, timeoutMs);
  }
  void FlushInput() override { line_.ClientFlushInput(); }

 private:
  vecu::InProcessLine& line_;
};

}  // namespace serlink
