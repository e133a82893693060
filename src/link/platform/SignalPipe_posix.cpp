// The self-pipe: the handler only writes a byte; the program reads it in its loop.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "link/platform/SignalPipe.h"

namespace tarvix::platform {
namespace {

int pipeFds[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Lock-free, so the handler may set it and any thread read it.
std::atomic<bool> arrived{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnSignal(int) {
  arrived = true;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], &byte, 1);
}

}  // namespace

int OpenSignalPipe() {
  // The pipe is made once; the handlers are taken again after CloseSignalPipe().
  if (pipeFds[0] < 0 && ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
  return pipeFds[0];
}

void DrainSignalPipe(int fd) {
  char buffer[16];
  while (::read(fd, buffer, sizeof buffer) > 0) {
  }
}

bool SignalArrived() { return arrived; }

void CloseSignalPipe() {
  for (int signal : kSignals) std::signal(signal, SIG_DFL);
  if (pipeFds[0] >= 0) DrainSignalPipe(pipeFds[0]);
  arrived = false;
}

}  // namespace tarvix::platform
