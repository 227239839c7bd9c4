/*
 * Implements both ends of the in-process line over two byte queues that share one mutex, each with
 * a condition variable the writing side notifies. Bytes are taken oldest first, as many as the
 * caller's buffer holds.
 */
#include "InProcessLine.h"

#include <algorithm>

namespace vecu {

int InProcessLine::Take(std::deque<std::uint8_t>& queue, std::uint8_t* buffer, std::size_t size) {
  const std::size_t count = std::min(size, queue.size());
  std::copy_n(queue.begin(), count, buffer);
  queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(count));
  return static_cast<int>(count);
}

int InProcessLine::Receive(std::uint8_t* buffer, std::size_t size, int timeoutMs) {
  std::unique_lock lock(mutex_);
  // Waits at most timeoutMs, and a negative timeout just polls; a timeout returns 0, never -1, so
  // the ECU's loop keeps running.
  toEcuReady_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                       [this] { return !toEcu_.empty(); });
  return Take(toEcu_, buffer, size);
}

long InProcessLine::Send(const std::uint8_t* bytes, std::size_t count) {
  {
    std::lock_guard lock(mutex_);
    // Nobody listening: the bytes go nowhere, as on a line with no client.
    if (clientOpen_) toClient_.insert(toClient_.end(), bytes, bytes + count);
  }
  toClientReady_.notify_all();
  // Reports every byte as sent even when they were dropped.
  return static_cast<long>(count);
}

bool InProcessLine::ClientWrite(std::span<const std::uint8_t> bytes) {
  {
    std::lock_guard lock(mutex_);
    if (!clientOpen_) return false;
    toEcu_.insert(toEcu_.end(), bytes.begin(), bytes.end());
  }
  toEcuReady_.notify_all();
  return true;
}

int InProcessLine::ClientRead(std::uint8_t* buffer, std::size_t size, int timeoutMs) {
  std::unique_lock lock(mutex_);
  if (!clientOpen_) return -1;
  toClientReady_.wait_for(lock, std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs),
                          [this] { return !toClient_.empty(); });
  return Take(toClient_, buffer, size);
}

void InProcessLine::ClientFlushInput() {
  std::lock_guard lock(mutex_);
  toClient_.clear();
}

void InProcessLine::ClientClose() {
  std::lock_guard lock(mutex_);
  clientOpen_ = false;
  // Both queues are emptied, so neither stale replies nor unanswered requests carry over into the
  // next opening.
  toClient_.clear();
  toEcu_.clear();
}

void InProcessLine::ClientOpen() {
  std::lock_guard lock(mutex_);
  clientOpen_ = true;
  toClient_.clear();
}

}  // namespace vecu
