/*
 * Finds the running program's folder and its UTF-8 arguments. On Windows these come from the
 * module file name and the wide command line; elsewhere from /proc/self/exe and argv. The folder
 * falls back to "." when it cannot be read.
 */
#include "ProgramFolder.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "Utf8Path.h"
#endif

namespace platform {

std::filesystem::path ProgramFolder() {
  std::error_code error;
#ifdef _WIN32
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return ".";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    // A full buffer means the name may have been cut short, so the buffer doubles and the call is
    // repeated: 260 characters, then 520.
    path.resize(path.size() * 2);
  }
  return std::filesystem::path(path).parent_path();
#else
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return ".";
  return exe.parent_path();
#endif
}

std::vector<std::string> CommandArguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  // Index 0 is the program's name and is skipped, as argv + 1 skips it below.
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  if (wide != nullptr) ::LocalFree(wide);
  return args;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

}  // namespace platform
