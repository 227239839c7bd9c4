// Ctrl+C (and, on POSIX systems, SIGTERM) asks a long command to finish
// cleanly instead of ending the process: a recording then closes its log.
#pragma once

namespace platform {

// While one lives, an interrupt only raises the flag Interrupted() reads.
class InterruptWatch {
 public:
  InterruptWatch();
  ~InterruptWatch();
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  static bool Interrupted();
};

}  // namespace platform
