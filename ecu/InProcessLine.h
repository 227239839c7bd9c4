// A line inside one process: two byte queues, one each way. The virtual ECU
// serves one end (ServerLine); a client reads and writes the other as it
// would a serial port. Used where the system has no pseudo-terminal to put
// between them (the built-in virtual ECU on Windows).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

#include "ServerLine.h"

namespace vecu {

class InProcessLine final : public ServerLine {
 public:
  // The ECU's end.
  int Receive(std::uint8_t* buffer, std::size_t size, int timeoutMs) override;
  long Send(const std::uint8_t* bytes, std::size_t count) override;

  // The client's end: the same contract as a serial port's.
  bool ClientWrite(std::span<const std::uint8_t> bytes);
  int ClientRead(std::uint8_t* buffer, std::size_t size, int timeoutMs);
  void ClientFlushInput();
  // The client let go: the ECU keeps serving, the client reads -1 until it
  // opens again.
  void ClientClose();
  void ClientOpen();

 private:
  static int Take(std::deque<std::uint8_t>& queue, std::uint8_t* buffer, std::size_t size);

  std::mutex mutex_;
  std::condition_variable toEcuReady_;
  std::condition_variable toClientReady_;
  std::deque<std::uint8_t> toEcu_;
  std::deque<std::uint8_t> toClient_;
  bool clientOpen_ = true;
};

}  // namespace vecu
