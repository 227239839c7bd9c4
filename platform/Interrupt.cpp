/*
 * While an InterruptWatch lives, Ctrl+C, Ctrl+Break and console close on Windows, or SIGINT and
 * SIGTERM elsewhere, only raise one process-wide flag. The destructor restores the earlier
 * handlers, and each new watch lowers the flag first.
 */
#include "Interrupt.h"

#include <atomic>
#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace platform {
namespace {

std::atomic<bool> interrupted{false};

#ifdef _WIN32
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) return FALSE;
  interrupted = true;
  return TRUE;
}
#else
extern "C" void OnSignal(int) {
  interrupted = true;
}
struct sigaction previousInt {};
struct sigaction previousTerm {};
#endif

}  // namespace

InterruptWatch::InterruptWatch() {
  interrupted = false;
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
  // Flags stay zero, without SA_RESTART, so a blocking call the signal interrupts returns EINTR
  // instead of waiting on.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &previousInt);
  ::sigaction(SIGTERM, &action, &previousTerm);
#endif
}

InterruptWatch::~InterruptWatch() {
#ifdef _WIN32
  ::SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
#else
  ::sigaction(SIGINT, &previousInt, nullptr);
  ::sigaction(SIGTERM, &previousTerm, nullptr);
#endif
}

bool InterruptWatch::Interrupted() {
  return interrupted;
}

}  // namespace platform
