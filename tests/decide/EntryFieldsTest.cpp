/*
 * Checks what happens to text typed into an entry field when Return is pressed or the field is
 * left. A test looks up the field's rule by control name and passes it with the text and the slit
 * size to DecideReturn, which answers accepted, refused or conversion error, along with the value,
 * the command or the error text. Lookup returns a null pointer for a field without a rule, so a
 * name has to be in the table before its rule is used.
 */
#include <gtest/gtest.h>

#include "decide/EntryFields.h"

namespace tarvix {
namespace {

using Kind = ReturnDecision::Kind;

TEST(EntryFields, TheTableHoldsTheTwentyTwoReturnFields) {
  EXPECT_EQ(EntryFields().size(), 22u);
  EXPECT_EQ(FindEntryField("TurretStepAdj"), nullptr);  // no Return rule
}

// Every field at both bounds and just outside them: what goes out, what comes back.
TEST(EntryFields, BoundsAreInclusiveAndTheUpperIsTestedFirst) {
  struct Case {
    std::string field;
    std::string low, high, belowLow, aboveHigh;
    std::optional<std::string> lowCommand, highCommand;  // nothing: no queued command
  };
  // Both bounds are accepted and the next value outside is refused. PostHomePosEdit is typed in
  // whole micrometres but sent in tenths, so 10 becomes ZPH 100. The upper bound of the two size
  // fields is the slit in micrometres, 1.5 mm giving 1500, and they take fractions, hence 1500.5
  // as the value just above. Rows without commands are accepted all the same; their decision just
  // carries no command text.
  const std::vector<Case> cases = {
      {"IRLevelAdj", "0", "1000", "-1", "1001", std::nullopt, std::nullopt},
      {"GreenLevelAdj", "0", "1000", "-1", "1001", std::nullopt, std::nullopt},
      {"UVLevelAdj", "0", "1000", "-1", "1001", std::nullopt, std::nullopt},
      {"GeneralEnergyAdj", "0", "1000", "-1", "1001", std::nullopt, std::nullopt},
      {"PolarizationAdj", "-900", "900", "-901", "901", "PA -900", "PA 900"},
      {"BlendPercentKTZadj", "0", "1000", "-1", "1001", std::nullopt, std::nullopt},
      {"CoaxIllumAdj", "0", "1000", "-1", "1001", "IL 0 0", "IL 0 1000"},
      {"BacklightIllumAdj", "0", "1000", "-1", "1001", "IL 1 0", "IL 1 1000"},
      {"ZAxisActiveSpeedEdit", "40", "5000", "39", "5001", "AAS 40", "AAS 5000"},
      {"ZAxisHomeSpeedEdit", "40", "5000", "39", "5001", "ZHS 40", "ZHS 5000"},
      {"ZAxisStepAmountEdit", "1", "1000000", "0", "1000001", std::nullopt, std::nullopt},
      {"PostHomePosEdit", "10", "50000", "9", "50001", "ZPH 100", "ZPH 500000"},
      {"AFTargetRangeEdit", "1", "5000", "0", "5001", "AFT 1", "AFT 5000"},
      {"AFFocusRangeEdit", "1", "5000", "0", "5001", "AFR 1", "AFR 5000"},
      {"AFDockingRangeEdit", "1", "5000", "0", "5001", "ADR 1", "ADR 5000"},
      {"AFHighSpeedEdit", "40", "5000", "39", "5001", "AHS 40", "AHS 5000"},
      {"AFLowSpeedEdit", "40", "5000", "39", "5001", "ALS 40", "ALS 5000"},
      {"StepOffsetEdit", "-32767", "32767", "-32768", "32768", "ZCO -32767", "ZCO 32767"},
      {"MagnificationEdit", "1", "100", "0", "101", std::nullopt, std::nullopt},
      {"XSizeEdit", "0", "1500", "-0.5", "1500.5", std::nullopt, std::nullopt},
      {"YSizeEdit", "0", "1500", "-1", "1500.5", std::nullopt, std::nullopt},
      {"AngleEdit", "-450", "450", "-451", "451", "SA -450", "SA 450"},
  };
  const double slit = 1.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    const EntryField* f = FindEntryField(c.field);
    ASSERT_NE(f, nullptr);
    const ReturnDecision low = DecideReturn(*f, c.low, slit);
    const ReturnDecision high = DecideReturn(*f, c.high, slit);
    EXPECT_EQ(low.Outcome, Kind::Accepted);
    EXPECT_EQ(high.Outcome, Kind::Accepted);
    EXPECT_EQ(low.Command, c.lowCommand);
    EXPECT_EQ(high.Command, c.highCommand);
    EXPECT_EQ(DecideReturn(*f, c.belowLow, slit).Outcome, Kind::Refused);
    EXPECT_EQ(DecideReturn(*f, c.aboveHigh, slit).Outcome, Kind::Refused);
    EXPECT_EQ(DecideReturn(*f, "----", slit).Outcome, Kind::ConversionError);
  }
}

TEST(EntryFields, TextAsTypedOrConvertedAndTheOddOnes) {
  const double slit = 1.5;
  // Two ways of building the command: the AF range field sends the text as typed, with its leading
  // zero, while the polarization and angle fields send the converted number, so 007 becomes 7 and
  // -045 becomes -45.
  EXPECT_EQ(DecideReturn(*FindEntryField("AFTargetRangeEdit"), "0100", slit).Command, "AFT 0100");
  EXPECT_EQ(DecideReturn(*FindEntryField("PolarizationAdj"), "007", slit).Command, "PA 7");
  EXPECT_EQ(DecideReturn(*FindEntryField("AngleEdit"), "-045", slit).Command, "SA -45");
  const EntryField& postHome = *FindEntryField("PostHomePosEdit");
  const ReturnDecision zph = DecideReturn(postHome, "25", slit);
  EXPECT_EQ(zph.Command, "ZPH 250");
  EXPECT_EQ(zph.Value, 25);
  EXPECT_EQ(DecideReturn(postHome, "9", slit).Outcome, Kind::Refused);
  // 12.5 lies between the bounds 10 and 50000, yet it fails earlier: the field converts to an
  // integer first, and text that does not convert is an error of its own kind, not a refusal.
  EXPECT_EQ(DecideReturn(postHome, "12.5", slit).Error, "'12.5' is not a valid integer value");
  EXPECT_EQ(DecideReturn(*FindEntryField("ZAxisHomeSpeedEdit"), "----", slit).Error,
            "'----' is not a valid integer value");
  EXPECT_EQ(DecideReturn(*FindEntryField("XSizeEdit"), "abc", slit).Error,
            "'abc' is not a valid floating point value");
  EXPECT_EQ(DecideReturn(*FindEntryField("XSizeEdit"), "12.5", slit).Value, 12.5);
  // The size bound follows the slit.
  EXPECT_EQ(DecideReturn(*FindEntryField("XSizeEdit"), "2500", 2.5).Outcome, Kind::Accepted);
  EXPECT_EQ(DecideReturn(*FindEntryField("XSizeEdit"), "2500", 1.5).Outcome, Kind::Refused);
}

TEST(EntryFields, RestoredTextsAndTheCutSizeCommand) {
  EXPECT_EQ(RestoredText(*FindEntryField("ZAxisHomeSpeedEdit"), 2500), "2500");
  EXPECT_EQ(RestoredText(*FindEntryField("XSizeEdit"), 12.5), "12.5");
  // The restored text is in the unit the user types, so 25 comes back as 25 and not as the 250
  // tenths that the command carries.
  EXPECT_EQ(RestoredText(*FindEntryField("PostHomePosEdit"), 25), "25");
  EXPECT_EQ(CutSizeCommand(10, 12.5, 100), "SP 10,12.5,100");
  // Leaving a field takes no slit size, so the slit-dependent bound plays no part here; the text
  // is converted, and a failed conversion gives the same error text as Return.
  const LeaveDecision left = DecideLeave(*FindEntryField("XSizeEdit"), "12.5");
  EXPECT_EQ(left.Value, 12.5);
  EXPECT_EQ(DecideLeave(*FindEntryField("MagnificationEdit"), "x").Error, "'x' is not a valid integer value");
}

}  // namespace
}  // namespace tarvix
