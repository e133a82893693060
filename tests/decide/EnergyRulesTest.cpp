/*
 * Checks how an entered energy level, a blend switch or an energy mode change alters the settings
 * and which command text results. The rule functions change the EnergySettings they are given and
 * return the command, so calls on one object build on each other and their order within a test
 * matters. The model's traits choose the command form (BL, ED or EM), and the wavelength set
 * decides which levels take part.
 */
#include <gtest/gtest.h>

#include "decide/EnergyRules.h"

namespace tarvix {
namespace {

struct Levels {
  int ir, green, uv, duv;
  friend bool operator==(const Levels&, const Levels&) = default;
};

Levels LevelsOf(const EnergySettings& e) { return {e.IrLevel, e.GreenLevel, e.UvLevel, e.DuvLevel}; }

void PrintTo(const Levels& l, std::ostream* os) {
  *os << "{" << l.ir << "," << l.green << "," << l.uv << "," << l.duv << "}";
}

TEST(Energy, LevelsOfTheBlendUnits) {
  const ModelTraits rv20 = TraitsOf("RV-20");
  struct Case {
    std::string name;
    std::string wavelengths;
    bool blend;
    Levels before;
    int entered;
    Levels after;
    std::optional<std::string> command;
  };
  // With blend off the entered level is kept and the others go to 0. With blend on the entered
  // level wins and the others give up the excess over 1000: IR 700 with green 500 is 200 too much,
  // so green drops to 300. Three wavelengths share the loss: 600+400+400 is 400 too much, so the
  // other two lose 200 each. If one of them has too little, the last one gives the rest:
  // 900+50+500 is 450 over, green gives its 50 and deep UV 400.
  const std::vector<Case> cases = {
      {"off: IR 600 alone", "IR/GRN", false, {600, 300, 0, 0}, kIr, {600, 0, 0, 0}, "BL 600,0"},
      {"off: green keeps only green", "GRN/UV", false, {5, 200, 300, 9}, kGreen, {0, 200, 0, 0}, "BL 200,0"},
      {"off: deep UV", "GRN/DUV", false, {0, 100, 0, 700}, kDeepUv, {0, 0, 0, 700}, "BL 0,700"},
      {"off: no wavelength clears all", "IR/GRN/UV", false, {1, 2, 3, 4}, 0, {0, 0, 0, 0}, "BL 0,0,0"},
      {"on: IR 700 over green 500", "IR/GRN", true, {700, 500, 0, 0}, kIr, {700, 300, 0, 0}, "BL 700,300"},
      {"on: IR 400 with green 500 is fine", "IR/GRN", true, {400, 500, 0, 0}, kIr, {400, 500, 0, 0}, "BL 400,500"},
      {"on: green over IR", "IR/GRN", true, {800, 600, 0, 0}, kGreen, {400, 600, 0, 0}, "BL 400,600"},
      {"on: UV over green", "GRN/UV", true, {0, 900, 300, 0}, kUv, {0, 700, 300, 0}, "BL 700,300"},
      {"on: green over UV", "GRN/UV", true, {0, 900, 300, 0}, kGreen, {0, 900, 100, 0}, "BL 900,100"},
      {"on: deep UV over green", "GRN/DUV", true, {0, 900, 0, 300}, kDeepUv, {0, 700, 0, 300}, "BL 700,300"},
      {"on: green over deep UV", "GRN/DUV", true, {0, 900, 0, 300}, kGreen, {0, 900, 0, 100}, "BL 900,100"},
      // Three wavelengths: the two not entered give way, the total becomes exactly 1000.
      {"on: three, IR entered", "IR/GRN/UV", true, {600, 400, 400, 0}, kIr, {600, 200, 200, 0}, "BL 600,200,200"},
      {"on: three, odd excess", "IR/GRN/UV", true, {600, 400, 401, 0}, kGreen, {400, 400, 200, 0}, "BL 400,400,200"},
      {"on: three, one stops at 0", "IR/GRN/DUV", true, {900, 50, 0, 500}, kIr, {900, 0, 0, 100}, "BL 900,0,100"},
      {"on: three, deep UV entered", "IR/GRN/DUV", true, {500, 500, 0, 1000}, kDeepUv, {0, 0, 0, 1000}, "BL 0,0,1000"},
      {"on: entered larger than the excess", "IR/GRN/UV", true, {900, 100, 100, 0}, kIr, {900, 50, 50, 0}, "BL 900,50,50"},
      {"on: a level outside the set clears all", "IR/GRN", true, {700, 500, 0, 0}, kUv, {0, 0, 0, 0}, "BL 0,0"},
      {"unknown set: levels change, nothing queued", "IR", false, {600, 300, 0, 0}, kIr, {600, 0, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnergySettings e;
    e.BlendModeOn = c.blend;
    e.IrLevel = c.before.ir;
    e.GreenLevel = c.before.green;
    e.UvLevel = c.before.uv;
    e.DuvLevel = c.before.duv;
    const EnergyChange change = SetEnergyLevel(e, c.entered, rv20, false, c.wavelengths);
    EXPECT_EQ(LevelsOf(e), c.after);
    EXPECT_EQ(change.Command, c.command);
    const Levels& a = c.after;
    // In blend mode the sum must not pass 1000 whichever level was entered. Without blend the
    // bound is merely four full levels, since the limit then holds for a level and not for the
    // sum.
    EXPECT_LE(a.ir + a.green + a.uv + a.duv, c.blend ? 1000 : 1000 * 4);
  }
}

TEST(Energy, FieldsShownAgainPerWavelengthSet) {
  EnergySettings e;
  const ModelTraits rv10 = TraitsOf("RV-10");
  const EnergyChange two = SetEnergyLevel(e, kIr, rv10, false, "IR/GRN");
  EXPECT_TRUE(two.ShowIr && two.ShowGreen && !two.ShowUv);
  const EnergyChange duv = SetEnergyLevel(e, kDeepUv, rv10, false, "GRN/DUV");
  EXPECT_TRUE(!duv.ShowIr && duv.ShowGreen && duv.ShowUv);
  const EnergyChange three = SetEnergyLevel(e, kIr, rv10, false, "IR/GRN/UV");
  EXPECT_TRUE(three.ShowIr && three.ShowGreen && three.ShowUv);
  // IR with UV but no green is not a set the rules know, so no field is shown again, not even the
  // IR field just entered.
  const EnergyChange none = SetEnergyLevel(e, kIr, rv10, false, "IR/UV");
  EXPECT_FALSE(none.ShowIr || none.ShowGreen || none.ShowUv);
}

TEST(Energy, BlendModeSwitch) {
  const ModelTraits rv20 = TraitsOf("RV-20");
  EnergySettings e{300, 200, 400, 0};
  // On: IR and green back to 0, the UV level stays.
  EXPECT_EQ(BlendModeChanged(e, true, rv20, false, "IR/GRN/UV").Command, "BL 0,0,400");
  EXPECT_TRUE(e.BlendModeOn);
  // Off: every level to 0.
  e.UvLevel = 400;
  EXPECT_EQ(BlendModeChanged(e, false, rv20, false, "IR/GRN/UV").Command, "BL 0,0,0");
  EXPECT_EQ(LevelsOf(e), (Levels{0, 0, 0, 0}));
}

TEST(Energy, TheEdFamilyCommands) {
  const ModelTraits ed = TraitsOf("RV-40");
  EnergySettings e;
  e.LevelIndex = 1;
  e.GeneralLevel = 650;
  e.IrLevel = 5;
  // A deep-UV unit's second wavelength button.
  const auto code = WavelengthCodeOf(1, "GRN/DUV");
  // An assertion that ends the test, because the optional code is dereferenced right below.
  ASSERT_EQ(code, 4);
  EXPECT_EQ(SetEnergyLevel(e, *code, ed, false, "GRN/DUV").Command, "ED 4,1,650");
  EXPECT_EQ(e.IrLevel, 5);  // no level field is touched
  // Energy mode on a unit that is no blend model: the mode's own command.
  EXPECT_EQ(EnergyModeChanged(e, 2, ed, false, "GRN/DUV").Command, "EM 2");
  // Blend models: one three-field command, blend percentage first, for every change.
  const ModelTraits blend = TraitsOf("KTZ-100BL");
  e.BlendPercent = 300;
  // The middle field is now 2, although LevelIndex was set to 1: the mode change to 2 above left
  // its value in the same settings object. The entered code 0 does not appear in this command
  // form, whose fields are blend percentage, mode and general level.
  EXPECT_EQ(SetEnergyLevel(e, 0, blend, true, "IR/GRN").Command, "ED 300,2,650");
  EXPECT_EQ(EnergyModeChanged(e, 1, blend, true, "IR/GRN").Command, "ED 300,1,650");
}

TEST(Energy, WavelengthButtons) {
  // The button index counts within the set, so the same button means different codes: index 1 is
  // green (2) in IR/GRN but UV (3) in GRN/UV. A three-wavelength set yields no code.
  const std::vector<std::tuple<std::string, int, std::optional<int>>> cases = {
      {"IR/GRN", 0, 1}, {"IR/GRN", 1, 2}, {"GRN/UV", 0, 2}, {"GRN/UV", 1, 3},
      {"GRN/DUV", 0, 2}, {"GRN/DUV", 1, 4}, {"IR/GRN/UV", 0, std::nullopt}};
  for (const auto& [set, index, code] : cases) EXPECT_EQ(WavelengthCodeOf(index, set), code) << set << index;
  EXPECT_TRUE(UvFieldEditsUv("GRN/UV"));
  EXPECT_TRUE(UvFieldEditsUv("IR/GRN/UV"));
  EXPECT_FALSE(UvFieldEditsUv("IR/GRN/DUV"));
  EXPECT_FALSE(UvFieldEditsUv("IR/GRN"));
}

}  // namespace
}  // namespace tarvix
