// Serial devices on Windows: one synchronous handle on \\.\COMn, the line set through
// its DCB, reads that only take what is queued, waiting in short sleeps.

#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include "link/platform/Clock.h"
#include "link/platform/LineDcb_win32.h"
#include "link/platform/SerialHandle.h"
#include "link/platform/Win32Text.h"

namespace tarvix::platform {
namespace {

// Reads return at once with what is queued (the reader asks only for that much).
// Writes give up when the line does not take a byte for a second plus a millisecond a
// byte (a byte takes less than 0.2 ms at 57600 bit/s), e.g. when hardware flow
// control holds it.
COMMTIMEOUTS LineTimeouts() {
  COMMTIMEOUTS t{};
  t.ReadIntervalTimeout = MAXDWORD;
  t.ReadTotalTimeoutMultiplier = 0;
  t.ReadTotalTimeoutConstant = 0;
  t.WriteTotalTimeoutMultiplier = 1;
  t.WriteTotalTimeoutConstant = 1000;
  return t;
}

class Win32SerialHandle final : public SerialHandle {
 public:
  explicit Win32SerialHandle(HANDLE handle) : handle_(handle) {}
  ~Win32SerialHandle() override { CloseHandle(handle_); }

  bool SettingsReadable() override {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    return GetCommState(handle_, &dcb) != 0;
  }

  bool Apply(const LineSettings& s) override {
    DCB current{};
    current.DCBlength = sizeof current;
    if (!GetCommState(handle_, &current)) return false;
    DCB wanted = BuildLineDcb(current, s);
    return SetCommState(handle_, &wanted) != 0;
  }

  void Purge() override {
    PurgeComm(handle_, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
  }

  // ClearCommError also clears the device's error state (a framing or parity error
  // would otherwise stop the reads); its failure means the device has gone.
  std::size_t BytesQueued() override {
    if (vanished_) return 0;
    DWORD errors = 0;
    COMSTAT status{};
    if (!ClearCommError(handle_, &errors, &status)) {
      vanished_ = true;
      return 0;
    }
    return status.cbInQue;
  }

  long Read(char* buffer, std::size_t size) override {
    DWORD got = 0;
    if (!ReadFile(handle_, buffer, static_cast<DWORD>(size), &got, nullptr)) {
      vanished_ = true;
      return -1;
    }
    return static_cast<long>(got);
  }

  std::size_t Write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      DWORD written = 0;
      if (!WriteFile(handle_, data + done, static_cast<DWORD>(size - done), &written, nullptr)) {
        vanished_ = true;
        break;
      }
      if (written == 0) break;  // the write time-out: the line takes nothing
      done += written;
    }
    return done;
  }

  // Looks at the receive queue every millisecond until bytes are there, the time is
  // up or the device has gone. The system timer is asked for millisecond sleeps
  // while waiting (by default a sleep may last up to 15.6 ms).
  bool WaitReadable(int timeoutMs) override {
    const std::uint64_t start = TickMs();
    const std::uint64_t limit = timeoutMs > 0 ? static_cast<std::uint64_t>(timeoutMs) : 0;
    timeBeginPeriod(1);
    bool readable = false;
    for (;;) {
      if (BytesQueued() > 0) {
        readable = true;
        break;
      }
      if (vanished_ || TickMs() - start >= limit) break;
      Sleep(1);
    }
    timeEndPeriod(1);
    return readable;
  }

  bool Vanished() const override { return vanished_; }

  // The communication-status calls fail once the device has gone (a pulled adapter).
  // A port without modem lines answers their state as not supported, which says
  // nothing of the device (Wine's port on a pseudo-terminal does so at every call).
  bool CheckAlive() override {
    if (vanished_) return false;
    BytesQueued();
    DWORD modem = 0;
    if (!vanished_ && !GetCommModemStatus(handle_, &modem) && GetLastError() != ERROR_NOT_SUPPORTED) {
      vanished_ = true;
    }
    return !vanished_;
  }

 private:
  HANDLE handle_;
  bool vanished_ = false;
};

}  // namespace

OpenCause CauseOfOpenError(long systemError) {
  switch (static_cast<DWORD>(systemError)) {
    // Windows gives a port to one handle at a time: any other open of it is refused
    // this way while a program holds it.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
      return OpenCause::HeldByOther;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return OpenCause::NoSuchDevice;
    // The port's adapter was pulled out while its name still stands.
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
    case ERROR_BAD_UNIT:
    case ERROR_DEVICE_REMOVED:
      return OpenCause::Unplugged;
    case ERROR_INVALID_FUNCTION:  // GetCommState on something that is not a port
    case ERROR_NOT_SUPPORTED:
      return OpenCause::NotASerialPort;
    default:
      return OpenCause::Other;
  }
}

namespace {

std::string SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
      0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring wide = n > 0 && text ? std::wstring(text, n) : std::wstring();
  if (text) LocalFree(text);
  while (!wide.empty() && (wide.back() == L'\r' || wide.back() == L'\n' || wide.back() == L' ' || wide.back() == L'.')) {
    wide.pop_back();
  }
  return Narrow(wide);
}

OpenResult Failed(DWORD error, OpenCause cause) {
  OpenResult result;
  result.Failure.Cause = cause;
  result.Failure.SystemError = static_cast<long>(error);
  result.Failure.Detail = SystemText(error);
  return result;
}

OpenResult Failed(DWORD error) { return Failed(error, CauseOfOpenError(static_cast<long>(error))); }

}  // namespace

OpenResult SerialHandle::TryOpenExclusive(const std::string& path) {
  const std::wstring name = Widen(path);
  if (name.empty()) return Failed(ERROR_INVALID_NAME);
  // No sharing: a port held by another program (or by another handle of ours) does not
  // open. The handle is not inherited by programs started later.
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(GetLastError());
  // Only a communications device is a serial port: a file or another device under a
  // port's name (an explicit [Ports] entry) does not open. GetCommState fails on
  // anything but a port.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  COMMTIMEOUTS timeouts = LineTimeouts();
  if (GetFileType(handle) != FILE_TYPE_CHAR) {
    CloseHandle(handle);
    return Failed(ERROR_INVALID_FUNCTION, OpenCause::NotASerialPort);
  }
  if (!GetCommState(handle, &dcb) || !SetCommTimeouts(handle, &timeouts)) {
    const DWORD error = GetLastError();
    CloseHandle(handle);
    // A port whose adapter has just gone fails here too; anything else is no port.
    const OpenCause cause = CauseOfOpenError(static_cast<long>(error));
    return Failed(error, cause == OpenCause::Unplugged ? cause : OpenCause::NotASerialPort);
  }
  OpenResult result;
  result.Handle = std::make_unique<Win32SerialHandle>(handle);
  return result;
}

}  // namespace tarvix::platform
