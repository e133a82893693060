#pragma once
// Sees what the serial handles ask of their devices while it lives: every set of line
// attributes, every change of the modem lines and every read or write of the driver's
// serial settings, each passed on to the system. A pseudo-terminal drops the parity bit,
// has no DTR or RTS and keeps no serial settings, so what the handle asked for is the
// only place a test can read them. For the serial settings the recorder can also play a
// driver that keeps them (a real UART's or USB adapter's), without the system.

#include <gtest/gtest.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <mutex>
#include <vector>

#include "link/platform/TerminalCalls_posix.h"

namespace tarvix::test {

class LineCallsRecorder {
 public:
  struct ModemChange {
    unsigned long request;  // TIOCMBIS raises, TIOCMBIC drops
    int lines;
  };
  struct SerialInfoCall {
    unsigned long request;  // TIOCGSERIAL reads, TIOCSSERIAL writes
    int flags;              // the flags read back, or those written
  };
  // How the serial settings are answered: by the system (a pseudo-terminal refuses
  // them), or by a played driver that keeps them, starting from these flags, or that
  // gives them but refuses to take them (EINVAL).
  enum class SerialDriver { System, Keeps, Refuses };
  void PlayDriver(SerialDriver driver, int flags = 0) {
    std::lock_guard<std::mutex> lock(mutex_);
    driver_ = driver;
    driverFlags_ = flags;
  }

  LineCallsRecorder() {
    Current() = this;
    platform::UseTerminalCalls(&Calls());
  }
  ~LineCallsRecorder() {
    platform::UseTerminalCalls(nullptr);
    Current() = nullptr;
  }
  LineCallsRecorder(const LineCallsRecorder&) = delete;
  LineCallsRecorder& operator=(const LineCallsRecorder&) = delete;

  std::vector<termios> Applied() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return applied_;
  }
  std::vector<ModemChange> ModemChanges() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return modem_;
  }
  std::vector<SerialInfoCall> SerialInfoCalls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return serial_;
  }

 private:
  static LineCallsRecorder*& Current() {
    static LineCallsRecorder* current = nullptr;
    return current;
  }
  static int Set(int fd, int when, const termios* t) {
    {
      std::lock_guard<std::mutex> lock(Current()->mutex_);
      Current()->applied_.push_back(*t);
    }
    return platform::SystemTerminalCalls().SetAttributes(fd, when, t);
  }
  static int Modem(int fd, unsigned long request, int* lines) {
    {
      std::lock_guard<std::mutex> lock(Current()->mutex_);
      Current()->modem_.push_back({request, *lines});
    }
    return platform::SystemTerminalCalls().ModemLines(fd, request, lines);
  }
  static int Serial(int fd, unsigned long request, serial_struct* info) {
    LineCallsRecorder& self = *Current();
    std::unique_lock<std::mutex> lock(self.mutex_);
    if (self.driver_ == SerialDriver::System) {
      lock.unlock();
      const int result = platform::SystemTerminalCalls().SerialInfo(fd, request, info);
      lock.lock();
      self.serial_.push_back({request, result == 0 ? info->flags : -1});
      return result;
    }
    if (request == TIOCGSERIAL) {
      *info = serial_struct{};
      info->type = PORT_16550A;
      info->flags = self.driverFlags_;
      self.serial_.push_back({request, info->flags});
      return 0;
    }
    self.serial_.push_back({request, info->flags});
    if (self.driver_ == SerialDriver::Refuses) {
      errno = EINVAL;
      return -1;
    }
    self.driverFlags_ = info->flags;
    return 0;
  }
  static const platform::TerminalCalls& Calls() {
    static const platform::TerminalCalls calls{&::tcgetattr, &Set, &Modem, &Serial};
    return calls;
  }

  mutable std::mutex mutex_;
  std::vector<termios> applied_;
  std::vector<ModemChange> modem_;
  std::vector<SerialInfoCall> serial_;
  SerialDriver driver_ = SerialDriver::System;
  int driverFlags_ = 0;
};

// The station's line: 57600 bit/s both ways, 8 data bits, even parity (generated, not
// checked on input), 1 stop bit, no hardware or software flow control.
inline ::testing::AssertionResult IsStationLine(const termios& t) {
  const auto fail = [](const char* what) { return ::testing::AssertionFailure() << what; };
  if (cfgetospeed(&t) != B57600 || cfgetispeed(&t) != B57600) return fail("not 57600 bit/s both ways");
  if ((t.c_cflag & CSIZE) != CS8) return fail("not 8 data bits");
  if (!(t.c_cflag & PARENB)) return fail("no parity bit");
  if (t.c_cflag & PARODD) return fail("odd parity, not even");
  if (t.c_cflag & CSTOPB) return fail("2 stop bits, not 1");
  if (t.c_cflag & CRTSCTS) return fail("hardware flow control");
  if (t.c_iflag & (IXON | IXOFF)) return fail("software flow control");
  if (t.c_iflag & INPCK) return fail("received parity checked");
  return ::testing::AssertionSuccess();
}

// DTR and RTS dropped at every set-up, never raised.
inline ::testing::AssertionResult ModemLinesHeldOff(const std::vector<LineCallsRecorder::ModemChange>& changes) {
  if (changes.empty()) return ::testing::AssertionFailure() << "the modem lines were never dropped";
  for (const auto& c : changes) {
    if (c.request != TIOCMBIC) return ::testing::AssertionFailure() << "a modem line was raised";
    if ((c.lines & (TIOCM_DTR | TIOCM_RTS)) != (TIOCM_DTR | TIOCM_RTS))
      return ::testing::AssertionFailure() << "DTR or RTS left out of the drop";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tarvix::test
