/*
 * Turns a system error number into UTF-8 text, trimming Windows' message endings so callers can
 * add their own punctuation.
 */
#include "SystemError.h"

#ifdef _WIN32
#include <windows.h>

#include "Utf8Path.h"
#else
#include <cstring>
#endif

namespace platform {

std::string SystemErrorText(int number) {
#ifdef _WIN32
  wchar_t* text = nullptr;
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(number), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string result =
      n > 0 ? Utf8FromWide(std::wstring_view(text, n)) : "error " + std::to_string(number);
  if (text != nullptr) ::LocalFree(text);
  // A FormatMessage text ends with a full stop and a line end, so "Access is denied." followed by
  // CR LF comes out as "Access is denied".
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                             result.back() == ' ' || result.back() == '.')) {
    result.pop_back();
  }
  return result;
#else
  return std::strerror(number);
#endif
}

}  // namespace platform
