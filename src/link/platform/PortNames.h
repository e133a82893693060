#pragma once
// How the system names its serial devices. One implementation per platform, chosen by
// the build.

#include <string>

namespace tarvix::platform {

// The device path of COM n when the configuration names none: a pattern in which "{n}"
// stands for the COM number and "{n-1}" for one less.
std::string DefaultPortPattern();

}  // namespace tarvix::platform
