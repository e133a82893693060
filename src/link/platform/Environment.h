#pragma once
// What the program reads of its surroundings at start: the user's name.

#include <string>

namespace tarvix::platform {

// The user's name: USERNAME, else (POSIX only) USER, else LOGNAME; empty when none
// is set.
std::string UserName();

}  // namespace tarvix::platform
