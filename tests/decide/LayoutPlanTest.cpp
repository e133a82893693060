// The layout plan per model, without a window: from an identity, the probe replies and
// the designed window's places, what each control is made to be (shown, hidden, placed,
// captioned, filled), the form size and caption, the masks and the capability flags.

#include "decide/LayoutPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "decide/DesignedWindow.h"
#include "decide/ScriptedUnit.h"

namespace tarvix {

// The printers for the library's types stand in tarvix itself, ahead of the unnamed namespace.
// GoogleTest finds PrintTo by argument-dependent lookup in the namespace of the type, and that
// lookup would not see an overload placed in the unnamed namespace; failures would then print raw
// bytes or another default form.
void PrintTo(const Bounds& b, std::ostream* os) {
  *os << "(" << b.X << "," << b.Y << " " << b.Width << "x" << b.Height << ")";
}

void PrintTo(const CapabilityFlags& f, std::ostream* os) {
  *os << "{Polarization " << f.PolarizationAvailable << ", EnergyMode " << f.EnergyModeAvailable
      << ", Turret " << f.TurretFitted << ", Angle " << f.AngleAvailable << ", Unlocked " << f.LaserUnlocked
      << ", Objectives " << f.ObjectiveCount << ", Blend " << f.BlendModel << "}";
}

// The text carries four masks. Others, such as LaserActive and RemoteInterlock, are not printed,
// so two masks that differ there can look alike in a failure message.
void PrintTo(const StatusMasks& m, std::ostream* os) {
  *os << "{OkToFire " << m.OkToFire << ", OkToEnable " << m.OkToEnable << ", UseLimit " << m.UseLimit
      << ", LaserEnabled " << m.LaserEnabled << "}";
}

namespace {

using testing::DesignedWindow;
using testing::EnergyMode;
using testing::MakeUnit;
using testing::Polarization;
using testing::Unit;
using testing::With;

// The version and the port come back as fixed text in Caption() and in the caption checks further
// down, so a new value here has to be repeated there.
constexpr const char* kVersion = "1.0.0.1";
constexpr int kPort = 3;

// What the plan says and what the window looks like after it. Both are kept because the window
// state cannot tell a control that was left alone from one that was set to the value it already
// had; that takes the plan's steps.
struct Outcome {
  LayoutPlan plan;
  WindowState window;
};

// Runs one full layout pass: the plan is made from the unit and the snapshot, then applied to that
// same snapshot. The masks and flags passed in are those held before the pass, empty by default,
// so whatever the plan returns beyond them was set by the pass. The window state is computed
// before the plan is moved into the result.
Outcome Lay(const Unit& unit, const WindowSnapshot& snapshot = DesignedWindow(), const StatusMasks& masks = {},
            const CapabilityFlags& flags = {}) {
  LayoutInputs inputs;
  inputs.Identity = unit.identity;
  inputs.Traits = TraitsOf(unit.identity.Model);
  inputs.FileVersion = kVersion;
  inputs.PortNumber = kPort;
  inputs.Replies = unit.replies;
  inputs.Window = snapshot;
  inputs.Masks = masks;
  inputs.Capabilities = flags;
  LayoutPlan plan = PlanLayout(inputs);
  WindowState window = StateAfter(snapshot, plan);
  return {std::move(plan), std::move(window)};
}

// The snapshot a second pass reads from the window the first one left.
WindowSnapshot Resnapshot(const WindowSnapshot& before, const WindowState& after) {
  // Carries one pass over to the next: the list of controls comes from the earlier snapshot, their
  // parent, place and visibility from the state after the plan. Parent, place and visibility are
  // optionals dereferenced without a test, which needs them known for every control in the
  // snapshot. Controls that appear just in the plan's steps are not carried over.
  WindowSnapshot snapshot;
  snapshot.ClientWidth = after.ClientArea().Width;
  snapshot.ClientHeight = after.ClientArea().Height;
  for (const ControlPlace& control : before.Controls) {
    const ControlState& state = after.Control(control.Name);
    snapshot.Controls.push_back({control.Name, *state.Parent, *state.Place(), *state.Hidden});
  }
  return snapshot;
}

StatusMasks FamilyMasks(ModelFamily family) {
  // Builds the expected masks with the same ApplyFamilyMasks the library offers, so comparing with
  // them tells which family was chosen rather than checking the bit numbers. The use limit is
  // added separately because it does not depend on the family: a model without a profile gets it
  // too.
  StatusMasks masks;
  ApplyFamilyMasks(masks, family);
  masks.UseLimit = kUseLimitMask;
  return masks;
}

bool Touched(const LayoutPlan& plan, const std::string& name) {
  // True if some step names the control, whatever the step does to it. Tests use the negative to
  // show that a pass left a control alone, which is stricter than comparing its state.
  return std::any_of(plan.Steps.begin(), plan.Steps.end(),
                     [&](const LayoutStep& step) { return step.Control == name; });
}

// Made visible and enabled.
bool Shown(const WindowState& w, const std::string& name) {
  // Hidden and Disabled are optionals, and an empty one equals neither true nor false. A control
  // that was made visible without a word on enabling is therefore neither Shown nor Hidden; for
  // such controls use Visible.
  const ControlState& c = w.Control(name);
  return c.Hidden == false && c.Disabled == false;
}
// Made invisible and disabled.
bool Hidden(const WindowState& w, const std::string& name) {
  const ControlState& c = w.Control(name);
  return c.Hidden == true && c.Disabled == true;
}
std::optional<bool> Visible(const WindowState& w, const std::string& name) {
  // Three answers: visible, hidden, or nothing when the state holds no visibility for the control.
  // Comparing with false thus fails for a control nobody spoke of, instead of passing by accident.
  const std::optional<bool> hidden = w.Control(name).Hidden;
  if (!hidden) return std::nullopt;
  return !*hidden;
}
std::vector<std::string> Objectives(int count) {
  std::vector<std::string> items;
  // The numbering starts at 1, and a count of 0 gives an empty list, which is what the -5 reply in
  // ObjectivesFromTno expects.
  for (int n = 1; n <= count; ++n) items.push_back("Objective " + std::to_string(n));
  return items;
}

using Names = std::vector<std::string>;
using Places = std::vector<std::pair<std::string, Bounds>>;
// For controls where the test checks the top left corner alone; Places compares the size as well.
struct Position {
  std::string name;
  int x, y;
};

// What a profile makes of the window.
struct ProfileCase {
  std::string name;
  Unit unit;
  int formWidth, formHeight;  // 0: no step sets the form size
  std::string caption;
  Names shown;      // made visible and enabled
  Names hidden;     // made invisible and disabled
  Names visible;    // made visible (nothing said of enabled)
  Names invisible;  // made invisible (nothing said of enabled)
  Places places;
  std::vector<Position> positions;
  std::size_t statusItems;  // 0: the list is not refilled
  std::vector<std::pair<std::size_t, std::string>> statusTexts;
  StatusMasks masks;
  CapabilityFlags flags;
  // Extra checks for one case, run last; it may be empty. These functions run after ProfileCases
  // has returned, so they must not hold references to its locals.
  std::function<void(const Outcome&)> more;
};

// Starts from default flags so that a case names just what its profile switches on; a flag the
// plan sets beyond that then makes the comparison fail.
CapabilityFlags Flags(const std::function<void(CapabilityFlags&)>& change) {
  CapabilityFlags flags;
  change(flags);
  return flags;
}

std::string Caption(const std::string& head) { return head + "  SW Ver: 1.0.0.1 ComPort: 3"; }

// Builds the table of profiles. Two kinds of lambda appear: those given to Flags run at once and
// may capture a loop variable by reference, while those stored as the extra checks run later in
// the test and capture by value, as uvCaption and items do. Mixing the two up would leave dangling
// references.
std::vector<ProfileCase> ProfileCases() {
  std::vector<ProfileCase> cases;
  const Names edHidden = {"ZAxisgrp", "AutoFocusgrp", "EnergyAdjBlendgrp", "Turretgrp", "CoaxIllumAdj",
                          "PolarizationAdj"};

  // Both sets expect the same window: on this model the wavelengths do not shape the layout, and
  // the check below confirms that the level fields are not touched.
  for (const char* wavelengths : {"IR/GRN/UV", "GRN/DUV"}) {
    cases.push_back(
        {std::string("RV-20 ") + wavelengths, MakeUnit("RV-20", wavelengths), 906, 658,
         Caption("Corvane Model RV-20"),
         {"ZAxisgrp", "AutoFocusgrp", "Turretgrp", "SetObjPos1", "SetObjPos2", "SetObjPos3", "SetObjPos4"},
         {"EnergyAdjKTZgrp", "SetObjPos5", "SetObjPos6"},
         {"AngleEdit"},
         {"FPGAVersionlbl"},
         {{"SystemInfoGrp", {719, 341, 168, 113}}, {"Turretgrp", {315, 460, 572, 137}}},
         {{"SystemStatusGrp", 720, 0}},
         18,
         {{16, "Ok to Fire"}, {17, "Ok to Enable"}},
         FamilyMasks(ModelFamily::Rv20),
         Flags([](CapabilityFlags& f) {
           f.TurretFitted = true;
           f.ObjectiveCount = 4;
         }),
         [](const Outcome& o) {
           // The RV-20 unit fills the selector with four objectives, which matches the four shown
           // buttons and the two hidden ones in the lists above.
           EXPECT_EQ(o.window.Control("ObjSelect").Items, Objectives(4));
           // Every level field and the designed groups stay as they are.
           for (const char* name : {"IRLevelAdj", "GreenLevelAdj", "UVLevelAdj", "EnergyAdjBlendgrp", "Lasergrp",
                                    "CoaxIllumAdj", "BacklightIllumAdj", "SystemStatusGrp"})
             EXPECT_FALSE(Touched(o.plan, name)) << name;
         }});
  }

  // RV-10 by wavelength set, without polarization.
  struct LevelFields {
    std::string wavelengths;
    bool ir, green, uv;
    const char* uvCaption;  // nullptr: the designed caption stays
  };
  const std::vector<LevelFields> rv10Sets = {
      {"IR/GRN", true, true, false, nullptr},       {"GRN/UV", false, true, true, nullptr},
      {"GRN/DUV", false, true, true, "DUV Level"},  {"IR/GRN/UV", true, true, true, nullptr},
      {"IR/GRN/DUV", true, true, true, "DUV Level"},
  };
  // Sorts the three level fields into shown and hidden by the set's flags, so each field is
  // checked either way. GRN/DUV, for example, puts IR among the hidden ones and shows the UV
  // field, which then carries the deep-UV caption.
  for (const LevelFields& set : rv10Sets) {
    Names shown, hidden = {"Turretgrp", "ZAxisgrp", "AutoFocusgrp", "CoaxIllumAdj", "EnergyAdjKTZgrp"};
    for (const auto& [field, on] : std::vector<std::pair<std::string, bool>>{
             {"IRLevelAdj", set.ir}, {"GreenLevelAdj", set.green}, {"UVLevelAdj", set.uv}})
      (on ? shown : hidden).push_back(field);
    const char* uvCaption = set.uvCaption;
    cases.push_back({"RV-10 " + set.wavelengths, MakeUnit("RV-10", set.wavelengths), 525, 658,
                     Caption("Corvane Model RV-10"), shown, hidden, {"AngleEdit"}, {"FPGAVersionlbl"},
                     {{"SystemInfoGrp", {315, 340, 168, 113}}},
                     {{"SystemStatusGrp", 315, 0}, {"BacklightIllumAdj", 150, 21}},
                     18,
                     {{2, "LD Ext Trigger"}, {16, "Ok to Fire"}},
                     FamilyMasks(ModelFamily::Rv10),
                     CapabilityFlags{},
                     [uvCaption](const Outcome& o) {
                       if (uvCaption != nullptr) {
                         EXPECT_EQ(o.window.Control("UVLevelAdj").Caption, std::string(uvCaption));
                       } else {
                         // The caption must be absent from the state, not just equal to the
                         // designed text: no step may set it for a set with plain UV.
                         EXPECT_FALSE(o.window.Control("UVLevelAdj").Caption.has_value());
                       }
                       EXPECT_FALSE(Touched(o.plan, "EnergyAdjBlendgrp"));
                       EXPECT_FALSE(Touched(o.plan, "ObjSelect")) << "no objectives asked";
                     }});
  }
  // A set outside the table changes no level field.
  cases.push_back({"RV-10 GRN", MakeUnit("RV-10", "GRN"), 525, 658, Caption("Corvane Model RV-10"),
                   {}, {"Turretgrp", "EnergyAdjKTZgrp"}, {}, {}, {}, {}, 18, {}, FamilyMasks(ModelFamily::Rv10),
                   CapabilityFlags{}, [](const Outcome& o) {
                     for (const char* name : {"IRLevelAdj", "GreenLevelAdj", "UVLevelAdj"})
                       EXPECT_FALSE(Touched(o.plan, name)) << name;
                   }});

  // The polarization box stands directly under the information box: 340 + 113 = 453. Its width of
  // 168 puts the middle at 84, from which the field's left edge is worked out. The energy controls
  // in the shared box are hidden, leaving the angle field.
  cases.push_back(
      {"RV-10 with polarization", With(MakeUnit("RV-10", "IR/GRN"), Polarization("120", "")), 525, 658,
       Caption("Corvane Model RV-10"),
       {"EnergyAdjKTZgrp", "IRLevelAdj", "GreenLevelAdj"},
       {"WavelengthSel", "EnergyLvlSel", "GeneralEnergyAdj", "UVLevelAdj"},
       {},
       {"EnergyModegrp", "FPGAVersionlbl"},
       {{"EnergyAdjKTZgrp", {315, 453, 168, 70}},
        // Centred with the designed width 65 (84 - 32), then narrowed to 60.
        {"PolarizationAdj", {52, 37, 60, 24}},
        {"SystemInfoGrp", {315, 340, 168, 113}}},
       {},
       18,
       {},
       FamilyMasks(ModelFamily::Rv10),
       Flags([](CapabilityFlags& f) { f.PolarizationAvailable = true; }),
       [](const Outcome& o) {
         EXPECT_EQ(o.window.Control("EnergyAdjKTZgrp").Title, "Polarization");
         EXPECT_EQ(o.window.Control("PolarizationAdj").Caption, "Angle (Degrees)");
         EXPECT_EQ(o.window.Control("PolarizationAdj").Parent, "EnergyAdjKTZgrp");
         EXPECT_FALSE(Touched(o.plan, "BlendPercentKTZadj"));
         // A second pass centres the narrowed field: 84 - 30.
         const Outcome again = Lay(With(MakeUnit("RV-10", "IR/GRN"), Polarization("120", "")),
                                   Resnapshot(DesignedWindow(), o.window));
         EXPECT_EQ(again.window.Control("PolarizationAdj").Place(), (Bounds{54, 37, 60, 24}));
       }});

  // Makes an RV-30 unit with a given turret status and objective count. In the cases here the
  // status "0" stands for a fitted turret and "?" for none. The texts are captured by copy, so the
  // inner function does not depend on the arguments' lifetime.
  auto rv30 = [](const std::string& wavelengths, const std::string& tss, int tno) {
    return With(MakeUnit("RV-30", wavelengths), [=](ProbeReplies& r) {
      r.TurretStatus = tss;
      r.Objectives = tno;
    });
  };
  // With the turret box on top (height 137) the status box starts at 137, and its designed height
  // of 335 puts the information box at 472. The form is 16 wider than the client area, so 610
  // means a client width of 594, room for the turret box that ends at 315 + 271 = 586.
  cases.push_back(
      {"RV-30 with turret", rv30("GRN/UV", "0", 6), 610, 668,  // the designed height stays
       Caption("Corvane Model RV-30"),
       {"Turretgrp", "CoaxIllumAdj", "EnergyAdjKTZgrp", "SetObjPos6"},
       {"StepOffsetEdit", "TurretCalgrp", "ZAxisgrp", "AutoFocusgrp", "EnergyAdjBlendgrp", "PolarizationAdj"},
       {"TurretEnCal", "FPGAVersionlbl", "WavelengthSel", "Wavelengthslbl", "SlitSizelbl"},
       {"EnergyModegrp"},
       {{"Turretgrp", {315, 0, 271, 137}},
        {"EnergyAdjKTZgrp", {135, 66, 177, 120}},
        {"SystemInfoGrp", {315, 472, 168, 113}}},
       {{"ObjSelect", 140, 10}, {"TurretCalgrp", 267, 10}, {"TurretEnCal", 5, 88}, {"SystemStatusGrp", 315, 137}},
       16,
       {{4, "Q-SW Enabled"}, {15, "EMO Switch"}, {2, "Ok to Fire"}},
       FamilyMasks(ModelFamily::EdFamily),
       Flags([](CapabilityFlags& f) {
         f.TurretFitted = true;
         f.ObjectiveCount = 6;
       }),
       [](const Outcome& o) {
         EXPECT_EQ(o.window.Control("TurretEnCal").Parent, "Turretgrp");
         EXPECT_EQ(o.window.Control("WavelengthSel").Items, (Names{"Green", "UV"}));
         EXPECT_EQ(o.window.Control("FPGAVersionlbl").Text, "FPGA Ver: A7");
         EXPECT_EQ(o.window.Control("EnergyAdjKTZgrp").Raised, 1);
         EXPECT_FALSE(Touched(o.plan, "BacklightIllumAdj"));
         EXPECT_EQ(o.window.Control("ObjSelect").Items, Objectives(6));
         // A second pass lands on the same layout.
         const Unit unit = With(MakeUnit("RV-30", "GRN/UV"), [](ProbeReplies& r) {
           r.TurretStatus = "0";
           r.Objectives = 6;
         });
         // The first pass narrowed the window and moved the groups, so a rule that added to the
         // current place instead of computing it afresh would drift here.
         const Outcome again = Lay(unit, Resnapshot(DesignedWindow(), o.window));
         EXPECT_EQ(again.window.FormOuterWidth(), 610);
         EXPECT_EQ(again.window.FormOuterHeight(), 668);
         EXPECT_EQ(again.window.Control("SystemInfoGrp").Place(), (Bounds{315, 472, 168, 113}));
         EXPECT_EQ(again.window.Control("Turretgrp").Place(), (Bounds{315, 0, 271, 137}));
       }});
  // Without a turret the objectives still count: the selector lists two and ObjectiveCount is 2
  // while TurretFitted stays false. The status box returns to the top and the information box to
  // 340.
  cases.push_back({"RV-30 without turret", rv30("IR/GRN", "?", 2), 525, 658, Caption("Corvane Model RV-30"),
                   {"CoaxIllumAdj", "SetObjPos1", "SetObjPos2"},
                   {"Turretgrp", "SetObjPos3"},
                   {},
                   {},
                   {{"SystemInfoGrp", {315, 340, 168, 113}}},
                   {{"SystemStatusGrp", 315, 0}},
                   16,
                   {},
                   FamilyMasks(ModelFamily::EdFamily),
                   Flags([](CapabilityFlags& f) { f.ObjectiveCount = 2; }),
                   [](const Outcome& o) { EXPECT_EQ(o.window.Control("ObjSelect").Items, Objectives(2)); }});

  // RV-40, RV-40B in both identity forms, and KTZ models: the 525 x 658 ED layout.
  struct Single {
    std::string model, systemType, wavelengths, caption;
    Names wavelengthItems;
    bool selectorVisible, fpga;
    std::string bit4;
  };
  // The system type shapes the head of the caption: the unlisted type XX leaves the maker's part
  // empty, so that caption starts with a blank. A set of three wavelengths or the lone IR expects
  // an empty selector list, yet the selector stays visible for the three and is hidden for the
  // one.
  const std::vector<Single> singles = {
      {"RV-40", "CV", "GRN/UV", "Corvane Model RV-40", {"Green", "UV"}, true, true, "Q-SW Enabled"},
      {"RV-40B", "CV", "GRN/DUV", "Corvane Model RV-40B", {"Green", "DUV"}, true, true, "Q-SW Enabled"},
      {"RV-40B", "ORBA", "IR/GRN", "R40", {"IR", "Green"}, true, true, "Q-SW Enabled"},
      {"KTZ-532", "XX", "IR/GRN/UV", " Model KTZ-532", {}, true, false, "Reserved"},
      {"KTZ-1064", "CV", "IR", "Corvane Model KTZ-1064", {}, false, false, "Reserved"},
  };
  for (const Single& s : singles) {
    const bool ktz = TraitsOf(s.model).Ktz;
    Names visible = {"Wavelengthslbl", "SlitSizelbl"}, invisible = {"EnergyModegrp", "BlendPercentKTZadj"};
    (s.fpga ? visible : invisible).push_back("FPGAVersionlbl");
    (s.selectorVisible ? visible : invisible).push_back("WavelengthSel");
    // The unit from MakeUnit refuses "PW", which counts as unlocked; the menu item for unlocking
    // is then not needed and is made invisible.
    if (ktz) invisible.push_back("UnlockSystemMenu");
    const Names items = s.wavelengthItems;
    cases.push_back({s.model + " " + s.systemType, MakeUnit(s.model, s.wavelengths, s.systemType), 525, 658,
                     Caption(s.caption), {"EnergyAdjKTZgrp"}, edHidden, visible, invisible,
                     {{"EnergyAdjKTZgrp", {135, 66, 177, 120}}, {"SystemInfoGrp", {315, 340, 168, 113}}},
                     {{"BacklightIllumAdj", 150, 21}, {"SystemStatusGrp", 315, 0}},
                     16,
                     {{4, s.bit4}, {15, ktz ? "Reserved" : "EMO Switch"}},
                     FamilyMasks(ModelFamily::EdFamily),
                     Flags([ktz](CapabilityFlags& f) { f.LaserUnlocked = ktz; }),  // "PW" lacks the command
                     [items](const Outcome& o) {
                       // An empty list still has to be set: a selector whose items no step touched
                       // would hold no value and would not equal an empty Names.
                       EXPECT_EQ(o.window.Control("WavelengthSel").Items, items);
                       EXPECT_FALSE(Touched(o.plan, "ObjSelect")) << "no objectives asked";
                       EXPECT_FALSE(Touched(o.plan, "GeneralEnergyAdj"));
                       EXPECT_FALSE(Touched(o.plan, "EnergyLvlSel"));
                     }});
  }
  // The reply "0" to "PW" means locked, so the flag stays false and the unlock menu item becomes
  // visible, the reverse of the KTZ cases above. The last, empty entry means there are no extra
  // checks.
  cases.push_back({"KTZ locked", With(MakeUnit("KTZ-100"), [](auto& r) { r.Unlock = "0"; }), 525, 658,
                   Caption("Corvane Model KTZ-100"), {"EnergyAdjKTZgrp"}, edHidden,
                   {"WavelengthSel", "UnlockSystemMenu"}, {"FPGAVersionlbl", "BlendPercentKTZadj"}, {}, {}, 16,
                   {{4, "Reserved"}, {15, "Reserved"}}, FamilyMasks(ModelFamily::EdFamily), CapabilityFlags{}, {}});

  // KTZ blend models, by energy mode and polarization.
  struct Blend {
    std::string name;
    std::function<void(ProbeReplies&)> replies;
    bool energyMode, polarization;
    int energyModeTop;
  };
  // The top of the energy-mode box has three values. It is 61, the selector's designed top, once
  // the unit gave an angle to "PA", even if restoring that angle fails; 15 if energy mode stands
  // alone; and the designed 110 if there is no energy mode. The position is checked even where the
  // box is invisible.
  const std::vector<Blend> blends = {
      // With both, the energy-mode box takes the wavelength selector's place.
      {"energy mode and polarization",
       [](ProbeReplies& r) {
         EnergyMode(1)(r);
         Polarization("30")(r);
       },
       true, true, 61},
      {"neither", [](ProbeReplies&) {}, false, false, 110},
      {"trial EM 1 refused", EnergyMode(1, "ERR ?"), false, false, 110},
      {"energy mode only", EnergyMode(0), true, false, 15},
      // The restoring "PA " + value is refused: no polarization, but the box moves.
      {"polarization refused on restore",
       [](ProbeReplies& r) {
         EnergyMode(0)(r);
         Polarization("30", "?")(r);
       },
       true, false, 61},
  };
  for (const Blend& b : blends) {
    Unit unit = With(MakeUnit("KTZ-BL355", "IR/GRN"), b.replies);
    // Set after the case's own replies, so every blend unit is unlocked through an accepted "1"
    // here and not through a refused command.
    unit.replies.Unlock = "1";
    Names visible = {"BlendPercentKTZadj"}, invisible = {"WavelengthSel", "EnergyLvlSel", "FPGAVersionlbl",
                                                        "UnlockSystemMenu"};
    (b.energyMode ? visible : invisible).push_back("EnergyModegrp");
    Names shown = {"EnergyAdjKTZgrp"}, hidden = {"ZAxisgrp", "AutoFocusgrp", "Turretgrp", "CoaxIllumAdj"};
    (b.polarization ? shown : hidden).push_back("PolarizationAdj");
    const int top = b.energyModeTop;
    cases.push_back({"KTZ blend, " + b.name, unit, 525, 658, Caption("Corvane Model KTZ-BL355"), shown, hidden,
                     visible, invisible, {}, {{"BlendPercentKTZadj", 15, 61 + 22}, {"EnergyModegrp", 86, top}},
                     16, {{15, "Reserved"}}, FamilyMasks(ModelFamily::EdFamily),
                     Flags([&b](CapabilityFlags& f) {
                       f.BlendModel = true;
                       f.LaserUnlocked = true;
                       f.EnergyModeAvailable = b.energyMode;
                       f.PolarizationAvailable = b.polarization;
                     }),
                     [](const Outcome& o) {
                       EXPECT_EQ(o.window.Control("WavelengthSel").Items, Names{});
                       EXPECT_EQ(o.window.Control("EnergyModegrp").Parent, "EnergyAdjKTZgrp")
                           << "blend models keep it in the box";
                     }});
  }
  return cases;
}

// Lays out each profile once from the designed window with empty masks and flags, then compares
// the whole result. The masks and flags must match exactly, while the control lists check just the
// names they hold; what else must stay untouched is left to the case's extra function.
TEST(LayoutPlanTest, EachProfileShapesTheWindow) {
  for (const ProfileCase& c : ProfileCases()) {
    SCOPED_TRACE(c.name);
    const Outcome o = Lay(c.unit);
    const WindowState& w = o.window;
    if (c.formWidth != 0) {
      EXPECT_EQ(w.FormOuterWidth(), c.formWidth);
      EXPECT_EQ(w.FormOuterHeight(), c.formHeight);
    }
    EXPECT_EQ(w.WindowCaption(), c.caption);
    EXPECT_EQ(w.Control("SerialNumberlbl").Text, "Serial Number: 20417");
    EXPECT_EQ(w.Control("MagnificationEdit").Text, "1");
    EXPECT_EQ(w.MenuItemVisible("ServiceWindowMenu"), false);
    EXPECT_FALSE(w.MenuItemVisible("AngleEdit").has_value()) << "a control, not a menu item";
    for (const std::string& name : c.shown) EXPECT_TRUE(Shown(w, name)) << name << " should be shown";
    for (const std::string& name : c.hidden) EXPECT_TRUE(Hidden(w, name)) << name << " should be hidden";
    for (const std::string& name : c.visible) {
      // Menu items and controls have separate states, and the name decides which one is asked: a
      // name containing "Menu" goes to the menu lookup. A control named that way would be looked
      // up in the wrong place.
      if (name.find("Menu") != std::string::npos) {
        EXPECT_EQ(w.MenuItemVisible(name), true) << name;
      } else {
        EXPECT_EQ(Visible(w, name), true) << name;
      }
    }
    for (const std::string& name : c.invisible) {
      if (name.find("Menu") != std::string::npos) {
        EXPECT_EQ(w.MenuItemVisible(name), false) << name;
      } else {
        EXPECT_EQ(Visible(w, name), false) << name;
      }
    }
    for (const auto& [name, place] : c.places) EXPECT_EQ(w.Control(name).Place(), place) << name;
    for (const Position& p : c.positions) {
      EXPECT_EQ(w.Control(p.name).X, p.x) << p.name;
      EXPECT_EQ(w.Control(p.name).Y, p.y) << p.name;
    }
    if (c.statusItems != 0) {
      const auto& items = w.Control("SystemStatusList").Items;
      // Stops the whole test and not just this case, since the list is dereferenced on the next
      // line.
      ASSERT_TRUE(items.has_value());
      EXPECT_EQ(items->size(), c.statusItems);
      for (const auto& [bit, text] : c.statusTexts) EXPECT_EQ(items->at(bit), text) << "bit " << bit;
    }
    EXPECT_EQ(o.plan.Masks, c.masks);
    EXPECT_EQ(o.plan.Capabilities, c.flags);
    if (c.more) c.more(o);
  }
}

// A unit with energy mode and polarization that is no blend model: the energy-mode box
// leaves the energy box, where it would cover the polarization field, for a free place
// in the second column: below System Information, or right of it where the client area
// has no room below (the RV-30 with turret). A second pass lands on the same layout.
TEST(LayoutPlanTest, EnergyModeBesidePolarizationStandsOnItsOwnInTheSecondColumn) {
  struct Case {
    std::string model;
    std::string tss;
    int formWidth, formHeight;
    Bounds info;
    Bounds energyMode;
  };
  // Below the information box there is a gap of 5: 340 + 113 + 5 = 458, and the box takes that
  // group's width of 168. Beside it the left edge is 315 + 168 + 5 = 488. With the turret the
  // client area is 594 wide, which leaves 106, so there the box has its designed width of 83 and
  // ends at 571.
  const std::vector<Case> cases = {
      {"RV-40", "?", 525, 658, {315, 340, 168, 113}, {315, 458, 168, 51}},
      {"RV-40B", "?", 525, 658, {315, 340, 168, 113}, {315, 458, 168, 51}},
      {"KTZ-532", "?", 525, 658, {315, 340, 168, 113}, {315, 458, 168, 51}},
      {"RV-30", "?", 525, 658, {315, 340, 168, 113}, {315, 458, 168, 51}},
      // The turret box above the status box pushes the information box down to 472;
      // 51 px below it would end at 640, past the client area's 609.
      {"RV-30", "0", 610, 668, {315, 472, 168, 113}, {488, 472, 83, 51}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " TSS " + c.tss);
    Unit unit = With(MakeUnit(c.model, "IR/GRN"), [&](ProbeReplies& r) {
      EnergyMode(2)(r);
      Polarization("-45")(r);
      // Overwrites a reply only if MakeUnit filled it, since an empty one means the model is not
      // asked. Filling it anyway would describe a unit that cannot occur, such as an RV-40 that
      // reports a turret.
      if (r.TurretStatus) r.TurretStatus = c.tss;
      if (r.Unlock) r.Unlock = "0";
    });
    WindowSnapshot snapshot = DesignedWindow();
    // The second pass starts with the box already on the form and must find the same free place
    // again, so the box must not count as an obstacle to itself.
    for (int pass = 1; pass <= 2; ++pass) {
      SCOPED_TRACE(pass);
      const Outcome o = Lay(unit, snapshot);
      const WindowState& w = o.window;
      EXPECT_TRUE(o.plan.Capabilities.EnergyModeAvailable);
      EXPECT_TRUE(o.plan.Capabilities.PolarizationAvailable);
      EXPECT_FALSE(o.plan.Capabilities.BlendModel);
      EXPECT_EQ(w.FormOuterWidth(), c.formWidth);
      EXPECT_EQ(w.FormOuterHeight(), c.formHeight);
      EXPECT_EQ(w.Control("SystemInfoGrp").Place(), c.info);
      EXPECT_EQ(w.Control("EnergyModegrp").Parent, "ClientArea");
      EXPECT_EQ(w.Control("EnergyModegrp").Place(), c.energyMode);
      EXPECT_EQ(Visible(w, "EnergyModegrp"), true);
      EXPECT_EQ(w.Control("EnergyModeSel").CurrentIndex, 2);
      EXPECT_TRUE(Shown(w, "PolarizationAdj"));
      EXPECT_EQ(w.Control("PolarizationAdj").Parent, "EnergyAdjKTZgrp");
      EXPECT_EQ(w.Control("EnergyAdjKTZgrp").Place(), (Bounds{135, 66, 177, 120}));
      // Clear of every other group on the client area.
      for (const std::string& name : w.ShownOnClientArea()) {
        if (name == "EnergyModegrp") continue;
        EXPECT_FALSE(w.PlaceOf(name).Intersects(c.energyMode)) << name;
      }
      snapshot = Resnapshot(snapshot, w);
    }
  }
}

// Energy mode without polarization, on a unit that is no blend model: the box stays in
// the energy box at top 15.
TEST(LayoutPlanTest, EnergyModeWithoutPolarizationStaysInTheEnergyBox) {
  struct Case {
    std::string name;
    std::string model;
    std::string pa;
    std::string restore;
  };
  // A refused "PA" and an accepted "PA" whose restore is refused must end alike here: no
  // polarization, and the box at top 15. This differs from the blend models, where a refused
  // restore still moves the box to 61.
  const std::vector<Case> cases = {
      {"RV-40, PA refused", "RV-40", "?", ""},
      {"KTZ, PA refused", "KTZ-532", "?", ""},
      {"RV-30, PA refused", "RV-30", "?", ""},
      {"RV-40, PA restore refused", "RV-40", "30", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome o = Lay(With(MakeUnit(c.model, "IR/GRN"), [&](ProbeReplies& r) {
      EnergyMode(1)(r);
      Polarization(c.pa, c.restore)(r);
    }));
    EXPECT_TRUE(o.plan.Capabilities.EnergyModeAvailable);
    EXPECT_FALSE(o.plan.Capabilities.PolarizationAvailable);
    EXPECT_EQ(o.window.Control("EnergyModegrp").Parent, "EnergyAdjKTZgrp");
    EXPECT_EQ(o.window.Control("EnergyModegrp").Place(), (Bounds{86, 15, 83, 51}));
    EXPECT_EQ(Visible(o.window, "EnergyModegrp"), true);
    EXPECT_TRUE(Hidden(o.window, "PolarizationAdj"));
    EXPECT_EQ(o.window.Control("EnergyModeSel").CurrentIndex, 1);
  }
}

// Every pass places the energy-mode box afresh: back into the energy box when the unit
// no longer answers "PA", out again when it does, not left on the form of a unit of
// another model, and back shown or hidden as it was.
TEST(LayoutPlanTest, EnergyModePlacementFollowsEveryPass) {
  const Unit both = With(MakeUnit("RV-40", "IR/GRN"), [](ProbeReplies& r) {
    EnergyMode(0)(r);
    Polarization("10")(r);
  });
  // A copy of the same unit with just the polarization replies changed, so the difference between
  // the two layouts can come from nothing else.
  Unit withoutPolarization = both;
  withoutPolarization.replies.Polarization = PolarizationReplies{"?", ""};
  const Unit rv20 = MakeUnit("RV-20");
  const Unit rv10 = With(MakeUnit("RV-10", "IR/GRN"), Polarization("120", ""));

  // One pass over a shared window. The units are held by pointer and have to outlive the list,
  // which is why they are declared before it.
  struct Step {
    const Unit* unit;
    std::string parent;
    Bounds place;
    bool visible;
  };
  // The order matters, since each pass starts from the window the previous one left. The unit with
  // both features comes before each other unit so that the box is out on the form each time it has
  // to be taken back.
  const std::vector<Step> passes = {
      {&both, "ClientArea", {315, 458, 168, 51}, true},
      {&withoutPolarization, "EnergyAdjKTZgrp", {86, 15, 83, 51}, true},
      {&both, "ClientArea", {315, 458, 168, 51}, true},
      // Taken back shown, as it was; the energy box around it is hidden.
      {&rv20, "EnergyAdjKTZgrp", {86, 110, 83, 51}, true},
      {&both, "ClientArea", {315, 458, 168, 51}, true},
      // Taken back, then made invisible: it would lie below the polarization box.
      {&rv10, "EnergyAdjKTZgrp", {86, 110, 83, 51}, false},
  };
  WindowSnapshot snapshot = DesignedWindow();
  int n = 0;
  for (const Step& pass : passes) {
    SCOPED_TRACE(++n);
    const Outcome o = Lay(*pass.unit, snapshot);
    EXPECT_EQ(o.window.Control("EnergyModegrp").Parent, pass.parent);
    EXPECT_EQ(o.window.Control("EnergyModegrp").Place(), pass.place);
    EXPECT_EQ(Visible(o.window, "EnergyModegrp"), pass.visible);
    // Without this every pass would begin with the box at its designed place, and taking it back
    // from the form would not be exercised.
    snapshot = Resnapshot(snapshot, o.window);
  }

  // Lent to the form and hidden there, it comes back hidden.
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    WindowSnapshot lent = DesignedWindow();
    // Puts the box where a pass with energy mode and polarization would have left it, once visible
    // and once hidden. The RV-20 pass must then restore parent and place while keeping the
    // visibility it found.
    for (ControlPlace& control : lent.Controls) {
      if (control.Name != "EnergyModegrp") continue;
      control = {"EnergyModegrp", "ClientArea", {315, 458, 168, 51}, hidden};
    }
    const Outcome o = Lay(rv20, lent);
    EXPECT_EQ(o.window.Control("EnergyModegrp").Parent, "EnergyAdjKTZgrp");
    EXPECT_EQ(o.window.Control("EnergyModegrp").Place(), kEnergyModeHome);
    EXPECT_EQ(Visible(o.window, "EnergyModegrp"), !hidden);
  }
  // At home it stays where the last layout put it.
  const Outcome home = Lay(rv20);
  // With the energy box as parent there is nothing to take back, so the plan holds no step for the
  // box at all, not even one that repeats its place.
  EXPECT_FALSE(Touched(home.plan, "EnergyModegrp"));
}

// Where neither place beside the System Information group is free, the energy-mode box
// keeps its place in the energy box at top 15.
TEST(LayoutPlanTest, EnergyModeStaysInTheEnergyBoxWithoutAFreePlaceOnTheForm) {
  struct Case {
    std::string name;
    std::string model;
    std::string tss;
    Bounds obstacle;  // where the terminal box stands before the pass
    std::string parent;
    Bounds place;
  };
  // The box below would cover rows 458 to 508. An obstacle from 470 meets it, one from 520 does
  // not. Beside the information box it would cover columns 488 to 570: the obstacle at 480 meets
  // it, the one at 580 does not. On the RV-40 the place beside fails on width alone, as 488 + 83 =
  // 571 is past 509.
  const std::vector<Case> cases = {
      // Below the information box is taken; right of it leaves the 509 px client area.
      {"RV-40, below taken", "RV-40", "?", {315, 470, 100, 100}, "EnergyAdjKTZgrp", {86, 15, 83, 51}},
      {"RV-40, clear of it", "RV-40", "?", {315, 520, 100, 80}, "ClientArea", {315, 458, 168, 51}},
      // With turret: below leaves the client area, and right of it is taken.
      {"RV-30, beside taken", "RV-30", "0", {480, 470, 100, 100}, "EnergyAdjKTZgrp", {86, 15, 83, 51}},
      {"RV-30, clear of it", "RV-30", "0", {580, 470, 10, 100}, "ClientArea", {488, 472, 83, 51}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowSnapshot snapshot = DesignedWindow();
    // Uses the terminal box as the obstacle by moving it in the snapshot; the free-place search
    // thus has to read the places found at the start of the pass.
    for (ControlPlace& control : snapshot.Controls)
      if (control.Name == "TerminalBoxgrp") control.Place = c.obstacle;
    const Outcome o = Lay(With(MakeUnit(c.model, "IR/GRN"), [&](ProbeReplies& r) {
                            EnergyMode(1)(r);
                            Polarization("10")(r);
                            if (r.TurretStatus) r.TurretStatus = c.tss;
                          }),
                          snapshot);
    EXPECT_EQ(o.window.Control("EnergyModegrp").Parent, c.parent);
    EXPECT_EQ(o.window.Control("EnergyModegrp").Place(), c.place);
    EXPECT_EQ(Visible(o.window, "EnergyModegrp"), true);
  }
}

TEST(LayoutPlanTest, ObjectivesFromTno) {
  struct Case {
    int tno;
    int count;
  };
  // The replies 7, 0 and -1 fall back to four objectives, 1 and 6 are taken as they are, and -5
  // ends with no entry and no button.
  for (const Case& c : std::vector<Case>{{7, 4}, {6, 6}, {0, 4}, {-1, 4}, {1, 1}, {-5, 0}}) {
    SCOPED_TRACE(c.tno);
    const Outcome o = Lay(With(MakeUnit("RV-20"), [&](ProbeReplies& r) { r.Objectives = c.tno; }));
    EXPECT_EQ(o.window.Control("ObjSelect").Items, Objectives(c.count));
    // Compared with the library's own conversion and not with c.count, which here describes the
    // list and the buttons.
    EXPECT_EQ(o.plan.Capabilities.ObjectiveCount, ObjectiveCountFromReply(c.tno));
    for (int k = 1; k <= 6; ++k) {
      const std::string button = "SetObjPos" + std::to_string(k);
      // Checked both ways because Shown and Hidden are not opposites: a button that was made
      // invisible but left enabled would fail both and so be noticed.
      EXPECT_EQ(Shown(o.window, button), k <= c.count) << button;
      EXPECT_EQ(Hidden(o.window, button), k > c.count) << button;
    }
  }
}

TEST(LayoutPlanTest, AngleAndServiceMenuFollowTheirReplies) {
  struct Case {
    std::string sa;
    int sec;
    bool angle;
    bool serviceMenu;
  };
  // "?" and "ERR ?" both count as a unit without the angle command. The service menu item appears
  // for the access reply 1 and for neither 0 nor 2. The two replies are varied independently, so
  // neither can stand in for the other.
  for (const Case& c : std::vector<Case>{{"?", 1, false, true}, {"15", 0, true, false}, {"ERR ?", 2, false, false}}) {
    SCOPED_TRACE(c.sa);
    const Outcome o = Lay(With(MakeUnit("RV-20"), [&](ProbeReplies& r) {
      r.Angle = c.sa;
      r.ServiceAccess = c.sec;
    }));
    EXPECT_EQ(Visible(o.window, "AngleEdit"), c.angle);
    EXPECT_FALSE(o.window.Control("AngleEdit").Disabled.has_value()) << "only the visibility changes";
    EXPECT_EQ(o.plan.Capabilities.AngleAvailable, c.angle);
    EXPECT_EQ(o.window.MenuItemVisible("ServiceWindowMenu"), c.serviceMenu);
  }
}

TEST(LayoutPlanTest, UnlockOnlyAsksKtzModels) {
  // Other models leave the flag and the menu item as they are.
  CapabilityFlags before;
  // Starts from true because false is the default: a pass that wrongly reset the flag would go
  // unnoticed otherwise.
  before.LaserUnlocked = true;
  const Outcome rv40 = Lay(MakeUnit("RV-40"), DesignedWindow(), {}, before);
  EXPECT_TRUE(rv40.plan.Capabilities.LaserUnlocked);
  EXPECT_FALSE(rv40.window.MenuItemVisible("UnlockSystemMenu").has_value());

  struct Case {
    std::string pw;
    bool unlocked;
  };
  // A refused command counts as unlocked. An accepted reply is read as a number, so "1.0" unlocks
  // like "1", and both 0 and 3 leave the unit locked. The menu item shows exactly when the unit is
  // locked.
  for (const Case& c : std::vector<Case>{{"?", true}, {"1", true}, {"1.0", true}, {"0", false}, {"3", false}}) {
    SCOPED_TRACE(c.pw);
    const Outcome o = Lay(With(MakeUnit("KTZ-532"), [&](ProbeReplies& r) { r.Unlock = c.pw; }));
    EXPECT_EQ(o.plan.Capabilities.LaserUnlocked, c.unlocked);
    EXPECT_EQ(o.window.MenuItemVisible("UnlockSystemMenu"), !c.unlocked);
  }
}

TEST(LayoutPlanTest, ModelWithoutProfileKeepsTheLayoutMasksAndFlagsItHas) {
  StatusMasks masksBefore = FamilyMasks(ModelFamily::EdFamily);
  // Cleared so that the use limit found afterwards must come from this pass; the other masks must
  // pass through unchanged.
  masksBefore.UseLimit = 0;
  CapabilityFlags flagsBefore;
  flagsBefore.TurretFitted = true;
  flagsBefore.EnergyModeAvailable = true;
  flagsBefore.BlendModel = true;
  flagsBefore.ObjectiveCount = 3;
  const Outcome o = Lay(With(MakeUnit("RV-99"), [](ProbeReplies& r) { r.Angle = "?"; }), DesignedWindow(),
                        masksBefore, flagsBefore);

  EXPECT_EQ(o.window.WindowCaption(), "Corvane Model RV-99  SW Ver: 1.0.0.1 ComPort: 3");
  StatusMasks masks = masksBefore;
  masks.UseLimit = kUseLimitMask;
  EXPECT_EQ(o.plan.Masks, masks);
  CapabilityFlags flags = flagsBefore;
  // The angle reply is still evaluated without a profile, and "?" turns the flag off. The flags
  // for turret, energy mode and blend and the objective count keep what an earlier unit left.
  flags.AngleAvailable = false;
  EXPECT_EQ(o.plan.Capabilities, flags);
  // No step resizes the form, so this is the designed client area plus its frame: 1091 + 16 and
  // 609 + 59.
  EXPECT_EQ(o.window.FormOuterWidth(), 1107);
  EXPECT_EQ(o.window.FormOuterHeight(), 668);
  EXPECT_EQ(o.window.Control("SerialNumberlbl").Text, "Serial Number: 20417");
  EXPECT_EQ(o.window.Control("Wavelengthslbl").Text, "Wavelengths: IR/GRN");
  EXPECT_EQ(o.window.Control("SlitSizelbl").Text, "Slit Size: 1.5 mm");
  EXPECT_EQ(o.window.Control("FWVersionlbl").Text, "Firmware Ver: 3.12");
  // Only the identity, the magnification, the service item and the angle field.
  Names touched;
  // Steps with an empty control name act on the window as a whole, such as the caption, and are
  // left out. The comparison below also fixes the order of the remaining steps and would notice a
  // control that is touched twice.
  for (const LayoutStep& step : o.plan.Steps)
    if (!step.Control.empty()) touched.push_back(step.Control);
  EXPECT_EQ(touched, (Names{"SerialNumberlbl", "FWVersionlbl", "Wavelengthslbl", "SlitSizelbl", "MagnificationEdit",
                            "ServiceWindowMenu", "AngleEdit"}));
}

TEST(LayoutPlanTest, DemoChangesOnlyTheCaptionAndTwoLabels) {
  // Masks and flags start out set so that the test can show the demo plan hands both back
  // unchanged instead of clearing them.
  StatusMasks masks = FamilyMasks(ModelFamily::Rv10);
  CapabilityFlags flags;
  flags.PolarizationAvailable = true;
  const LayoutPlan plan = PlanDemoLayout(kVersion, masks, flags);
  const WindowState w = StateAfter(DesignedWindow(), plan);
  ASSERT_EQ(plan.Steps.size(), 3u);
  EXPECT_EQ(w.WindowCaption(), " Software Ver: 1.0.0.1 ComPort: Demo");
  EXPECT_EQ(w.Control("SerialNumberlbl").Text, "Serial Number: 1234");
  EXPECT_EQ(w.Control("FWVersionlbl").Text, "Firmware Ver: 1.00");
  EXPECT_EQ(plan.Masks, masks);
  EXPECT_EQ(plan.Capabilities, flags);
}

// A pass that an error ended lays out the stages whose replies came in, and no more.
TEST(LayoutPlanTest, RepliesCutShortPlanTheStagesBeforeTheCut) {
  // An RV-30 that answers everything, so each stage leaves a visible mark and a missing mark can
  // be blamed on the cut.
  const Unit full = With(MakeUnit("RV-30", "IR/GRN"), [](ProbeReplies& r) {
    EnergyMode(1)(r);
    Polarization("10")(r);
    r.TurretStatus = "0";
  });
  struct Case {
    std::string cut;  // the first stage without its reply
    std::function<void(ProbeReplies&)> cutShort;
    bool caption, serviceMenu, edLayout, energyMode, polarization, turret, objectives, angle;
  };
  // The stages run in the order of the rows, and a cut drops its own reply and those after it.
  // Each row therefore has one more true than the row above, from none at "ID" to all eight at
  // "nothing". A new stage needs a column, a row and a reset in the rows before it.
  const std::vector<Case> cases = {
      {"ID", [](ProbeReplies& r) { r = ProbeReplies{}; }, false, false, false, false, false, false, false, false},
      {"SEC",
       [](ProbeReplies& r) {
         r = ProbeReplies{};
         r.IdentityRead = true;
       },
       true, false, false, false, false, false, false, false},
      {"XL 1",
       [](ProbeReplies& r) {
         // The service reply is saved before everything is reset and then put back, which leaves
         // the identity and this reply as the sole answers.
         const auto sec = r.ServiceAccess;
         r = ProbeReplies{};
         r.IdentityRead = true;
         r.ServiceAccess = sec;
       },
       true, true, false, false, false, false, false, false},
      {"EM",
       [](ProbeReplies& r) {
         r.EnergyMode.reset();
         r.Polarization.reset();
         r.TurretStatus.reset();
         r.Objectives.reset();
         r.Angle.reset();
       },
       true, true, true, false, false, false, false, false},
      {"PA",
       [](ProbeReplies& r) {
         r.Polarization.reset();
         r.TurretStatus.reset();
         r.Objectives.reset();
         r.Angle.reset();
       },
       true, true, true, true, false, false, false, false},
      {"TSS",
       [](ProbeReplies& r) {
         r.TurretStatus.reset();
         r.Objectives.reset();
         r.Angle.reset();
       },
       true, true, true, true, true, false, false, false},
      {"TNO",
       [](ProbeReplies& r) {
         r.Objectives.reset();
         r.Angle.reset();
       },
       true, true, true, true, true, true, false, false},
      {"SA", [](ProbeReplies& r) { r.Angle.reset(); }, true, true, true, true, true, true, true, false},
      {"nothing", [](ProbeReplies&) {}, true, true, true, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cut);
    const Outcome o = Lay(With(full, c.cutShort));
    const WindowState& w = o.window;
    EXPECT_EQ(w.WindowCaption().has_value(), c.caption);
    EXPECT_EQ(w.Knows("MagnificationEdit"), c.caption);
    EXPECT_EQ(w.MenuItemVisible("ServiceWindowMenu").has_value(), c.serviceMenu);
    // The masks start at 0, so they stay 0 if the pass ends before the family layout. Afterwards
    // Ok to Fire is 4, bit 2 of this family; here the number is written out and not taken from
    // FamilyMasks.
    EXPECT_EQ(o.plan.Masks.UseLimit, c.edLayout ? kUseLimitMask : 0u);
    EXPECT_EQ(o.plan.Masks.OkToFire, c.edLayout ? 4u : 0u);
    EXPECT_EQ(Touched(o.plan, "SystemStatusList"), c.edLayout);
    EXPECT_EQ(Touched(o.plan, "EnergyModeSel"), c.energyMode);
    EXPECT_EQ(o.plan.Capabilities.EnergyModeAvailable, c.energyMode);
    EXPECT_EQ(Touched(o.plan, "PolarizationAdj"), c.polarization);
    EXPECT_EQ(o.plan.Capabilities.PolarizationAvailable, c.polarization);
    EXPECT_EQ(o.plan.Capabilities.TurretFitted, c.turret);
    EXPECT_EQ(Touched(o.plan, "SetObjPos1"), c.objectives);
    EXPECT_EQ(Touched(o.plan, "AngleEdit"), c.angle);
  }

  // A KTZ unit whose "PW" reply did not convert: everything but the unlock.
  const Outcome ktz = Lay(With(MakeUnit("KTZ-100"), [](ProbeReplies& r) { r.Unlock.reset(); }));
  // A missing unlock reply does not cut the pass short as the others do: the angle stage, the last
  // one above, is still laid out. The menu item and the flag stay as they were before the pass.
  EXPECT_TRUE(Touched(ktz.plan, "AngleEdit"));
  EXPECT_FALSE(ktz.window.MenuItemVisible("UnlockSystemMenu").has_value());
  EXPECT_FALSE(ktz.plan.Capabilities.LaserUnlocked);
}

TEST(LayoutPlanTest, APlaceTheRulesNeedMustBeInTheSnapshot) {
  WindowSnapshot snapshot = DesignedWindow();
  std::erase_if(snapshot.Controls, [](const ControlPlace& c) { return c.Name == "PolarizationAdj"; });
  // The polarization rule centres the field by its current width, so without the field's place it
  // cannot go on and throws logic_error instead of using a made-up size. The check below shows
  // that the place is looked up on demand and not for every unit.
  EXPECT_THROW(Lay(With(MakeUnit("RV-10"), Polarization("5", "")), snapshot), std::logic_error);
  EXPECT_NO_THROW(Lay(MakeUnit("RV-10"), snapshot)) << "without polarization the field's place is not read";
}

TEST(LayoutPlanTest, BoundsMeetAndContainAsPixelsDo) {
  const Bounds box{10, 10, 10, 10};  // pixels 10 to 19
  struct Case {
    Bounds other;
    bool intersects, contains;
  };
  // The right and bottom edges are exclusive: a box starting at 19 shares one pixel, while one
  // starting at 20 or ending at 10 merely touches. A box of width 0 has no pixels, so it neither
  // meets nor is contained, even though its corner lies inside. The wide, flat box crosses the
  // square without being contained.
  const std::vector<Case> cases = {
      {{10, 10, 10, 10}, true, true},  {{19, 19, 5, 5}, true, false}, {{20, 10, 5, 5}, false, false},
      {{0, 0, 10, 10}, false, false},  {{12, 12, 2, 2}, true, true},  {{12, 12, 0, 5}, false, false},
      {{5, 12, 30, 2}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.other));
    EXPECT_EQ(box.Intersects(c.other), c.intersects);
    // Meeting must not depend on which box is asked, so the pair is tested in both directions;
    // containing is tested in one, as it is not symmetric.
    EXPECT_EQ(c.other.Intersects(box), c.intersects);
    EXPECT_EQ(box.Contains(c.other), c.contains);
  }
}

}  // namespace
}  // namespace tarvix
