// Paths and UTF-8 text. On Windows a path held in a std::string would be read
// in the ANSI code page (a folder "Niccolò" would come out garbled); through
// these, text that is UTF-8 stays UTF-8 on both systems.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

std::filesystem::path PathFromUtf8(std::string_view text);
std::string Utf8OfPath(const std::filesystem::path& path);

// std::fopen for a path, every character of it kept (_wfopen on Windows).
std::FILE* OpenCFile(const std::filesystem::path& path, const char* mode);

#ifdef _WIN32
// The UTF-16 text of Windows' wide functions, and back.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif

}  // namespace platform
