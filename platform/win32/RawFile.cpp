/*
 * Implements RawFile on Windows over a HANDLE kept as void*. Open maps each mode to an access
 * right and a creation rule, and shares the file with other readers, writers and deleters. It
 * refuses anything that is not a disk file. Write splits large buffers, and ReadAt reads at an
 * offset while keeping the handle's own position.
 */
#include "RawFile.h"

#include <windows.h>

#include "SystemError.h"

namespace platform {
namespace {

HANDLE Handle(void* handle) {
  return static_cast<HANDLE>(handle);
}

}  // namespace

bool RawFile::Open(const std::filesystem::path& path, Mode mode, std::string* why) {
  Close();
  DWORD access = GENERIC_READ | GENERIC_WRITE;
  // Append opens or creates with read and write; Create replaces with write only; Read needs the
  // file to exist.
  DWORD disposition = OPEN_ALWAYS;
  if (mode == Mode::Create) {
    access = GENERIC_WRITE;
    disposition = CREATE_ALWAYS;
  } else if (mode == Mode::Read) {
    access = GENERIC_READ;
    disposition = OPEN_EXISTING;
  }
  const HANDLE handle = ::CreateFileW(path.c_str(), access,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *why = SystemErrorText(static_cast<int>(::GetLastError()));
    return false;
  }
  // Stored before the type check so that Close can release it when the check fails.
  handle_ = handle;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    *why = "not a regular file";
    Close();
    return false;
  }
  if (mode == Mode::Append) {
    // Moved to the end once at open. Later writes follow the handle's position, which ReadAt puts
    // back after each read.
    LARGE_INTEGER zero{};
    ::SetFilePointerEx(handle, zero, nullptr, FILE_END);
  }
  return true;
}

bool RawFile::IsOpen() const {
  return handle_ != nullptr;
}

void RawFile::Close() {
  if (handle_ != nullptr) ::CloseHandle(Handle(handle_));
  handle_ = nullptr;
}

bool RawFile::Write(const void* bytes, std::size_t size, std::string* why) {
  const auto* at = static_cast<const char*>(bytes);
  while (size > 0) {
    DWORD n = 0;
    // WriteFile takes a DWORD count, so at most 2^30 bytes go per call: a 3 GiB buffer takes three
    // passes.
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!::WriteFile(Handle(handle_), at, chunk, &n, nullptr) || n == 0) {
      *why = SystemErrorText(static_cast<int>(::GetLastError()));
      return false;
    }
    at += n;
    size -= n;
  }
  return true;
}

std::int64_t RawFile::Size(std::string* why) const {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(Handle(handle_), &size)) {
    *why = SystemErrorText(static_cast<int>(::GetLastError()));
    return -1;
  }
  return size.QuadPart;
}

bool RawFile::ReadAt(std::int64_t offset, void* bytes, std::size_t size) const {
  // A positioned read that leaves the file's own position where it was.
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD n = 0;
  LARGE_INTEGER keep{};
  LARGE_INTEGER zero{};
  ::SetFilePointerEx(Handle(handle_), zero, &keep, FILE_CURRENT);
  const bool ok =
      ::ReadFile(Handle(handle_), bytes, static_cast<DWORD>(size), &n, &at) && n == size;
  ::SetFilePointerEx(Handle(handle_), keep, nullptr, FILE_BEGIN);
  return ok;
}

bool RawFile::Truncate(std::int64_t length) {
  if (handle_ == nullptr) return false;
  LARGE_INTEGER to{};
  to.QuadPart = length;
  return ::SetFilePointerEx(Handle(handle_), to, nullptr, FILE_BEGIN) &&
         ::SetEndOfFile(Handle(handle_));
}

void RawFile::Sync() {
  if (handle_ != nullptr) ::FlushFileBuffers(Handle(handle_));
}

}  // namespace platform
