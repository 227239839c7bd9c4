// The failures of opening and setting up a COM port, from GetLastError().
// Windows knows no serial-port permission: a port refused with "access
// denied" is held by another program.
#include <windows.h>

#include "FailureText.h"
#include "SystemError.h"

namespace serlink {
Failure PermissionFailure(const std::string& path) {
  return PortInUseFailure(path, 0);
}

Failure OpenFailure(const std::string& path, int errorNumber) {
  switch (errorNumber) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      return PermissionFailure(path);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME:
    case ERROR_DEV_NOT_EXIST:
      return MakeFailure(ecu::kFailureNoSuchPort, path,
                         "There is no port " + path + ": is the cable plugged in?");
    default: {
      Failure failure =
          MakeFailure(ecu::kFailureCannotOpen, path,
                      "Cannot open " + path + ": " + platform::SystemErrorText(errorNumber) + ".");
      failure.number = errorNumber;
      return failure;
    }
  }
}

}  // namespace serlink
