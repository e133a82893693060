/*
 * Holds an atomic pointer to the table in use; it starts at the system's own calls and is never
 * null.
 */
#include "link/platform/TerminalCalls_posix.h"

#include <sys/ioctl.h>

#include <atomic>

namespace tarvix::platform {
namespace {

// ioctl is variadic, so these wrappers give it the fixed signatures the table's pointers need.
int SystemModemLines(int fd, unsigned long request, int* lines) { return ::ioctl(fd, request, lines); }
int SystemSerialInfo(int fd, unsigned long request, serial_struct* info) { return ::ioctl(fd, request, info); }

const TerminalCalls kSystem{&::tcgetattr, &::tcsetattr, &SystemModemLines, &SystemSerialInfo};
std::atomic<const TerminalCalls*> active{&kSystem};

}  // namespace

const TerminalCalls& SystemTerminalCalls() { return kSystem; }

// Only the pointer is kept, so the table must outlive its use.
void UseTerminalCalls(const TerminalCalls* calls) { active.store(calls ? calls : &kSystem); }

const TerminalCalls& ActiveTerminalCalls() { return *active.load(); }

}  // namespace tarvix::platform
