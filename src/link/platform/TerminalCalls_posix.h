#pragma once
// The terminal calls a POSIX serial handle makes to set its line up: reading and writing
// the attributes, raising or dropping the modem lines, and the driver's serial
// settings (where low latency is asked for). They go through this table
// so that a test can see exactly what a handle asks of the device: a pseudo-terminal
// drops the parity bit and has no DTR or RTS, so the device itself cannot tell.

#include <linux/serial.h>
#include <termios.h>

namespace tarvix::platform {

struct TerminalCalls {
  int (*GetAttributes)(int fd, termios* attributes);
  int (*SetAttributes)(int fd, int when, const termios* attributes);
  // request is TIOCMBIS (raise) or TIOCMBIC (drop); lines a mask of TIOCM_DTR, TIOCM_RTS.
  int (*ModemLines)(int fd, unsigned long request, int* lines);
  // request is TIOCGSERIAL (read the driver's settings) or TIOCSSERIAL (write them).
  int (*SerialInfo)(int fd, unsigned long request, serial_struct* info);
};

// tcgetattr, tcsetattr, and ioctl for the other two.
const TerminalCalls& SystemTerminalCalls();
// The table every serial handle uses from now on; null restores the system's. For tests.
void UseTerminalCalls(const TerminalCalls* calls);
const TerminalCalls& ActiveTerminalCalls();

}  // namespace tarvix::platform
