#include <gtest/gtest.h>

#include "decide/TurretRules.h"
#include "decide/ZAxisRules.h"

namespace tarvix {
namespace {

TEST(ZAxisRules, CommandTexts) {
  EXPECT_EQ(JogCommand(ZDirection::Up), "ZCM -");
  EXPECT_EQ(JogCommand(ZDirection::Down), "ZCM +");
  const std::vector<std::tuple<ZDirection, double, std::string>> steps = {
      {ZDirection::Up, 250, "ZRM -250"},  {ZDirection::Down, 250, "ZRM +250"},
      {ZDirection::Up, 10, "ZRM -10"},    {ZDirection::Down, 1, "ZRM +1"},
      {ZDirection::Up, 1000000, "ZRM -1000000"}};
  for (const auto& [direction, amount, text] : steps) EXPECT_EQ(StepCommand(direction, amount), text);
  EXPECT_EQ(HomeCommands(), (std::vector<std::string>{"AEN 0", "ZHM"}));
}

// Events on the jog buttons: 'u' and 'd' a press on the up or down button, 'e' the
// release or its loss. What each sequence queues, in order.
TEST(ZAxisRules, AHeldJogEndsWithExactlyOneStop) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"ue", {"ZCM -", "ZST"}},
      {"de", {"ZCM +", "ZST"}},
      {"e", {}},                                     // a release without a press
      {"uee", {"ZCM -", "ZST"}},                     // the late release after a lost one
      {"uue", {"ZCM -", "ZST"}},                     // a second mouse button on the same jog
      {"ude", {"ZCM -", "ZCM +", "ZST"}},            // the other way: a new move
      {"ueue", {"ZCM -", "ZST", "ZCM -", "ZST"}},    // a double click
  };
  for (const auto& [events, expected] : cases) {
    JogRule rule;
    std::vector<std::string> queued;
    for (char event : events) {
      const auto command = event == 'e' ? rule.End() : rule.Press(event == 'u' ? ZDirection::Up : ZDirection::Down);
      if (command) queued.push_back(*command);
    }
    EXPECT_EQ(queued, expected) << events;
    EXPECT_FALSE(rule.Held()) << events;
  }
  JogRule held;
  held.Press(ZDirection::Up);
  EXPECT_TRUE(held.Held());
}

TEST(TurretRules, CommandTexts) {
  EXPECT_EQ(ObjectiveCommand(3), "TOP 3");
  EXPECT_EQ(TurretStepCommand(false, "1"), "TRM -1");
  EXPECT_EQ(TurretStepCommand(true, "250"), "TRM +250");
  EXPECT_EQ(TurretStepCommand(false, ""), "TRM -");
  EXPECT_EQ(TurretStepCommand(true, ""), "TRM +");
  EXPECT_EQ(SetObjectivePositionCommand(6, 1), "TSC 6,1");
  EXPECT_EQ(SetObjectivePositionCommand(3, 20), "TSC 3,20");
}

TEST(TurretRules, TheCalibrationSwitchRestoresTheFormerWidths) {
  CalibrationWidths widths;
  const TurretWidths compact{271, 610};
  EXPECT_EQ(widths.Enable(compact, 270), (TurretWidths{541, 880}));
  EXPECT_EQ(widths.Disable({541, 880}, 270), compact);
  // A pass laid the box out afresh while calibration was on: untick still gives the
  // widths from before the tick, not the pass's widths less the group.
  widths.Enable(compact, 270);
  EXPECT_EQ(widths.Disable(compact, 270), compact);
  // Without a tick before, the group's width comes off.
  EXPECT_EQ(widths.Disable({541, 880}, 270), compact);
}

}  // namespace
}  // namespace tarvix
