#pragma once
// The terminal attributes of a serial line, built from the port's settings without
// touching any device, so that every combination can be checked directly.

#include <termios.h>

#include "link/platform/SerialHandle.h"

namespace tarvix::platform {

// The speed constant of a baud rate; a rate without one falls back to 9600.
speed_t SpeedFor(int baud);

// The attributes to apply to a device whose attributes are now `current`: raw bytes
// (no line editing, echo, signals, output processing or character translation), 8
// data bits, 1 stop bit, receiver on, modem control lines ignored, the speed of
// s.baud both ways, the parity of s.parity (not checked on input), CRTSCTS only for
// hardware handshaking, no software flow control, and reads that return at once
// (VMIN = VTIME = 0). Everything else is kept from `current`.
termios BuildLineTermios(const termios& current, const LineSettings& s);

}  // namespace tarvix::platform
