// The failures of opening and setting up a port, from errno; and a port
// refused for want of permission, with PortAccess's advice.
#include <cerrno>

#include "FailureText.h"
#include "PortAccess.h"
#include "SystemError.h"

namespace serlink {

// The device's group standing picks one of three kinds, and the group goes with it so the caller
// can name it.
Failure PermissionFailure(const std::string& path) {
  const GroupAdvice advice = PermissionStanding(path);
  Failure failure;
  switch (advice.standing) {
    case GroupStanding::NotMember:
      failure.kind = ecu::kFailureNoPermissionJoin;
      break;
    case GroupStanding::MemberNotActive:
      failure.kind = ecu::kFailureNoPermissionSession;
      break;
    case GroupStanding::Active:
      failure.kind = ecu::kFailureNoPermissionDevice;
      break;
  }
  failure.port = path;
  failure.group = advice.group;
  failure.text =
      "No permission to open " + path + PermissionAdvice(path, advice.group, advice.standing) + ".";
  return failure;
}

// EACCES and EPERM become the permission failure; ENOENT, ENODEV and ENXIO become no such port.
Failure OpenFailure(const std::string& path, int errorNumber) {
  switch (errorNumber) {
    case EACCES:
    case EPERM:
      return PermissionFailure(path);
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return MakeFailure(ecu::kFailureNoSuchPort, path,
                         "There is no port " + path + ": is the cable plugged in?");
    case EBUSY:
      // errno does not name the program that holds the port, so the pid is 0 and the text leaves
      // it out.
      return PortInUseFailure(path, 0);
    default: {
      Failure failure =
          MakeFailure(ecu::kFailureCannotOpen, path,
                      "Cannot open " + path + ": " + platform::SystemErrorText(errorNumber) + ".");
      // Only this catch-all case carries the error number.
      failure.number = errorNumber;
      return failure;
    }
  }
}

}  // namespace serlink
