// Regular files through the wide Win32 and C runtime functions: every
// character of a path is kept, and a replace goes over the old file with
// MoveFileExW (a plain rename refuses when the target exists).
#include <windows.h>

#include <random>

#include "RegularFiles.h"
#include "SystemError.h"
#include "Utf8Path.h"

namespace fs = std::filesystem;

namespace regularfile {
namespace {

std::string Name(const fs::path& path) {
  return platform::Utf8OfPath(path);
}

std::string SystemError(const std::string& what, const fs::path& path, DWORD error) {
  return what + ' ' + Name(path) + ": " + platform::SystemErrorText(static_cast<int>(error));
}

std::string NotRegular(const fs::path& path, fs::file_type type) {
  return Name(path) + " is " +
         (type == fs::file_type::directory ? "a folder" : "not a regular file") +
         ", not a regular file";
}

}  // namespace

std::FILE* OpenForReading(const fs::path& path, std::string* why) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error) {
    if (why != nullptr) *why = "cannot open " + Name(path) + ": " + error.message();
    return nullptr;
  }
  if (status.type() != fs::file_type::regular) {
    if (why != nullptr) *why = NotRegular(path, status.type());
    return nullptr;
  }
  std::FILE* file = ::_wfopen(path.c_str(), L"rb");
  if (file == nullptr && why != nullptr) *why = "cannot open " + Name(path);
  return file;
}

// Writes the whole of bytes to a new file beside the target, flushes it, then moves it over the
// target, so the target is only ever replaced by a fully written file; why may be null, and on
// failure it gets the reason.
bool Replace(const fs::path& path, const std::string& bytes, std::string* why) {
  std::string reason;
  // The replacement goes to the file FollowLinks resolves the path to; an empty result means it
  // failed, and its reason is passed on.
  const fs::path target = FollowLinks(path, &reason);
  if (target.empty()) {
    if (why != nullptr) *why = reason;
    return false;
  }
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  // A missing target is allowed, since replacing then creates the file; anything present that is
  // not a regular file, such as a folder, is refused.
  if (!error && status.type() != fs::file_type::not_found &&
      status.type() != fs::file_type::regular) {
    if (why != nullptr) *why = NotRegular(path, status.type());
    return false;
  }
  // Created exclusively beside the target under a name nobody could guess.
  std::random_device entropy;
  HANDLE handle = INVALID_HANDLE_VALUE;
  fs::path temporary;
  // At most 16 random names are tried. Only a name clash (ERROR_FILE_EXISTS) tries another; any
  // other error ends the loop at once.
  for (int attempt = 0; attempt < 16 && handle == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = target;
    // For example, a target car.dmr gives car.dmr.<random number>.tmp in the same folder, so the
    // move stays on one volume.
    temporary += L"." + std::to_wstring(entropy()) + L".tmp";
    // CREATE_NEW fails rather than open an existing file, and share mode 0 keeps other openers out
    // while writing.
    handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (handle == INVALID_HANDLE_VALUE) {
    if (why != nullptr)
      *why = SystemError("cannot write in the folder of", target, ::GetLastError());
    return false;
  }
  bool written = true;
  DWORD failure = 0;
  // WriteFile may write less than asked, so the loop goes on from done; a call that writes zero
  // bytes counts as a failure, so the loop cannot spin.
  for (std::size_t done = 0; written && done < bytes.size();) {
    DWORD n = 0;
    written = ::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &n,
                          nullptr) &&
              n > 0;
    if (!written) failure = ::GetLastError();
    done += n;
  }
  // The data is flushed before the move, so the name never points at content that is not yet on
  // disk.
  if (written && !::FlushFileBuffers(handle)) {
    written = false;
    failure = ::GetLastError();
  }
  ::CloseHandle(handle);
  if (written && ::MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  // A write or flush failure keeps its own error code; only a failed move takes the code from
  // MoveFileExW. Either way the temporary file is deleted.
  if (written) failure = ::GetLastError();
  ::DeleteFileW(temporary.c_str());
  // The message names the path the caller gave, not the resolved target.
  if (why != nullptr) *why = SystemError("cannot write", path, failure);
  return false;
}

}  // namespace regularfile
