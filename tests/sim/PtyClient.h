#pragma once
// The panel's side of the simulated station's pseudo-terminal, reduced to what the tests
// need: open the device like a serial port, write bytes, read with a deadline.

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

namespace tarvix::sim::testing {

class PtyClient {
 public:
  // With keepSettings the device's line settings are left as the client finds them.
  explicit PtyClient(const std::string& path, bool keepSettings = false) {
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0 || keepSettings) return;
    termios t{};
    if (::tcgetattr(fd_, &t) == 0) {
      ::cfmakeraw(&t);
      t.c_cflag |= CLOCAL | CREAD;
      t.c_cc[VMIN] = 0;
      t.c_cc[VTIME] = 0;
      ::tcsetattr(fd_, TCSANOW, &t);
    }
  }
  ~PtyClient() { close(); }
  PtyClient(const PtyClient&) = delete;
  PtyClient& operator=(const PtyClient&) = delete;

  bool ok() const { return fd_ >= 0; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  void purge() { ::tcflush(fd_, TCIOFLUSH); }

  bool send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Reads until `size` bytes have arrived or the time is up; returns what arrived.
  std::string readBytes(std::size_t size, std::chrono::milliseconds timeout) {
    return readWhile([&](const std::string& got) { return got.size() < size; }, timeout);
  }
  // Reads until the marker has arrived or the time is up; returns what arrived.
  std::string readUntil(char marker, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return readWhile([&](const std::string& got) { return got.find(marker) == std::string::npos; }, timeout);
  }
  // Reads until n replies (n CRs) have arrived or the time is up.
  std::string readReplies(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    return readWhile(
        [&](const std::string& got) { return static_cast<std::size_t>(std::count(got.begin(), got.end(), '\r')) < n; },
        timeout);
  }
  // Everything that arrives within the window.
  std::string readFor(std::chrono::milliseconds window) {
    return readWhile([](const std::string&) { return true; }, window);
  }
  // One line out, one reply (up to and with its CR) back.
  std::string exchange(const std::string& line) {
    send(line + "\r\n");
    return readUntil('\r');
  }

  // True when the device reports that its other side is gone.
  bool hungUp(std::chrono::milliseconds timeout = std::chrono::seconds(2)) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    if (p.revents & (POLLHUP | POLLERR)) return true;
    char c;
    const ssize_t n = ::read(fd_, &c, 1);
    return n == 0 || (n < 0 && errno == EIO);
  }

  int fd() const { return fd_; }

 private:
  template <class More>
  std::string readWhile(More more, std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + timeout;
    std::string got;
    char buf[512];
    while (more(got)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n > 0)
        got.append(buf, static_cast<std::size_t>(n));
      else if (n == 0 || (errno != EAGAIN && errno != EINTR))
        break;
    }
    return got;
  }

  int fd_ = -1;
};

// A fresh folder for links, removed with its content at the end.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/tarvix-sim-test-XXXXXX";
    if (::mkdtemp(pattern)) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace tarvix::sim::testing
