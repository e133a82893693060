/*
 * Checks the text of the autofocus commands and what a settings reload shows on the screen. The
 * tests hand ShowAFSettings a plain array of ten replies, and the array position alone ties a
 * number to its query. The order of AFSettingsQueries and the positions used here, such as 8 for
 * AEN and 9 for ZPH, therefore have to change together.
 */
#include <gtest/gtest.h>

#include "decide/AutoFocusRules.h"

namespace tarvix {
namespace {

TEST(AutoFocusRules, CommandsAndLabel) {
  EXPECT_EQ(AutoFocusModeCommand(0), "AEN 0");
  EXPECT_EQ(AutoFocusModeCommand(4), "AEN 4");
  EXPECT_EQ(CalPointText(2047), "Cal Point: 2047");
  EXPECT_EQ(CalPointText(0), "Cal Point: 0");
  EXPECT_EQ(std::string(kCalibrateCommand), "ACL !");
  EXPECT_EQ(kCalibratePauseMs, 200);
}

TEST(AutoFocusRules, TheReloadQueriesInTheirOrder) {
  std::vector<std::string> words;
  for (const AFQuery& q : AFSettingsQueries()) words.push_back(q.Word);
  EXPECT_EQ(words, (std::vector<std::string>{"AAS", "AHS", "ALS", "AFT", "AFR", "ADR", "ACL", "ZCO", "AEN", "ZPH"}));
}

TEST(AutoFocusRules, TheReloadFillsEachFieldFromItsOwnQuery) {
  // Ten different numbers, so a swapped position shows up. They stand in query order: position 3
  // (AFT) is 12, 6 (ACL) is 1500, 8 (AEN) is 1 and 9 (ZPH) is 125, which appears as 12.5. ACL and
  // AEN fill no edit field but the calibration point and the mode.
  const AFReplies replies = {1234, 2100, 150, 12, 120, 600, 1500, -5, 1, 125};
  const AFSettingsShown shown = ShowAFSettings(replies);
  const std::vector<AFFieldFill> fields = {
      {"ZAxisActiveSpeedEdit", 1234, "1234"}, {"AFHighSpeedEdit", 2100, "2100"},
      {"AFLowSpeedEdit", 150, "150"},         {"AFTargetRangeEdit", 12, "12"},
      {"AFFocusRangeEdit", 120, "120"},       {"AFDockingRangeEdit", 600, "600"},
      {"StepOffsetEdit", -5, "-5"},           {"PostHomePosEdit", 12.5, "12.5"}};
  EXPECT_EQ(shown.Fields, fields);
  EXPECT_EQ(shown.CalibrationPoint, 1500);
  EXPECT_EQ(shown.CalPointLabel, "Cal Point: 1500");
  EXPECT_EQ(shown.Mode, 1);
  EXPECT_EQ(shown.ModeIndex, 1);
}

TEST(AutoFocusRules, ThePostHomePositionInMicrometres) {
  const std::vector<std::pair<std::int32_t, std::string>> cases = {
      {125, "12.5"}, {250, "25"}, {3, "0.3"}, {0, "0"}, {500000, "50000"}, {-7, "-0.7"}};
  for (const auto& [tenths, text] : cases) {
    AFReplies replies{};
    replies[9] = tenths;
    const AFSettingsShown shown = ShowAFSettings(replies);
    const AFFieldFill& postHome = shown.Fields.back();
    EXPECT_EQ(postHome.Field, "PostHomePosEdit");
    EXPECT_EQ(postHome.Text, text) << tenths;
    EXPECT_DOUBLE_EQ(postHome.LastAccepted, tenths * 0.1);
  }
}

TEST(AutoFocusRules, TheModeDecidesTheSelectionAndTheMovementGroup) {
  struct Case {
    std::int32_t mode;
    int index;
    bool movementVisible;
  };
  // Modes 2 and 3 hide the movement group. A mode outside 0 to 4 selects nothing (index -1) but is
  // still kept in Mode and leaves the group visible.
  const std::vector<Case> cases = {{0, 0, true},  {1, 1, true},  {2, 2, false}, {3, 3, false},
                                   {4, 4, true},  {5, -1, true}, {-1, -1, true}};
  for (const Case& c : cases) {
    AFReplies replies{};
    replies[8] = c.mode;
    const AFSettingsShown shown = ShowAFSettings(replies);
    EXPECT_EQ(shown.Mode, c.mode);
    EXPECT_EQ(shown.ModeIndex, c.index) << c.mode;
    EXPECT_EQ(shown.MovementVisible, c.movementVisible) << c.mode;
    EXPECT_EQ(MovementGroupVisible(c.mode), c.movementVisible) << c.mode;
  }
}

}  // namespace
}  // namespace tarvix
