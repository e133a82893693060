#pragma once
// The device control block (DCB) of a serial line, built from the port's settings
// without touching any device, so that every combination can be checked directly.
// Windows only.

#include <windows.h>

#include "link/platform/SerialHandle.h"

namespace tarvix::platform {

// The DCB flag word (the bit fields from fBinary to fAbortOnError) of each handshake:
// binary mode only, DTR and RTS held off (none); binary, CTS output flow control, RTS
// toggling (hardware); binary, DTR and RTS on (assert all). Parity checking, DSR and
// XON/XOFF flow control are off in all three.
DWORD DcbFlagWord(LineHandshake handshake);

// The block to write to a device whose block is now `current`: the speed of s.baud,
// 8 data bits, 1 stop bit, the parity of s.parity (generated on transmit, never
// checked on receive) and the whole flag word of s.handshake. Every other field keeps
// the driver's value.
DCB BuildLineDcb(const DCB& current, const LineSettings& s);

}  // namespace tarvix::platform
