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

// Low latency is asked of every driver that keeps serial settings, once, at open; a
// driver that has it already is left alone, and one that refuses (a pseudo-terminal
// keeps no such settings at all) still gives an open port with the station's line.
TEST_F(LineCalls, LowLatencyIsAskedAtOpenWhereTheDriverTakesIt) {
  using Driver = LineCallsRecorder::SerialDriver;
  using Call = std::pair<unsigned long, int>;
  const int own = ASYNC_SKIP_TEST;  // a flag of the driver's own, kept as it was
  struct Case {
    const char* what;
    Driver driver;
    int flags;
    std::vector<Call> expected;
  };
  const std::vector<Case> cases = {
      {"a driver that keeps them", Driver::Keeps, own, {{TIOCGSERIAL, own}, {TIOCSSERIAL, own | ASYNC_LOW_LATENCY}}},
      {"a driver already at low latency", Driver::Keeps, ASYNC_LOW_LATENCY, {{TIOCGSERIAL, ASYNC_LOW_LATENCY}}},
      {"a driver that will not take them", Driver::Refuses, 0, {{TIOCGSERIAL, 0}, {TIOCSSERIAL, ASYNC_LOW_LATENCY}}},
      {"the pseudo-terminal itself", Driver::System, 0, {{TIOCGSERIAL, -1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineCallsRecorder seen;
    seen.PlayDriver(c.driver, c.flags);
    TCVComPort other(port.Ports());
    other.SetShowErrors(false);
    other.SetBaud(57600);
    other.SetParity(TParity::parEven);
    ASSERT_TRUE(other.Open());
    std::vector<Call> calls;
    for (const auto& call : seen.SerialInfoCalls()) calls.emplace_back(call.request, call.flags);
    EXPECT_EQ(calls, c.expected);
    ASSERT_EQ(seen.Applied().size(), 1u);
    EXPECT_TRUE(IsStationLine(seen.Applied()[0]));
    EXPECT_TRUE(other.Write("X\r\n"));
    EXPECT_EQ(pty.ReadUntil("\r\n"), "X\r\n");
  }
}

}  // namespace
}  // namespace tarvix::test
