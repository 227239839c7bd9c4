// The value of an environment variable as UTF-8 text (on Windows through the
// wide environment, so a path in it keeps every character).
#pragma once

#include <optional>
#include <string>

namespace platform {

// nullopt when the variable is not set.
std::optional<std::string> EnvironmentText(const char* name);

}  // namespace platform
