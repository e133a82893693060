#pragma once
// Millisecond tick counter and pause.

#include <cstdint>

namespace tarvix::platform {

std::uint64_t TickMs();
void PauseMs(int ms);

}  // namespace tarvix::platform
