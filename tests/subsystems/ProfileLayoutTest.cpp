// The layout plan carried out on the main window, with scripted replies: form size,
// what is shown and hidden, moved geometry, status list and masks, caption and
// capability flags, and a tidy look for every profile. Controls are reached by their
// object names, as the plan names them.

#include "subsystems/LayoutApply.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <set>
#include <stdexcept>

#include "app/MainFormView.h"
#include "decide/DesignedWindow.h"
#include "widgets/EnergyKTZGroup.h"
#include "subsystems/PanelContext.h"
#include "decide/ScriptedUnit.h"
#include "widgets/LabeledEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/CheckListBox.h"
#include "widgets/ClientArea.h"
#include "support/LayoutChecks.h"
#include "support/QtPrinters.h"

namespace tarvix {
namespace {

using testing::EnergyMode;
using testing::MakeUnit;
using testing::Polarization;
using testing::Unit;
using testing::With;

constexpr const char* kVersion = "1.0.0.1";
constexpr int kPort = 3;

// A main window as the panel builds it, and the shared state a pass updates.
struct Panel {
  // The body runs after the members are built, so the view has already put its controls into the
  // window when it is shown.
  Panel() { window.show(); }

  // The pass's layout for the unit, from its replies.
  void Run(const Unit& unit) {
    // Identity and traits have to be in the state before the layout call, which gets only the
    // replies besides it. The state and the window carry over between calls, so a second Run shows
    // what a repeated pass does to an already changed window.
    state.Identity = unit.identity;
    state.Traits = TraitsOf(unit.identity.Model);
    LayOutForUnit(window, state, unit.replies, kVersion, kPort);
  }

  // Looks the control up by object name and type together. A wrong name and a control of another
  // class both give null, and the exception then ends the test with the name in its message
  // instead of a crash on the first use.
  template <typename T = QWidget>
  T* C(const char* name) const {
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return control;
  }
  // Menu items are actions, not widgets, so the lookup for controls cannot find them.
  QAction* Item(const char* name) const {
    QAction* item = window.findChild<QAction*>(QString::fromLatin1(name));
    if (item == nullptr) throw std::runtime_error(std::string("no menu item ") + name);
    return item;
  }
  QWidget* Client() const { return ClientAreaOf(window); }  // inside the central scroll area
  QSize Form() const { return FormOuterSize(window); }

  // Visible on the form and enabled.
  bool Shown(const char* name) const {
    const QWidget* w = C(name);
    // Both calls take the parents into account: a control in a hidden or disabled group does not
    // count as shown, even if its own flags were left alone.
    return w->isVisibleTo(&window) && w->isEnabled();
  }
  // Made invisible and disabled itself.
  bool Hidden(const char* name) const {
    const QWidget* w = C(name);
    // Looks at the control's own state. isHidden is true after an explicit hide, and the attribute
    // is set by disabling the control itself, so a child that is merely inside a hidden group does
    // not pass.
    return w->isHidden() && w->testAttribute(Qt::WA_ForceDisabled);
  }
  bool Visible(const char* name) const { return C(name)->isVisibleTo(&window); }

  void ExpectShown(std::initializer_list<const char*> names) const {
    for (const char* name : names) EXPECT_TRUE(Shown(name)) << name << " should be shown";
  }
  void ExpectHidden(std::initializer_list<const char*> names) const {
    for (const char* name : names) EXPECT_TRUE(Hidden(name)) << name << " should be hidden";
  }

  // No overlaps but those on purpose, nothing outside its group, no clipped caption.
  void ExpectTidy(const testing::NamePairs& onPurpose = {}) const {
    for (const std::string& fault : testing::OverlappingSiblings(Client(), onPurpose)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ControlsOutsideParent(Client())) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ClippedCaptions(Client())) ADD_FAILURE() << fault;
    // Every visible group lies inside the client area.
    for (QWidget* group : testing::VisibleChildren(Client(), Client()))
      EXPECT_TRUE(Client()->rect().contains(group->geometry())) << testing::Describe(group);
  }

  QStringList StatusItems() const { return C<CheckListBox>("SystemStatusList")->Items(); }

  // The window must be declared before the view, which receives its address. Members are destroyed
  // in reverse order, so the window also outlives the view.
  QMainWindow window;
  MainFormView view{&window};
  PanelState state;
};

// The use-limit mask is set separately because it does not depend on the family: a model without a
// profile is expected to have that mask and no other.
StatusMasks EdMasks() {
  StatusMasks m;
  ApplyFamilyMasks(m, ModelFamily::EdFamily);
  m.UseLimit = kUseLimitMask;
  return m;
}

// The ED family's energy box lies in front of the Laser group.
const testing::NamePairs kEdOverlaps = {{"Lasergrp", "EnergyAdjKTZgrp"}};

// Plans are also computed from testing::DesignedWindow() without a window. This comparison ties
// that snapshot to the real form, so a control moved on the form has to be moved in the snapshot
// as well.
TEST(ProfileLayoutTest, TheDesignedWindowReadsAsThePlanExpects) {
  Panel p;
  EXPECT_EQ(SnapshotWindow(p.window), testing::DesignedWindow());
  EXPECT_EQ(p.Form(), QSize(1107, 668));
}

TEST(ProfileLayoutTest, Rv20KeepsEveryGroupAndAllLevelFields) {
  Panel p;
  // One panel serves all four sets, so a field hidden or a caption changed by one pass would show
  // up in the next. Unlike on the RV-10, the set has no influence on the level fields.
  for (const char* wavelengths : {"IR/GRN", "GRN/DUV", "IR/GRN/UV", "UV"}) {
    SCOPED_TRACE(wavelengths);
    p.Run(MakeUnit("RV-20", wavelengths));
    EXPECT_EQ(p.Form(), QSize(906, 658));
    EXPECT_EQ(p.window.windowTitle(), "Corvane Model RV-20  SW Ver: 1.0.0.1 ComPort: 3");
    p.ExpectShown({"Lasergrp", "EnergyAdjBlendgrp", "IRLevelAdj", "GreenLevelAdj", "UVLevelAdj", "BlendModeEn",
                   "CutSizegrp", "Illuminationgrp", "CoaxIllumAdj", "BacklightIllumAdj", "TerminalBoxgrp",
                   "ZAxisgrp", "AutoFocusgrp", "Turretgrp", "StepOffsetEdit", "ObjSelect", "TurretCalgrp",
                   "TurretEnCal", "AngleEdit"});
    p.ExpectHidden({"EnergyAdjKTZgrp"});
    EXPECT_TRUE(p.Visible("SystemStatusGrp"));
    EXPECT_TRUE(p.Visible("SystemInfoGrp"));
    EXPECT_FALSE(p.Visible("FPGAVersionlbl"));
    EXPECT_EQ(p.C<LabeledEdit>("UVLevelAdj")->Caption(), "UV Level");
    // The second column is stacked with gaps of 6: status ends at 335 and information starts at
    // 341, ends at 454, and the turret box starts at 460. All three end at x = 887.
    EXPECT_EQ(p.C("SystemStatusGrp")->geometry(), QRect(720, 0, 167, 335));
    EXPECT_EQ(p.C("SystemInfoGrp")->geometry(), QRect(719, 341, 168, 113));
    EXPECT_EQ(p.C("Turretgrp")->geometry(), QRect(315, 460, 572, 137));
    EXPECT_EQ(p.C("BacklightIllumAdj")->pos(), QPoint(229, 21));
    EXPECT_EQ(p.StatusItems().size(), 18);
    EXPECT_EQ(p.StatusItems().at(16), "Ok to Fire");
    // A mask is the bit of the item's position in the list: "Ok to Fire" is item 16 and 1 << 16 is
    // 65536. The enable mask is the next bit, 1 << 17 = 131072.
    EXPECT_EQ(p.state.Masks.OkToFire, 65536u);
    EXPECT_EQ(p.state.Masks.OkToEnable, 131072u);
    EXPECT_EQ(p.state.Masks.UseLimit, kUseLimitMask);
    EXPECT_TRUE(p.state.Capabilities.TurretFitted);
    EXPECT_EQ(p.C<RadioGroup>("ObjSelect")->Count(), 4);
    p.ExpectTidy();
  }
}

TEST(ProfileLayoutTest, Rv10LevelFieldsByWavelengthSet) {
  struct Case {
    std::string wavelengths;
    bool ir, green, uv;
    // The caption is checked even where the field is hidden, as with "IR/GRN", where it keeps "UV
    // Level". A set with DUV renames the field.
    const char* uvCaption;
  };
  const std::vector<Case> cases = {
      {"IR/GRN", true, true, false, "UV Level"},      {"GRN/UV", false, true, true, "UV Level"},
      {"GRN/DUV", false, true, true, "DUV Level"},    {"IR/GRN/UV", true, true, true, "UV Level"},
      {"IR/GRN/DUV", true, true, true, "DUV Level"},  {"GRN", true, true, true, "UV Level"},
  };
  // "GRN" alone is a set without a rule of its own: all three fields stay visible, although the
  // unit has one wavelength.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wavelengths);
    // A new panel for each case, so that a hidden field or the "DUV Level" caption of an earlier
    // set cannot influence the next.
    Panel p;
    p.Run(MakeUnit("RV-10", c.wavelengths));

    EXPECT_EQ(p.Form(), QSize(525, 658));
    EXPECT_EQ(p.window.windowTitle(), "Corvane Model RV-10  SW Ver: 1.0.0.1 ComPort: 3");
    const std::vector<std::pair<const char*, bool>> fields = {
        {"IRLevelAdj", c.ir}, {"GreenLevelAdj", c.green}, {"UVLevelAdj", c.uv}};
    for (const auto& [name, shown] : fields) {
      const auto* field = p.C<LabeledEdit>(name);
      EXPECT_EQ(field->isVisibleTo(&p.window), shown) << name;
      EXPECT_EQ(field->isEnabled(), shown) << name;
      // The caption is a separate widget beside the edit field. Hiding the field alone would leave
      // a label standing over an empty place.
      EXPECT_EQ(field->Label()->isVisibleTo(&p.window), shown) << name;
    }
    EXPECT_EQ(p.C<LabeledEdit>("UVLevelAdj")->Caption(), QString::fromLatin1(c.uvCaption));
    p.ExpectHidden({"Turretgrp", "ZAxisgrp", "AutoFocusgrp", "CoaxIllumAdj", "EnergyAdjKTZgrp"});
    EXPECT_TRUE(p.Visible("EnergyAdjBlendgrp"));
    // With the coaxial field hidden, the backlight field moves left from 229 to 150. The models
    // that keep the coaxial field keep 229.
    EXPECT_EQ(p.C("BacklightIllumAdj")->pos(), QPoint(150, 21));
    EXPECT_EQ(p.C("SystemStatusGrp")->pos(), QPoint(315, 0));
    EXPECT_EQ(p.C("SystemInfoGrp")->geometry(), QRect(315, 340, 168, 113));
    EXPECT_FALSE(p.Visible("FPGAVersionlbl"));
    EXPECT_EQ(p.StatusItems().at(2), "LD Ext Trigger");
    EXPECT_EQ(p.StatusItems().size(), 18);
    EXPECT_EQ(p.state.Masks.OkToFire, 65536u);
    EXPECT_FALSE(p.state.Capabilities.PolarizationAvailable);
    for (const std::string& fault : testing::OverlappingSiblings(p.Client())) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ClippedCaptions(p.Client())) ADD_FAILURE() << fault;
  }
}

TEST(ProfileLayoutTest, Rv10PolarizationBoxBelowSystemInformation) {
  Panel p;
  // The empty second argument stands for a restoring command that was not sent. On an RV-10 the
  // value read is enough for polarization to count as available.
  const Unit unit = With(MakeUnit("RV-10", "IR/GRN"), Polarization("120", ""));
  p.Run(unit);
  EXPECT_TRUE(p.state.Capabilities.PolarizationAvailable);
  p.ExpectShown({"EnergyAdjKTZgrp", "PolarizationAdj"});
  p.ExpectHidden({"WavelengthSel", "EnergyLvlSel", "GeneralEnergyAdj"});
  EXPECT_FALSE(p.Visible("EnergyModegrp"));
  EXPECT_FALSE(p.Visible("BlendPercentKTZadj"));
  EXPECT_EQ(p.C<QGroupBox>("EnergyAdjKTZgrp")->title(), "Polarization");
  // The box starts at 453, exactly where the information group ends (340 + 113), and takes over
  // its width of 168. The centre used for the field below is therefore 84.
  EXPECT_EQ(p.C("EnergyAdjKTZgrp")->geometry(), QRect(315, 453, 168, 70));
  EXPECT_EQ(p.C<LabeledEdit>("PolarizationAdj")->Caption(), "Angle (Degrees)");
  // Centred with the designed width 65 (84 - 32), then narrowed to 60.
  EXPECT_EQ(p.C("PolarizationAdj")->geometry(), QRect(52, 37, 60, 24));
  p.ExpectTidy();

  // A second pass centres the narrowed field: 84 - 30.
  p.Run(unit);
  // From here on the field starts each pass with a width of 60, so the same calculation gives 54
  // again and the position no longer changes.
  EXPECT_EQ(p.C("PolarizationAdj")->geometry(), QRect(54, 37, 60, 24));
  p.ExpectTidy();
}

// The turret status decides whether the turret counts as fitted: "0" does, while "?" is a refusal.
// The number of objectives is passed separately because the unit is asked for it in both cases.
Unit Rv30(const std::string& wavelengths, const std::string& tss, int tno) {
  return With(MakeUnit("RV-30", wavelengths), [=](ProbeReplies& r) {
    r.TurretStatus = tss;
    r.Objectives = tno;
  });
}

TEST(ProfileLayoutTest, Rv30WithTurretCompactsTheTurretBox) {
  Panel p;
  const Unit unit = Rv30("GRN/UV", "0", 6);
  p.Run(unit);
  EXPECT_TRUE(p.state.Capabilities.TurretFitted);
  // Leaves a client area 594 wide, 610 less the frame's 16. The turret box ends at 315 + 271 = 586
  // and so fits inside it.
  EXPECT_EQ(p.Form(), QSize(610, 668)) << "the designed height stays";
  EXPECT_EQ(p.C("Turretgrp")->geometry(), QRect(315, 0, 271, 137));
  p.ExpectShown({"Turretgrp", "THomebtn", "Button1", "ObjSelect", "TurretEnCal", "CoaxIllumAdj",
                 "BacklightIllumAdj", "EnergyAdjKTZgrp", "GeneralEnergyAdj", "WavelengthSel", "EnergyLvlSel"});
  p.ExpectHidden({"StepOffsetEdit", "TurretCalgrp", "ZAxisgrp", "AutoFocusgrp", "EnergyAdjBlendgrp",
                  "PolarizationAdj"});
  EXPECT_EQ(p.C("ObjSelect")->x(), 140);
  EXPECT_EQ(p.C("TurretCalgrp")->x(), 267);
  // TurretCalgrp is hidden in this layout, and a child of a hidden group is not shown. The button
  // therefore has to be a direct child of the turret box to stay usable.
  EXPECT_EQ(p.C("TurretEnCal")->parentWidget(), p.C("Turretgrp"));
  EXPECT_EQ(p.C("TurretEnCal")->pos(), QPoint(5, 88));
  // The column is stacked without gaps: the turret box is 137 high, so status starts at 137, and
  // with its height of 335 the information group starts at 472.
  EXPECT_EQ(p.C("SystemStatusGrp")->pos(), QPoint(315, 137));
  EXPECT_EQ(p.C("SystemInfoGrp")->pos(), QPoint(315, 472));
  EXPECT_EQ(p.C("SystemInfoGrp")->size(), QSize(168, 113));
  EXPECT_EQ(p.C("BacklightIllumAdj")->pos(), QPoint(229, 21));
  EXPECT_EQ(p.C("EnergyAdjKTZgrp")->geometry(), QRect(135, 66, 177, 120));
  EXPECT_EQ(p.C<RadioGroup>("WavelengthSel")->Items(), (QStringList{"Green", "UV"}));
  EXPECT_TRUE(p.Visible("FPGAVersionlbl"));
  EXPECT_EQ(p.C<QLabel>("FPGAVersionlbl")->text(), "FPGA Ver: A7");
  EXPECT_EQ(p.StatusItems().size(), 16);
  EXPECT_EQ(p.StatusItems().at(4), "Q-SW Enabled");
  EXPECT_EQ(p.StatusItems().at(15), "EMO Switch");
  EXPECT_EQ(p.state.Masks, EdMasks());
  EXPECT_EQ(p.C<RadioGroup>("ObjSelect")->Count(), 6);
  p.ExpectTidy(kEdOverlaps);

  // A second pass lands on the same layout.
  p.Run(unit);
  // The second pass starts with the button already moved to its new parent and the boxes already
  // lowered. Positions taken relative to the current ones would drift here.
  EXPECT_EQ(p.Form(), QSize(610, 668));
  EXPECT_EQ(p.C("TurretEnCal")->parentWidget(), p.C("Turretgrp"));
  EXPECT_EQ(p.C("SystemInfoGrp")->pos(), QPoint(315, 472));
  p.ExpectTidy(kEdOverlaps);
}

TEST(ProfileLayoutTest, Rv30WithoutTurretStillReadsItsObjectives) {
  Panel p;
  // The refused turret status hides the box and gives the narrower form, but the reply to the
  // objectives query still fills the selector, so its two items are there although the user cannot
  // see them.
  p.Run(Rv30("IR/GRN", "?", 2));
  EXPECT_FALSE(p.state.Capabilities.TurretFitted);
  EXPECT_EQ(p.Form(), QSize(525, 658));
  p.ExpectHidden({"Turretgrp"});
  p.ExpectShown({"CoaxIllumAdj"});
  EXPECT_EQ(p.C<RadioGroup>("ObjSelect")->Items(), (QStringList{"Objective 1", "Objective 2"}));
  EXPECT_EQ(p.C("SystemStatusGrp")->pos(), QPoint(315, 0));
  EXPECT_EQ(p.C("SystemInfoGrp")->pos(), QPoint(315, 340));
  p.ExpectTidy(kEdOverlaps);
}

// RV-40, RV-40B in both identity forms, and KTZ models: the 525 x 658 ED layout.
TEST(ProfileLayoutTest, EdFamilySingleColumnLayouts) {
  struct Case {
    std::string model;
    std::string systemType;
    std::string wavelengths;
    // The prefix follows the system type. "CV" gives "Corvane Model", "ORBA" replaces the whole
    // model name by "R40", and the unknown "XX" gives an empty prefix, which leaves the caption
    // with a leading space.
    std::string caption;
    QStringList wavelengthItems;
    // Visibility is separate from the items. The two-wavelength sets fill the selector, three
    // wavelengths leave it visible with no items, and a single wavelength hides it.
    bool wavelengthSelVisible;
    bool fpga;
    const char* bit4;
  };
  const std::vector<Case> cases = {
      {"RV-40", "CV", "GRN/UV", "Corvane Model RV-40  SW Ver: 1.0.0.1 ComPort: 3", {"Green", "UV"}, true, true,
       "Q-SW Enabled"},
      {"RV-40B", "CV", "GRN/DUV", "Corvane Model RV-40B  SW Ver: 1.0.0.1 ComPort: 3", {"Green", "DUV"}, true,
       true, "Q-SW Enabled"},
      {"RV-40B", "ORBA", "IR/GRN", "R40  SW Ver: 1.0.0.1 ComPort: 3", {"IR", "Green"}, true, true,
       "Q-SW Enabled"},
      {"KTZ-532", "XX", "IR/GRN/UV", " Model KTZ-532  SW Ver: 1.0.0.1 ComPort: 3", {}, true, false, "Reserved"},
      {"KTZ-1064", "CV", "IR", "Corvane Model KTZ-1064  SW Ver: 1.0.0.1 ComPort: 3", {}, false, false,
       "Reserved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " " + c.systemType);
    Panel p;
    p.Run(MakeUnit(c.model, c.wavelengths, c.systemType));

    EXPECT_EQ(p.Form(), QSize(525, 658));
    EXPECT_EQ(p.window.windowTitle().toStdString(), c.caption);
    p.ExpectHidden({"ZAxisgrp", "AutoFocusgrp", "EnergyAdjBlendgrp", "Turretgrp", "CoaxIllumAdj", "PolarizationAdj"});
    p.ExpectShown({"EnergyAdjKTZgrp", "GeneralEnergyAdj", "EnergyLvlSel", "BacklightIllumAdj", "Lasergrp"});
    EXPECT_FALSE(p.Visible("EnergyModegrp")) << "EM answered ?";
    EXPECT_FALSE(p.Visible("BlendPercentKTZadj"));
    EXPECT_EQ(p.C("EnergyAdjKTZgrp")->geometry(), QRect(135, 66, 177, 120));
    EXPECT_EQ(p.C("BacklightIllumAdj")->pos(), QPoint(150, 21));
    EXPECT_EQ(p.C("SystemStatusGrp")->pos(), QPoint(315, 0));
    EXPECT_EQ(p.C("SystemInfoGrp")->geometry(), QRect(315, 340, 168, 113));
    EXPECT_EQ(p.C<RadioGroup>("WavelengthSel")->Items(), c.wavelengthItems);
    EXPECT_EQ(p.Visible("WavelengthSel"), c.wavelengthSelVisible);
    EXPECT_EQ(p.Visible("FPGAVersionlbl"), c.fpga);
    EXPECT_TRUE(p.Visible("Wavelengthslbl"));
    EXPECT_TRUE(p.Visible("SlitSizelbl"));
    EXPECT_EQ(p.StatusItems().size(), 16);
    EXPECT_EQ(p.StatusItems().at(4).toStdString(), c.bit4);
    EXPECT_EQ(p.state.Masks, EdMasks());
    EXPECT_FALSE(p.state.Capabilities.TurretFitted);
    EXPECT_FALSE(p.state.Capabilities.BlendModel);
    // This model family is not asked for its objectives outside the RV-30. The new panel therefore
    // still has the six entries of the designed selector.
    EXPECT_EQ(p.C<RadioGroup>("ObjSelect")->Count(), 6) << "no objectives asked";
    p.ExpectTidy(kEdOverlaps);
  }
}

// A unit with energy mode and polarization that is no blend model: the energy-mode box
// leaves the energy box, where it would cover the polarization field, for a free place
// in the second column: below System Information, or right of it where the client area
// has no room below (the RV-30 with turret).
TEST(ProfileLayoutTest, EnergyModeBesidePolarizationStandsOnItsOwnInTheSecondColumn) {
  struct Case {
    std::string model;
    std::string tss;
    QSize form;
    QRect info;
    // Below the information group: 340 + 113 + 5 = 458, at that group's width. Beside it: 315 +
    // 168 + 5 = 488, at the box's own width of 83, ending at 571 within the 594 of the wide client
    // area.
    QRect energyMode;
  };
  const std::vector<Case> cases = {
      {"RV-40", "?", {525, 658}, {315, 340, 168, 113}, {315, 458, 168, 51}},
      {"RV-40B", "?", {525, 658}, {315, 340, 168, 113}, {315, 458, 168, 51}},
      {"KTZ-532", "?", {525, 658}, {315, 340, 168, 113}, {315, 458, 168, 51}},
      {"RV-30", "?", {525, 658}, {315, 340, 168, 113}, {315, 458, 168, 51}},
      // The turret box above the status box pushes the information box down to 472;
      // 51 px below it would end at 640, past the client area's 609.
      {"RV-30", "0", {610, 668}, {315, 472, 168, 113}, {488, 472, 83, 51}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " TSS " + c.tss);
    Panel p;
    const Unit unit = With(MakeUnit(c.model, "IR/GRN"), [&](ProbeReplies& r) {
      // EnergyMode and Polarization return functions that edit the replies, so they can be
      // combined by calling them one after the other on the same object.
      EnergyMode(2)(r);
      Polarization("-45")(r);
      // The optional is filled only for a model that is asked for its turret status. Without the
      // test, the other models would receive a reply their units never give. The unlock reply is
      // guarded in the same way.
      if (r.TurretStatus) r.TurretStatus = c.tss;
      if (r.Unlock) r.Unlock = "0";
    });
    // A second pass (refresh, recipe recall) lands on the same layout.
    for (int pass = 1; pass <= 2; ++pass) {
      SCOPED_TRACE(pass);
      p.Run(unit);
      EXPECT_TRUE(p.state.Capabilities.EnergyModeAvailable);
      EXPECT_TRUE(p.state.Capabilities.PolarizationAvailable);
      EXPECT_FALSE(p.state.Capabilities.BlendModel);
      EXPECT_EQ(p.Form(), c.form);
      EXPECT_EQ(p.C("SystemInfoGrp")->geometry(), c.info);
      // The box has to change its parent and not just its position, since a child is clipped to
      // its parent's area. On the second pass it starts from the form and must end up there again.
      EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.Client());
      EXPECT_EQ(p.C("EnergyModegrp")->geometry(), c.energyMode);
      EXPECT_TRUE(p.Shown("EnergyModegrp"));
      // The selector stays a child of its box and moves along with it. Its index is the mode the
      // unit reported, here 2.
      EXPECT_EQ(p.C("EnergyModeSel")->parentWidget(), p.C("EnergyModegrp"));
      EXPECT_EQ(p.C<QComboBox>("EnergyModeSel")->currentIndex(), 2);
      p.ExpectShown({"PolarizationAdj", "PolarizationAdjLabel", "GeneralEnergyAdj", "WavelengthSel", "EnergyLvlSel"});
      EXPECT_EQ(p.C("PolarizationAdj")->parentWidget(), p.C("EnergyAdjKTZgrp"));
      EXPECT_EQ(p.C("EnergyAdjKTZgrp")->geometry(), QRect(135, 66, 177, 120));
      // Nothing overlaps but the energy box in front of the Laser group.
      p.ExpectTidy(kEdOverlaps);
    }
  }
}

// Energy mode without polarization, on a unit that is no blend model: the box stays in
// the energy box at top 15, over the lower edge of the two selectors' caption rows.
TEST(ProfileLayoutTest, EnergyModeWithoutPolarizationStaysInTheEnergyBox) {
  struct Case {
    const char* name;
    std::string model;
    std::string pa;
    // Polarization needs both replies: a value for the query and an accepted restoring command.
    // The last case reads 30 but is refused on writing it back, and the result is the same as for
    // a refused query.
    std::string restore;
  };
  const std::vector<Case> cases = {
      {"RV-40, PA refused", "RV-40", "?", ""},
      {"KTZ, PA refused", "KTZ-532", "?", ""},
      {"RV-30, PA refused", "RV-30", "?", ""},
      {"RV-40, PA restore refused", "RV-40", "30", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    p.Run(With(MakeUnit(c.model, "IR/GRN"), [&](ProbeReplies& r) {
      EnergyMode(1)(r);
      Polarization(c.pa, c.restore)(r);
    }));
    EXPECT_TRUE(p.state.Capabilities.EnergyModeAvailable);
    EXPECT_FALSE(p.state.Capabilities.PolarizationAvailable);
    EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.C("EnergyAdjKTZgrp"));
    // This is the place for the box when no polarization field needs the room. It covers y 15 to
    // 66 in the energy box, which reaches into both selectors and explains the two extra pairs
    // excused below.
    EXPECT_EQ(p.C("EnergyModegrp")->geometry(), QRect(86, 15, 83, 51));
    EXPECT_TRUE(p.Visible("EnergyModegrp"));
    EXPECT_FALSE(p.Visible("PolarizationAdj"));
    EXPECT_EQ(p.C<QComboBox>("EnergyModeSel")->currentIndex(), 1);
    p.ExpectTidy({{"Lasergrp", "EnergyAdjKTZgrp"}, {"EnergyModegrp", "WavelengthSel"}, {"EnergyModegrp", "EnergyLvlSel"}});
  }
}

// Every pass places the energy-mode box afresh: back into the energy box when the unit
// no longer answers "PA", out again when it does, and not left on the form of a unit of
// another model.
TEST(ProfileLayoutTest, EnergyModePlacementFollowsEveryPass) {
  Panel p;
  const Unit both = With(MakeUnit("RV-40", "IR/GRN"), [](ProbeReplies& r) {
    EnergyMode(0)(r);
    Polarization("10")(r);
  });
  // Only the polarization differs from the first unit. That unit itself must keep its value of 10,
  // because it is run again further down.
  const Unit withoutPolarization = With(both, Polarization("?", ""));

  p.Run(both);
  EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.Client());
  EXPECT_EQ(p.C("EnergyModegrp")->geometry(), QRect(315, 458, 168, 51));

  p.Run(withoutPolarization);
  EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.C("EnergyAdjKTZgrp"));
  EXPECT_EQ(p.C("EnergyModegrp")->geometry(), QRect(86, 15, 83, 51));
  EXPECT_TRUE(p.Visible("EnergyModegrp"));

  p.Run(both);
  EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.Client());
  EXPECT_EQ(p.C("EnergyModegrp")->geometry(), QRect(315, 458, 168, 51));
  EXPECT_TRUE(p.Visible("EnergyModegrp"));
  p.ExpectTidy(kEdOverlaps);

  p.Run(MakeUnit("RV-20"));
  // The RV-20 layout hides the energy box. A mode box left as a child of the client area would
  // stay visible on its own, so returning it to its parent is what makes it disappear.
  EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.C("EnergyAdjKTZgrp"));
  EXPECT_FALSE(p.Visible("EnergyModegrp"));

  p.Run(both);
  EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.Client());
  p.Run(With(MakeUnit("RV-10", "IR/GRN"), Polarization("120", "")));
  // The RV-10 is the harder case: it shows the energy box for its polarization. The mode box must
  // go back inside and be hidden explicitly as well.
  EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.C("EnergyAdjKTZgrp"));
  EXPECT_FALSE(p.Visible("EnergyModegrp"));
}

// Where neither place beside the System Information group is free, the energy-mode box
// keeps its place in the energy box. The terminal box is put in the way before the pass.
TEST(ProfileLayoutTest, EnergyModeStaysInTheEnergyBoxWithoutAFreePlaceOnTheForm) {
  struct Case {
    const char* name;
    std::string model;
    std::string tss;
    QRect obstacle;
  };
  const std::vector<Case> cases = {
      // Below the information box is taken; right of it leaves the client area.
      {"RV-40", "RV-40", "?", {315, 470, 100, 100}},
      // Lent to the form by the steps before the turret, taken back by the turret step
      // where a group stands right of the lowered information box.
      {"RV-30 with turret", "RV-30", "0", {480, 470, 100, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    // The first obstacle covers y 470 to 570 and cuts into the place at 458 to 509; the other
    // place would end at x = 571, beyond the client width of 509. The second one covers x 480 to
    // 580 and blocks the place at 488, while the place below would end past the client height of
    // 609.
    p.C("TerminalBoxgrp")->setGeometry(c.obstacle);
    p.Run(With(MakeUnit(c.model, "IR/GRN"), [&](ProbeReplies& r) {
      EnergyMode(1)(r);
      Polarization("10")(r);
      if (r.TurretStatus) r.TurretStatus = c.tss;
    }));
    EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.C("EnergyAdjKTZgrp"));
    // The same bounds as without polarization, although this unit has both. Staying in the energy
    // box is the fallback, and the box must still be visible there.
    EXPECT_EQ(p.C("EnergyModegrp")->geometry(), QRect(86, 15, 83, 51));
    EXPECT_TRUE(p.Visible("EnergyModegrp"));
  }
}

TEST(ProfileLayoutTest, EnergyBoxTakesBackItsEnergyModeBoxShownOrHiddenAsItWas) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    Panel p;
    QWidget* mode = p.C("EnergyModegrp");
    // Qt hides a widget when it gets a new parent. The visibility is therefore set after this
    // call, and the layout has to restore it itself when it moves the box back.
    mode->setParent(p.Client());
    mode->setGeometry(315, 458, 168, 51);
    mode->setVisible(shown);
    p.Run(MakeUnit("RV-20"));
    EXPECT_EQ(mode->parentWidget(), p.C("EnergyAdjKTZgrp"));
    EXPECT_EQ(mode->geometry(), EnergyKTZGroup::kEnergyModeBounds);
    // Asked relative to the energy box and not to the window: the RV-20 layout hides that box, so
    // relative to the window the answer would be false in both rounds.
    EXPECT_EQ(mode->isVisibleTo(p.C("EnergyAdjKTZgrp")), shown);
  }
  // At home it stays where the layout put it.
  Panel p;
  // The box has not left its parent, so the pass must not reset it to the designed bounds. Only a
  // box found elsewhere is put back to those.
  p.C("EnergyModegrp")->move(86, 15);
  p.Run(MakeUnit("RV-20"));
  EXPECT_EQ(p.C("EnergyModegrp")->pos(), QPoint(86, 15));
}

TEST(ProfileLayoutTest, KtzBlendModels) {
  struct Case {
    const char* name;
    std::function<void(ProbeReplies&)> replies;
    // A mode read successfully is not enough. With the trial command refused, energy mode counts
    // as missing although the unit reported mode 1.
    bool energyMode;
    bool polarization;
    // The top is 61 when the unit returned a polarization value, even if writing it back was
    // refused, and 15 with energy mode alone. With no energy mode the box is hidden and stays at
    // 110.
    QPoint energyModePos;
  };
  const std::vector<Case> cases = {
      // With both, the energy-mode box takes the wavelength selector's place.
      {"energy mode and polarization",
       [](ProbeReplies& r) {
         EnergyMode(1)(r);
         Polarization("30")(r);
       },
       true, true, {86, 61}},
      {"neither", [](ProbeReplies&) {}, false, false, {86, 110}},
      {"trial EM 1 refused", EnergyMode(1, "ERR ?"), false, false, {86, 110}},
      {"energy mode only", EnergyMode(0), true, false, {86, 15}},
      // The restoring "PA " + value is refused: no polarization, but the box moves.
      {"polarization refused on restore",
       [](ProbeReplies& r) {
         EnergyMode(0)(r);
         Polarization("30", "?")(r);
       },
       true, false, {86, 61}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Panel p;
    Unit unit = With(MakeUnit("KTZ-BL355", "IR/GRN"), c.replies);
    // A lock reply of "1" means unlocked, so the menu item for unlocking has nothing to offer and
    // must be hidden.
    unit.replies.Unlock = "1";
    p.Run(unit);

    const CapabilityFlags& flags = p.state.Capabilities;
    EXPECT_TRUE(flags.BlendModel);
    EXPECT_EQ(flags.EnergyModeAvailable, c.energyMode);
    EXPECT_EQ(flags.PolarizationAvailable, c.polarization);
    EXPECT_TRUE(flags.LaserUnlocked);
    EXPECT_FALSE(p.Item("UnlockSystemMenu")->isVisible());
    EXPECT_EQ(p.Form(), QSize(525, 658));
    EXPECT_FALSE(p.Visible("WavelengthSel"));
    // Blend models replace the wavelength and level selectors by the blend percent field. The list
    // must be empty as well as hidden, even though this unit reports two wavelengths.
    EXPECT_TRUE(p.C<RadioGroup>("WavelengthSel")->Items().isEmpty());
    EXPECT_FALSE(p.Visible("EnergyLvlSel"));
    EXPECT_TRUE(p.Visible("BlendPercentKTZadj"));
    EXPECT_EQ(p.C("BlendPercentKTZadj")->pos(), QPoint(15, 61 + 22));
    EXPECT_EQ(p.Visible("EnergyModegrp"), c.energyMode);
    EXPECT_EQ(p.C("EnergyModegrp")->parentWidget(), p.C("EnergyAdjKTZgrp")) << "blend models keep it in the box";
    EXPECT_EQ(p.C("EnergyModegrp")->pos(), c.energyModePos);
    EXPECT_EQ(p.Visible("PolarizationAdj"), c.polarization);
    EXPECT_EQ(p.C("PolarizationAdj")->isEnabled(), c.polarization);
    EXPECT_FALSE(p.Visible("FPGAVersionlbl"));
    EXPECT_EQ(p.StatusItems().at(15), "Reserved");
    for (const std::string& fault : testing::OverlappingSiblings(p.Client(), kEdOverlaps)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ControlsOutsideParent(p.Client())) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ClippedCaptions(p.Client())) ADD_FAILURE() << fault;
  }
}

TEST(ProfileLayoutTest, ObjectivesFromTno) {
  // One panel for all replies, so the count goes down as well as up. Buttons hidden for a small
  // count have to come back when a later pass reports more objectives.
  Panel p;
  struct Case {
    int tno;
    int count;
  };
  // 6 and 1 are used as they are, while 7, 0 and -1 fall back to 4. The reply -5 leaves no
  // objectives at all, which is why the last item is looked at only for a count above 0.
  for (const Case& c : std::vector<Case>{{7, 4}, {6, 6}, {0, 4}, {-1, 4}, {1, 1}, {-5, 0}}) {
    p.Run(With(MakeUnit("RV-20"), [&](ProbeReplies& r) { r.Objectives = c.tno; }));
    const auto* objectives = p.C<RadioGroup>("ObjSelect");
    EXPECT_EQ(objectives->Count(), c.count) << c.tno;
    for (int k = 1; k <= 6; ++k) {
      const std::string name = "SetObjPos" + std::to_string(k);
      const QWidget* button = p.C(name.c_str());
      // Tests the button's own flags up to its group, because the groups around it may be hidden
      // or disabled themselves. For a count of 4, buttons 1 to 4 must be on and 5 and 6 off.
      EXPECT_EQ(!button->isHidden() && button->isEnabledTo(p.C("TurretCalFunctiongrp")), k <= c.count)
          << "TNO " << c.tno << " Set#" << k;
    }
    if (c.count > 0) {
      EXPECT_EQ(objectives->Items().last(), QStringLiteral("Objective %1").arg(c.count));
    }
  }
}

TEST(ProfileLayoutTest, AngleAndServiceMenuFollowTheirReplies) {
  Panel p;
  p.Run(With(MakeUnit("RV-20"), [](ProbeReplies& r) {
    // A refused angle query hides the field and clears the flag. The second pass on the same panel
    // gives a number, so both have to be switched back on and not only off.
    r.Angle = "?";
    r.ServiceAccess = 1;
  }));
  EXPECT_FALSE(p.Visible("AngleEdit"));
  EXPECT_FALSE(p.state.Capabilities.AngleAvailable);
  EXPECT_TRUE(p.Item("ServiceWindowMenu")->isVisible());

  p.Run(With(MakeUnit("RV-20"), [](ProbeReplies& r) {
    r.Angle = "15";
    r.ServiceAccess = 0;
  }));
  EXPECT_TRUE(p.Visible("AngleEdit"));
  EXPECT_TRUE(p.state.Capabilities.AngleAvailable);
  EXPECT_FALSE(p.Item("ServiceWindowMenu")->isVisible());
}

TEST(ProfileLayoutTest, UnlockOnlyAsksKtzModels) {
  Panel p;
  // Other models leave the flag and the menu item as they are.
  p.Run(MakeUnit("RV-40"));
  EXPECT_FALSE(p.state.Capabilities.LaserUnlocked);
  EXPECT_TRUE(p.Item("UnlockSystemMenu")->isVisible());

  struct Case {
    std::string pw;
    bool unlocked;
  };
  // The reply is compared as a number, so "1.0" unlocks like "1". A refusal means the unit has no
  // lock and counts as unlocked too. The remaining numbers, 0 and 3, mean locked.
  for (const Case& c : std::vector<Case>{{"?", true}, {"1", true}, {"1.0", true}, {"0", false}, {"3", false}}) {
    p.Run(With(MakeUnit("KTZ-532"), [&](ProbeReplies& r) { r.Unlock = c.pw; }));
    EXPECT_EQ(p.state.Capabilities.LaserUnlocked, c.unlocked) << c.pw;
    EXPECT_EQ(p.Item("UnlockSystemMenu")->isVisible(), !c.unlocked) << c.pw;
  }

  // A reply that is no number ended the probes before the unlock: nothing changes.
  p.state.Capabilities.LaserUnlocked = true;
  // The last case of the loop left the panel locked with the menu item visible. Flag and item are
  // set to the opposite first, so a pass that wrongly treated the absent reply as locked would be
  // noticed.
  p.Item("UnlockSystemMenu")->setVisible(false);
  p.Run(With(MakeUnit("KTZ-532"), [](ProbeReplies& r) { r.Unlock.reset(); }));
  EXPECT_TRUE(p.state.Capabilities.LaserUnlocked);
  EXPECT_FALSE(p.Item("UnlockSystemMenu")->isVisible());
}

TEST(ProfileLayoutTest, ModelWithoutProfileKeepsTheDesignedForm) {
  Panel p;
  p.Run(MakeUnit("RV-99"));
  EXPECT_EQ(p.Form(), QSize(1107, 668));
  EXPECT_EQ(p.window.windowTitle(), "Corvane Model RV-99  SW Ver: 1.0.0.1 ComPort: 3");
  StatusMasks onlyUseLimit;
  // No family masks apply without a profile, so the other fields keep their default values. The
  // use limit is the one mask a pass sets for every unit.
  onlyUseLimit.UseLimit = kUseLimitMask;
  EXPECT_EQ(p.state.Masks, onlyUseLimit);
  EXPECT_EQ(p.StatusItems().size(), 18) << "the designed RV-20 list stays";
  EXPECT_EQ(p.StatusItems().at(0), "BL Shutter State");
  p.ExpectShown({"ZAxisgrp", "AutoFocusgrp", "Turretgrp", "EnergyAdjKTZgrp", "EnergyAdjBlendgrp", "CoaxIllumAdj"});
  EXPECT_EQ(p.C("EnergyAdjKTZgrp")->geometry(), QRect(893, 72, 177, 169));
  EXPECT_EQ(p.C<QLabel>("SerialNumberlbl")->text(), "Serial Number: 20417");
  EXPECT_EQ(p.C<QLabel>("Wavelengthslbl")->text(), "Wavelengths: IR/GRN");
  EXPECT_EQ(p.C<QLabel>("SlitSizelbl")->text(), "Slit Size: 1.5 mm");
  EXPECT_EQ(p.C<QLabel>("FWVersionlbl")->text(), "Firmware Ver: 3.12");
  // The energy box is still at its designed place, x = 893, clear of the Laser group, so that pair
  // needs no excuse here. The mode box overlaps the two selectors as designed.
  p.ExpectTidy({{"EnergyModegrp", "WavelengthSel"}, {"EnergyModegrp", "EnergyLvlSel"}});
}

TEST(ProfileLayoutTest, DemoChangesOnlyTheCaptionAndTwoLabels) {
  Panel p;
  // Takes no replies and no port: nothing is queried, and the caption has "Demo" in place of the
  // port number. Size and status list stay as designed.
  LayOutForDemo(p.window, p.state, kVersion);
  EXPECT_EQ(p.window.windowTitle(), " Software Ver: 1.0.0.1 ComPort: Demo");
  EXPECT_EQ(p.C<QLabel>("SerialNumberlbl")->text(), "Serial Number: 1234");
  EXPECT_EQ(p.C<QLabel>("FWVersionlbl")->text(), "Firmware Ver: 1.00");
  EXPECT_EQ(p.C<QLabel>("Wavelengthslbl")->text(), "Wavelengths: ----");
  EXPECT_EQ(p.Form(), QSize(1107, 668));
  EXPECT_EQ(p.StatusItems().size(), 18);
}

// Every control and menu item a plan names is in the window, once.
TEST(ProfileLayoutTest, EveryNameAPlanUsesIsOneControlOfTheWindow) {
  Panel p;
  const std::vector<Unit> units = {
      MakeUnit("RV-20"),
      With(MakeUnit("RV-10", "GRN/DUV"), Polarization("5", "")),
      With(MakeUnit("RV-30"),
           [](ProbeReplies& r) {
             EnergyMode(1)(r);
             Polarization("5")(r);
             r.TurretStatus = "0";
           }),
      With(MakeUnit("KTZ-BL1"), [](ProbeReplies& r) {
        EnergyMode(1)(r);
        Polarization("5")(r);
      }),
  };
  // Kept apart because the two kinds are looked up differently in the window: controls as widgets,
  // menu items as actions. A step of either kind names its target in the same field.
  std::set<std::string> controls, items;
  for (const Unit& unit : units) {
    LayoutInputs inputs;
    inputs.Identity = unit.identity;
    inputs.Traits = TraitsOf(unit.identity.Model);
    inputs.Replies = unit.replies;
    // The plan is computed from the snapshot and is not carried out, so the names are collected
    // without changing the panel they are then looked up in.
    inputs.Window = testing::DesignedWindow();
    for (const LayoutStep& step : PlanLayout(inputs).Steps) {
      if (step.Kind == StepKind::SetMenuItemVisible) {
        items.insert(step.Control);
      } else if (!step.Control.empty()) {
        controls.insert(step.Control);
      }
      // A reparenting step names two controls: the one to move and, in Text, its new parent. Both
      // have to exist in the window.
      if (step.Kind == StepKind::Reparent) controls.insert(step.Text);
    }
  }
  // Guards the loop below, which would pass without checking anything if the plans came out empty.
  // A name found twice would be as bad as a missing one, since a lookup by name returns just one
  // of them.
  EXPECT_GT(controls.size(), 30u);
  for (const std::string& name : controls)
    EXPECT_EQ(p.window.findChildren<QWidget*>(QString::fromStdString(name)).size(), 1) << name;
  EXPECT_EQ(items, (std::set<std::string>{"ServiceWindowMenu", "UnlockSystemMenu"}));
  for (const std::string& name : items)
    EXPECT_EQ(p.window.findChildren<QAction*>(QString::fromStdString(name)).size(), 1) << name;
}

TEST(ProfileLayoutTest, AStepTheWindowCannotCarryOutIsAProgrammingError) {
  Panel p;
  auto step = [](StepKind kind, const std::string& control) {
    LayoutStep s;
    s.Kind = kind;
    s.Control = control;
    return s;
  };
  // The control to move exists here, so the error can only come from the missing parent.
  LayoutStep reparent = step(StepKind::Reparent, "EnergyModegrp");
  reparent.Text = "NoSuchBox";
  const std::vector<std::pair<const char*, LayoutStep>> cases = {
      {"unknown control", step(StepKind::Show, "NoSuchControl")},
      {"unknown menu item", step(StepKind::SetMenuItemVisible, "NoSuchMenu")},
      {"unknown new parent", reparent},
      {"title of a field", step(StepKind::SetTitle, "AngleEdit")},
      {"caption of a group", step(StepKind::SetCaption, "Turretgrp")},
      {"items of a label", step(StepKind::SetItems, "SerialNumberlbl")},
      {"selection of a group", step(StepKind::SetCurrentIndex, "Turretgrp")},
      {"text of a group", step(StepKind::SetText, "Turretgrp")},
  };
  for (const auto& [name, bad] : cases) {
    SCOPED_TRACE(name);
    // Each plan holds the one faulty step, so no other step can cause the exception. Most of the
    // cases name a control that exists but has no such property, and a silent skip would leave the
    // window half laid out.
    LayoutPlan plan;
    plan.Steps = {bad};
    EXPECT_THROW(ApplyLayoutPlan(p.window, plan), std::logic_error);
  }
}

TEST(ProfileLayoutTest, TheFormSizeIsTheClientAreaInTheDesignedFrame) {
  Panel p;
  for (const QSize& size : {QSize(906, 658), QSize(525, 658), QSize(610, 668), QSize(1107, 668)}) {
    SetFormOuterSize(p.window, size.width(), size.height());
    EXPECT_EQ(p.Form(), size);
    // The frame takes 16 of the width and 59 of the height: a form of 906 x 658 leaves a client
    // area of 890 x 599.
    EXPECT_EQ(p.Client()->size(), size - QSize(16, 59));
    // The menu bar lies inside the main window but outside the client area. Its height is added so
    // that the client area keeps the planned size whatever the style makes of the bar.
    EXPECT_EQ(p.window.size(),
              QSize(size.width() - 16, size.height() - 59 + p.window.menuBar()->sizeHint().height()));
    EXPECT_EQ(p.view.FormOuterSize(), size) << "the view reads the same size";
  }
}

}  // namespace
}  // namespace tarvix
