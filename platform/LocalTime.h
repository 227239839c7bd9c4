// The calendar time of a moment in the local time zone, thread-safe on every
// system (localtime_r on POSIX, localtime_s on Windows).
#pragma once

#include <ctime>

namespace platform {

std::tm LocalTime(std::time_t time);

}  // namespace platform
