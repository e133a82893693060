/*
 * Creates a pseudo-terminal whose master end the test drives while the code under test opens the
 * slave by its path. The constructor makes the pair and sets raw mode; ReadUntil and Write then
 * work on the non-blocking master and wait with poll. HangUp closes both descriptors, and the
 * destructor goes through it too.
 */
#include "support/RawPty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace tarvix::test {

RawPty::RawPty() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) {
    throw std::runtime_error("cannot create a pseudo-terminal");
  }
  slavePath_ = ptsname(master_);
  // Our own slave descriptor keeps the master from reading EIO while the panel
  // closes and reopens the device; raw mode keeps the line discipline from echoing.
  slaveKeepAlive_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  tcgetattr(slaveKeepAlive_, &t);
  cfmakeraw(&t);
  tcsetattr(slaveKeepAlive_, TCSANOW, &t);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

RawPty::~RawPty() { HangUp(); }

void RawPty::HangUp() {
  if (slaveKeepAlive_ >= 0) close(slaveKeepAlive_);
  if (master_ >= 0) close(master_);
  // -1 marks both as closed, so the destructor after an explicit HangUp closes nothing twice.
  slaveKeepAlive_ = master_ = -1;
}

std::string RawPty::ReadUntil(const std::string& until, std::chrono::milliseconds timeout) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (got.find(until) == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{master_, POLLIN, 0};
    // A timeout or an interrupted poll only leads back to the deadline check above.
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[256];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

std::string RawPty::ReadFor(std::chrono::milliseconds time) {
  // A NUL followed by "never" is not expected on the line, so ReadUntil keeps collecting until the
  // time is up.
  return ReadUntil(std::string(1, '\0') + "never", time);
}

void RawPty::Write(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) done += static_cast<std::size_t>(n);
    else {
      // With no room the non-blocking write fails; wait up to 100 ms, then go on from the first
      // unsent byte.
      pollfd p{master_, POLLOUT, 0};
      poll(&p, 1, 100);
    }
  }
}

}  // namespace tarvix::test
