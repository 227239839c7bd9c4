/*
 * Converts a moment to local calendar fields through the system's reentrant call.
 */
#include "LocalTime.h"

namespace platform {

std::tm LocalTime(std::time_t time) {
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &time);
#else
  ::localtime_r(&time, &local);
#endif
  return local;
}

}  // namespace platform
