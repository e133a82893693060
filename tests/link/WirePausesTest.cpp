// The pauses of the line protocol, read off the simulated unit's own record of when each
// line came and each answer went. Lower bounds only.

#include <gtest/gtest.h>

#include <functional>

#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/DeviceIdentity.h"
#include "link/Discovery.h"
#include "support/ComFolder.h"
#include "support/WireTimes.h"

namespace tarvix::test {
namespace {

// Both bounds are in microseconds: 20 ms between an answer and the next line, 100 ms between
// opening a port and the identity query.
constexpr long long kExchangePauseUs = 20'000;
constexpr long long kDiscoverySettleUs = 100'000;

class WirePauses : public ::testing::Test {
 protected:
  void UsePorts() {
    port.SetPortMap(units.Ports());
    port.SetShowErrors(false);
    port.SetEndOfResponse("\r");
    port.SetResponseTime(2000);
  }

  // Declaration order matters: comm holds on to port and log, so they come before it, and units
  // comes first so that it is destroyed last, after the port that is connected to it.
  ComFolder units;
  TCVComPort port;
  CommLog log;
  Communication comm{port, log};
};

TEST_F(WirePauses, EveryExchangeWaitsTwentyMillisecondsAfterTheAnswerBefore) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
  UsePorts();
  port.SetPort(1);
  ASSERT_TRUE(port.Open());
  const std::vector<std::pair<const char*, std::function<void()>>> exchanges = {
      {"QueryDevice", [&] { comm.QueryDevice("PM"); }},
      {"QueryInteger", [&] { comm.QueryInteger("BC"); }},
      {"QueryFloat", [&] { comm.QueryFloat("RR"); }},
      {"SendCommand", [&] { comm.SendCommand("PM 1"); }},
      {"SendRawCommand", [&] { comm.SendRawCommand(";LC:BC 3"); }},
  };
  // Each routine after each other one, so that every pair of neighbours is seen.
  for (const auto& first : exchanges) {
    // Five routines give 25 ordered pairs, each routine after itself included.
    for (const auto& second : exchanges) {
      SCOPED_TRACE(std::string(first.first) + " then " + second.first);
      // Emptied before each pair, so record[0] is the first routine's line and record[1] the
      // second's.
      unit.clearTranscript();
      first.second();
      second.second();
      const auto record = unit.record();
      // Exactly two lines, or index 1 would not be the second exchange; and the first must have
      // been answered, since the pause is counted from that answer.
      ASSERT_EQ(record.size(), 2u);
      ASSERT_TRUE(record[0].replied);
      EXPECT_GE(GapBefore(record, 1), kExchangePauseUs);
    }
  }
}

TEST_F(WirePauses, DiscoveryLetsEachPortSettleAHundredMillisecondsBeforeAskingForTheIdentity) {
  sim::SimConfig silent;
  // The silent unit on COM2 makes the search move on to COM4, so the pause is measured both on a
  // port that gives no answer and on the one where the device is found.
  units.AddUnit(2, silent).setSilent(true);
  units.AddUnit(4, sim::SimConfig::forModel("RV-20"));
  UsePorts();
  DeviceIdentity identity;
  ASSERT_TRUE(FindDevice(port, comm, identity, {}));
  ASSERT_EQ(port.Port(), 4);
  for (const int n : {2, 4}) {
    SCOPED_TRACE("COM" + std::to_string(n));
    const auto record = units.Unit(n).record();
    const auto opens = units.Unit(n).opens();
    const auto id = FindLine(record, ";LC:ID?");
    ASSERT_TRUE(id.has_value());
    // A port may be opened more than once during the search; the pause counts from the latest open
    // before the query, as an earlier one would make the gap look longer than it was.
    const auto opened = LastOpenBefore(opens, record[*id].arrived);
    ASSERT_TRUE(opened.has_value()) << "the unit saw no open before the identity query";
    EXPECT_GE(MicrosBetween(*opened, record[*id].arrived), kDiscoverySettleUs);
  }
}

}  // namespace
}  // namespace tarvix::test
