#pragma once
// One open serial device, with the few operations the port component needs. One
// implementation per platform, chosen by the build.

#include <cstddef>
#include <memory>
#include <string>

#include "link/platform/OpenFailure.h"

namespace tarvix::platform {

enum class LineParity { None, Even, Odd };
enum class LineHandshake { None, Hardware, AssertAll };

struct LineSettings {
  int baud = 9600;
  LineParity parity = LineParity::None;
  LineHandshake handshake = LineHandshake::None;
};

class SerialHandle;

// An open: the handle, or why there is none.
struct OpenResult {
  std::unique_ptr<SerialHandle> Handle;
  OpenFailure Failure;  // Cause None when Handle is set
};

// What a system error code met while opening a port means to the operator: errno on
// POSIX, a GetLastError() code on Windows.
OpenCause CauseOfOpenError(long systemError);

class SerialHandle {
 public:
  // Opens the device for reading and writing, exclusively, and says why not when it
  // cannot. On Linux the driver is asked for low latency (a refusal is ignored).
  static OpenResult TryOpenExclusive(const std::string& path);
  // The same, the handle only: null when it cannot be opened.
  static std::unique_ptr<SerialHandle> OpenExclusive(const std::string& path) {
    return TryOpenExclusive(path).Handle;
  }

  virtual ~SerialHandle() = default;

  // Reads the device's line settings; false when they cannot be read.
  virtual bool SettingsReadable() = 0;
  // 8 data bits, 1 stop bit, the given speed, parity and handshake; raw bytes, no
  // parity checking on input. The result is not looked at by callers.
  virtual bool Apply(const LineSettings& settings) = 0;
  // Discards both queues.
  virtual void Purge() = 0;
  // Bytes waiting in the receive queue (0 when none or the device has gone).
  virtual std::size_t BytesQueued() = 0;
  // Reads up to size bytes that are already queued; returns the count, or -1 on failure.
  virtual long Read(char* buffer, std::size_t size) = 0;
  // Writes the bytes; returns the count written.
  virtual std::size_t Write(const char* data, std::size_t size) = 0;
  // Waits up to timeoutMs for bytes to arrive. False on time-out.
  virtual bool WaitReadable(int timeoutMs) = 0;
  // The device has gone away (a pulled adapter, a closed pseudo-terminal).
  virtual bool Vanished() const = 0;
  // Asks the device, without reading or writing a byte, whether it is still there: the
  // check a status poll makes instead of closing and reopening the port. False once it
  // has gone (and Vanished() from then on).
  virtual bool CheckAlive() = 0;
};

}  // namespace tarvix::platform
