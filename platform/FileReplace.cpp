/*
 * Renames one path onto another with each platform's own call. The outcome goes both to the return
 * value and to error, which is cleared on success so an old failure never lingers.
 */
#include "FileReplace.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace platform {

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to,
                std::error_code& error) {
#ifdef _WIN32
  if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error.clear();
    return true;
  }
  error = std::error_code(static_cast<int>(::GetLastError()), std::system_category());
  return false;
#else
  if (std::rename(from.c_str(), to.c_str()) == 0) {
    error.clear();
    return true;
  }
  // rename reports a POSIX errno, hence the generic category; GetLastError codes belong to the
  // system category.
  error = std::error_code(errno, std::generic_category());
  return false;
#endif
}

}  // namespace platform
