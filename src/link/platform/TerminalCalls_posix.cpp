/*
 * Holds the process-wide choice of terminal-call table in one atomic pointer, which starts at the
 * system's own table.
 */
#include "link/platform/TerminalCalls_posix.h"

#include <sys/ioctl.h>

#include <atomic>

namespace tarvix::platform {
namespace {

// ioctl is variadic, so a plain function with the exact ModemLines signature stands in for it.
int SystemModemLines(int fd, unsigned long request, int* lines) { return ::ioctl(fd, request, lines); }

const TerminalCalls kSystem{&::tcgetattr, &::tcsetattr, &SystemModemLines};
std::atomic<const TerminalCalls*> active{&kSystem};

}  // namespace

const TerminalCalls& SystemTerminalCalls() { return kSystem; }

// Only the address is kept, so the table must outlive its use.
void UseTerminalCalls(const TerminalCalls* calls) { active.store(calls ? calls : &kSystem); }

const TerminalCalls& ActiveTerminalCalls() { return *active.load(); }

}  // namespace tarvix::platform
