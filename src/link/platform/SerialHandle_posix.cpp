// Serial devices on POSIX: termios in raw mode, exclusive use, poll() for waiting.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "link/platform/LineTermios_posix.h"
#include "link/platform/PortHolders_posix.h"
#include "link/platform/SerialHandle.h"
#include "link/platform/TerminalCalls_posix.h"

namespace tarvix::platform {
namespace {

class PosixSerialHandle final : public SerialHandle {
 public:
  explicit PosixSerialHandle(int fd) : fd_(fd) {}

  ~PosixSerialHandle() override {
    // Give up the exclusive claim explicitly: the device may stay open elsewhere
    // (a pseudo-terminal's other side), and the flag would outlive our descriptor.
    ioctl(fd_, TIOCNXCL);
    flock(fd_, LOCK_UN);
    close(fd_);
  }

  bool SettingsReadable() override {
    termios t{};
    return ActiveTerminalCalls().GetAttributes(fd_, &t) == 0;
  }

  bool Apply(const LineSettings& s) override {
    const TerminalCalls& calls = ActiveTerminalCalls();
    termios current{};
    if (calls.GetAttributes(fd_, &current) != 0) return false;
    const termios t = BuildLineTermios(current, s);
    const bool applied = calls.SetAttributes(fd_, TCSANOW, &t) == 0;
    // Modem lines: held off without handshaking, raised for "assert all". A pseudo-
    // terminal has none; that failure is ignored like any other here.
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (s.handshake == LineHandshake::AssertAll) {
      calls.ModemLines(fd_, TIOCMBIS, &lines);
    } else if (s.handshake == LineHandshake::None) {
      calls.ModemLines(fd_, TIOCMBIC, &lines);
    }
    return applied;
  }

  void Purge() override { tcflush(fd_, TCIOFLUSH); }

  std::size_t BytesQueued() override {
    int n = 0;
    if (ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<std::size_t>(n);
  }

  long Read(char* buffer, std::size_t size) override {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    if (n < 0) vanished_ = true;
    return static_cast<long>(n);
  }

  std::size_t Write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_, data + done, size - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) {
        pollfd p{fd_, POLLOUT, 0};
        if (poll(&p, 1, 1000) > 0 && !(p.revents & (POLLHUP | POLLERR))) continue;
      }
      if (n < 0 && errno == EIO) vanished_ = true;
      break;
    }
    return done;
  }

  bool WaitReadable(int timeoutMs) override {
    if (vanished_) return false;
    pollfd p{fd_, POLLIN, 0};
    const int r = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    if (r <= 0) return false;
    if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && BytesQueued() == 0) {
      vanished_ = true;
      return false;
    }
    if (BytesQueued() == 0) {
      // Readable with nothing queued: wait out a short slice so the caller never spins.
      poll(nullptr, 0, 1);
      return false;
    }
    return true;
  }

  bool Vanished() const override { return vanished_; }

  // A hang-up shows as POLLHUP with nothing left to read; an adapter that was pulled
  // also fails tcgetattr with EIO, ENXIO or ENODEV.
  bool CheckAlive() override {
    if (vanished_) return false;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) && BytesQueued() == 0) vanished_ = true;
    termios t{};
    if (tcgetattr(fd_, &t) != 0 && (errno == EIO || errno == ENXIO || errno == ENODEV || errno == EBADF)) {
      vanished_ = true;
    }
    return !vanished_;
  }

 private:
  int fd_;
  bool vanished_ = false;
};

}  // namespace

OpenCause CauseOfOpenError(long systemError) {
  switch (systemError) {
    case EACCES:
    case EPERM:
      return OpenCause::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:  // flock's answer when another holds the lock
      return OpenCause::HeldByOther;
    case ENOENT:
    case ENOTDIR:
      return OpenCause::NoSuchDevice;
    case ENXIO:
    case ENODEV:
    case EIO:  // an on-board port's name with no UART behind it
      return OpenCause::Unplugged;
    case ENOTTY:
      return OpenCause::NotASerialPort;
    default:
      return OpenCause::Other;
  }
}

namespace {

OpenResult Failed(int error, const std::string& path) {
  OpenResult result;
  result.Failure.Cause = CauseOfOpenError(error);
  result.Failure.SystemError = error;
  result.Failure.Detail = std::strerror(error);
  if (result.Failure.Cause == OpenCause::HeldByOther) result.Failure.Holders = ProgramsHolding(path);
  return result;
}

OpenResult NotATerminal(const std::string& path) {
  OpenResult result = Failed(ENOTTY, path);
  result.Failure.Cause = OpenCause::NotASerialPort;
  return result;
}

// Asks the driver to hand each received byte on at once (an FTDI adapter then waits
// 1 ms instead of 16 ms before it passes a short reply on). A device that keeps no
// such settings (a pseudo-terminal: ENOTTY or EINVAL) or will not change them is left
// as it is.
void AskForLowLatency(int fd) {
  const TerminalCalls& calls = ActiveTerminalCalls();
  serial_struct info{};
  if (calls.SerialInfo(fd, TIOCGSERIAL, &info) != 0) return;
  if (info.flags & ASYNC_LOW_LATENCY) return;
  info.flags |= ASYNC_LOW_LATENCY;
  calls.SerialInfo(fd, TIOCSSERIAL, &info);
}

}  // namespace

OpenResult SerialHandle::TryOpenExclusive(const std::string& path) {
  // Only a terminal device is a serial port. A regular file, a directory, a FIFO or a
  // socket under a port's name is a port that does not open: nothing is written to it,
  // truncated or locked. The path is looked at before it is opened (opening a FIFO or
  // some other device has effects of its own), and the opened descriptor again, in
  // case the path changed in between.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return Failed(errno, path);
  if (!S_ISCHR(named.st_mode)) return NotATerminal(path);
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Failed(errno, path);
  struct stat opened {};
  termios attributes{};
  if (::fstat(fd, &opened) != 0 || !S_ISCHR(opened.st_mode) || !isatty(fd) ||
      tcgetattr(fd, &attributes) != 0) {
    const int error = errno;
    close(fd);
    // A terminal whose device has gone answers EIO; anything else is not a terminal.
    return error == EIO ? Failed(error, path) : NotATerminal(path);
  }
  // flock keeps out other programs that take the same care; TIOCEXCL keeps out
  // every later open of the terminal device, whether or not it asks for a lock. The
  // descriptor is closed before the holders are looked for, so that only theirs count.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
    const int error = errno;
    close(fd);
    return Failed(error, path);
  }
  AskForLowLatency(fd);
  OpenResult result;
  result.Handle = std::make_unique<PosixSerialHandle>(fd);
  return result;
}

}  // namespace tarvix::platform
