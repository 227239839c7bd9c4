// Ports on Windows: the COM ports the system lists under
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM (each value a device, its data the COM
// name), or, where that key is empty, the COM names QueryDosDevice knows.
// USB adapters are told by their device names.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "PortChoice.h"
#include "Utf8Path.h"

namespace serlink {
namespace {

// The number of a COM name ("COM3", "\\.\COM3"); -1 for anything else.
int ComNumber(std::string name) {
  if (name.rfind("\\\\.\\", 0) == 0) name = name.substr(4);
  if (name.size() < 4) return -1;
  std::string prefix = name.substr(0, 3);
  std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (prefix != "COM" || name.size() > 6) return -1;
  int number = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    number = number * 10 + (name[i] - '0');
  }
  return number;
}

// The drivers of USB serial adapters name their devices so: FTDI (VCP),
// the USB CDC class (USBSER), Silicon Labs, Prolific, WCH.
bool IsUsbDevice(std::string device) {
  std::transform(device.begin(), device.end(), device.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const char* mark : {"VCP", "USBSER", "SILABSER", "PROLIFIC", "CH341", "CH9102", "USB"}) {
    if (device.find(mark) != std::string::npos) return true;
  }
  return false;
}

// COM name -> device name, from the registry.
std::map<std::string, std::string> ListedPorts() {
  std::map<std::string, std::string> ports;
  HKEY key = nullptr;
  if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return ports;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[256];
    DWORD nameSize = 256;
    wchar_t data[256];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    const LONG status = ::RegEnumValueW(key, index, name, &nameSize, nullptr, &type,
                                        reinterpret_cast<BYTE*>(data), &dataSize);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    const std::size_t chars = dataSize / sizeof(wchar_t);
    std::wstring com(data, chars);
    while (!com.empty() && com.back() == L'\0') com.pop_back();
    ports[platform::Utf8FromWide(com)] = platform::Utf8FromWide(std::wstring(name, nameSize));
  }
  ::RegCloseKey(key);
  return ports;
}

// COM names the DOS device table knows, with their devices.
std::map<std::string, std::string> DosDevicePorts() {
  std::map<std::string, std::string> ports;
  std::wstring names(65536, L'\0');
  const DWORD n = ::QueryDosDeviceW(nullptr, names.data(), static_cast<DWORD>(names.size()));
  for (std::size_t at = 0; at < n && names[at] != L'\0';) {
    const std::wstring name(names.c_str() + at);
    at += name.size() + 1;
    const std::string text = platform::Utf8FromWide(name);
    if (ComNumber(text) < 0) continue;
    wchar_t target[512];
    const DWORD t = ::QueryDosDeviceW(name.c_str(), target, 512);
    ports[text] = t > 0 ? platform::Utf8FromWide(target) : std::string();
  }
  return ports;
}

std::map<std::string, std::string> SystemPorts() {
  std::map<std::string, std::string> ports = ListedPorts();
  return ports.empty() ? DosDevicePorts() : ports;
}

}  // namespace

std::vector<std::string> CandidatePorts() {
  std::vector<std::pair<std::string, std::string>> ports;
  for (const auto& port : SystemPorts()) {
    if (ComNumber(port.first) >= 0) ports.push_back(port);
  }
  // USB adapters first, then by number, so COM2 comes before COM10.
  std::sort(ports.begin(), ports.end(), [](const auto& a, const auto& b) {
    const bool usbA = IsUsbDevice(a.second);
    const bool usbB = IsUsbDevice(b.second);
    if (usbA != usbB) return usbA;
    return ComNumber(a.first) < ComNumber(b.first);
  });
  std::vector<std::string> names;
  for (const auto& port : ports) names.push_back(port.first);
  return names;
}

int PortNumber(const std::string& path) {
  const int number = ComNumber(path);
  if (number < 1) return 0;
  const auto ports = SystemPorts();
  for (const auto& port : ports) {
    if (ComNumber(port.first) == number && IsUsbDevice(port.second)) return 100;
  }
  return number - 1;  // COM1 is the first port, 0
}

}  // namespace serlink
