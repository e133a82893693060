// Each model profile, reached the way an operator reaches it: the panel starts against a
// simulated unit of that model and lays itself out from the unit's answers.

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <functional>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include <QCheckBox>

#include "widgets/EnergyKTZGroup.h"
#include "subsystems/LayoutApply.h"
#include "widgets/SystemInfoGroup.h"
#include "widgets/SystemStatusGroup.h"
#include "widgets/CutSizeGroup.h"
#include "widgets/LabeledEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/TurretGroup.h"
#include "widgets/ZAxisGroup.h"
#include "widgets/AutoFocusGroup.h"
#include "widgets/CheckListBox.h"
#include "tarvix_version.h"

namespace tarvix::test {
namespace {

// Checks how the panel lays itself out for a simulated unit, and which lines it sends while doing
// so. Tables of cases pair a unit's configuration with the expected result. A loop builds a fresh
// port folder and panel for each case, runs FormCreate, and compares the window, the controls and
// the masks with the table. A second test clears the unit's transcript after the start, runs
// Initialize again and compares the wire lines exactly. A third overrides one reply with an
// unreadable one and checks which layout steps had already happened. The status timer has to be
// stopped before a transcript is compared, or poll lines could mix into it.
struct ProfileCase {
  std::string name;
  sim::SimConfig unit;
  QSize outerSize;
  std::vector<std::string> shown;   // visible (and enabled) controls
  std::vector<std::string> hidden;  // invisible controls
  int statusItems;
  // A single bit, compared with the whole mask. In this table bit 16 goes with 18 status items and
  // bit 2 with 16, so the two fields change together.
  std::uint32_t okToFire;
  // Ends in a space of its own, so the full title has two spaces before "SW Ver".
  std::string caption;  // the caption before " SW Ver"
  // Checks particular to one model. It may be left empty, because the loop tests it before
  // calling.
  std::function<void(TMainForm&, MainFormView&)> more;
};

// Starts from the model's stock configuration and lets the caller alter a copy, so a case spells
// out just what differs from the stock unit. An empty change leaves the stock configuration as it
// is.
sim::SimConfig Unit(const std::string& model, std::function<void(sim::SimConfig&)> change = {}) {
  sim::SimConfig c = sim::SimConfig::forModel(model);
  if (change) change(c);
  return c;
}

std::vector<ProfileCase> Cases() {
  const std::vector<std::string> rv10Hidden = {"Turretgrp", "ZAxisgrp", "AutoFocusgrp", "CoaxIllumAdj"};
  return {
      {"RV-20", Unit("RV-20", [](auto& c) { c.wavelengths = "GRN/UV"; }), {906, 658},
       {"ZAxisgrp", "AutoFocusgrp", "Turretgrp", "EnergyAdjBlendgrp", "IRLevelAdj", "GreenLevelAdj", "UVLevelAdj"},
       {"EnergyAdjKTZgrp", "FPGAVersionlbl"}, 18, 1u << 16, "Corvane Model RV-20 ",
       [](TMainForm& f, MainFormView& v) {
         EXPECT_TRUE(f.Capabilities.TurretFitted);
         EXPECT_EQ(v.Turretgrp->ObjSelect->Items().size(), 4);
         // The same place the group has when a pass breaks off before moving it. The narrower
         // 525-pixel layouts put it at x = 315 instead.
         EXPECT_EQ(v.SystemStatusGrp->pos(), QPoint(720, 0));
       }},
      {"RV-10 IR/GRN", Unit("RV-10", [](auto& c) { c.polarization = false; }), {525, 658},
       {"IRLevelAdj", "GreenLevelAdj", "BacklightIllumAdj"}, {"UVLevelAdj", "EnergyAdjKTZgrp", "Turretgrp", "ZAxisgrp", "AutoFocusgrp", "CoaxIllumAdj"},
       18, 1u << 16, "Corvane Model RV-10 ",
       [](TMainForm&, MainFormView& v) {
         EXPECT_EQ(v.SystemStatusGrp->pos(), QPoint(315, 0));
         EXPECT_EQ(v.SystemInfoGrp->pos(), QPoint(315, 340));
         EXPECT_EQ(v.Illuminationgrp->BacklightIllumAdj->pos(), QPoint(150, 21));
       }},
      {"RV-10 GRN/DUV with polarization", Unit("RV-10", [](auto& c) { c.wavelengths = "GRN/DUV"; }), {525, 658},
       {"GreenLevelAdj", "UVLevelAdj", "EnergyAdjKTZgrp", "PolarizationAdj"}, {"IRLevelAdj", "WavelengthSel", "GeneralEnergyAdj"},
       18, 1u << 16, "Corvane Model RV-10 ",
       [](TMainForm& f, MainFormView& v) {
         // One control serves both ultraviolet kinds. A unit with DUV in its wavelengths relabels
         // it instead of showing another control.
         EXPECT_EQ(v.Lasergrp->UVLevelAdj->Caption(), "DUV Level");
         // Polarization is all this unit uses of the box, with the wavelength and general energy
         // controls hidden, so the title narrows to match.
         EXPECT_EQ(v.EnergyAdjKTZgrp->title(), "Polarization");
         EXPECT_TRUE(f.Capabilities.PolarizationAvailable);
         // Directly under the system info group, which starts at y = 340 and is 113 high: 340 +
         // 113 = 453. The width of 168 matches that group too.
         EXPECT_EQ(v.EnergyAdjKTZgrp->geometry(), QRect(315, 340 + 113, 168, 70));
       }},
      {"RV-30 with turret", Unit("RV-30"), {610, 668},  // no step sets its height
       {"Turretgrp", "CoaxIllumAdj", "EnergyAdjKTZgrp", "FPGAVersionlbl"}, {"ZAxisgrp", "AutoFocusgrp", "TurretCalgrp", "StepOffsetEdit"},
       16, 1u << 2, "Corvane Model RV-30 ",
       [](TMainForm& f, MainFormView& v) {
         EXPECT_TRUE(f.Capabilities.TurretFitted);
         EXPECT_EQ(v.Turretgrp->pos(), QPoint(315, 0));
         EXPECT_EQ(v.Turretgrp->width(), 271);
         // The turret group takes the top of the second column and pushes the status group down by
         // its own height. The height is read from the widget, so this checks that the two touch,
         // not a fixed number.
         EXPECT_EQ(v.SystemStatusGrp->pos(), QPoint(315, v.Turretgrp->height()));
         // The calibration check box must belong to the turret group itself: it is visible here
         // while TurretCalgrp is hidden.
         EXPECT_EQ(v.Turretgrp->TurretEnCal->parentWidget(), static_cast<QWidget*>(v.Turretgrp));
       }},
      {"RV-30 without turret", Unit("RV-30", [](auto& c) { c.turretStatus = false; }), {525, 658},
       {"CoaxIllumAdj"}, {"Turretgrp"}, 16, 1u << 2, "Corvane Model RV-30 ",
       [](TMainForm& f, MainFormView& v) {
         // Without a turret the second column needs no extra width: the window is 525 wide,
         // against 610 with one.
         EXPECT_FALSE(f.Capabilities.TurretFitted);
         EXPECT_EQ(v.Turretgrp->ObjSelect->Items().size(), 4);  // still read
       }},
      {"RV-40", Unit("RV-40"), {525, 658},
       {"EnergyAdjKTZgrp", "WavelengthSel", "EnergyLvlSel", "GeneralEnergyAdj", "PolarizationAdj", "EnergyModegrp"},
       {"Turretgrp", "CoaxIllumAdj", "ZAxisgrp", "AutoFocusgrp", "EnergyAdjBlendgrp", "BlendPercentKTZadj"},
       16, 1u << 2, "Corvane Model RV-40 ",
       [](TMainForm&, MainFormView& v) {
         EXPECT_EQ(v.EnergyAdjKTZgrp->geometry(), QRect(135, 66, 177, 120));
         // The buttons follow the unit's wavelengths, so an index into this selector means a
         // different colour on a unit with another set.
         EXPECT_EQ(v.EnergyAdjKTZgrp->WavelengthSel->Items(), (QStringList{"IR", "Green"}));
       }},
      {"RV-40B", Unit("RV-40B"), {525, 658}, {"EnergyAdjKTZgrp", "FPGAVersionlbl"}, {"Turretgrp"},
       16, 1u << 2, "Corvane Model RV-40B ", {}},
      {"RV-40B by its code", Unit("R40"), {525, 658}, {"EnergyAdjKTZgrp"}, {"Turretgrp"},
       16, 1u << 2, "R40 ", {}},
      {"KTZ", Unit("KTZ-100", [](auto& c) { c.password = "pw"; }), {525, 658},
       {"EnergyAdjKTZgrp", "WavelengthSel", "UnlockSystemMenu"}, {"FPGAVersionlbl", "BlendPercentKTZadj"},
       16, 1u << 2, "Corvane Model KTZ-100 ",
       [](TMainForm& f, MainFormView& v) {
         // Items count from zero, so this is the fifth entry, and item 15 below is the last of the
         // 16.
         EXPECT_EQ(v.SystemStatusGrp->SystemStatusList->item(4)->text(), "Reserved");
         EXPECT_EQ(v.SystemStatusGrp->SystemStatusList->item(15)->text(), "Reserved");
         // The configured password keeps the laser locked, which is also why this case expects
         // UnlockSystemMenu to be visible.
         EXPECT_FALSE(f.Capabilities.LaserUnlocked);
       }},
      {"KTZ blend", Unit("KTZ-100BL"), {525, 658},
       {"BlendPercentKTZadj", "EnergyModegrp", "PolarizationAdj"}, {"WavelengthSel", "EnergyLvlSel", "UnlockSystemMenu"},
       16, 1u << 2, "Corvane Model KTZ-100BL ",
       [](TMainForm& f, MainFormView& v) {
         EXPECT_TRUE(f.Capabilities.BlendModel);
         EXPECT_TRUE(f.Capabilities.LaserUnlocked);  // "PW" answered "?"
         // The wavelength selector is hidden on a blend unit, but a hidden widget keeps its
         // position, so it still serves as the reference for the rows that replace it.
         EXPECT_EQ(v.EnergyAdjKTZgrp->BlendPercentKTZadj->y(), v.EnergyAdjKTZgrp->WavelengthSel->y() + 22);
         EXPECT_EQ(v.EnergyAdjKTZgrp->EnergyModegrp->y(), v.EnergyAdjKTZgrp->WavelengthSel->y());  // energy mode and polarization
       }},
      {"KTZ blend without energy mode or polarization",
       Unit("KTZ-100BL", [](auto& c) { c.energyMode = false; c.polarization = false; }), {525, 658},
       {"BlendPercentKTZadj"}, {"EnergyModegrp", "PolarizationAdj", "WavelengthSel"},
       16, 1u << 2, "Corvane Model KTZ-100BL ",
       [](TMainForm& f, MainFormView&) {
         EXPECT_FALSE(f.Capabilities.EnergyModeAvailable);
         EXPECT_FALSE(f.Capabilities.PolarizationAvailable);
       }},
  };
}

using Profiles = PanelFixture;

TEST_F(Profiles, EachModelLaysOutThePanelFromTheUnitsAnswers) {
  // The range-for keeps the returned vector alive for the whole loop, so the reference c stays
  // valid.
  for (const ProfileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // A new folder per case lets the unit be port 1 again. It is declared before the panel and so
    // outlives it, which keeps the unit there while the panel shuts down.
    ComFolder folder;
    folder.AddUnit(1, c.unit);
    PanelConfig config;
    config.Link = LinkMode::Inline;
    config.Ports = folder.Ports();
    TMainForm panel(dialogs, relauncher, config, [] { return platform::KeysHeld{}; });
    // ASSERT leaves the whole test function, so a panel that fails to start also ends the cases
    // after it.
    ASSERT_TRUE(panel.FormCreate({}));
    MainFormView& view = panel.View();

    EXPECT_EQ(FormOuterSize(panel), c.outerSize);
    // A name is a control or a menu item; "shown" also means enabled.
    auto expectVisible = [&](const std::string& name, bool visible) {
      const QString objectName = QString::fromStdString(name);
      // Widgets are looked up first and menu actions second, since a QAction is not a QWidget and
      // the first search cannot find it.
      if (QWidget* w = panel.findChild<QWidget*>(objectName)) {
        // isVisibleTo tells whether the control would show once the panel does, so the answer does
        // not depend on the panel being on screen.
        EXPECT_EQ(w->isVisibleTo(&panel), visible) << name;
        if (visible) {
          EXPECT_TRUE(w->isEnabled()) << name;
        }
      } else if (QAction* a = panel.findChild<QAction*>(objectName)) {
        EXPECT_EQ(a->isVisible(), visible) << name;
      } else {
        // Without this failure, a mistyped or renamed control in a hidden list would pass
        // unnoticed.
        ADD_FAILURE() << "no control " << name;
      }
    };
    for (const std::string& name : c.shown) expectVisible(name, true);
    for (const std::string& name : c.hidden) expectVisible(name, false);
    EXPECT_EQ(view.SystemStatusGrp->SystemStatusList->count(), c.statusItems);
    EXPECT_EQ(panel.Masks.OkToFire, c.okToFire);
    // Bit 31 alone, expected for all models and also for passes that break off early.
    EXPECT_EQ(panel.Masks.UseLimit, 0x80000000u);
    EXPECT_EQ(panel.windowTitle().toStdString(),
              c.caption + " SW Ver: " + TARVIX_FILE_VERSION + " ComPort: 1");
    EXPECT_TRUE(view.SystemStatusGrp->isEnabled());
    // An exact match on the flags also rules out selecting the item, not just ticking it.
    EXPECT_EQ(view.SystemStatusGrp->SystemStatusList->item(0)->flags(), Qt::ItemIsEnabled) << "not user-checkable";
    if (c.more) c.more(panel, view);
    panel.StatusTimer.stop();
  }
}

TEST_F(Profiles, TheConfigurationPassSendsExactlyItsLinesPerModel) {
  // The unit's energy mode and polarization are 2 and 15: the trial "EM 1" is followed by
  // the mode the unit had, and the polarization is written back as it was read.
  auto unit = [](const std::string& model, std::function<void(sim::SimConfig&)> change = {}) {
    return Unit(model, std::move(change));
  };
  const std::vector<std::string> head = {";LC:ID?", ";LC:SEC?", ";LC:XL 1"};
  const std::vector<std::string> autoFocus = {";LC:AAS?", ";LC:AHS?", ";LC:ALS?", ";LC:AFT?", ";LC:AFR?",
                                              ";LC:ADR?", ";LC:ACL?", ";LC:ZCO?", ";LC:AEN?", ";LC:ZPH?"};
  // The 2 and the 15 come from the reply overrides set in the loop below, so both places must
  // change together.
  const std::vector<std::string> edProbes = {";LC:EM?", ";LC:EM 1", ";LC:EM 2", ";LC:ED?",
                                             ";LC:PA?", ";LC:PA 15", ";LC:SW?"};
  const std::vector<std::string> turret = {";LC:TNO?", ";LC:TOP?"};
  const std::vector<std::string> common = {";LC:RR?", ";LC:RR:MAX?", ";LC:EN?", ";LC:BC?",
                                           ";LC:PM?", ";LC:IL?", ";LC:SP?", ";LC:SA?"};
  // The common lines without ";LC:RR:MAX?": an RV-10 is not asked for its rate limit.
  const std::vector<std::string> rv10Common = {";LC:RR?", ";LC:EN?", ";LC:BC?", ";LC:PM?",
                                               ";LC:IL?", ";LC:SP?", ";LC:SA?"};
  // Appends the parts in the order given, because the transcript is compared line by line. For the
  // RV-20 that makes 3 + 10 + 2 + 2 + 8 + 1 = 26 lines.
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const std::vector<std::tuple<std::string, sim::SimConfig, std::vector<std::string>>> cases = {
      {"RV-20", unit("RV-20"), join({head, autoFocus, {";LC:ZHS?", ";LC:BL 0,0"}, turret, common, {";LC:FL 0"}})},
      {"RV-10", unit("RV-10"), join({head, {";LC:PA?", ";LC:BL 0,0"}, rv10Common, {";LC:FL 0"}})},
      {"RV-30", unit("RV-30"), join({head, edProbes, {";LC:TSS?"}, turret, common, {";LC:FL 0"}})},
      {"RV-40", unit("RV-40"), join({head, edProbes, common, {";LC:FL 0"}})},
      {"RV-40 without energy mode or polarization",
       unit("RV-40", [](auto& c) { c.energyMode = false; c.polarization = false; }),
       join({head, {";LC:EM?", ";LC:ED?", ";LC:PA?", ";LC:SW?"}, common, {";LC:FL 0"}})},
      {"KTZ with a lock", unit("KTZ-100", [](auto& c) { c.password = "pw"; }),
       join({head, edProbes, common, {";LC:PW?", ";LC:FL 0"}})},
  };
  for (const auto& [name, config, lines] : cases) {
    SCOPED_TRACE(name);
    ComFolder folder;
    auto& station = folder.AddUnit(1, config);
    // Set just for units that have the feature. On the others an override would replace the unit's
    // own answer, and the case without trial and write-back could not be tested.
    if (config.energyMode) station.setReplyOverride("EM?", "2");
    if (config.polarization) station.setReplyOverride("PA?", "15");
    PanelConfig panelConfig;
    panelConfig.Link = LinkMode::Inline;
    panelConfig.Ports = folder.Ports();
    TMainForm panel(dialogs, relauncher, panelConfig, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    // Stopped before the transcript is cleared, so that no status poll lands among the lines of
    // the pass.
    panel.StatusTimer.stop();
    // Drops what the start sent, including the lines from finding the unit, leaving the second
    // pass alone to compare.
    station.clearTranscript();
    panel.Initialize();  // the pass again, as Refresh and a recall run it
    EXPECT_EQ(station.transcript(), lines);
  }
}

// A pass that a reply ends part-way still lays the panel out as far as the replies
// before it decide, caption and identity first, and then reports the error.
TEST_F(Profiles, APassThatAnErrorEndsLaysOutWhatTheRepliesBeforeItDecide) {
  struct Case {
    std::string name;
    std::string model;
    std::string key;
    std::string reply;
    std::string named;  // in the box
    // 1107 by 668 is the designed size, which stays when the pass ends before the window is
    // resized. The KTZ-100 case gets its final 525 by 658.
    QSize outerSize;
    std::function<void(TMainForm&, MainFormView&)> more;
  };
  const std::vector<Case> cases = {
      // The ED layout is there; energy mode and the second column are not.
      {"EM garbage", "RV-40", "EM?", "zz", "the energy mode could not be read", {1107, 668},
       [](TMainForm& f, MainFormView& v) {
         // The same rectangle as on a complete RV-40 pass, so the box is placed before the energy
         // mode is asked for.
         EXPECT_EQ(v.EnergyAdjKTZgrp->geometry(), QRect(135, 66, 177, 120));
         EXPECT_TRUE(v.ZAxisgrp->isHidden());
         EXPECT_EQ(v.SystemStatusGrp->SystemStatusList->count(), 16);
         EXPECT_EQ(f.Masks.OkToFire, 1u << 2);
         EXPECT_EQ(v.EnergyAdjKTZgrp->EnergyModegrp->pos(), QPoint(86, 110)) << "not placed yet";
         EXPECT_EQ(v.SystemStatusGrp->pos(), QPoint(720, 0));
       }},
      // Energy mode is read; polarization and the second column are not.
      {"PA with decimals", "RV-30", "PA?", "1.5", "the polarization could not be read", {1107, 668},
       [](TMainForm& f, MainFormView& v) {
         EXPECT_TRUE(f.Capabilities.EnergyModeAvailable);
         // Moved up from its designed y of 110 to 15, which happens once the energy mode has been
         // read.
         EXPECT_EQ(v.EnergyAdjKTZgrp->EnergyModegrp->pos(), QPoint(86, 15));
         EXPECT_FALSE(f.Capabilities.PolarizationAvailable);
         // Still at its designed place. A finished pass would have moved it into the second column
         // at x = 315.
         EXPECT_EQ(v.SystemInfoGrp->pos(), QPoint(719, 341));
       }},
      // Everything but the unlock.
      {"PW locked", "KTZ-100", "PW?", "locked", "the laser lock state could not be read", {525, 658},
       [](TMainForm& f, MainFormView& v) {
         EXPECT_FALSE(f.Capabilities.LaserUnlocked);
         EXPECT_TRUE(f.findChild<QAction*>("UnlockSystemMenu")->isVisible());
         // The lock query comes after the common settings, so the second column is already in
         // place when its reply fails.
         EXPECT_EQ(v.SystemInfoGrp->pos(), QPoint(315, 340));
         EXPECT_TRUE(v.Turretgrp->isHidden());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComFolder folder;
    // The override is in place before the panel starts, so the very first pass meets the bad
    // reply.
    folder.AddUnit(1, sim::SimConfig::forModel(c.model)).setReplyOverride(c.key, c.reply);
    // A separate dialog service per case, so the count below covers this case's boxes alone.
    ScriptedDialogService boxes;
    PanelConfig config;
    config.Link = LinkMode::Inline;
    config.Ports = folder.Ports();
    TMainForm panel(boxes, relauncher, config, [] { return platform::KeysHeld{}; });
    // The start still succeeds: an unreadable setting is reported in a box and does not make
    // FormCreate fail.
    ASSERT_TRUE(panel.FormCreate({}));
    panel.StatusTimer.stop();
    // ASSERT rather than EXPECT, because the next line indexes the first box.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(c.named), std::string::npos) << boxes.shown[0].text;
    EXPECT_EQ(panel.windowTitle().toStdString(),
              "Corvane Model " + c.model + "  SW Ver: " + TARVIX_FILE_VERSION + " ComPort: 1");
    MainFormView& view = panel.View();
    // The failing queries here all come after the opening lines of the pass, so the serial number
    // must already be showing.
    EXPECT_EQ(view.SystemInfoGrp->SerialNumberlbl->text(), "Serial Number: 1234");
    EXPECT_EQ(view.CutSizegrp->MagnificationEdit->text(), "1");
    EXPECT_EQ(panel.Masks.UseLimit, 0x80000000u);
    EXPECT_EQ(FormOuterSize(panel), c.outerSize);
    // Called without a test for empty, so each case here must supply a function; an empty one
    // would throw std::bad_function_call.
    c.more(panel, view);
  }
}

}  // namespace
}  // namespace tarvix::test
