// What the POSIX serial handle asks of its device when the port opens, read through a
// recorder of the terminal calls: the pseudo-terminal under it keeps neither the parity
// bit nor the modem lines, so only the calls show them.

#include <gtest/gtest.h>

#include "link/PortFixture.h"
#include "support/LineCallsRecorder.h"

namespace tarvix::test {
namespace {

class LineCalls : public PortFixture {
 protected:
  LineCallsRecorder recorder;
};

TEST_F(LineCalls, TheStationsLineIsEightEvenOneWithDtrAndRtsDropped) {
  port.SetBaud(57600);
  port.SetParity(TParity::parEven);
  port.SetHandshaking(THandshake::hsNone);
  ASSERT_TRUE(port.Open());
  const auto applied = recorder.Applied();
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_TRUE(IsStationLine(applied[0]));
  EXPECT_TRUE(ModemLinesHeldOff(recorder.ModemChanges()));
}

TEST_F(LineCalls, EachParityAndHandshakeReachesTheDevice) {
  struct Case {
    TParity parity;
    THandshake handshake;
    bool parityBit;
    bool odd;
    bool hardwareFlow;
    // The one modem-line request expected (0: none).
    unsigned long modemRequest;
  };
  const Case cases[] = {
      {TParity::parEven, THandshake::hsNone, true, false, false, TIOCMBIC},
      {TParity::parNone, THandshake::hsNone, false, false, false, TIOCMBIC},
      {TParity::parOdd, THandshake::hsNone, true, true, false, TIOCMBIC},
      {TParity::parEven, THandshake::hsAssertAll, true, false, false, TIOCMBIS},
      {TParity::parEven, THandshake::hsHardware, true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.parity) * 10 + static_cast<int>(c.handshake));
    LineCallsRecorder seen;
    TCVComPort other(port.Ports());
    other.SetShowErrors(false);
    other.SetBaud(57600);
    other.SetParity(c.parity);
    other.SetHandshaking(c.handshake);
    ASSERT_TRUE(other.Open());
    const auto applied = seen.Applied();
    ASSERT_EQ(applied.size(), 1u);
    const termios& t = applied[0];
    EXPECT_EQ((t.c_cflag & PARENB) != 0, c.parityBit);
    EXPECT_EQ((t.c_cflag & PARODD) != 0, c.odd);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.hardwareFlow);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    const auto modem = seen.ModemChanges();
    if (c.modemRequest == 0) {
      EXPECT_TRUE(modem.empty());
    } else {
      ASSERT_EQ(modem.size(), 1u);
      EXPECT_EQ(modem[0].request, c.modemRequest);
      EXPECT_EQ(modem[0].lines, TIOCM_DTR | TIOCM_RTS);
    }
  }
}

}  // namespace
}  // namespace tarvix::test
