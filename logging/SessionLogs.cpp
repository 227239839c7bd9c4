#include "SessionLogs.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "History.h"
#include "MlgFormat.h"
#include "RegularFiles.h"

namespace fs = std::filesystem;

namespace logging {
namespace {

struct KeptLog {
  std::string ecu;  // the ECU's folder name without a car's key
  std::int64_t written = 0;  // when it was written: its start time, Unix seconds
  fs::path file;
  std::uintmax_t size = 0;
};

// A session log's own name: "YYYY-MM-DD_HHMMSS.mlg", or with "_2", "_3" ...
// for a second session in the same second.
bool IsSessionLogName(const std::string& name) {
  const std::string pattern = "dddd-dd-dd_dddddd";
  if (name.size() < pattern.size() + 4 || name.compare(name.size() - 4, 4, ".mlg") != 0)
    return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (pattern[i] == 'd' ? !digit : name[i] != pattern[i]) return false;
  }
  const std::string rest = name.substr(pattern.size(), name.size() - 4 - pattern.size());
  if (rest.empty()) return true;
  if (rest.size() < 2 || rest.size() > 7 || rest[0] != '_') return false;
  return std::all_of(rest.begin() + 1, rest.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The start time in a log's header; nullopt when the file does not start
// with a header of the format this program writes.
std::optional<std::uint32_t> HeaderTime(const fs::path& file) {
  std::string start;
  if (!regularfile::ReadStart(file, kHeaderSize, &start, nullptr) || start.size() < kHeaderSize)
    return std::nullopt;
  const auto* b = reinterpret_cast<const std::uint8_t*>(start.data());
  if (GetText(b, 6) != "MLVLG" || b[5] != 0 || GetU16(b + 6) != kFormatVersion)
    return std::nullopt;
  return GetU32(b + 8);
}

// The file's last write, in Unix seconds.
std::int64_t FileTime(const fs::path& file) {
  std::error_code error;
  const auto time = fs::last_write_time(file, error);
  if (error) return 0;
  const auto system = std::chrono::file_clock::to_sys(time);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

// The ECU a folder belongs to: its name up to the car's key.
std::string EcuOf(const std::string& folderName) {
  return folderName.substr(0, folderName.find('_'));
}

std::vector<KeptLog> ListLogs(const fs::path& logs) {
  std::vector<KeptLog> found;
  std::error_code error;
  for (fs::directory_iterator folders(logs, error), end; !error && folders != end;
       folders.increment(error)) {
    std::error_code inner;
    if (!folders->is_directory(inner)) continue;
    const std::string ecu = EcuOf(folders->path().filename().string());
    for (fs::directory_iterator files(folders->path(), inner); !inner && files != end;
         files.increment(inner)) {
      std::error_code ignored;
      // Only the program's own session logs: its name pattern and a header
      // it can read. Any other file, whatever its name or size, is not
      // counted and never removed.
      if (files->is_symlink(ignored) || !files->is_regular_file(ignored) ||
          !IsSessionLogName(files->path().filename().string()))
        continue;
      const auto started = HeaderTime(files->path());
      if (!started) continue;
      const std::uintmax_t size = files->file_size(ignored);
      found.push_back({ecu, *started != 0 ? *started : FileTime(files->path()), files->path(),
                       ignored ? 0 : size});
    }
  }
  // Oldest first by when each was written, across every folder.
  std::sort(found.begin(), found.end(), [](const KeptLog& a, const KeptLog& b) {
    return a.written != b.written ? a.written < b.written : a.file < b.file;
  });
  return found;
}

}  // namespace

fs::path LogsFolderBeside(const fs::path& historyFolder) {
  return historyFolder.parent_path() / "Logs";
}

fs::path EcuLogFolder(const fs::path& logs, const ecu::Identification& id,
                      std::string_view vehicleKey) {
  return logs / history::EcuFolderName(id, vehicleKey);
}

fs::path NewLogFile(const fs::path& folder, std::chrono::system_clock::time_point start) {
  const std::string stamp = history::TimeStamp(start);
  fs::path file = folder / (stamp + ".mlg");
  std::error_code error;
  for (int n = 2; fs::exists(file, error); ++n)
    file = folder / (stamp + '_' + std::to_string(n) + ".mlg");
  return file;
}

std::vector<fs::path> ApplyLogRetention(const fs::path& logs, const fs::path& spare,
                                        int keepPerEcu, std::uintmax_t maxBytes) {
  const std::vector<KeptLog> all = ListLogs(logs);
  std::map<std::string, int> perEcu;
  std::uintmax_t total = 0;
  for (const KeptLog& log : all) {
    ++perEcu[log.ecu];
    total += log.size;
  }
  std::vector<fs::path> removed;
  for (const KeptLog& log : all) {
    const bool tooMany = perEcu[log.ecu] > keepPerEcu;
    if (!tooMany && total <= maxBytes) continue;
    std::error_code error;
    if (fs::equivalent(log.file, spare, error)) continue;
    if (!fs::remove(log.file, error)) continue;
    removed.push_back(log.file);
    --perEcu[log.ecu];
    total -= log.size;
  }
  return removed;
}

}  // namespace logging
