// Regular files through open(2), fstat(2) and mkostemp(3).
#include "RegularFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace fs = std::filesystem;

namespace regularfile {
namespace {

// Names the kind of a non-regular file for the error messages below; any kind not listed falls to
// the last line.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string NotRegular(const fs::path& path, mode_t mode) {
  return path.string() + " is " + KindOf(mode) + ", not a regular file";
}

std::string SystemError(const std::string& what, const fs::path& path, int error) {
  return what + ' ' + path.string() + ": " + std::strerror(error);
}

// Loops because write(2) may take fewer bytes than asked; an interrupted call is retried, and a
// write that takes nothing is reported as ENOSPC so the caller's strerror still gives a reason.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::FILE* OpenForReading(const fs::path& path, std::string* why) {
  // O_NONBLOCK: a FIFO's open returns at once instead of waiting for a
  // writer, and a device's open does not wait for a carrier.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (why != nullptr) *why = SystemError("cannot open", path, errno);
    return nullptr;
  }
  struct stat info {};
  // Checking the opened descriptor rather than the path means a folder, FIFO or device is refused
  // only after a non-blocking open.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (why != nullptr) *why = NotRegular(path, info.st_mode);
    ::close(fd);
    return nullptr;
  }
  // A regular file never blocks; reading it goes on as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // On success the FILE owns the descriptor and the caller ends both with fclose; on failure the
  // descriptor is closed here.
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    if (why != nullptr) *why = SystemError("cannot read", path, errno);
    ::close(fd);
  }
  return file;
}

bool Replace(const fs::path& path, const std::string& bytes, std::string* why) {
  std::string reason;
  const fs::path target = FollowLinks(path, &reason);
  if (target.empty()) {
    if (why != nullptr) *why = reason;
    return false;
  }
  struct stat info {};
  // umask can only be read by setting it, so it is set and put back; with umask 022 a new file
  // gets 0666 & ~022 = 0644, as open(2) would give.
  mode_t mode = 0666 & ~[] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }();
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      if (why != nullptr) *why = NotRegular(path, info.st_mode);
      return false;
    }
    // An existing file's permission bits carry over to the file that replaces it.
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    if (why != nullptr) *why = SystemError("cannot write", path, errno);
    return false;
  }

  // mkstemp creates the file exclusively under a name nobody could guess.
  std::string name = target.string() + ".XXXXXX";
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    if (why != nullptr) *why = SystemError("cannot write in the folder of", target, errno);
    return false;
  }
  // errno is kept before close, which may change it; fsync comes before rename so the new name
  // never points to bytes not yet on disk.
  bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  // On any failure the temporary file is unlinked and the target is left as it was.
  if (written && ::rename(name.c_str(), target.c_str()) == 0) return true;
  if (written) error = errno;
  ::unlink(name.c_str());
  if (why != nullptr) *why = SystemError("cannot write", path, error);
  return false;
}

}  // namespace regularfile
