// The serial port through the Win32 communications functions. A COM port is
// exclusive by nature: a port another program holds is refused at CreateFileW
// and told as in use.
//
// Reads wait for the first byte with a total timeout on a one-byte read, then
// take whatever else has arrived without waiting. Windows' own "return at the
// first byte" setting (interval and multiplier at MAXDWORD) is not used: Wine
// waits its whole constant there, which would cost a timeout per reply.
#include "SerialPort.h"

#include <windows.h>

#include <algorithm>

#include "FailureText.h"
#include "Utf8Path.h"

namespace serlink {
namespace {

HANDLE Handle(void* handle) {
  return static_cast<HANDLE>(handle);
}

// "COM3", "com3" and "\\.\COM3" all name \\.\COM3; COM10 and above are only
// reachable by that form.
std::wstring DeviceName(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0) return platform::WideFromUtf8(path);
  return L"\\\\.\\" + platform::WideFromUtf8(path);
}

int LastError() {
  return static_cast<int>(::GetLastError());
}

}  // namespace

bool SerialPort::IsOpen() const {
  return handle_ != nullptr;
}

bool SerialPort::Open(const std::string& path, int baud, Failure* failure) {
  Close();
  if (baud < 300 || baud > 4000000) {
    failure->kind = ecu::kFailureOther;
    failure->port = path;
    failure->text = "Unsupported line speed " + std::to_string(baud) + ".";
    return false;
  }
  const HANDLE handle = ::CreateFileW(DeviceName(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *failure = OpenFailure(path, LastError());
    return false;
  }
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(handle, &dcb)) {
    *failure = NotSerialPortFailure(path, LastError());
    ::CloseHandle(handle);
    return false;
  }
  dcb.BaudRate = static_cast<DWORD>(baud);
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fNull = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fAbortOnError = FALSE;
  // Some interface cables take power from DTR and RTS.
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  if (!::SetCommState(handle, &dcb)) {
    *failure = SetUpFailure(path, LastError());
    ::CloseHandle(handle);
    return false;
  }
  ::SetupComm(handle, 4096, 4096);
  handle_ = handle;
  readTimeoutMs_ = -1;
  if (!SetReadTimeouts(0)) {
    *failure = SetUpFailure(path, LastError());
    Close();
    return false;
  }
  ::PurgeComm(handle, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
  return true;
}

// A read of one byte returns at that byte or after timeoutMs; 0 asks for
// what has arrived, at once. A write may take its bytes' wire time and a
// second more.
bool SerialPort::SetReadTimeouts(int timeoutMs) {
  if (timeoutMs == readTimeoutMs_) return true;
  COMMTIMEOUTS timeouts{};
  if (timeoutMs == 0) {
    timeouts.ReadIntervalTimeout = MAXDWORD;  // with both others 0: return at once
  } else {
    timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(timeoutMs);
  }
  timeouts.WriteTotalTimeoutMultiplier = 2;
  timeouts.WriteTotalTimeoutConstant = 1000;
  if (!::SetCommTimeouts(Handle(handle_), &timeouts)) return false;
  readTimeoutMs_ = timeoutMs;
  return true;
}

void SerialPort::Close() {
  if (handle_ != nullptr) {
    ::CloseHandle(Handle(handle_));
    handle_ = nullptr;
  }
}

bool SerialPort::Write(std::span<const std::uint8_t> bytes) {
  if (handle_ == nullptr) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD written = 0;
    if (!::WriteFile(Handle(handle_), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                     &written, nullptr) ||
        written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

int SerialPort::Read(std::uint8_t* buffer, std::size_t size, int timeoutMs) {
  if (handle_ == nullptr) return -1;
  if (size == 0) return 0;
  DWORD errors = 0;
  COMSTAT status{};
  if (!::ClearCommError(Handle(handle_), &errors, &status)) return -1;  // device gone
  std::size_t got = 0;
  if (status.cbInQue == 0) {
    if (timeoutMs <= 0) return 0;
    if (!SetReadTimeouts(timeoutMs)) return -1;
    DWORD n = 0;
    if (!::ReadFile(Handle(handle_), buffer, 1, &n, nullptr)) return -1;
    if (n == 0) return 0;  // timed out
    got = 1;
    if (!::ClearCommError(Handle(handle_), &errors, &status)) return static_cast<int>(got);
  }
  const std::size_t waiting = std::min<std::size_t>(status.cbInQue, size - got);
  if (waiting > 0) {
    if (!SetReadTimeouts(0)) return got > 0 ? static_cast<int>(got) : -1;
    DWORD n = 0;
    if (!::ReadFile(Handle(handle_), buffer + got, static_cast<DWORD>(waiting), &n, nullptr)) {
      return got > 0 ? static_cast<int>(got) : -1;
    }
    got += n;
  }
  return static_cast<int>(got);
}

void SerialPort::FlushInput() {
  if (handle_ != nullptr) ::PurgeComm(Handle(handle_), PURGE_RXCLEAR | PURGE_RXABORT);
}

}  // namespace serlink
