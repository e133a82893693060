#pragma once
// Which programs have a device open, as Linux tells it: the owner of a lock on it
// (/proc/locks) and every process with a descriptor on the same device (/proc/PID/fd),
// each with its command name (/proc/PID/comm). POSIX only. Without root, the
// descriptors of other users' processes stay hidden; their locks do not.

#include <string>
#include <vector>

#include "link/platform/OpenFailure.h"

namespace tarvix::platform {

// The lock owners first, in the order the system lists them, then the other holders by
// process number; each process once. procRoot stands for /proc, for tests.
std::vector<PortHolder> ProgramsHolding(const std::string& devicePath, const std::string& procRoot = "/proc");

}  // namespace tarvix::platform
