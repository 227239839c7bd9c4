// A serial port: 8N1, raw, no flow control, one fixed line speed, buffers
// flushed at open. Through termios on Linux (low latency asked of USB
// adapters; the settings a pseudo-terminal refuses, such as low latency,
// modem lines and exclusive use, are tolerated); through the Win32
// communications functions on Windows (\\.\COMn, exclusive by nature).
#pragma once

#include <string>

#include "ByteStream.h"
#include "LastFailure.h"

namespace serlink {

class SerialPort : public ByteStream {
 public:
  SerialPort() = default;
  ~SerialPort() override { Close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // false with why in failure.
  bool Open(const std::string& path, int baud, Failure* failure);
  void Close();
  bool IsOpen() const;

  bool Write(std::span<const std::uint8_t> bytes) override;
  int Read(std::uint8_t* buffer, std::size_t size, int timeoutMs) override;
  void FlushInput() override;

#ifndef _WIN32
  // What opens the device: open(2), unless a test puts something in its
  // place (running as root, a test cannot meet a refused permission for real).
  // nullptr puts open(2) back.
  using Opener = int (*)(const char* path, int flags);
  static void SetOpenerForTests(Opener opener);

  // The termios speed constant for a line speed, or 0 when unsupported.
  static unsigned SpeedConstant(int baud);
#endif

 private:
#ifdef _WIN32
  void* handle_ = nullptr;  // the port's HANDLE
  int readTimeoutMs_ = -1;  // the total read timeout set on the port now
  bool SetReadTimeouts(int timeoutMs);
#else
  int fd_ = -1;
#endif
};

}  // namespace serlink
