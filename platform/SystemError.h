// The system's own sentence for an error number: strerror for an errno on
// POSIX systems, FormatMessage for a GetLastError() number on Windows; UTF-8,
// with no full stop or line end after it.
#pragma once

#include <string>

namespace platform {

std::string SystemErrorText(int number);

}  // namespace platform
