/*
 * Relays bytes between two raw terminals on one thread and records the panel's lines in passing.
 * Start prepares the descriptors before launching Run, which polls both sides: bytes from the
 * master go through PanelBytes, bytes from the station go straight back through WriteAll. The
 * recorded lines and the hook are shared with other threads under one mutex, while the unfinished
 * line belongs to the relay thread. Stop wakes that thread through an eventfd and joins it before
 * closing the descriptors it uses.
 */
#include "WireTap.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace tarvix::bench {
namespace {

// Reads errno at once: built as fail's argument, the text is ready before Stop's close calls can
// change errno.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

bool MakeRaw(int fd) {
  termios t{};
  if (::tcgetattr(fd, &t) != 0) return false;
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return ::tcsetattr(fd, TCSANOW, &t) == 0;
}

// Without this a full terminal buffer could hold the relay thread inside write, where it would not
// notice wake_.
bool NonBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

}  // namespace

WireTap::~WireTap() { Stop(); }

bool WireTap::Start(const std::string& linkPath, const std::string& stationDevice) {
  const auto fail = [this](const std::string& why) {
    error_ = why;
    Stop();
    return false;
  };
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return fail(Errno("posix_openpt"));
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return fail(Errno("grantpt"));
  char name[256];
  if (::ptsname_r(master_, name, sizeof name) != 0) return fail(Errno("ptsname_r"));
  if (!NonBlocking(master_)) return fail(Errno("fcntl"));
  // Held for the tap's life: the panel closes and reopens its port, and the master
  // would read EIO while no descriptor of the device is open.
  keepAlive_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (keepAlive_ < 0 || !MakeRaw(keepAlive_)) return fail(Errno(std::string("open ") + name));
  station_ = ::open(stationDevice.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (station_ < 0 || !MakeRaw(station_)) return fail(Errno("open " + stationDevice));
  wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) return fail(Errno("eventfd"));
  ::unlink(linkPath.c_str());
  if (::symlink(name, linkPath.c_str()) != 0) return fail(Errno("symlink " + linkPath));
  // Set only once the link exists, so a Start that fails earlier leaves Stop no path to unlink.
  linkPath_ = linkPath;
  thread_ = std::thread([this] { Run(); });
  return true;
}

// Can be repeated, and copes with a Start that failed halfway, since closed descriptors return to
// -1 and the link path is cleared. It must not be called from the hook, which runs on the very
// thread joined here. Recorded lines stay readable afterwards.
void WireTap::Stop() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) {
    }
    thread_.join();
  }
  for (int* fd : {&master_, &keepAlive_, &station_, &wake_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (!linkPath_.empty()) ::unlink(linkPath_.c_str());
  linkPath_.clear();
}

std::size_t WireTap::Size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_.size();
}

std::vector<WireTap::Line> WireTap::From(std::size_t from) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (from >= lines_.size()) return {};
  return {lines_.begin() + static_cast<std::ptrdiff_t>(from), lines_.end()};
}

void WireTap::SetBeforeForward(BeforeForward hook) {
  std::lock_guard<std::mutex> lock(mutex_);
  hook_ = std::move(hook);
}

bool WireTap::WriteAll(int fd, const char* data, std::size_t size) {
  // One deadline covers the whole buffer, but it is consulted only when the terminal is full.
  const auto giveUp = Clock::now() + std::chrono::seconds(1);
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n > 0) {
      data += n;
      size -= static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN && Clock::now() < giveUp) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 10);
      continue;
    }
    return false;  // nobody reads: the rest is lost, as on a real line
  }
  return true;
}

// For example, a read of "AB\r\nC" records AB and sends "AB\r", then sends "\n" alone because no
// line is open, then sends "C", which stays in partial_ for the next read.
void WireTap::PanelBytes(const char* data, std::size_t size) {
  const auto now = Clock::now();
  // A line is stamped with the read that brought its first byte. It is passed on to the
  // station only up to its end once the hook has run, so the hook acts before the
  // station can.
  std::size_t sent = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\r' || c == '\n') {
      if (!partial_.empty()) {
        BeforeForward hook;
        {
          // Copied under the lock but called outside it, so the hook may itself use Size, From or
          // SetBeforeForward without deadlock.
          std::lock_guard<std::mutex> lock(mutex_);
          hook = hook_;
        }
        if (hook) hook(partial_);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          lines_.push_back({partial_, partialAt_});
        }
        partial_.clear();
      }
      WriteAll(station_, data + sent, i + 1 - sent);
      sent = i + 1;
      continue;
    }
    if (partial_.empty()) partialAt_ = now;
    partial_ += c;
  }
  if (sent < size) WriteAll(station_, data + sent, size - sent);
}

void WireTap::Run() {
  char buf[4096];
  for (;;) {
    pollfd fds[3] = {{master_, POLLIN, 0}, {station_, POLLIN, 0}, {wake_, POLLIN, 0}};
    const int r = ::poll(fds, 3, -1);
    if (r < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[2].revents) return;
    if (fds[0].revents & POLLIN) {
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) PanelBytes(buf, static_cast<std::size_t>(n));
    }
    if (fds[1].revents & POLLIN) {
      const ssize_t n = ::read(station_, buf, sizeof buf);
      if (n > 0) WriteAll(master_, buf, static_cast<std::size_t>(n));
    }
    // The station went away (its device closed): wait for the end.
    if (fds[1].revents & (POLLHUP | POLLERR)) {
      pollfd p{wake_, POLLIN, 0};
      ::poll(&p, 1, -1);
      return;
    }
    if ((fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN)) {
      // A hang-up is reported again by every poll, so this short wait keeps the loop from
      // spinning. The wake-up is not read here, so the next round still sees it.
      pollfd p{wake_, POLLIN, 0};
      ::poll(&p, 1, 10);
    }
  }
}

}  // namespace tarvix::bench
