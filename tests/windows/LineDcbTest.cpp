// The device control block a serial line gets, without a device.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "link/platform/LineDcb_win32.h"

namespace tarvix::platform {
namespace {

// A block as far from the wanted one as it can be: every flag set, 7 data bits, 2 stop
// bits, mark parity, 300 baud, and the fields the line settings leave alone filled in.
DCB Foreign() {
  DCB dcb;
  std::memset(&dcb, 0xFF, sizeof dcb);
  dcb.DCBlength = 0;
  dcb.BaudRate = CBR_300;
  dcb.ByteSize = 7;
  dcb.StopBits = TWOSTOPBITS;
  dcb.Parity = MARKPARITY;
  dcb.XonLim = 11;
  dcb.XoffLim = 22;
  dcb.XonChar = 0x11;
  dcb.XoffChar = 0x13;
  dcb.ErrorChar = '?';
  dcb.EofChar = 0x1A;
  dcb.EvtChar = '\n';
  return dcb;
}

// The bit fields as one word, the way the driver stores them (after DCBlength and
// BaudRate).
DWORD FlagWord(const DCB& dcb) {
  DWORD word = 0;
  std::memcpy(&word, reinterpret_cast<const char*>(&dcb) + 2 * sizeof(DWORD), sizeof word);
  return word;
}

TEST(LineDcb, SpeedFrameParityAndFlagWordFollowTheSettings) {
  struct Case {
    int baud;
    LineParity parity;
    LineHandshake handshake;
    BYTE parityCode;
    DWORD flags;
  };
  const std::vector<Case> cases = {
      // The station's line: 57600 8E1, no flow control, DTR and RTS off.
      {57600, LineParity::Even, LineHandshake::None, EVENPARITY, 0x0001},
      {9600, LineParity::None, LineHandshake::Hardware, NOPARITY, 0x3005},
      {115200, LineParity::Odd, LineHandshake::AssertAll, ODDPARITY, 0x1011},
      {14400, LineParity::Even, LineHandshake::None, EVENPARITY, 0x0001},  // any rate goes to the driver
  };
  for (const auto& c : cases) {
    LineSettings s;
    s.baud = c.baud;
    s.parity = c.parity;
    s.handshake = c.handshake;
    const DCB dcb = BuildLineDcb(Foreign(), s);
    const std::string at = "baud " + std::to_string(c.baud) + ", parity " +
                           std::to_string(static_cast<int>(c.parity)) + ", handshake " +
                           std::to_string(static_cast<int>(c.handshake));

    EXPECT_EQ(dcb.DCBlength, sizeof(DCB)) << at;
    EXPECT_EQ(dcb.BaudRate, static_cast<DWORD>(c.baud)) << at;
    EXPECT_EQ(dcb.ByteSize, 8) << at;
    EXPECT_EQ(dcb.StopBits, ONESTOPBIT) << at;
    EXPECT_EQ(dcb.Parity, c.parityCode) << at;
    EXPECT_EQ(FlagWord(dcb), c.flags) << at;
    EXPECT_EQ(DcbFlagWord(c.handshake), c.flags) << at;

    // Binary mode always; parity generated on transmit but never checked on receive;
    // no software flow control, no DSR and no error replacement.
    EXPECT_EQ(dcb.fBinary, 1u) << at;
    EXPECT_EQ(dcb.fParity, 0u) << at;
    EXPECT_EQ(dcb.fOutxDsrFlow, 0u) << at;
    EXPECT_EQ(dcb.fDsrSensitivity, 0u) << at;
    EXPECT_EQ(dcb.fOutX, 0u) << at;
    EXPECT_EQ(dcb.fInX, 0u) << at;
    EXPECT_EQ(dcb.fErrorChar, 0u) << at;
    EXPECT_EQ(dcb.fNull, 0u) << at;
    EXPECT_EQ(dcb.fAbortOnError, 0u) << at;

    // Everything else keeps the driver's value.
    EXPECT_EQ(dcb.XonLim, 11) << at;
    EXPECT_EQ(dcb.XoffLim, 22) << at;
    EXPECT_EQ(dcb.XonChar, 0x11) << at;
    EXPECT_EQ(dcb.XoffChar, 0x13) << at;
    EXPECT_EQ(dcb.ErrorChar, '?') << at;
    EXPECT_EQ(dcb.EofChar, 0x1A) << at;
    EXPECT_EQ(dcb.EvtChar, '\n') << at;
  }
}

// The modem lines and the CTS flow control of each handshake, field by field.
TEST(LineDcb, HandshakeSetsTheModemLines) {
  struct Case {
    LineHandshake handshake;
    DWORD dtr, rts, cts;
  };
  const std::vector<Case> cases = {
      {LineHandshake::None, DTR_CONTROL_DISABLE, RTS_CONTROL_DISABLE, 0},
      {LineHandshake::Hardware, DTR_CONTROL_DISABLE, RTS_CONTROL_TOGGLE, 1},
      {LineHandshake::AssertAll, DTR_CONTROL_ENABLE, RTS_CONTROL_ENABLE, 0},
  };
  for (const auto& c : cases) {
    LineSettings s;
    s.handshake = c.handshake;
    const DCB dcb = BuildLineDcb(Foreign(), s);
    const std::string at = "handshake " + std::to_string(static_cast<int>(c.handshake));
    EXPECT_EQ(dcb.fDtrControl, c.dtr) << at;
    EXPECT_EQ(dcb.fRtsControl, c.rts) << at;
    EXPECT_EQ(dcb.fOutxCtsFlow, c.cts) << at;
    EXPECT_EQ(dcb.fTXContinueOnXoff, 0u) << at;
  }
}

}  // namespace
}  // namespace tarvix::platform
