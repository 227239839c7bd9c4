/*
 * Serves the ECU on the master side of a POSIX pseudo-terminal, whose slave path a client opens as
 * its serial port.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace vecu {

PseudoTerminal::~PseudoTerminal() {
  if (keeper_ >= 0) ::close(keeper_);
  if (master_ >= 0) ::close(master_);
}

bool PseudoTerminal::Open(std::string* error) {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    *error = std::string("cannot create a pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    *error = std::string("cannot name the pseudo-terminal: ") + std::strerror(errno);
    return false;
  }
  slavePath_ = name;
  // The server keeps its own descriptor on the slave side, set to raw mode so bytes pass through
  // with no echo or line editing.
  keeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (keeper_ < 0) {
    *error = std::string("cannot open ") + name + ": " + std::strerror(errno);
    return false;
  }
  termios raw{};
  if (::tcgetattr(keeper_, &raw) == 0) {
    ::cfmakeraw(&raw);
    ::tcsetattr(keeper_, TCSANOW, &raw);
  }
  return true;
}

int PseudoTerminal::Receive(std::uint8_t* buffer, std::size_t size, int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  const int ready = ::poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
  // A signal interrupting poll counts as no data; any other poll error ends the serve loop with
  // -1.
  if (ready < 0) return errno == EINTR ? 0 : -1;
  if (ready == 0) return 0;
  if (p.revents & (POLLHUP | POLLERR)) {
    // No one holds the other side open: wait for a client.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return 0;
  }
  const ssize_t n = ::read(master_, buffer, size);
  // These read errors also count as no data; end of file or any other error returns -1.
  if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EIO)) return 0;
  return n <= 0 ? -1 : static_cast<int>(n);
}

long PseudoTerminal::Send(const std::uint8_t* bytes, std::size_t count) {
  for (;;) {
    const ssize_t n = ::write(master_, bytes, count);
    // Retries only when interrupted; a short write returns its count, and the caller sends the
    // rest.
    if (n < 0 && errno == EINTR) continue;
    return n < 0 ? -1 : static_cast<long>(n);
  }
}

}  // namespace vecu
