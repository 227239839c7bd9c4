// A file of the program's own records (the write journal, session logs):
// opened without ever blocking, written whole or with the system's reason,
// cut back to a length, flushed to the disk, read block by block. open(2) and friends on
// POSIX systems, CreateFileW and friends on Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class RawFile {
 public:
  enum class Mode {
    Create,  // created, or emptied when it exists
    Append,  // created when missing; only a regular file is taken; writes go to its end
    Read,    // an existing regular file, for reading only
  };

  RawFile() = default;
  ~RawFile() { Close(); }
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  // false with the reason in why (the system's words, or "not a regular file").
  bool Open(const std::filesystem::path& path, Mode mode, std::string* why);
  bool IsOpen() const;
  void Close();

  // Every byte, or false with the reason (a full disk among them).
  bool Write(const void* bytes, std::size_t size, std::string* why);
  // The file's length now; -1 with the reason.
  std::int64_t Size(std::string* why) const;
  // Reads size bytes at offset; false when they are not all there.
  bool ReadAt(std::int64_t offset, void* bytes, std::size_t size) const;
  // Cuts the file to length and writes on from there.
  bool Truncate(std::int64_t length);
  // Hands what was written to the disk.
  void Sync();

 private:
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

}  // namespace platform
