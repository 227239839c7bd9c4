/*
 * Implements RawFile on POSIX over one descriptor. Open picks flags for each mode and, for Append
 * and Read, refuses anything but a regular file. Write and ReadAt loop over partial transfers and
 * retry on EINTR. Truncate also moves the position, so writing carries on at the new end.
 */
#include "RawFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool RawFile::Open(const std::filesystem::path& path, Mode mode, std::string* why) {
  Close();
  // O_NONBLOCK: a FIFO in the file's place never holds the open.
  int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // Create skips the type check below, so only Append and Read go through fstat.
  if (mode == Mode::Create) flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC;
  if (mode == Mode::Append) flags = O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  fd_ = ::open(path.c_str(), flags, mode == Mode::Create ? 0644 : 0666);
  if (fd_ < 0) {
    *why = std::strerror(errno);
    return false;
  }
  if (mode != Mode::Create) {
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
      *why = "not a regular file";
      Close();
      return false;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  return true;
}

bool RawFile::IsOpen() const {
  return fd_ >= 0;
}

void RawFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool RawFile::Write(const void* bytes, std::size_t size, std::string* why) {
  const auto* at = static_cast<const char*>(bytes);
  while (size > 0) {
    const ssize_t n = ::write(fd_, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = std::strerror(n == 0 ? ENOSPC : errno);
      return false;
    }
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::int64_t RawFile::Size(std::string* why) const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    *why = std::strerror(errno);
    return -1;
  }
  return info.st_size;
}

bool RawFile::ReadAt(std::int64_t offset, void* bytes, std::size_t size) const {
  auto* at = static_cast<char*>(bytes);
  while (size > 0) {
    const ssize_t n = ::pread(fd_, at, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    offset += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool RawFile::Truncate(std::int64_t length) {
  if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0) return false;
  return ::lseek(fd_, static_cast<off_t>(length), SEEK_SET) >= 0;
}

void RawFile::Sync() {
  if (fd_ >= 0) ::fdatasync(fd_);
}

}  // namespace platform
