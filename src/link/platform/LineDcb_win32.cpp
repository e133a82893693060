/*
 * Copies the driver's current block, overwrites speed, frame and parity, then spreads one
 * handshake word over the bit fields.
 */
#include "link/platform/LineDcb_win32.h"

namespace tarvix::platform {

DWORD DcbFlagWord(LineHandshake handshake) {
  switch (handshake) {
    // Bits 0 and 2 are set and bits 12-13 hold 3, so fBinary and fOutxCtsFlow become 1,
    // fRtsControl 3 and fDtrControl 0.
    case LineHandshake::Hardware: return 0x3005;
    case LineHandshake::AssertAll: return 0x1011;
    case LineHandshake::None: break;
  }
  return 0x0001;
}

DCB BuildLineDcb(const DCB& current, const LineSettings& s) {
  DCB dcb = current;
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = static_cast<DWORD>(s.baud);
  dcb.ByteSize = 8;
  dcb.StopBits = ONESTOPBIT;
  switch (s.parity) {
    case LineParity::Even: dcb.Parity = EVENPARITY; break;
    case LineParity::Odd: dcb.Parity = ODDPARITY; break;
    case LineParity::None: dcb.Parity = NOPARITY; break;
  }
  // The bit fields one by one, in the order of the flag word's bits.
  const DWORD word = DcbFlagWord(s.handshake);
  dcb.fBinary = word & 0x1;
  dcb.fParity = (word >> 1) & 0x1;
  dcb.fOutxCtsFlow = (word >> 2) & 0x1;
  dcb.fOutxDsrFlow = (word >> 3) & 0x1;
  // Two bits wide, hence the mask 0x3: 0x1011 >> 4 is 0x101, which leaves 1.
  dcb.fDtrControl = (word >> 4) & 0x3;
  dcb.fDsrSensitivity = (word >> 6) & 0x1;
  dcb.fTXContinueOnXoff = (word >> 7) & 0x1;
  dcb.fOutX = (word >> 8) & 0x1;
  dcb.fInX = (word >> 9) & 0x1;
  dcb.fErrorChar = (word >> 10) & 0x1;
  dcb.fNull = (word >> 11) & 0x1;
  dcb.fRtsControl = (word >> 12) & 0x3;
  dcb.fAbortOnError = (word >> 14) & 0x1;
  // The remaining 17 bits complete the 32-bit word; they are zero for all three handshakes.
  dcb.fDummy2 = (word >> 15) & 0x1FFFF;
  return dcb;
}

}  // namespace tarvix::platform
