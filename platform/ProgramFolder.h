// The running program: its folder (where the link library, the dictionary and
// the pictures lie beside it) and its command line as UTF-8 text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// The folder of the running executable; "." when it cannot be told.
std::filesystem::path ProgramFolder();

// The arguments after the program's name, UTF-8. On Windows from the wide
// command line (argv is in the ANSI code page there); elsewhere argv itself.
std::vector<std::string> CommandArguments(int argc, char** argv);

}  // namespace platform
