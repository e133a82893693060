#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/PortMap.h"
#include "link/platform/LineTermios_posix.h"

namespace tarvix::platform {
namespace {

// Attributes as far from the wanted ones as they can be: every flag that must go is
// set, every flag that must come is clear, 7 data bits, 2 stop bits, 300 baud.
termios Cooked() {
  termios t{};
  t.c_iflag = IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
              IXANY | INPCK;
  t.c_oflag = OPOST;
  t.c_lflag = ECHO | ECHONL | ICANON | ISIG | IEXTEN;
  t.c_cflag = CS7 | CSTOPB | PARENB | PARODD | CRTSCTS | HUPCL;
  t.c_cc[VMIN] = 5;
  t.c_cc[VTIME] = 7;
  cfsetispeed(&t, B300);
  cfsetospeed(&t, B300);
  return t;
}

bool Has(tcflag_t flags, tcflag_t bit) { return (flags & bit) == bit; }

TEST(LineTermios, FrameSpeedParityAndHandshakeFollowTheSettings) {
  struct Case {
    int baud;
    LineParity parity;
    LineHandshake handshake;
    speed_t speed;
    bool parityOn, odd, rtsCts;
  };
  const std::vector<Case> cases = {
      {57600, LineParity::Even, LineHandshake::None, B57600, true, false, false},
      {9600, LineParity::None, LineHandshake::None, B9600, false, false, false},
      {115200, LineParity::Odd, LineHandshake::Hardware, B115200, true, true, true},
      {19200, LineParity::None, LineHandshake::Hardware, B19200, false, false, true},
      {38400, LineParity::Odd, LineHandshake::AssertAll, B38400, true, true, false},
      {14400, LineParity::Even, LineHandshake::None, B9600, true, false, false},  // no such rate
      {0, LineParity::None, LineHandshake::None, B9600, false, false, false},
  };
  for (const auto& c : cases) {
    LineSettings s;
    s.baud = c.baud;
    s.parity = c.parity;
    s.handshake = c.handshake;
    const termios t = BuildLineTermios(Cooked(), s);
    const std::string at = "baud " + std::to_string(c.baud) + ", parity " +
                           std::to_string(static_cast<int>(c.parity)) + ", handshake " +
                           std::to_string(static_cast<int>(c.handshake));

    EXPECT_EQ(cfgetispeed(&t), c.speed) << at;
    EXPECT_EQ(cfgetospeed(&t), c.speed) << at;
    EXPECT_EQ(Has(t.c_cflag, PARENB), c.parityOn) << at;
    EXPECT_EQ(Has(t.c_cflag, PARODD), c.odd) << at;
    EXPECT_EQ(Has(t.c_cflag, CRTSCTS), c.rtsCts) << at;

    // The frame: 8 data bits, 1 stop bit, receiver on, modem lines ignored.
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8)) << at;
    EXPECT_FALSE(Has(t.c_cflag, CSTOPB)) << at;
    EXPECT_TRUE(Has(t.c_cflag, CLOCAL | CREAD)) << at;
    EXPECT_TRUE(Has(t.c_cflag, HUPCL)) << at;  // untouched bits stay

    // Raw bytes: no line editing, echo, signals, translation, flow control or
    // parity checking on input.
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u) << at;
    EXPECT_EQ(t.c_oflag & OPOST, 0u) << at;
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | INPCK | IXON | IXOFF), 0u) << at;

    // Reads return at once with what is there.
    EXPECT_EQ(t.c_cc[VMIN], 0) << at;
    EXPECT_EQ(t.c_cc[VTIME], 0) << at;
  }
}

// COM1 is /dev/ttyS0, the convention of Wine and Cygwin.
TEST(PosixPortNames, ComNumbersNameTheSerialTerminals) {
  const PortMap map;
  EXPECT_EQ(map.PathFor(1), "/dev/ttyS0");
  EXPECT_EQ(map.PathFor(12), "/dev/ttyS11");
}

}  // namespace
}  // namespace tarvix::platform
