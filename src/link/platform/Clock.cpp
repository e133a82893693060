/*
 * Counts milliseconds on the steady clock, so setting the system time cannot disturb a measured
 * interval, and pauses the calling thread.
 */
#include "link/platform/Clock.h"

#include <chrono>
#include <thread>

namespace tarvix::platform {

std::uint64_t TickMs() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PauseMs(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace tarvix::platform
