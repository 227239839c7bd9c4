// What reading and replacing regular files share on every system; opening and
// replacing are each system's own (posix/, win32/).
#include "RegularFiles.h"

#include <system_error>

namespace fs = std::filesystem;

namespace regularfile {
namespace {

// Symlinks followed before a path is taken for a loop (as the kernel's 40).
constexpr int kMaxLinks = 40;

}  // namespace

bool ReadStart(const fs::path& path, std::size_t limit, std::string* bytes, std::string* why) {
  std::FILE* file = OpenForReading(path, why);
  if (file == nullptr) return false;
  bytes->assign(limit, '\0');
  const std::size_t got = std::fread(bytes->data(), 1, limit, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  bytes->resize(got);
  if (failed && why != nullptr) *why = "cannot read " + path.string();
  return !failed;
}

fs::path FollowLinks(const fs::path& path, std::string* why) {
  fs::path at = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    const fs::path target = fs::read_symlink(at, error);
    if (error) {
      if (why != nullptr) *why = "cannot follow the link " + at.string() + ": " + error.message();
      return {};
    }
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  if (why != nullptr) *why = path.string() + ": too many symbolic links (a loop?)";
  return {};
}

}  // namespace regularfile
