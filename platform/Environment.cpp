/*
 * Returns nullopt for an unset variable and an empty string for one set to empty text, so callers
 * can tell the two apart.
 */
#include "Environment.h"

#include <cstdlib>

#ifdef _WIN32
#include "Utf8Path.h"
#endif

namespace platform {

std::optional<std::string> EnvironmentText(const char* name) {
#ifdef _WIN32
  const wchar_t* value = ::_wgetenv(WideFromUtf8(name).c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8FromWide(value);
#else
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

}  // namespace platform
