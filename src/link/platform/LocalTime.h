#pragma once
// The local calendar time of a moment. One implementation per platform, chosen by the
// build.

#include <ctime>

namespace tarvix::platform {

std::tm LocalTime(std::time_t moment);

}  // namespace tarvix::platform
