// The program's folder in the user's data: where the history of every ECU,
// the vehicle cards and the session logs are kept. The same folder the
// windows' own data location names (Qt's AppLocalDataLocation for
// organisation "OXT srl", application "MirelVantor").
#pragma once

#include <filesystem>

namespace platform {

// Linux: $XDG_DATA_HOME (an absolute path), else ~/.local/share, followed by
// "OXT srl/MirelVantor". Windows: %LOCALAPPDATA%\OXT srl\MirelVantor.
std::filesystem::path UserDataFolder();

}  // namespace platform
