/*
 * Checks functions that turn a device's model name, replies and identity into display decisions:
 * model family, fields to show or hide, selector entries, captions and a centred position. The
 * tests mostly walk a table of inputs and expected results, calling one function per row and
 * streaming the input into the failure message so that a broken row can be found. They share no
 * state, so they can run in any order.
 */
#include "decide/ModelProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link/ModelTraits.h"

namespace tarvix {
namespace {

// The family and the blend flag are decided separately: "RV-20BL" belongs to no family yet is a
// blend, because "BL" counts wherever it stands, as in "BLKTZ". Matching is case-sensitive, so
// "Rv-10" and "KTz" get no family.
TEST(ModelProfileTest, FamilySelectionInItsOrder) {
  struct Case {
    std::string model;
    ModelFamily family;
    bool blend;
  };
  const std::vector<Case> cases = {
      {"RV-20", ModelFamily::Rv20, false},
      {"RV-40", ModelFamily::EdFamily, false},
      {"RV-40B", ModelFamily::EdFamily, false},
      {"RV-30", ModelFamily::EdFamily, false},
      {"KTZ-532", ModelFamily::EdFamily, false},
      {"KTZ-BL2", ModelFamily::EdFamily, true},
      {"BLKTZ", ModelFamily::EdFamily, true},
      {"RV-10", ModelFamily::Rv10, false},
      {"RV-20BL", ModelFamily::None, true},  // exact tests: not an RV-20
      {"Rv-10", ModelFamily::None, false},
      {"KTz", ModelFamily::None, false},
      {"", ModelFamily::None, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TraitsOf(c.model).Family, c.family) << c.model;
    EXPECT_EQ(TraitsOf(c.model).Blend, c.blend) << c.model;
  }
  // This flag needs the exact name, while the family accepts longer ones such as "RV-40B".
  EXPECT_TRUE(TraitsOf("RV-30").Rv30);
  EXPECT_FALSE(TraitsOf("RV-30B").Rv30);
}

TEST(ModelProfileTest, QuestionMarkAnywhereMeansTheCommandIsUnknown) {
  EXPECT_TRUE(LacksCommand("?"));
  EXPECT_TRUE(LacksCommand("ERR ?12"));
  EXPECT_FALSE(LacksCommand(""));
  EXPECT_FALSE(LacksCommand("12"));
}

// Replies 1, 4 and 6 are taken as they are, while 0, -1 and the values above 6 fall back to 4.
// Negative replies below -1 pass through unchanged, so a caller can receive -5.
TEST(ModelProfileTest, ObjectiveCountFromTheTnoReply) {
  const std::vector<std::pair<int, int>> cases = {
      {0, 4}, {-1, 4}, {7, 4}, {100, 4}, {1, 1}, {4, 4}, {6, 6}, {-5, -5}, {-2, -2}};
  for (const auto& [reply, count] : cases) EXPECT_EQ(ObjectiveCountFromReply(reply), count) << reply;
}

TEST(ModelProfileTest, Rv10LevelFieldsByWavelengthSet) {
  using F = FieldChange;
  struct Case {
    std::string wavelengths;
    F ir, green, uv;
    bool deepUv;
  };
  // A set that is not recognised, including a lower-case one, gives Unchanged for all three fields
  // rather than Hide. A DUV set shows the same Uv field as a UV set and differs in the label flag.
  const std::vector<Case> cases = {
      {"IR/GRN", F::Show, F::Show, F::Hide, false},
      {"GRN/UV", F::Hide, F::Show, F::Show, false},
      {"GRN/DUV", F::Hide, F::Show, F::Show, true},
      {"IR/GRN/UV", F::Show, F::Show, F::Show, false},
      {"IR/GRN/DUV", F::Show, F::Show, F::Show, true},
      {"IR", F::Unchanged, F::Unchanged, F::Unchanged, false},
      {"ir/grn", F::Unchanged, F::Unchanged, F::Unchanged, false},
      {"", F::Unchanged, F::Unchanged, F::Unchanged, false},
  };
  for (const Case& c : cases) {
    const LevelFieldPlan plan = Rv10LevelFields(c.wavelengths);
    EXPECT_EQ(plan.Ir, c.ir) << c.wavelengths;
    EXPECT_EQ(plan.Green, c.green) << c.wavelengths;
    EXPECT_EQ(plan.Uv, c.uv) << c.wavelengths;
    EXPECT_EQ(plan.DeepUvLabel, c.deepUv) << c.wavelengths;
  }
}

TEST(ModelProfileTest, EdWavelengthSelectorFirstMatchingRow) {
  struct Case {
    std::string wavelengths;
    bool blend;
    std::vector<std::string> items;
    bool visible;
  };
  // Visibility and entries are separate results: "IR/GRN/UV" without blend gives a visible
  // selector with no items, and so does an empty string. A single wavelength hides it, and so does
  // blend in its three rows.
  const std::vector<Case> cases = {
      {"IR/GRN", false, {"IR", "Green"}, true},
      {"GRN/UV", false, {"Green", "UV"}, true},
      {"GRN/DUV", false, {"Green", "DUV"}, true},
      {"IR/GRN", true, {}, false},  // blend models have no selector
      {"GRN/DUV", true, {}, false},
      {"IR", false, {}, false},
      {"GRN", false, {}, false},
      {"UV", false, {}, false},
      {"DUV", false, {}, false},
      {"IR/GRN/UV", false, {}, true},  // empty, still shown
      {"IR/GRN/UV", true, {}, false},
      {"", false, {}, true},
  };
  for (const Case& c : cases) {
    const WavelengthSelectorPlan plan = EdWavelengthSelector(c.wavelengths, c.blend);
    EXPECT_EQ(plan.Items, c.items) << c.wavelengths << " blend " << c.blend;
    EXPECT_EQ(plan.Visible, c.visible) << c.wavelengths << " blend " << c.blend;
  }
}

// A question mark anywhere unlocks. Otherwise the reply is compared as a number, so "1.0" and " 1
// " equal 1 and unlock, while 0.5 locks. Text that is not wholly a number gives nullopt, which
// callers must keep apart from false.
TEST(ModelProfileTest, UnlockRuleOfThePwReply) {
  const std::vector<std::pair<std::string, std::optional<bool>>> cases = {
      {"?", true},     {"ERR?", true},  {"1", true},    {"1.0", true},         {" 1 ", true},
      {"0", false},    {"2", false},    {"0.5", false}, {"-1", false},
      {"", std::nullopt}, {"abc", std::nullopt}, {"1x", std::nullopt}, {"1,0", std::nullopt},
  };
  for (const auto& [reply, unlocked] : cases) EXPECT_EQ(UnlockedFromPwReply(reply), unlocked) << reply;
}

TEST(ModelProfileTest, WindowCaptions) {
  struct Case {
    std::string systemType;
    std::string model;
    std::string caption;
  };
  // An unknown system type leaves an empty prefix, so the caption starts with a space. "ORBA"
  // replaces the whole model part, whatever suffix the model has.
  const std::vector<Case> cases = {
      {"CV", "RV-20", "Corvane Model RV-20  SW Ver: 1.0.0.1 ComPort: 3"},
      {"XY", "RV-10", " Model RV-10  SW Ver: 1.0.0.1 ComPort: 3"},
      {"", "KTZ-532", " Model KTZ-532  SW Ver: 1.0.0.1 ComPort: 3"},
      {"cv", "RV-30", " Model RV-30  SW Ver: 1.0.0.1 ComPort: 3"},
      {"ORBA", "RV-40B", "R40  SW Ver: 1.0.0.1 ComPort: 3"},
  };
  for (const Case& c : cases) {
    DeviceIdentity identity;
    identity.SystemType = c.systemType;
    identity.Model = c.model;
    EXPECT_EQ(WindowCaption(identity, "1.0.0.1", 3), c.caption);
  }
  EXPECT_EQ(DemoWindowCaption("2.1.0.7"), " Software Ver: 2.1.0.7 ComPort: Demo");
}

TEST(ModelProfileTest, SystemInformationTexts) {
  DeviceIdentity identity;
  identity.SerialNumber = 20417;
  identity.FirmwareVersion = "3.12";
  identity.FpgaVersion = "A7";
  identity.Wavelengths = "IR/GRN/DUV";
  identity.SlitText = "1.5 mm";
  const SystemInfoTexts texts = SystemInfoLabelTexts(identity);
  EXPECT_EQ(texts.SerialNumber, "Serial Number: 20417");
  EXPECT_EQ(texts.FirmwareVersion, "Firmware Ver: 3.12");
  EXPECT_EQ(texts.Wavelengths, "Wavelengths: IR/GRN/DUV");
  EXPECT_EQ(texts.SlitSize, "Slit Size: 1.5 mm");
  EXPECT_EQ(FpgaVersionText(identity), "FPGA Ver: A7");
}

// Box and field are halved and rounded separately. The first row tells the rounding modes apart:
// rounding 32.5 up would give 84 - 33 = 51 instead of 52.
TEST(ModelProfileTest, CentringRoundsHalvesToEven) {
  struct Case {
    int box, field, left;
  };
  const std::vector<Case> cases = {
      {168, 65, 52},  // 84 - round(32.5) = 84 - 32
      {168, 60, 54},  // a second pass with the narrowed field
      {168, 67, 50},  // 84 - round(33.5) = 84 - 34
      {177, 65, 56},  // round(88.5) = 88
      {179, 60, 60},  // round(89.5) = 90
      {10, 0, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(CentredLeft(c.box, c.field), c.left) << c.box << "/" << c.field;
}

}  // namespace
}  // namespace tarvix
