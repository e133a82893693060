#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "decide/LaserRules.h"

namespace tarvix {
namespace {

TEST(LaserRules, CommandTexts) {
  EXPECT_EQ(PulseModeCommand(0), "PM 0");
  EXPECT_EQ(PulseModeCommand(2), "PM 2");
  const std::vector<std::pair<double, std::string>> rates = {
      {50, "RR 50.0"}, {1, "RR 1.0"}, {0.25, "RR 0.2"}, {12.36, "RR 12.4"}, {100, "RR 100.0"}, {0.04, "RR 0.0"}};
  for (const auto& [rate, text] : rates) EXPECT_EQ(RepRateCommand(rate), text) << rate;
  const std::vector<std::pair<double, std::string>> counts = {
      {1000000, "BC 1000000"}, {1, "BC 1"}, {2.5, "BC 3"}, {7.4, "BC 7"},
      {1e12, "BC 2147483647"}, {-1e12, "BC -2147483648"}, {NAN, "BC 0"}};
  for (const auto& [count, text] : counts) EXPECT_EQ(BurstCountCommand(count), text) << count;
}

// The masks of a unit: Ok to Fire and Ok to Enable at bits 16 and 17 (RV-20, RV-10) or
// 2 and 3 (ED family); enabled 6, active 7, interlock 14.
StatusMasks Masks(int okToFireBit) {
  StatusMasks m;
  m.OkToFire = 1u << okToFireBit;
  m.OkToEnable = 1u << (okToFireBit + 1);
  m.LaserEnabled = 1u << 6;
  m.LaserActive = 1u << 7;
  m.RemoteInterlock = 1u << 14;
  return m;
}

TEST(LaserRules, WhatAPollDoesToTheControls) {
  const StatusMasks m = Masks(16);
  struct Case {
    std::string name;
    std::uint32_t word;
    bool pending, ticked;
    bool fire, firing, box;
    std::optional<bool> tick;
  };
  const std::uint32_t okFire = m.OkToFire, okEnable = m.OkToEnable, enabled = m.LaserEnabled,
                      active = m.LaserActive, interlock = m.RemoteInterlock;
  const std::vector<Case> cases = {
      {"idle", 0, false, false, false, false, false, std::nullopt},
      {"ready", okFire | okEnable, false, false, true, false, true, std::nullopt},
      {"interlock keeps Fire off", okFire | okEnable | interlock, false, false, false, false, true, std::nullopt},
      // Stop stays usable while the laser fires, Ok to Fire or not, interlock or not.
      {"active without ok to fire", active, false, false, true, true, false, std::nullopt},
      {"active under interlock", active | interlock, false, false, true, true, false, std::nullopt},
      {"enabled elsewhere ticks the box", okEnable | enabled, false, false, false, false, true, true},
      {"enable lost unticks the box and enables it", 0, false, true, false, false, true, false},
      {"a pending click is left alone", 0, true, true, false, false, false, std::nullopt},
      {"agreeing tick changes nothing", okEnable | enabled, false, true, false, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LaserPollStep step = PlanLaserPoll(c.word, m, c.pending, c.ticked);
    EXPECT_EQ(step.FireEnabled, c.fire);
    EXPECT_EQ(step.FiringActive, c.firing);
    EXPECT_EQ(step.EnableBoxEnabled, c.box);
    EXPECT_EQ(step.NewTick, c.tick);
  }
}

TEST(LaserRules, UntilAModelIsKnownTheLaserShowsIdleWhateverTheWord) {
  const StatusMasks unknown;  // no model: no mask set
  for (const std::uint32_t word : {0u, 0xFFFFFFFFu, 0x00030000u, 0x0000000Cu}) {
    SCOPED_TRACE(word);
    EXPECT_FALSE(FireAllowed(word, unknown));
    EXPECT_FALSE(EnableAllowed(word, unknown));
    const LaserPollStep idle = PlanLaserPoll(word, unknown, false, false);
    EXPECT_FALSE(idle.FireEnabled);
    EXPECT_FALSE(idle.FiringActive) << "Fire never reads Stop";
    EXPECT_FALSE(idle.NewTick.has_value()) << "Laser Enable never gets ticked";
    EXPECT_EQ(PlanLaserPoll(word, unknown, false, true).NewTick, false);
  }
}

TEST(LaserRules, UnassignedMasksShowAnIdleUnarmedLaser) {
  // Demo mode sets no mask; a unit without profile has only the use limit. Whatever
  // word comes, nothing reports firing or enabled.
  StatusMasks none;
  StatusMasks useLimitOnly;
  useLimitOnly.UseLimit = 1u << 31;
  for (const StatusMasks& m : {none, useLimitOnly}) {
    for (std::uint32_t word : {0u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(word);
      const LaserPollStep step = PlanLaserPoll(word, m, false, true);
      EXPECT_FALSE(step.FiringActive);
      EXPECT_EQ(step.NewTick, std::optional<bool>(false));
      EXPECT_EQ(LookOfLaser(step.FiringActive, Reports(word, m.LaserEnabled)), LaserLook::Idle);
    }
  }
}

TEST(LaserRules, AnUnknownStatusKeepsOnlyTheWaysToStop) {
  struct Case {
    bool firing, ticked;
    bool fire, box;
  };
  const std::vector<Case> cases = {
      {true, true, true, true},     // firing, armed: Stop and unticking both usable
      {true, false, true, false},   // firing, box unticked: Stop usable, nothing arms
      {false, true, false, true},   // armed, idle: no Fire, the box can still disarm
      {false, false, false, false}, // idle: nothing to offer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.firing) + std::to_string(c.ticked));
    const LaserPollStep step = PlanLaserPollUnknown(c.firing, c.ticked);
    EXPECT_EQ(step.FireEnabled, c.fire);
    EXPECT_EQ(step.FiringActive, c.firing);  // the caption stays as last known
    EXPECT_EQ(step.EnableBoxEnabled, c.box);
    EXPECT_EQ(step.NewTick, std::nullopt);   // the tick stays as last known
  }
}

TEST(LaserRules, TheButtonsLookFollowsFiringFirstThenArmed) {
  EXPECT_EQ(LookOfLaser(false, false), LaserLook::Idle);
  EXPECT_EQ(LookOfLaser(false, true), LaserLook::Armed);
  EXPECT_EQ(LookOfLaser(true, true), LaserLook::Firing);
  EXPECT_EQ(LookOfLaser(true, false), LaserLook::Firing);
}

TEST(LaserRules, TheEdFamilyUsesBitsTwoAndThree) {
  const StatusMasks m = Masks(2);
  EXPECT_TRUE(FireAllowed(1u << 2, m));
  EXPECT_FALSE(FireAllowed(1u << 16, m));
  EXPECT_TRUE(EnableAllowed(1u << 3, m));
  EXPECT_FALSE(EnableAllowed(1u << 17, m));
}

}  // namespace
}  // namespace tarvix
