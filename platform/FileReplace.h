// Puts one file in the place of another, replacing what is there. POSIX
// rename does; Windows' plain rename refuses when the target exists, so a
// second save would fail there. On Windows this is MoveFileEx with
// MOVEFILE_REPLACE_EXISTING and MOVEFILE_WRITE_THROUGH.
#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

// true when from now stands at to; false with the system's error otherwise.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to,
                std::error_code& error);

}  // namespace platform
