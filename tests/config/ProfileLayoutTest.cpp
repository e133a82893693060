// The model profiles applied to the main window in the order of the settings load,
// with scripted replies: form size, what is shown and hidden, moved geometry, status
// list and masks, caption and capability flags, and a tidy look for every profile.

#include "config/ProfileLayout.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <functional>
#include <stdexcept>

#include "app/MainFormView.h"
#include "app/TerminalGroup.h"
#include "config/EnergyKTZGroup.h"
#include "config/SystemInfoGroup.h"
#include "control/AutoFocusGroup.h"
#include "control/CutSizeGroup.h"
#include "control/IlluminationGroup.h"
#include "control/LabeledEdit.h"
#include "control/LaserGroup.h"
#include "control/RadioGroup.h"
#include "control/TurretGroup.h"
#include "control/ZAxisGroup.h"
#include "status/CheckListBox.h"
#include "status/SystemStatusGroup.h"
#include "support/LayoutChecks.h"
#include "support/QtPrinters.h"

namespace tarvix {
namespace {

constexpr const char* kVersion = "1.0.0.1";
constexpr int kPort = 3;

// What the unit answers to the queries the layout depends on.
struct Unit {
  // With the defaults the unit refuses energy mode, polarization and turret status by answering
  // "?", yet accepts the setting commands. A test therefore only sets the replies it is about.
  DeviceIdentity identity;
  int sec = 0;
  std::string em = "?";        // "EM"
  std::string emTrial = "OK";  // the trial "EM 1"
  int energyMode = 0;
  std::string pa = "?";         // "PA"
  std::string paCommand = "OK";  // "PA " + value
  std::string tss = "?";
  int tno = 4;
  std::string sa = "0";
  std::string pw = "?";
};

// Fills in the identity only and leaves the query replies at their defaults. The serial number,
// firmware version and slit text are the ones the label checks expect.
Unit MakeUnit(const std::string& model, const std::string& wavelengths = "IR/GRN",
              const std::string& systemType = "CV") {
  Unit unit;
  unit.identity.SystemType = systemType;
  unit.identity.Model = model;
  unit.identity.SerialNumber = 20417;
  unit.identity.FirmwareVersion = "3.12";
  unit.identity.FpgaVersion = "A7";
  unit.identity.Wavelengths = wavelengths;
  unit.identity.SlitText = "1.5 mm";
  unit.identity.SlitSize = 1.5;
  return unit;
}

// The layout steps in the order the settings load runs them, outside demo mode.
void RunLayoutPass(MainFormView& view, const Unit& unit, StatusMasks& masks, CapabilityFlags& flags) {
  const std::string& model = unit.identity.Model;
  ApplyIdentityDisplay(view, unit.identity, kVersion, kPort);
  ApplyServiceMenu(view, unit.sec);
  // Set for each model, also one without a profile. The profile steps that follow add their own
  // masks and must leave this one standing.
  masks.UseLimit = kUseLimitMask;
  switch (SelectProfile(model)) {
    case Profile::Rv20:
      ApplyRv20Layout(view, masks, flags);
      break;
    case Profile::EdFamily:
      // The order counts here. The finish step places the status and information boxes and looks
      // for room for the energy-mode box, so energy mode and polarization must be decided before
      // it. The turret step comes last because it lowers the boxes the finish step has placed.
      ApplyEdFamilyLayout(view, unit.identity, masks, flags);
      ApplyEnergyModeCapability(view, unit.em, unit.emTrial, unit.energyMode, flags);
      ApplyEdLevelSelector(view, flags);
      ApplyEdPolarization(view, unit.pa, unit.paCommand, flags);
      ApplyEdFamilyLayoutFinish(view, unit.identity, flags);
      if (IsRv30(model)) ApplyTurretCapability(view, unit.tss, flags);
      break;
    case Profile::Rv10:
      ApplyRv10Layout(view, masks, flags);
      ApplyRv10Polarization(view, unit.pa, flags);
      ApplyRv10LevelFields(view, unit.identity.Wavelengths);
      break;
    case Profile::None:
      break;
  }
  // Depends on the model and not on the turret flag, so an RV-30 that refuses "TSS" still gets its
  // objective list.
  if (model == "RV-20" || model == "RV-30") ApplyObjectiveCount(view, unit.tno, flags);
  ApplyAngleCapability(view, unit.sa, flags);
  // For other models the step is skipped, which leaves both the flag and the menu item untouched.
  if (IsKtzModel(model)) ApplyUnlockCapability(view, unit.pw, flags);
}

class ProfileLayoutTest : public ::testing::Test {
 protected:
  ProfileLayoutTest() { window.show(); }

  // View, masks and flags belong to the fixture, so a second call works on the form the first one
  // left behind. The tests for repeated passes depend on this.
  void Run(const Unit& unit) { RunLayoutPass(view, unit, masks, flags); }

  // Visible on the form and enabled.
  bool Shown(const QWidget* w) const { return w->isVisibleTo(&window) && w->isEnabled(); }
  // Made invisible and disabled itself.
  static bool Hidden(const QWidget* w) { return w->isHidden() && w->testAttribute(Qt::WA_ForceDisabled); }
  // Looks at visibility alone and takes hidden parents into account, so a control inside a hidden
  // group counts as not visible although it was never hidden itself.
  bool Visible(const QWidget* w) const { return w->isVisibleTo(&window); }

  void ExpectShown(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) EXPECT_TRUE(Shown(w)) << testing::Describe(w) << " should be shown";
  }
  // Stricter than a failed visibility check: each widget must carry its own hidden and disabled
  // state. One that is merely inside a hidden group does not pass.
  void ExpectHidden(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) EXPECT_TRUE(Hidden(w)) << testing::Describe(w) << " should be hidden";
  }

  // No overlaps but those on purpose, nothing outside its group, no clipped caption.
  void ExpectTidy(const testing::NamePairs& onPurpose = {}) {
    // The checks return one text per finding, so each overlap becomes a failure of its own and one
    // run shows them all. Pairs listed in onPurpose are passed along as accepted overlaps.
    for (const std::string& fault : testing::OverlappingSiblings(view.Central, onPurpose))
      ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ControlsOutsideParent(view.Central)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ClippedCaptions(view.Central)) ADD_FAILURE() << fault;
    // Every visible group lies inside the client area.
    for (QWidget* group : testing::VisibleChildren(view.Central, view.Central))
      EXPECT_TRUE(view.Central->rect().contains(group->geometry())) << testing::Describe(group);
  }

  // Builds the expected masks the same way as the pass, group masks plus use limit, so that the
  // whole struct can be compared and a stray mask is noticed.
  StatusMasks EdMasks() const {
    StatusMasks m;
    ApplyGroupMasks(m, StatusGroup::EdFamily);
    m.UseLimit = kUseLimitMask;
    return m;
  }

  // The window stands before the view because the view is constructed with its address.
  QMainWindow window;
  MainFormView view{&window};
  StatusMasks masks;
  CapabilityFlags flags;
};

// The ED family's energy box lies in front of the Laser group.
const testing::NamePairs kEdOverlaps = {{"Lasergrp", "EnergyAdjKTZgrp"}};

// The four wavelength sets run on the same form one after the other. The expectations do not
// change with the set, so the test shows both that the RV-20 ignores it and that repeating the
// layout moves nothing.
TEST_F(ProfileLayoutTest, Rv20KeepsEveryGroupAndAllLevelFields) {
  for (const char* wavelengths : {"IR/GRN", "GRN/DUV", "IR/GRN/UV", "UV"}) {
    SCOPED_TRACE(wavelengths);
    Run(MakeUnit("RV-20", wavelengths));
    EXPECT_EQ(view.FormOuterSize(), QSize(906, 658));
    EXPECT_EQ(window.windowTitle(), "Corvane Model RV-20  SW Ver: 1.0.0.1 ComPort: 3");
    ExpectShown({view.Lasergrp, view.EnergyAdjBlendgrp, view.IRLevelAdj, view.GreenLevelAdj,
                 view.UVLevelAdj, view.BlendModeEn, view.CutSizegrp, view.Illuminationgrp,
                 view.CoaxIllumAdj, view.BacklightIllumAdj, view.TerminalBoxgrp, view.ZAxisgrp,
                 view.AutoFocusgrp, view.Turretgrp, view.StepOffsetEdit, view.ObjSelect,
                 view.TurretCalgrp, view.TurretEnCal, view.AngleEdit});
    ExpectHidden({view.EnergyAdjKTZgrp});
    EXPECT_TRUE(Visible(view.SystemStatusGrp));
    EXPECT_TRUE(Visible(view.SystemInfoGrp));
    EXPECT_FALSE(Visible(view.FPGAVersionlbl));
    // Stays "UV Level" even for "GRN/DUV", where the RV-10 changes the caption to "DUV Level".
    EXPECT_EQ(view.UVLevelAdj->Caption(), "UV Level");
    EXPECT_EQ(view.SystemStatusGrp->geometry(), QRect(720, 0, 167, 335));
    EXPECT_EQ(view.SystemInfoGrp->geometry(), QRect(719, 341, 168, 113));
    EXPECT_EQ(view.Turretgrp->geometry(), QRect(315, 460, 572, 137));
    EXPECT_EQ(view.BacklightIllumAdj->pos(), QPoint(229, 21));
    EXPECT_EQ(view.SystemStatusList->Items().size(), 18);
    EXPECT_EQ(view.SystemStatusList->Items().at(16), "Ok to Fire");
    // The masks follow the list positions: item 16 is "Ok to Fire" and its mask is 1 << 16 =
    // 65536. The mask for enabling is the next bit, 1 << 17 = 131072, which fits the last of the
    // 18 items.
    EXPECT_EQ(masks.OkToFire, 65536u);
    EXPECT_EQ(masks.OkToEnable, 131072u);
    EXPECT_EQ(masks.UseLimit, kUseLimitMask);
    EXPECT_TRUE(flags.TurretFitted);
    // Four because the scripted "TNO" reply is 4 unless a test changes it.
    EXPECT_EQ(view.ObjSelect->Count(), 4);
    ExpectTidy();
  }
}

// Which of the three level fields remain depends on the wavelength text. "GRN" alone matches none
// of the narrower sets in the table, so all three fields stay visible.
TEST_F(ProfileLayoutTest, Rv10LevelFieldsByWavelengthSet) {
  struct Case {
    std::string wavelengths;
    bool ir, green, uv;
    const char* uvCaption;
  };
  const std::vector<Case> cases = {
      {"IR/GRN", true, true, false, "UV Level"},      {"GRN/UV", false, true, true, "UV Level"},
      {"GRN/DUV", false, true, true, "DUV Level"},    {"IR/GRN/UV", true, true, true, "UV Level"},
      {"IR/GRN/DUV", true, true, true, "DUV Level"},  {"GRN", true, true, true, "UV Level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wavelengths);
    // A new window for each case, because the layout hides fields: on a shared form, a field left
    // over from the previous set could make a wrong result look right or the other way round.
    QMainWindow rv10Window;
    MainFormView rv10(&rv10Window);
    rv10Window.show();
    StatusMasks unitMasks;
    CapabilityFlags unitFlags;
    RunLayoutPass(rv10, MakeUnit("RV-10", c.wavelengths), unitMasks, unitFlags);

    EXPECT_EQ(rv10.FormOuterSize(), QSize(525, 658));
    EXPECT_EQ(rv10Window.windowTitle(), "Corvane Model RV-10  SW Ver: 1.0.0.1 ComPort: 3");
    const std::vector<std::pair<LabeledEdit*, bool>> fields = {
        {rv10.IRLevelAdj, c.ir}, {rv10.GreenLevelAdj, c.green}, {rv10.UVLevelAdj, c.uv}};
    for (const auto& [field, shown] : fields) {
      EXPECT_EQ(field->isVisibleTo(&rv10Window), shown) << field->objectName().toStdString();
      EXPECT_EQ(field->isEnabled(), shown) << field->objectName().toStdString();
      // The caption label is tested separately from its field, so a hidden field cannot leave its
      // text behind on the form.
      EXPECT_EQ(field->Label()->isVisibleTo(&rv10Window), shown) << field->objectName().toStdString();
    }
    EXPECT_EQ(rv10.UVLevelAdj->Caption(), QString::fromLatin1(c.uvCaption));

    // The casts give the braced list a single element type. Without them the pointers have
    // different classes and the range for cannot deduce a list.
    for (QWidget* hidden : {static_cast<QWidget*>(rv10.Turretgrp), static_cast<QWidget*>(rv10.ZAxisgrp),
                            static_cast<QWidget*>(rv10.AutoFocusgrp), static_cast<QWidget*>(rv10.CoaxIllumAdj),
                            static_cast<QWidget*>(rv10.EnergyAdjKTZgrp)})
      EXPECT_TRUE(Hidden(hidden)) << testing::Describe(hidden);
    EXPECT_TRUE(rv10.EnergyAdjBlendgrp->isVisibleTo(&rv10Window));
    EXPECT_EQ(rv10.BacklightIllumAdj->pos(), QPoint(150, 21));
    EXPECT_EQ(rv10.SystemStatusGrp->pos(), QPoint(315, 0));
    EXPECT_EQ(rv10.SystemInfoGrp->geometry(), QRect(315, 340, 168, 113));
    EXPECT_FALSE(rv10.FPGAVersionlbl->isVisibleTo(&rv10Window));
    EXPECT_EQ(rv10.SystemStatusList->Items().at(2), "LD Ext Trigger");
    EXPECT_EQ(rv10.SystemStatusList->Items().size(), 18);
    EXPECT_EQ(unitMasks.OkToFire, 65536u);
    // The scripted "PA" reply is "?" by default, which is also why the energy box is expected to
    // be hidden in this test.
    EXPECT_FALSE(unitFlags.PolarizationAvailable);
    for (const std::string& fault : testing::OverlappingSiblings(rv10.Central)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ClippedCaptions(rv10.Central)) ADD_FAILURE() << fault;
  }
}

// The RV-10 has no use for the energy box as such. When "PA" is answered, the box is shown again
// as a small polarization box with its other controls hidden. It stands directly under the
// information box: 340 + 113 = 453.
TEST_F(ProfileLayoutTest, Rv10PolarizationBoxBelowSystemInformation) {
  Unit unit = MakeUnit("RV-10", "IR/GRN");
  unit.pa = "120";
  Run(unit);
  EXPECT_TRUE(flags.PolarizationAvailable);
  ExpectShown({view.EnergyAdjKTZgrp, view.PolarizationAdj});
  ExpectHidden({view.WavelengthSel, view.EnergyLvlSel, view.GeneralEnergyAdj});
  EXPECT_FALSE(Visible(view.EnergyModegrp));
  EXPECT_FALSE(Visible(view.BlendPercentKTZadj));
  EXPECT_EQ(view.EnergyAdjKTZgrp->title(), "Polarization");
  EXPECT_EQ(view.EnergyAdjKTZgrp->geometry(), QRect(315, 453, 168, 70));
  EXPECT_EQ(view.PolarizationAdj->Caption(), "Angle (Degrees)");
  // Centred with the designed width 65 (84 - 32), then narrowed to 60.
  EXPECT_EQ(view.PolarizationAdj->geometry(), QRect(52, 37, 60, 24));
  ExpectTidy();

  // A second pass centres the narrowed field: 84 - 30.
  Run(unit);
  // The middle of the 168 px wide box is 84. In the first pass half of 65 is 32 in whole pixels,
  // which gives 52. Now the field is already 60 wide, so 84 - 30 gives 54, two pixels further
  // right.
  EXPECT_EQ(view.PolarizationAdj->geometry(), QRect(54, 37, 60, 24));
  ExpectTidy();
}

// The turret box takes the top of the second column and pushes the others down. It is 137 px high,
// so the status box starts at 137. With that box 335 px high, the information box follows at 137 +
// 335 = 472.
TEST_F(ProfileLayoutTest, Rv30WithTurretCompactsTheTurretBox) {
  Unit unit = MakeUnit("RV-30", "GRN/UV");
  unit.tss = "0";
  unit.tno = 6;
  Run(unit);
  EXPECT_TRUE(flags.TurretFitted);
  EXPECT_EQ(view.FormOuterSize(), QSize(610, 668)) << "the designed height stays";
  EXPECT_EQ(view.Turretgrp->geometry(), QRect(315, 0, 271, 137));
  ExpectShown({view.Turretgrp, view.THomebtn, view.Button1, view.ObjSelect, view.TurretEnCal,
               view.CoaxIllumAdj, view.BacklightIllumAdj, view.EnergyAdjKTZgrp, view.GeneralEnergyAdj,
               view.WavelengthSel, view.EnergyLvlSel});
  ExpectHidden({view.StepOffsetEdit, view.TurretCalgrp, view.ZAxisgrp, view.AutoFocusgrp,
                view.EnergyAdjBlendgrp, view.PolarizationAdj});
  EXPECT_EQ(view.ObjSelect->x(), 140);
  EXPECT_EQ(view.TurretCalgrp->x(), 267);
  // The box stands directly in the turret group, not in the calibration group, which is hidden
  // here and would hide its children with it.
  EXPECT_EQ(view.TurretEnCal->parentWidget(), view.Turretgrp);
  EXPECT_EQ(view.TurretEnCal->pos(), QPoint(5, 88));
  EXPECT_EQ(view.SystemStatusGrp->pos(), QPoint(315, 137));
  EXPECT_EQ(view.SystemInfoGrp->pos(), QPoint(315, 472));
  EXPECT_EQ(view.SystemInfoGrp->size(), QSize(168, 113));
  EXPECT_EQ(view.BacklightIllumAdj->pos(), QPoint(229, 21));
  EXPECT_EQ(view.EnergyAdjKTZgrp->geometry(), QRect(135, 66, 177, 120));
  // The "GRN/UV" text becomes one selector item per wavelength, with "GRN" written out as "Green".
  EXPECT_EQ(view.WavelengthSel->Items(), (QStringList{"Green", "UV"}));
  EXPECT_TRUE(Visible(view.FPGAVersionlbl));
  EXPECT_EQ(view.FPGAVersionlbl->text(), "FPGA Ver: A7");
  EXPECT_EQ(view.SystemStatusList->Items().size(), 16);
  EXPECT_EQ(view.SystemStatusList->Items().at(4), "Q-SW Enabled");
  EXPECT_EQ(view.SystemStatusList->Items().at(15), "EMO Switch");
  // Compares the complete set, so a mask outside the ED family group would fail here too.
  EXPECT_EQ(masks, EdMasks());
  EXPECT_EQ(view.ObjSelect->Count(), 6);
  ExpectTidy(kEdOverlaps);

  // A second pass lands on the same layout.
  Run(unit);
  // Checks that the steps can be repeated: the reparented control and the lowered boxes must not
  // be shifted a second time.
  EXPECT_EQ(view.FormOuterSize(), QSize(610, 668));
  EXPECT_EQ(view.TurretEnCal->parentWidget(), view.Turretgrp);
  EXPECT_EQ(view.SystemInfoGrp->pos(), QPoint(315, 472));
  ExpectTidy(kEdOverlaps);
}

// Only the "TSS" reply decides whether a turret is fitted. Without one the form falls back to the
// 525 x 658 size and the boxes return to the top of the second column, but the "TNO" count still
// fills the objective list.
TEST_F(ProfileLayoutTest, Rv30WithoutTurretStillReadsItsObjectives) {
  Unit unit = MakeUnit("RV-30", "IR/GRN");
  unit.tss = "?";
  unit.tno = 2;
  Run(unit);
  EXPECT_FALSE(flags.TurretFitted);
  EXPECT_EQ(view.FormOuterSize(), QSize(525, 658));
  ExpectHidden({view.Turretgrp});
  // The coaxial illumination belongs to the RV-30 with or without a turret. The other ED models
  // checked in this file have it hidden.
  ExpectShown({view.CoaxIllumAdj});
  EXPECT_EQ(view.ObjSelect->Items(), (QStringList{"Objective 1", "Objective 2"}));
  EXPECT_EQ(view.SystemStatusGrp->pos(), QPoint(315, 0));
  EXPECT_EQ(view.SystemInfoGrp->pos(), QPoint(315, 340));
  ExpectTidy(kEdOverlaps);
}

// RV-40, RV-40B in both identity forms, and KTZ models: the 525 x 658 ED layout.
TEST_F(ProfileLayoutTest, EdFamilySingleColumnLayouts) {
  struct Case {
    std::string model;
    std::string systemType;
    std::string wavelengths;
    // The caption's first part depends on the system type. "CV" gives "Corvane", "ORBA" turns the
    // whole model part of an RV-40B into "R40", and the unknown "XX" gives an empty name, which
    // leaves the blank in front of "Model".
    std::string caption;
    QStringList wavelengthItems;
    // Kept apart from the item list because one does not follow from the other: the KTZ-532 row
    // expects a visible selector with no items, and the KTZ-1064 row, with "IR" alone, a hidden
    // one.
    bool wavelengthSelVisible;
    bool fpga;
    // The text at position 4 of the status list, which is "Q-SW Enabled" for the RV models and
    // "Reserved" for the KTZ models.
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
    // Each case starts from the designed form, so nothing an earlier model hid or moved can affect
    // it.
    QMainWindow edWindow;
    MainFormView ed(&edWindow);
    edWindow.show();
    StatusMasks unitMasks;
    CapabilityFlags unitFlags;
    RunLayoutPass(ed, MakeUnit(c.model, c.wavelengths, c.systemType), unitMasks, unitFlags);

    EXPECT_EQ(ed.FormOuterSize(), QSize(525, 658));
    EXPECT_EQ(edWindow.windowTitle().toStdString(), c.caption);
    for (QWidget* w : std::initializer_list<QWidget*>{ed.ZAxisgrp, ed.AutoFocusgrp, ed.EnergyAdjBlendgrp,
                                                      ed.Turretgrp, ed.CoaxIllumAdj, ed.PolarizationAdj})
      EXPECT_TRUE(Hidden(w)) << testing::Describe(w);
    for (QWidget* w : std::initializer_list<QWidget*>{ed.EnergyAdjKTZgrp, ed.GeneralEnergyAdj, ed.EnergyLvlSel,
                                                      ed.BacklightIllumAdj, ed.Lasergrp})
      EXPECT_TRUE(w->isVisibleTo(&edWindow) && w->isEnabled()) << testing::Describe(w);
    EXPECT_FALSE(ed.EnergyModegrp->isVisibleTo(&edWindow)) << "EM answered ?";
    EXPECT_FALSE(ed.BlendPercentKTZadj->isVisibleTo(&edWindow));
    EXPECT_EQ(ed.EnergyAdjKTZgrp->geometry(), QRect(135, 66, 177, 120));
    EXPECT_EQ(ed.BacklightIllumAdj->pos(), QPoint(150, 21));
    EXPECT_EQ(ed.SystemStatusGrp->pos(), QPoint(315, 0));
    EXPECT_EQ(ed.SystemInfoGrp->geometry(), QRect(315, 340, 168, 113));
    EXPECT_EQ(ed.WavelengthSel->Items(), c.wavelengthItems);
    EXPECT_EQ(ed.WavelengthSel->isVisibleTo(&edWindow), c.wavelengthSelVisible);
    EXPECT_EQ(ed.FPGAVersionlbl->isVisibleTo(&edWindow), c.fpga);
    EXPECT_TRUE(ed.Wavelengthslbl->isVisibleTo(&edWindow));
    EXPECT_TRUE(ed.SlitSizelbl->isVisibleTo(&edWindow));
    EXPECT_EQ(ed.SystemStatusList->Items().size(), 16);
    EXPECT_EQ(ed.SystemStatusList->Items().at(4).toStdString(), c.bit4);
    EXPECT_EQ(unitMasks, EdMasks());
    EXPECT_FALSE(unitFlags.TurretFitted);
    EXPECT_FALSE(unitFlags.BlendModel);
    // This is the count of the designed list. The scripted "TNO" reply of 4 would show here if the
    // objective step ran for these models.
    EXPECT_EQ(ed.ObjSelect->Count(), 6) << "no objectives asked";
    for (const std::string& fault : testing::OverlappingSiblings(ed.Central, kEdOverlaps)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ControlsOutsideParent(ed.Central)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ClippedCaptions(ed.Central)) ADD_FAILURE() << fault;
  }
}

// A unit with energy mode and polarization that is no blend model: the energy-mode box
// leaves the energy box, where it would cover the polarization field, for a free place
// in the second column: below System Information, or right of it where the client area
// has no room below (the RV-30 with turret).
TEST_F(ProfileLayoutTest, EnergyModeBesidePolarizationStandsOnItsOwnInTheSecondColumn) {
  struct Case {
    std::string model;
    std::string tss;
    QSize form;
    QRect info;
    // Both places keep 5 px from the information box. Below it, y is 340 + 113 + 5 = 458 and the
    // box takes the full column width of 168. Beside it, x is 315 + 168 + 5 = 488 and the width is
    // 83.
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
    QMainWindow edWindow;
    MainFormView ed(&edWindow);
    edWindow.show();
    StatusMasks unitMasks;
    CapabilityFlags unitFlags;
    Unit unit = MakeUnit(c.model, "IR/GRN");
    // The reply text and the mode number are separate inputs of the layout step: the text tells
    // whether the unit has the feature, and the number selects the entry. They have to be set
    // together.
    unit.em = "2";
    unit.energyMode = 2;
    unit.pa = "-45";
    unit.tss = c.tss;
    unit.pw = "0";
    // A second pass (refresh, recipe recall) lands on the same layout.
    for (int pass = 1; pass <= 2; ++pass) {
      SCOPED_TRACE(pass);
      RunLayoutPass(ed, unit, unitMasks, unitFlags);
      EXPECT_TRUE(unitFlags.EnergyModeAvailable);
      EXPECT_TRUE(unitFlags.PolarizationAvailable);
      EXPECT_FALSE(unitFlags.BlendModel);
      EXPECT_EQ(ed.FormOuterSize(), c.form);
      EXPECT_EQ(ed.SystemInfoGrp->geometry(), c.info);
      // The box is now a child of the central widget, so its geometry below is in form coordinates
      // and no longer relative to the energy box.
      EXPECT_EQ(ed.EnergyModegrp->parentWidget(), ed.Central);
      EXPECT_EQ(ed.EnergyModegrp->geometry(), c.energyMode);
      EXPECT_TRUE(ed.EnergyModegrp->isVisibleTo(&edWindow));
      EXPECT_TRUE(ed.EnergyModegrp->isEnabled());
      // The selector moves along as a child of its box, so it needs no placement of its own.
      EXPECT_EQ(ed.EnergyModeSel->parentWidget(), ed.EnergyModegrp);
      EXPECT_EQ(ed.EnergyModeSel->currentIndex(), 2);
      for (QWidget* w : std::initializer_list<QWidget*>{ed.PolarizationAdj, ed.PolarizationAdj->Label(),
                                                        ed.GeneralEnergyAdj, ed.WavelengthSel, ed.EnergyLvlSel})
        EXPECT_TRUE(w->isVisibleTo(&edWindow) && w->isEnabled()) << testing::Describe(w);
      EXPECT_EQ(ed.PolarizationAdj->parentWidget(), ed.EnergyAdjKTZgrp);
      EXPECT_EQ(ed.EnergyAdjKTZgrp->geometry(), QRect(135, 66, 177, 120));
      // Nothing overlaps but the energy box in front of the Laser group.
      for (const std::string& fault : testing::OverlappingSiblings(ed.Central, kEdOverlaps)) ADD_FAILURE() << fault;
      for (const std::string& fault : testing::ControlsOutsideParent(ed.Central)) ADD_FAILURE() << fault;
      for (const std::string& fault : testing::ClippedCaptions(ed.Central)) ADD_FAILURE() << fault;
      for (QWidget* group : testing::VisibleChildren(ed.Central, ed.Central))
        EXPECT_TRUE(ed.Central->rect().contains(group->geometry())) << testing::Describe(group);
    }
  }
}

// Energy mode without polarization, on a unit that is no blend model: the box stays in
// the energy box at top 15, over the lower edge of the two selectors' caption rows.
TEST_F(ProfileLayoutTest, EnergyModeWithoutPolarizationStaysInTheEnergyBox) {
  struct Case {
    const char* name;
    std::string model;
    std::string pa;
    // The answer to writing the polarization back. A "?" here withdraws the capability even though
    // the query before it was answered, as the last case shows with "30".
    std::string paCommand;
  };
  const std::vector<Case> cases = {
      {"RV-40, PA refused", "RV-40", "?", ""},
      {"KTZ, PA refused", "KTZ-532", "?", ""},
      {"RV-30, PA refused", "RV-30", "?", ""},
      {"RV-40, PA restore refused", "RV-40", "30", "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMainWindow edWindow;
    MainFormView ed(&edWindow);
    edWindow.show();
    StatusMasks unitMasks;
    CapabilityFlags unitFlags;
    Unit unit = MakeUnit(c.model, "IR/GRN");
    unit.em = "1";
    unit.energyMode = 1;
    unit.pa = c.pa;
    unit.paCommand = c.paCommand;
    RunLayoutPass(ed, unit, unitMasks, unitFlags);
    EXPECT_TRUE(unitFlags.EnergyModeAvailable);
    EXPECT_FALSE(unitFlags.PolarizationAvailable);
    EXPECT_EQ(ed.EnergyModegrp->parentWidget(), ed.EnergyAdjKTZgrp);
    // Relative to the energy box, because the box was not moved out to the form.
    EXPECT_EQ(ed.EnergyModegrp->geometry(), QRect(86, 15, 83, 51));
    EXPECT_TRUE(ed.EnergyModegrp->isVisibleTo(&edWindow));
    EXPECT_FALSE(ed.PolarizationAdj->isVisibleTo(&edWindow));
    EXPECT_EQ(ed.EnergyModeSel->currentIndex(), 1);
    // Besides the energy box in front of the Laser group, the two selectors are accepted here as
    // covered, since at top 15 the energy-mode box reaches into their caption rows. An overlap
    // with any other control still fails.
    for (const std::string& fault : testing::OverlappingSiblings(
             ed.Central, {{"Lasergrp", "EnergyAdjKTZgrp"},
                          {"EnergyModegrp", "WavelengthSel"},
                          {"EnergyModegrp", "EnergyLvlSel"}}))
      ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ControlsOutsideParent(ed.Central)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ClippedCaptions(ed.Central)) ADD_FAILURE() << fault;
  }
}

// Every pass places the energy-mode box afresh: back into the energy box when the unit
// no longer answers "PA", out again when it does, and not left on the form of a unit of
// another model.
TEST_F(ProfileLayoutTest, EnergyModePlacementFollowsEveryPass) {
  Unit both = MakeUnit("RV-40", "IR/GRN");
  both.em = "0";
  both.pa = "10";
  // A copy that differs in the "PA" reply only, so a change of place between the passes can come
  // from nothing else.
  Unit withoutPolarization = both;
  withoutPolarization.pa = "?";

  Run(both);
  EXPECT_EQ(view.EnergyModegrp->parentWidget(), view.Central);
  // The same place as for a unit that starts this way: 5 px under the information box.
  EXPECT_EQ(view.EnergyModegrp->geometry(), QRect(315, 458, 168, 51));

  Run(withoutPolarization);
  EXPECT_EQ(view.EnergyModegrp->parentWidget(), view.EnergyAdjKTZgrp);
  EXPECT_EQ(view.EnergyModegrp->geometry(), QRect(86, 15, 83, 51));
  EXPECT_TRUE(Visible(view.EnergyModegrp));

  Run(both);
  EXPECT_EQ(view.EnergyModegrp->parentWidget(), view.Central);
  EXPECT_EQ(view.EnergyModegrp->geometry(), QRect(315, 458, 168, 51));
  EXPECT_TRUE(Visible(view.EnergyModegrp));
  ExpectTidy(kEdOverlaps);

  Unit rv20 = MakeUnit("RV-20");
  Run(rv20);
  // The RV-20 layout has no energy-mode step, yet it must fetch the box home. Otherwise it would
  // remain on the form, outside the energy box that is hidden for this model.
  EXPECT_EQ(view.EnergyModegrp->parentWidget(), view.EnergyAdjKTZgrp);
  EXPECT_FALSE(Visible(view.EnergyModegrp));

  Run(both);
  // Confirms that the box is out on the form again, so the RV-10 pass below really has something
  // to take back.
  EXPECT_EQ(view.EnergyModegrp->parentWidget(), view.Central);
  Unit rv10 = MakeUnit("RV-10", "IR/GRN");
  rv10.pa = "120";
  Run(rv10);
  EXPECT_EQ(view.EnergyModegrp->parentWidget(), view.EnergyAdjKTZgrp);
  // For this unit the energy box itself is visible as the polarization box, so the energy-mode box
  // inside it needs hiding of its own.
  EXPECT_FALSE(Visible(view.EnergyModegrp));
}

// Where neither place beside the System Information group is free, the energy-mode box
// keeps its place in the energy box. First the designed form's turret box lies below the
// information box and its auto-focus group right of it (the ED-family step that would
// hide them is left out).
TEST_F(ProfileLayoutTest, EnergyModeStaysInTheEnergyBoxWithoutAFreePlaceOnTheForm) {
  Unit unit = MakeUnit("RV-30", "IR/GRN");
  unit.em = "1";
  unit.pa = "10";
  ApplyEnergyModeCapability(view, unit.em, unit.emTrial, 1, flags);
  ApplyEdPolarization(view, unit.pa, unit.paCommand, flags);
  ApplyEdFamilyLayoutFinish(view, unit.identity, flags);
  // These two groups are the obstacles the test is built on. If either were hidden, the box could
  // find a place and the expectations below would test nothing.
  ASSERT_TRUE(Visible(view.Turretgrp));
  ASSERT_TRUE(Visible(view.AutoFocusgrp));
  EXPECT_EQ(view.SystemInfoGrp->pos(), QPoint(315, 340));
  EXPECT_EQ(view.EnergyModegrp->parentWidget(), view.EnergyAdjKTZgrp);
  // The place is that of a unit without polarization, although this one has it.
  EXPECT_EQ(view.EnergyModegrp->pos(), QPoint(86, 15));
  EXPECT_TRUE(Visible(view.EnergyModegrp));

  // Lent to the form by the steps before the turret, taken back by the turret step when
  // a group stands right of the lowered information box.
  QMainWindow rv30Window;
  MainFormView rv30(&rv30Window);
  rv30Window.show();
  CapabilityFlags rv30Flags;
  StatusMasks rv30Masks;
  ApplyEdFamilyLayout(rv30, unit.identity, rv30Masks, rv30Flags);
  ApplyEnergyModeCapability(rv30, unit.em, unit.emTrial, 1, rv30Flags);
  ApplyEdPolarization(rv30, unit.pa, unit.paCommand, rv30Flags);
  ApplyEdFamilyLayoutFinish(rv30, unit.identity, rv30Flags);
  // Makes sure the box was lent out before the turret step. Without this the later check could
  // pass simply because the box had never left.
  ASSERT_EQ(rv30.EnergyModegrp->parentWidget(), rv30.Central);
  // The group covers x 480 to 579 and y 470 to 569. The place beside the lowered information box
  // starts at 488, 472 and is 83 x 51 px, so it lies wholly inside. It has to be made visible
  // because the ED layout hid it.
  rv30.AutoFocusgrp->setGeometry(480, 470, 100, 100);
  rv30.AutoFocusgrp->setVisible(true);
  ApplyTurretCapability(rv30, "0", rv30Flags);
  EXPECT_EQ(rv30.SystemInfoGrp->pos(), QPoint(315, 472));
  // With the information box at 472 there is no room below, and the place beside it is taken, so
  // the box must go home although an earlier step had found room for it.
  EXPECT_EQ(rv30.EnergyModegrp->parentWidget(), rv30.EnergyAdjKTZgrp);
  EXPECT_EQ(rv30.EnergyModegrp->geometry(), QRect(86, 15, 83, 51));
  EXPECT_TRUE(rv30.EnergyModegrp->isVisibleTo(&rv30Window));
}

TEST_F(ProfileLayoutTest, EnergyBoxTakesBackItsEnergyModeBoxShownOrHiddenAsItWas) {
  EnergyKTZGroup* box = view.EnergyAdjKTZgrp;
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    // Qt hides a widget when its parent changes, so the visibility is set only after the move. For
    // the same reason TakeBackEnergyMode has to restore the visibility itself, which the loop
    // checks for both states.
    view.EnergyModegrp->setParent(view.Central);
    view.EnergyModegrp->setGeometry(315, 458, 168, 51);
    view.EnergyModegrp->setVisible(shown);
    box->TakeBackEnergyMode();
    EXPECT_EQ(view.EnergyModegrp->parentWidget(), box);
    // Coming from another parent, the box gets its fixed home geometry, since the form coordinates
    // mean nothing inside the energy box.
    EXPECT_EQ(view.EnergyModegrp->geometry(), EnergyKTZGroup::kEnergyModeBounds);
    EXPECT_EQ(view.EnergyModegrp->isVisibleTo(box), shown);
  }
  // At home it stays where the layout put it.
  view.EnergyModegrp->move(86, 15);
  // Calling it with the box already inside must not reset the place to the home geometry, or it
  // would undo the top 15 that the layout chose.
  box->TakeBackEnergyMode();
  EXPECT_EQ(view.EnergyModegrp->pos(), QPoint(86, 15));
}

// Blend models have no wavelength or level selector, so the energy-mode box has room inside the
// energy box and is not lent to the form, even when polarization is available.
TEST_F(ProfileLayoutTest, KtzBlendModels) {
  struct Case {
    const char* name;
    std::string em;
    std::string emTrial;
    std::string pa;
    std::string paCommand;
    bool energyMode;
    bool polarization;
    // The top follows the replies: 110 while energy mode is unavailable and the box stays hidden,
    // 15 when "PA" is refused, and 61 when "PA" is answered. The trial reply "ERR ?" counts as a
    // refusal, so the question mark need not be the whole reply.
    QPoint energyModePos;
  };
  const std::vector<Case> cases = {
      // With both, the energy-mode box takes the wavelength selector's place.
      {"energy mode and polarization", "1", "OK", "30", "OK", true, true, {86, 61}},
      {"neither", "?", "", "?", "", false, false, {86, 110}},
      {"trial EM 1 refused", "1", "ERR ?", "?", "", false, false, {86, 110}},
      {"energy mode only", "0", "OK", "?", "", true, false, {86, 15}},
      // The restoring "PA " + value is refused: no polarization, but the box moves.
      {"polarization refused on restore", "0", "OK", "30", "?", true, false, {86, 61}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QMainWindow blendWindow;
    MainFormView blend(&blendWindow);
    blendWindow.show();
    StatusMasks unitMasks;
    CapabilityFlags unitFlags;
    Unit unit = MakeUnit("KTZ-BL355", "IR/GRN");
    unit.em = c.em;
    unit.emTrial = c.emTrial;
    unit.pa = c.pa;
    unit.paCommand = c.paCommand;
    // With "1" the KTZ unit reports itself unlocked, so the flag is set and the unlock menu item
    // disappears.
    unit.pw = "1";
    RunLayoutPass(blend, unit, unitMasks, unitFlags);

    EXPECT_TRUE(unitFlags.BlendModel);
    EXPECT_EQ(unitFlags.EnergyModeAvailable, c.energyMode);
    EXPECT_EQ(unitFlags.PolarizationAvailable, c.polarization);
    EXPECT_TRUE(unitFlags.LaserUnlocked);
    EXPECT_FALSE(blend.UnlockSystemMenu->isVisible());
    EXPECT_EQ(blend.FormOuterSize(), QSize(525, 658));
    EXPECT_FALSE(blend.WavelengthSel->isVisibleTo(&blendWindow));
    // The list stays empty although the identity names "IR/GRN", which fills two items on an
    // RV-40B.
    EXPECT_TRUE(blend.WavelengthSel->Items().isEmpty());
    EXPECT_FALSE(blend.EnergyLvlSel->isVisibleTo(&blendWindow));
    EXPECT_TRUE(blend.BlendPercentKTZadj->isVisibleTo(&blendWindow));
    EXPECT_EQ(blend.BlendPercentKTZadj->pos(), QPoint(15, 61 + 22));
    EXPECT_EQ(blend.EnergyModegrp->isVisibleTo(&blendWindow), c.energyMode);
    EXPECT_EQ(blend.EnergyModegrp->parentWidget(), blend.EnergyAdjKTZgrp) << "blend models keep it in the box";
    EXPECT_EQ(blend.EnergyModegrp->pos(), c.energyModePos);
    EXPECT_EQ(blend.PolarizationAdj->isVisibleTo(&blendWindow), c.polarization);
    // Checked next to visibility because the step has to switch both: a hidden field that remained
    // enabled would otherwise go unnoticed.
    EXPECT_EQ(blend.PolarizationAdj->isEnabled(), c.polarization);
    EXPECT_FALSE(blend.FPGAVersionlbl->isVisibleTo(&blendWindow));
    EXPECT_EQ(blend.SystemStatusList->Items().at(15), "Reserved");
    for (const std::string& fault : testing::OverlappingSiblings(blend.Central, kEdOverlaps)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ControlsOutsideParent(blend.Central)) ADD_FAILURE() << fault;
    for (const std::string& fault : testing::ClippedCaptions(blend.Central)) ADD_FAILURE() << fault;
  }
}

// The counts 1 and 6 are taken as they are, while 7, 0 and -1 lead to 4 objectives and -5 to none.
// All values run on the same form, so going from 4 to 6 also shows that hidden buttons come back.
TEST_F(ProfileLayoutTest, ObjectivesFromTno) {
  struct Case {
    int tno;
    int count;
  };
  for (const Case& c : std::vector<Case>{{7, 4}, {6, 6}, {0, 4}, {-1, 4}, {1, 1}, {-5, 0}}) {
    Unit unit = MakeUnit("RV-20");
    unit.tno = c.tno;
    Run(unit);
    EXPECT_EQ(view.ObjSelect->Count(), c.count) << c.tno;
    for (int k = 0; k < 6; ++k) {
      const QPushButton* button = view.SetObjPos[k];
      // The enabled state is taken relative to the calibration group, and isHidden looks at the
      // button alone. The state of the groups around the button therefore does not influence the
      // result.
      EXPECT_EQ(!button->isHidden() && button->isEnabledTo(view.TurretCalFunctiongrp), k < c.count)
          << "TNO " << c.tno << " Set#" << k + 1;
    }
    // A count of 0 leaves an empty list, and last() must not be called on one.
    if (c.count > 0) {
      EXPECT_EQ(view.ObjSelect->Items().last(), QStringLiteral("Objective %1").arg(c.count));
    }
  }
}

// The refusing unit comes first, so the second pass has to bring the angle field back and take the
// service menu away, not just leave them as designed.
TEST_F(ProfileLayoutTest, AngleAndServiceMenuFollowTheirReplies) {
  Unit unit = MakeUnit("RV-20");
  unit.sa = "?";
  unit.sec = 1;
  Run(unit);
  EXPECT_FALSE(Visible(view.AngleEdit));
  EXPECT_FALSE(flags.AngleAvailable);
  EXPECT_TRUE(view.ServiceWindowMenu->isVisible());

  unit.sa = "15";
  unit.sec = 0;
  Run(unit);
  EXPECT_TRUE(Visible(view.AngleEdit));
  EXPECT_TRUE(flags.AngleAvailable);
  EXPECT_FALSE(view.ServiceWindowMenu->isVisible());
}

TEST_F(ProfileLayoutTest, UnlockOnlyAsksKtzModels) {
  // Other models leave the flag and the menu item as they are.
  Unit rv40 = MakeUnit("RV-40");
  rv40.pw = "0";
  Run(rv40);
  EXPECT_FALSE(flags.LaserUnlocked);
  EXPECT_TRUE(view.UnlockSystemMenu->isVisible());

  struct Case {
    std::string pw;
    bool unlocked;
  };
  // "?" means there is no lock to open and counts as unlocked. A number is compared by value, so
  // "1.0" is the same as "1", while "3" is not 1 and stays locked.
  for (const Case& c : std::vector<Case>{{"?", true}, {"1", true}, {"1.0", true}, {"0", false}, {"3", false}}) {
    // Calls the step directly, which bypasses the model check of the pass: the form is still laid
    // out for an RV-40.
    ApplyUnlockCapability(view, c.pw, flags);
    EXPECT_EQ(flags.LaserUnlocked, c.unlocked) << c.pw;
    EXPECT_EQ(view.UnlockSystemMenu->isVisible(), !c.unlocked) << c.pw;
  }

  // A reply that is no number is a conversion error and changes nothing.
  flags.LaserUnlocked = true;
  // Starts from the unlocked state with the menu item hidden, the opposite of what a locked unit
  // leaves. A step that changed something before its conversion failed would be seen.
  view.UnlockSystemMenu->setVisible(false);
  for (const std::string& reply : {std::string(), std::string("locked")}) {
    EXPECT_THROW(ApplyUnlockCapability(view, reply, flags), std::invalid_argument) << reply;
    EXPECT_TRUE(flags.LaserUnlocked);
    EXPECT_FALSE(view.UnlockSystemMenu->isVisible());
  }
}

// Without a profile only the identity, service menu, use limit and angle steps run, so sizes,
// groups and lists keep their designed state.
TEST_F(ProfileLayoutTest, ModelWithoutProfileKeepsTheDesignedForm) {
  Run(MakeUnit("RV-99"));
  EXPECT_EQ(view.FormOuterSize(), QSize(1107, 668));
  EXPECT_EQ(window.windowTitle(), "Corvane Model RV-99  SW Ver: 1.0.0.1 ComPort: 3");
  StatusMasks onlyUseLimit;
  onlyUseLimit.UseLimit = kUseLimitMask;
  EXPECT_EQ(masks, onlyUseLimit);
  EXPECT_EQ(view.SystemStatusList->Items().size(), 18) << "the designed RV-20 list stays";
  EXPECT_EQ(view.SystemStatusList->Items().at(0), "BL Shutter State");
  ExpectShown({view.ZAxisgrp, view.AutoFocusgrp, view.Turretgrp, view.EnergyAdjKTZgrp,
               view.EnergyAdjBlendgrp, view.CoaxIllumAdj});
  // In the designed form the energy box has a column of its own at x 893, away from the Laser
  // group. Only the ED layout moves it to 135, 66 in front of that group.
  EXPECT_EQ(view.EnergyAdjKTZgrp->geometry(), QRect(893, 72, 177, 169));
  EXPECT_EQ(view.SerialNumberlbl->text(), "Serial Number: 20417");
  EXPECT_EQ(view.Wavelengthslbl->text(), "Wavelengths: IR/GRN");
  EXPECT_EQ(view.SlitSizelbl->text(), "Slit Size: 1.5 mm");
  EXPECT_EQ(view.FWVersionlbl->text(), "Firmware Ver: 3.12");
  // The Laser pair is not listed because these two do not overlap here. The two selectors do lie
  // under the energy-mode box, which stays visible when no layout step hides it.
  ExpectTidy({{"EnergyModegrp", "WavelengthSel"}, {"EnergyModegrp", "EnergyLvlSel"}});
}

// This step runs on its own, without the layout pass. Wavelengths, form size and status list must
// therefore still show what the form was designed with.
TEST_F(ProfileLayoutTest, DemoChangesOnlyTheCaptionAndTwoLabels) {
  ApplyDemoIdentityDisplay(view, kVersion);
  EXPECT_EQ(window.windowTitle(), " Software Ver: 1.0.0.1 ComPort: Demo");
  EXPECT_EQ(view.SerialNumberlbl->text(), "Serial Number: 1234");
  EXPECT_EQ(view.FWVersionlbl->text(), "Firmware Ver: 1.00");
  EXPECT_EQ(view.Wavelengthslbl->text(), "Wavelengths: ----");
  EXPECT_EQ(view.FormOuterSize(), QSize(1107, 668));
  EXPECT_EQ(view.SystemStatusList->Items().size(), 18);
}

}  // namespace
}  // namespace tarvix
