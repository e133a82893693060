#include <gtest/gtest.h>

#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/DeviceIdentity.h"
#include "support/ComFolder.h"

namespace tarvix::test {
namespace {

class Discovery : public ::testing::Test {
 protected:
  bool Find() {
    port.SetPortMap(units.Ports());
    port.SetShowErrors(false);
    return FindDevice(port, comm, identity, [this] { ++terminalCleared; });
  }

  ComFolder units;
  TCVComPort port;
  CommLog log;
  Communication comm{port, log};
  DeviceIdentity identity;
  int terminalCleared = 0;
};

TEST_F(Discovery, FindsTheUnitAfterPortsThatFailOrCarryAnUnsupportedModel) {
  sim::SimConfig silent;
  units.AddUnit(2, silent).setSilent(true);
  units.AddUnit(5, sim::SimConfig::forModel("RV-50"));
  units.AddUnit(7, sim::SimConfig::forModel("RV-30"));

  ASSERT_TRUE(Find());
  EXPECT_TRUE(port.Opened());
  EXPECT_EQ(port.Port(), 7);
  EXPECT_EQ(identity.Model, "RV-30");
  EXPECT_EQ(identity.SerialNumber, 1234);
  EXPECT_EQ(terminalCleared, 1);
  EXPECT_EQ(port.ResponseTime(), 100u);
  EXPECT_EQ(port.Baud(), 57600);
  EXPECT_EQ(port.EndOfResponseRaw(), "\r");

  // The silent port got one query; the unsupported one and the unit two each.
  EXPECT_EQ(units.Unit(2).transcript(), (std::vector<std::string>{";LC:ID?"}));
  EXPECT_EQ(units.Unit(5).transcript(), (std::vector<std::string>{";LC:ID?", ";LC:ID?"}));
  EXPECT_EQ(units.Unit(7).transcript(), (std::vector<std::string>{";LC:ID?", ";LC:ID?"}));
}

TEST_F(Discovery, OfTwoUnitsTheLowerNumberWins) {
  units.AddUnit(3, sim::SimConfig::forModel("RV-10"));
  units.AddUnit(4, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Find());
  EXPECT_EQ(port.Port(), 3);
  EXPECT_EQ(identity.Model, "RV-10");
  EXPECT_TRUE(units.Unit(4).transcript().empty());
}

TEST_F(Discovery, TheCodeFormIsAnRv40B) {
  units.AddUnit(1, sim::SimConfig::forModel("R40"));
  ASSERT_TRUE(Find());
  EXPECT_EQ(identity.Model, "RV-40B");
  EXPECT_EQ(identity.SystemType, "ORBA");
}

TEST_F(Discovery, NoUnitLeavesThePortClosedOnComHundred) {
  units.AddUnit(9, sim::SimConfig::forModel("XY-1"));
  EXPECT_FALSE(Find());
  EXPECT_FALSE(port.Opened());
  EXPECT_EQ(port.Port(), 100);
  EXPECT_EQ(terminalCleared, 0);
  // The next exchange tries COM100, the last number set.
  units.AddUnit(100, sim::SimConfig::forModel("RV-20"));
  EXPECT_FALSE(comm.QueryDevice("ID").empty());
}

}  // namespace
}  // namespace tarvix::test
