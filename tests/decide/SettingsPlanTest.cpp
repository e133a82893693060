// The settings a configuration pass shows, without a window: the replies that carry
// more than one number, the rules that turn replies into selections and limits, the
// levels reset per model, and what each family's plan fills from a pass's replies.

#include "decide/SettingsPlan.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "decide/ProbeReplies.h"
#include "decide/SettingReplies.h"

namespace tarvix {
namespace {

TEST(SettingRepliesTest, EnergyRepliesReadThreeIntegersSplitAtTheFirstTwoCommas) {
  const std::vector<std::pair<std::string, std::optional<EnergyReading>>> cases = {
      {"2,1,650", EnergyReading{2, 1, 650}},
      {"2 ,1 , 650", EnergyReading{2, 1, 650}},  // parts right-trimmed, the last one's leading blank skipped
      {"-1,0,0", EnergyReading{-1, 0, 0}},
      {"2,1,6,5", std::nullopt},  // the rest after the second comma is one integer
      {"2,1", std::nullopt},
      {"650", std::nullopt},  // no comma
      {"", std::nullopt},
      {",,", std::nullopt},
      {"a,1,2", std::nullopt},
      {"2,1,2.5", std::nullopt},
  };
  // A reply that does not fit gives no reading at all, never one with only some of its numbers
  // filled.
  for (const auto& [reply, reading] : cases) EXPECT_EQ(ReadEnergyReply(reply), reading) << reply;
}

TEST(SettingRepliesTest, IlluminationRepliesReadTwoIntegersSplitAtTheFirstComma) {
  // An empty part on either side of the comma makes the reply unreadable; it does not count as
  // zero.
  const std::vector<std::pair<std::string, std::optional<IlluminationReading>>> cases = {
      {"500,250", IlluminationReading{500, 250}},
      {"500  , 250", IlluminationReading{500, 250}},
      {"500", std::nullopt},
      {"500,", std::nullopt},
      {",250", std::nullopt},
      {"500,250,1", std::nullopt},
      {"5.5,250", std::nullopt},
  };
  for (const auto& [reply, reading] : cases) EXPECT_EQ(ReadIlluminationReply(reply), reading) << reply;
}

TEST(SettingRepliesTest, CutSizeRepliesReadTwoDecimalsWithAPoint) {
  // Exponents are accepted, so "1e2" reads as 100. The values are compared exactly, which works
  // because 12.5, 0.25 and the whole numbers have exact binary forms.
  const std::vector<std::pair<std::string, std::optional<CutSizeReading>>> cases = {
      {"12.5,7.0", CutSizeReading{12.5, 7.0}},
      {"100 ,0.25", CutSizeReading{100, 0.25}},
      {"1e2,3", CutSizeReading{100, 3}},
      {"12,5", CutSizeReading{12, 5}},  // the comma separates, it is never a decimal sign
      {"12.5", std::nullopt},
      {"12.5;7.0", std::nullopt},
      {"x,7.0", std::nullopt},
      {"12.5,7.0,1", std::nullopt},
  };
  for (const auto& [reply, reading] : cases) EXPECT_EQ(ReadCutSizeReply(reply), reading) << reply;
}

TEST(SettingRepliesTest, TheErrorNamesTheSettingTheQueryAndTheReply) {
  // The arguments are the query, the setting's name, the reply and what was expected. All describe
  // text and are easily swapped, so the two accessors below pin the order of the first two.
  const SettingReadError error("IL", "illumination levels", "500", kExpectTwoWholeNumbers);
  const std::string text = error.what();
  EXPECT_EQ(error.Query(), "IL");
  EXPECT_EQ(error.Setting(), "illumination levels");
  EXPECT_NE(text.find("the illumination levels could not be read"), std::string::npos) << text;
  EXPECT_NE(text.find("\"IL\" with '500'"), std::string::npos) << text;
  EXPECT_NE(text.find("two whole numbers separated by a comma"), std::string::npos) << text;
  EXPECT_NE(text.find("Tools > Refresh"), std::string::npos) << text;
  // A silent unit, and bytes that would break the box's line.
  EXPECT_NE(std::string(SettingReadError("SP", "cut size", "", kExpectTwoDecimals).what()).find("with nothing"),
            std::string::npos);
  // A line feed in the reply appears as the four characters \x0A, so the message stays on one
  // line.
  EXPECT_NE(std::string(SettingReadError("SP", "cut size", "1\n2", kExpectTwoDecimals).what()).find("'1\\x0A2'"),
            std::string::npos);
}

TEST(SettingRepliesTest, ALongReplyIsElidedInTheBox) {
  // One mebibyte of reply must shrink to its first 40 bytes and three dots. The bound of 600
  // leaves room for the fixed wording around it.
  const std::string flood(1 << 20, 'A');
  const std::string text = SettingReadError("IL", "illumination levels", flood, kExpectTwoWholeNumbers).what();
  EXPECT_NE(text.find("'" + std::string(40, 'A') + "...'"), std::string::npos) << text.substr(0, 200);
  EXPECT_LT(text.size(), 600u);
  // Escaped, and cut between bytes, never inside an escape.
  const std::string controls(100, '\r');
  // The limit of 40 counts bytes of the reply, not characters shown. Each carriage return takes
  // four characters once escaped, so 40 of them appear as 160 characters before the dots.
  const std::string escaped = SettingReadError("IL", "illumination levels", controls, kExpectTwoWholeNumbers).what();
  std::string shown;
  for (int i = 0; i < 40; ++i) shown += "\\x0D";
  EXPECT_NE(escaped.find("'" + shown + "...'"), std::string::npos) << escaped;
}

TEST(SettingsRulesTest, TheWavelengthButtonFollowsTheCodeAndTheSet) {
  struct Case {
    int code;
    std::string wavelengths;
    std::optional<int> index;
  };
  // The index is the button's position, counted from 0. In these rows code 1 gives the first
  // button and codes 3 and 4 the second, even where the set lacks that wavelength, as with 4 on
  // IR/GRN. Code 2 depends on the set: second on IR/GRN, first on GRN/UV and GRN/DUV, none on a
  // set of three.
  const std::vector<Case> cases = {
      {1, "IR/GRN", 0},       {2, "IR/GRN", 1},        {2, "GRN/UV", 0},  {2, "GRN/DUV", 0},
      {2, "IR/GRN/UV", std::nullopt}, {3, "GRN/UV", 1}, {4, "GRN/DUV", 1}, {4, "IR/GRN", 1},
      {0, "IR/GRN", std::nullopt},    {5, "GRN/UV", std::nullopt},         {1, "UV", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WavelengthIndexFromCode(c.code, c.wavelengths), c.index) << c.code << " " << c.wavelengths;
}

TEST(SettingsRulesTest, TheRateLimitIsFiftyForAUnitThatLacksTheQuery) {
  // Both forms of "?" count as a unit without the query and give 50. The next two lines show that
  // 50 is only this fallback: an answered limit may lie above it (200) or below it (35).
  EXPECT_EQ(RepRateLimitFromReply("?"), 50);
  EXPECT_EQ(RepRateLimitFromReply("ERR ?"), 50);
  EXPECT_EQ(RepRateLimitFromReply("200"), 200);
  EXPECT_EQ(RepRateLimitFromReply("35"), 35);
  // An empty, non-numeric or fractional reply must raise the error and not fall back to 50, since
  // the unit did not say that it lacks the query.
  for (const std::string reply : {"", "fast", "50.5"}) {
    // The error is caught by hand because its fields are checked as well as its type. ADD_FAILURE
    // does not leave the test, so the remaining replies are still tried.
    try {
      RepRateLimitFromReply(reply);
      ADD_FAILURE() << "no error for '" << reply << "'";
    } catch (const SettingReadError& e) {
      EXPECT_EQ(e.Query(), "RR:MAX");
      EXPECT_EQ(e.Setting(), "repetition rate limit");
    }
  }
}

TEST(SettingsRulesTest, TheRv10ResetSendsEveryLevelOfItsSetAtZero) {
  // The command carries one zero for each wavelength of the set, so IR/GRN/UV gives three. The
  // order of the names counts: GRN/UV has a command, UV/GRN has none. A single wavelength has none
  // either.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"IR/GRN", "BL 0,0"},         {"GRN/UV", "BL 0,0"},         {"GRN/DUV", "BL 0,0"},
      {"IR/GRN/UV", "BL 0,0,0"},    {"IR/GRN/DUV", "BL 0,0,0"},   {"IR", std::nullopt},
      {"UV/GRN", std::nullopt},     {"", std::nullopt},
  };
  for (const auto& [wavelengths, command] : cases) EXPECT_EQ(Rv10LevelReset(wavelengths), command) << wavelengths;
}

// --- The plan per family --------------------------------------------------------------

DeviceIdentity IdentityOf(const std::string& model, const std::string& wavelengths) {
  // The other identity fields keep their defaults. A plan that came to depend on one of them would
  // need it set here.
  DeviceIdentity id;
  id.Model = model;
  id.Wavelengths = wavelengths;
  return id;
}

// The replies every unit gives after its profile's steps.
ProbeReplies CommonReplies() {
  // The numbers all differ from one another, so a plan that puts a reply into the wrong field
  // fails the comparison. Replies that belong to one family, such as energy and polarization, are
  // left unset for the tests to add.
  ProbeReplies r;
  r.IdentityRead = true;
  r.ServiceAccess = 0;
  r.UseLimitSent = true;
  r.RepRate = 35;
  r.RepRateLimit = 80;
  r.LaserEnable = 1;
  r.BurstCount = 12;
  r.PulseMode = 2;
  r.Illumination = IlluminationReading{300, 700};
  r.CutSize = CutSizeReading{12.5, 7};
  r.Angle = "-15";
  r.AngleValue = -15;
  return r;
}

// Null means that the plan leaves the field alone. The pointer leads into the plan's own list, so
// it must not be used once the plan is gone.
const FieldFill* FindFill(const SettingsPlan& plan, const std::string& name) {
  for (const FieldFill& f : plan.Fields)
    if (f.Name == name) return &f;
  return nullptr;
}

// Text and last accepted value are separate: no text means the field's text is not replaced, and
// no last accepted value means none is given. Both are checked, so a caller passes std::nullopt
// for the one it expects to be missing.
void ExpectFill(const SettingsPlan& plan, const std::string& name, std::optional<std::string> text,
                std::optional<double> lastAccepted) {
  const FieldFill* fill = FindFill(plan, name);
  // This guards the dereference below. It leaves only this helper, so the calling test goes on to
  // its next check, already marked as failed.
  ASSERT_NE(fill, nullptr) << name;
  EXPECT_EQ(fill->Text, text) << name;
  EXPECT_EQ(fill->LastAccepted, lastAccepted) << name;
}

TEST(SettingsPlanTest, EveryUnitShowsItsRateEnableBurstModeIlluminationCutAndAngle) {
  // RV-99 stands for a model without a profile, so what the plan holds here is what every unit
  // gets.
  const SettingsPlan plan = PlanSettings(IdentityOf("RV-99", "IR/GRN"), TraitsOf("RV-99"), CommonReplies(), {});
  EXPECT_EQ(plan.RepRate, 35.0);
  EXPECT_EQ(plan.RepRateLimit, 80.0);
  EXPECT_EQ(plan.LaserEnabled, true);
  EXPECT_EQ(plan.BurstCount, 12);
  EXPECT_EQ(plan.PulseMode, 2);
  // No reply carries the magnification; the plan fills it with 1 by itself.
  ExpectFill(plan, "MagnificationEdit", "1", 1);
  ExpectFill(plan, "CoaxIllumAdj", "300", 300);
  ExpectFill(plan, "BacklightIllumAdj", "700", 700);
  ExpectFill(plan, "XSizeEdit", "12.5", 12.5);
  ExpectFill(plan, "YSizeEdit", "7", 7);
  ExpectFill(plan, "AngleEdit", "-15", -15);
  // These are optionals, so the test is for presence: a selection of index 0 would count as set
  // and fail here.
  EXPECT_FALSE(plan.ObjectiveIndex || plan.WavelengthIndex || plan.LevelStepIndex || plan.EnergyModeIndex);
  EXPECT_EQ(plan.Energy, EnergySettings{}) << "no energy step without a profile";

  ProbeReplies other = CommonReplies();
  other.LaserEnable = 2;  // anything but 1 leaves the box unchecked
  other.Angle = "?";
  other.AngleValue.reset();
  const SettingsPlan unticked = PlanSettings(IdentityOf("RV-99", "IR/GRN"), TraitsOf("RV-99"), other, {});
  // The value is false and not missing: the plan has to clear a box that may still be ticked.
  EXPECT_EQ(unticked.LaserEnabled, false);
  EXPECT_EQ(FindFill(unticked, "AngleEdit"), nullptr) << "a unit without the angle keeps the field as it is";
}

TEST(SettingsPlanTest, AnRv20ReadsItsHomeSpeedAndResetsIrAndGreenButKeepsUv) {
  ProbeReplies r = CommonReplies();
  r.AutoFocusReloaded = true;
  r.ZHomeSpeed = 2500;
  r.LevelsReset = true;
  r.Objectives = 4;
  r.SelectedObjective = 3;
  // The settings held before the pass are nonzero, so a level that was reset can be told from one
  // that was kept.
  EnergySettings before;
  before.IrLevel = 400;
  before.GreenLevel = 300;
  before.UvLevel = 250;
  before.BlendModeOn = true;
  const SettingsPlan plan = PlanSettings(IdentityOf("RV-20", "IR/GRN/UV"), TraitsOf("RV-20"), r, before);
  ExpectFill(plan, "ZAxisHomeSpeedEdit", "2500", 2500);
  // No reply carries the step amount. The plan gives it a last accepted value of 1 and leaves its
  // text as it is.
  ExpectFill(plan, "ZAxisStepAmountEdit", std::nullopt, 1);
  ExpectFill(plan, "IRLevelAdj", "0", std::nullopt);
  ExpectFill(plan, "GreenLevelAdj", "0", std::nullopt);
  EXPECT_EQ(FindFill(plan, "UVLevelAdj"), nullptr);
  EXPECT_EQ(plan.Energy.IrLevel, 0);
  EXPECT_EQ(plan.Energy.GreenLevel, 0);
  EXPECT_EQ(plan.Energy.UvLevel, 250);
  EXPECT_TRUE(plan.Energy.BlendModeOn) << "the load does not touch Blend Mode";
  // The unit counts objectives from 1 and the list from 0, so objective 3 is stored as 3 and
  // selects index 2.
  EXPECT_EQ(plan.StoredObjective, 3);
  EXPECT_EQ(plan.ObjectiveIndex, 2);

  r.SelectedObjective = 0;  // a reply that is no number
  // Here 0 gives index -1, which selects nothing. That differs from a missing index, which a plan
  // has when no objective was read.
  EXPECT_EQ(PlanSettings(IdentityOf("RV-20", "IR/GRN"), TraitsOf("RV-20"), r, {}).ObjectiveIndex, -1);
}

TEST(SettingsPlanTest, AnRv10ResetsEveryLevelAndShowsTheFieldsOfItsSet) {
  struct Case {
    std::string wavelengths;
    std::vector<std::string> zeroed;
  };
  // GRN/DUV shows its second level in UVLevelAdj, the same field that UV uses. The set IR fills no
  // level field, though its stored levels are still zeroed.
  const std::vector<Case> cases = {
      {"IR/GRN", {"IRLevelAdj", "GreenLevelAdj"}},
      {"GRN/DUV", {"GreenLevelAdj", "UVLevelAdj"}},
      {"IR/GRN/UV", {"IRLevelAdj", "GreenLevelAdj", "UVLevelAdj"}},
      {"IR", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wavelengths);
    ProbeReplies r = CommonReplies();
    // The reply to the restoring command is empty here, and the field is filled all the same. An
    // ED unit that answers it with "?" gets no text, as a later test shows.
    r.Polarization = PolarizationReplies{"45", "", 45};
    r.LevelsReset = true;
    EnergySettings before;
    before.IrLevel = before.GreenLevel = before.UvLevel = before.DuvLevel = 100;
    const SettingsPlan plan = PlanSettings(IdentityOf("RV-10", c.wavelengths), TraitsOf("RV-10"), r, before);
    // All four levels start at 100, so one that was not reset would leave 100 in the sum. This
    // holds for every set, including levels the set does not have.
    EXPECT_EQ(plan.Energy.IrLevel + plan.Energy.GreenLevel + plan.Energy.UvLevel + plan.Energy.DuvLevel, 0);
    ExpectFill(plan, "PolarizationAdj", "45", 45);
    for (const char* name : {"IRLevelAdj", "GreenLevelAdj", "UVLevelAdj"}) {
      const bool zeroed = std::find(c.zeroed.begin(), c.zeroed.end(), name) != c.zeroed.end();
      // This checks both directions: the fields of the set are filled, and the others are absent
      // from the plan.
      EXPECT_EQ(FindFill(plan, name) != nullptr, zeroed) << name;
      if (zeroed) ExpectFill(plan, name, "0", std::nullopt);
    }
  }
  ProbeReplies none = CommonReplies();
  // The number beside a "?" is only a placeholder. The field must stay out of the plan and not
  // show 0.
  none.Polarization = PolarizationReplies{"?", "", 0};
  none.LevelsReset = true;
  EXPECT_EQ(FindFill(PlanSettings(IdentityOf("RV-10", "IR/GRN"), TraitsOf("RV-10"), none, {}), "PolarizationAdj"),
            nullptr);
}

ProbeReplies EdReplies(const std::string& em, const std::string& trial, EnergyReading ed, const std::string& pa,
                       const std::string& restore, int sw) {
  // The arguments em and trial make up the energy mode replies, pa and restore the polarization
  // replies. A "?" is given the number 0 without conversion, because std::stoi throws on text that
  // holds no number.
  ProbeReplies r = CommonReplies();
  r.EnergyMode = EnergyModeReplies{em, em == "?" ? 0 : std::stoi(em), trial};
  r.Energy = ed;
  r.Polarization = PolarizationReplies{pa, restore, pa == "?" ? 0 : std::stoi(pa)};
  r.WavelengthCode = sw;
  return r;
}

TEST(SettingsPlanTest, AnEdUnitReadsWavelengthLevelStepAndLevelAndSelectsItsButtons) {
  // The first number of the energy reading, 4, differs on purpose from the separate wavelength
  // code, 2, so the checks can tell which of them the plan keeps. The other two are the level
  // step, 1, and the level, 650.
  const ProbeReplies r = EdReplies("2", "OK", {4, 1, 650}, "15", "OK", 2);
  const SettingsPlan plan = PlanSettings(IdentityOf("RV-40", "GRN/DUV"), TraitsOf("RV-40"), r, {});
  EXPECT_EQ(plan.Energy.EnergyMode, 2);
  EXPECT_EQ(plan.Energy.LevelIndex, 1);
  EXPECT_EQ(plan.Energy.GeneralLevel, 650);
  EXPECT_EQ(plan.Energy.WavelengthCode, 2) << "\"SW\" has the last word";
  EXPECT_EQ(plan.LevelStepIndex, 1);
  EXPECT_EQ(plan.WavelengthIndex, 0) << "code 2 on GRN/DUV is the first button, Green";
  EXPECT_FALSE(plan.EnergyModeIndex) << "the layout selects the probed mode";
  ExpectFill(plan, "GeneralEnergyAdj", "650", std::nullopt);
  ExpectFill(plan, "PolarizationAdj", "15", 15);
  EXPECT_EQ(FindFill(plan, "BlendPercentKTZadj"), nullptr);

  // Polarization refused when written back: the value is kept, the field not filled.
  const SettingsPlan refused =
      PlanSettings(IdentityOf("RV-40", "GRN/DUV"), TraitsOf("RV-40"), EdReplies("?", "", {1, 0, 5}, "15", "?", 1), {});
  ExpectFill(refused, "PolarizationAdj", std::nullopt, 15);
  EXPECT_EQ(refused.Energy.EnergyMode, 0) << "a unit without energy mode keeps the panel's";
}

TEST(SettingsPlanTest, ABlendModelReadsBlendPercentAndEnergyModeFromEd) {
  const ProbeReplies r = EdReplies("1", "OK", {300, 2, 800}, "?", "", 1);
  // On this model the three energy numbers mean blend percent, energy mode and level: 300, 2 and
  // 800. The probe read mode 1, so the 2 expected below can only come from this reading.
  const SettingsPlan plan = PlanSettings(IdentityOf("KTZ-100BL", "IR/GRN"), TraitsOf("KTZ-100BL"), r, {});
  EXPECT_EQ(plan.Energy.BlendPercent, 300);
  EXPECT_EQ(plan.Energy.EnergyMode, 2) << "the ED field follows the probe";
  EXPECT_EQ(plan.EnergyModeIndex, 2);
  EXPECT_EQ(plan.Energy.GeneralLevel, 800);
  // The second number is the energy mode here, so nothing is left to select a level step from.
  EXPECT_FALSE(plan.LevelStepIndex);
  ExpectFill(plan, "BlendPercentKTZadj", "300", std::nullopt);
  ExpectFill(plan, "GeneralEnergyAdj", "800", std::nullopt);
}

// A pass that an unreadable reply ended fills the stages before it and leaves the rest.
TEST(SettingsPlanTest, APassCutShortFillsOnlyTheStagesThatCameIn) {
  // This starts from empty replies and not from CommonReplies, so the stages after the energy mode
  // probe are really missing.
  ProbeReplies r;
  r.IdentityRead = true;
  r.ServiceAccess = 0;
  r.UseLimitSent = true;
  r.EnergyMode = EnergyModeReplies{"2", 2, "OK"};
  EnergySettings before;
  before.GeneralLevel = 111;
  const SettingsPlan plan = PlanSettings(IdentityOf("RV-40", "IR/GRN"), TraitsOf("RV-40"), r, before);
  EXPECT_EQ(plan.Energy.EnergyMode, 2);
  // Without an energy reading the level from before the pass must survive, neither cleared nor set
  // to a default.
  EXPECT_EQ(plan.Energy.GeneralLevel, 111);
  // The size is asserted because the next line reads the first entry, which an empty list does not
  // have.
  ASSERT_EQ(plan.Fields.size(), 1u);
  EXPECT_EQ(plan.Fields[0].Name, "MagnificationEdit");
  EXPECT_FALSE(plan.RepRate || plan.LaserEnabled || plan.PulseMode || plan.WavelengthIndex);

  // If not even the identity was read, the magnification is left out too.
  EXPECT_TRUE(PlanSettings(IdentityOf("RV-40", "IR/GRN"), TraitsOf("RV-40"), ProbeReplies{}, {}).Fields.empty());
}


// Every integer a pass reads may be anything a 32-bit reply holds ("-2147483648",
// "$80000000", "2147483647"): the plan takes it without overflow, and an objective
// outside the list selects none.
TEST(SettingsPlanTest, TheMostNegativeAndTheLargestIntegersPlanWithoutOverflow) {
  // An objective's index is its number less one. For the smallest integer that subtraction would
  // overflow, which is undefined for a signed type, so the plan has to test the number first and
  // give -1. The largest integer is safe to reduce and gives 2147483646.
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int value;
    int objectiveIndex;
  };
  for (const Case& c : {Case{kMin, -1}, Case{kMax, kMax - 1}, Case{0, -1}, Case{1, 0}}) {
    // The same extreme replies go through every family's rules, including RV-99, which has no
    // profile.
    for (const char* model : {"RV-20", "RV-30", "RV-40", "RV-10", "KTZ-100BL", "RV-99"}) {
      SCOPED_TRACE(std::string(model) + " " + std::to_string(c.value));
      const int v = c.value;
      ProbeReplies r = CommonReplies();
      // One value goes into every integer reply at once, whether or not the model would be asked
      // for it. A new integer reply belongs in this list too.
      r.ServiceAccess = r.ZHomeSpeed = r.WavelengthCode = r.Objectives = r.SelectedObjective = v;
      r.RepRate = r.RepRateLimit = r.LaserEnable = r.BurstCount = r.PulseMode = r.AngleValue = v;
      r.LevelsReset = true;
      r.EnergyMode = EnergyModeReplies{std::to_string(v), v, "OK"};
      r.Energy = EnergyReading{v, v, v};
      r.Polarization = PolarizationReplies{std::to_string(v), "OK", v};
      r.Illumination = IlluminationReading{v, v};
      const SettingsPlan plan = PlanSettings(IdentityOf(model, "IR/GRN"), TraitsOf(model), r, {});
      EXPECT_EQ(plan.ObjectiveIndex, c.objectiveIndex);
      EXPECT_EQ(plan.StoredObjective, v);
      EXPECT_EQ(plan.RepRate, v);
      EXPECT_EQ(plan.BurstCount, v);
      EXPECT_EQ(plan.PulseMode, v);
      // The last accepted value is a double, which holds every 32-bit integer exactly, so the
      // comparison is exact even at both ends of the range.
      ExpectFill(plan, "CoaxIllumAdj", std::to_string(v), v);
    }
  }
}

}  // namespace
}  // namespace tarvix
