/*
 * Takes the base of the user's data from the environment, falling back when the variable is unset,
 * empty or unusable, then appends the two program folders. Without USERPROFILE or HOME the base is
 * relative to the working folder.
 */
#include "DataFolder.h"

#include "Environment.h"
#include "Utf8Path.h"

namespace platform {

std::filesystem::path UserDataFolder() {
  std::filesystem::path base;
#ifdef _WIN32
  const auto local = EnvironmentText("LOCALAPPDATA");
  if (local && !local->empty()) {
    base = PathFromUtf8(*local);
  } else {
    const auto profile = EnvironmentText("USERPROFILE");
    base = PathFromUtf8(profile ? *profile : ".") / "AppData" / "Local";
  }
#else
  const auto data = EnvironmentText("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME such as "data" is ignored, as the XDG rules ask.
  if (data && !data->empty() && data->front() == '/') {
    base = PathFromUtf8(*data);
  } else {
    const auto home = EnvironmentText("HOME");
    base = PathFromUtf8(home ? *home : ".") / ".local" / "share";
  }
#endif
  return base / "OXT srl" / "MirelVantor";
}

}  // namespace platform
