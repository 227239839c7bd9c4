/*
 * Builds the failures that are the same on every system: each helper fills kind, port and an
 * English sentence through MakeFailure, then sets a number where one applies (a process id, an
 * error number or a count of ports). NothingFoundFailure picks among three outcomes of a port
 * search, and hands over to PermissionFailure, which each system defines, when any port was
 * refused.
 */
#include "FailureText.h"

#include "SystemError.h"

namespace serlink {

// The group stays empty and the number keeps its default; callers set the number afterwards where
// they have one.
Failure MakeFailure(int kind, const std::string& path, std::string text) {
  Failure failure;
  failure.kind = kind;
  failure.port = path;
  failure.text = std::move(text);
  return failure;
}

Failure PortInUseFailure(const std::string& path, int pid) {
  // With path "COM3" and pid 1234 the text reads "The port COM3 is in use by another program
  // (process 1234)."; with pid 0 the bracket is left out.
  Failure failure =
      MakeFailure(ecu::kFailurePortBusy, path,
                  "The port " + path + " is in use by another program" +
                      (pid > 0 ? " (process " + std::to_string(pid) + ")" : std::string()) + ".");
  // A negative pid is stored as 0, the value that means the system did not say.
  failure.number = pid > 0 ? pid : 0;
  return failure;
}

Failure NotSerialPortFailure(const std::string& path, int errorNumber) {
  Failure failure = MakeFailure(ecu::kFailureNotSerialPort, path, path + " is not a serial port.");
  failure.number = errorNumber;
  return failure;
}

Failure SetUpFailure(const std::string& path, int errorNumber) {
  Failure failure =
      MakeFailure(ecu::kFailureCannotOpen, path,
                  "Cannot set up " + path + ": " + platform::SystemErrorText(errorNumber) + ".");
  failure.number = errorNumber;
  return failure;
}

Failure NoAnswerFailure(const std::string& path) {
  return MakeFailure(
      ecu::kFailureNoAnswer, path,
      "No answer from the ECU on " + path + ": is it switched on and the cable connected?");
}

Failure GarbledAnswerFailure(const std::string& path) {
  return MakeFailure(
      ecu::kFailureGarbledAnswer, path,
      "Unreadable answers on " + path + ": check the line speed (SEROXT_BAUD) and the cable.");
}

Failure SlowAnswerFailure(const std::string& path) {
  return MakeFailure(ecu::kFailureSlowAnswer, path,
                     "The ECU on " + path +
                         " answers too slowly: its answers came after the link had stopped waiting "
                         "for them.");
}

Failure PortLostFailure(const std::string& path) {
  return MakeFailure(ecu::kFailurePortLost, path,
                     "The port " + path + " stopped working: was the cable pulled out?");
}

Failure NothingFoundFailure(int portsTried, const std::string& firstDenied) {
  // A refused permission wins over the count, because joining a group or logging in again may fix
  // it.
  if (!firstDenied.empty()) return PermissionFailure(firstDenied);
  if (portsTried == 0)
    return MakeFailure(ecu::kFailureNoPortFound, {},
                       "No serial port found: is the cable plugged in?");
  // For 3 ports tried, the text says "any of the 3 serial ports" and number is 3.
  Failure failure = MakeFailure(ecu::kFailureNoEcuOnPorts, {},
                                "No ECU answered on any of the " + std::to_string(portsTried) +
                                    " serial ports: is it switched on and the cable connected?");
  failure.number = portsTried;
  return failure;
}

}  // namespace serlink
