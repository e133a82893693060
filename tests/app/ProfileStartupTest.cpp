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

#include "config/EnergyKTZGroup.h"
#include "config/SystemInfoGroup.h"
#include "status/SystemStatusGroup.h"
#include "control/LabeledEdit.h"
#include "control/RadioGroup.h"
#include "control/TurretGroup.h"
#include "control/ZAxisGroup.h"
#include "control/AutoFocusGroup.h"
#include "status/CheckListBox.h"
#include "tarvix_version.h"

namespace tarvix::test {
namespace {

struct ProfileCase {
  std::string name;
  sim::SimConfig unit;
  QSize outerSize;
  std::vector<std::string> shown;   // visible (and enabled) controls
  std::vector<std::string> hidden;  // invisible controls
  int statusItems;
  std::uint32_t okToFire;
  std::string caption;  // the caption before " SW Ver"
  std::function<void(TMainForm&, MainFormView&)> more;
};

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
         EXPECT_EQ(v.ObjSelect->Items().size(), 4);
         EXPECT_EQ(v.SystemStatusGrp->pos(), QPoint(720, 0));
       }},
      {"RV-10 IR/GRN", Unit("RV-10", [](auto& c) { c.polarization = false; }), {525, 658},
       {"IRLevelAdj", "GreenLevelAdj", "BacklightIllumAdj"}, {"UVLevelAdj", "EnergyAdjKTZgrp", "Turretgrp", "ZAxisgrp", "AutoFocusgrp", "CoaxIllumAdj"},
       18, 1u << 16, "Corvane Model RV-10 ",
       [](TMainForm&, MainFormView& v) {
         EXPECT_EQ(v.SystemStatusGrp->pos(), QPoint(315, 0));
         EXPECT_EQ(v.SystemInfoGrp->pos(), QPoint(315, 340));
         EXPECT_EQ(v.BacklightIllumAdj->pos(), QPoint(150, 21));
       }},
      {"RV-10 GRN/DUV with polarization", Unit("RV-10", [](auto& c) { c.wavelengths = "GRN/DUV"; }), {525, 658},
       {"GreenLevelAdj", "UVLevelAdj", "EnergyAdjKTZgrp", "PolarizationAdj"}, {"IRLevelAdj", "WavelengthSel", "GeneralEnergyAdj"},
       18, 1u << 16, "Corvane Model RV-10 ",
       [](TMainForm& f, MainFormView& v) {
         EXPECT_EQ(v.UVLevelAdj->Caption(), "DUV Level");
         EXPECT_EQ(v.EnergyAdjKTZgrp->title(), "Polarization");
         EXPECT_TRUE(f.Capabilities.PolarizationAvailable);
         EXPECT_EQ(v.EnergyAdjKTZgrp->geometry(), QRect(315, 340 + 113, 168, 70));
       }},
      {"RV-30 with turret", Unit("RV-30"), {610, 668},  // no step sets its height
       {"Turretgrp", "CoaxIllumAdj", "EnergyAdjKTZgrp", "FPGAVersionlbl"}, {"ZAxisgrp", "AutoFocusgrp", "TurretCalgrp", "StepOffsetEdit"},
       16, 1u << 2, "Corvane Model RV-30 ",
       [](TMainForm& f, MainFormView& v) {
         EXPECT_TRUE(f.Capabilities.TurretFitted);
         EXPECT_EQ(v.Turretgrp->pos(), QPoint(315, 0));
         EXPECT_EQ(v.Turretgrp->width(), 271);
         EXPECT_EQ(v.SystemStatusGrp->pos(), QPoint(315, v.Turretgrp->height()));
         EXPECT_EQ(v.TurretEnCal->parentWidget(), static_cast<QWidget*>(v.Turretgrp));
       }},
      {"RV-30 without turret", Unit("RV-30", [](auto& c) { c.turretStatus = false; }), {525, 658},
       {"CoaxIllumAdj"}, {"Turretgrp"}, 16, 1u << 2, "Corvane Model RV-30 ",
       [](TMainForm& f, MainFormView& v) {
         EXPECT_FALSE(f.Capabilities.TurretFitted);
         EXPECT_EQ(v.ObjSelect->Items().size(), 4);  // still read
       }},
      {"RV-40", Unit("RV-40"), {525, 658},
       {"EnergyAdjKTZgrp", "WavelengthSel", "EnergyLvlSel", "GeneralEnergyAdj", "PolarizationAdj", "EnergyModegrp"},
       {"Turretgrp", "CoaxIllumAdj", "ZAxisgrp", "AutoFocusgrp", "EnergyAdjBlendgrp", "BlendPercentKTZadj"},
       16, 1u << 2, "Corvane Model RV-40 ",
       [](TMainForm&, MainFormView& v) {
         EXPECT_EQ(v.EnergyAdjKTZgrp->geometry(), QRect(135, 66, 177, 120));
         EXPECT_EQ(v.WavelengthSel->Items(), (QStringList{"IR", "Green"}));
       }},
      {"RV-40B", Unit("RV-40B"), {525, 658}, {"EnergyAdjKTZgrp", "FPGAVersionlbl"}, {"Turretgrp"},
       16, 1u << 2, "Corvane Model RV-40B ", {}},
      {"RV-40B by its code", Unit("R40"), {525, 658}, {"EnergyAdjKTZgrp"}, {"Turretgrp"},
       16, 1u << 2, "R40 ", {}},
      {"KTZ", Unit("KTZ-100", [](auto& c) { c.password = "pw"; }), {525, 658},
       {"EnergyAdjKTZgrp", "WavelengthSel", "UnlockSystemMenu"}, {"FPGAVersionlbl", "BlendPercentKTZadj"},
       16, 1u << 2, "Corvane Model KTZ-100 ",
       [](TMainForm& f, MainFormView& v) {
         EXPECT_EQ(v.SystemStatusList->item(4)->text(), "Reserved");
         EXPECT_EQ(v.SystemStatusList->item(15)->text(), "Reserved");
         EXPECT_FALSE(f.Capabilities.LaserUnlocked);
       }},
      {"KTZ blend", Unit("KTZ-100BL"), {525, 658},
       {"BlendPercentKTZadj", "EnergyModegrp", "PolarizationAdj"}, {"WavelengthSel", "EnergyLvlSel", "UnlockSystemMenu"},
       16, 1u << 2, "Corvane Model KTZ-100BL ",
       [](TMainForm& f, MainFormView& v) {
         EXPECT_TRUE(f.Capabilities.BlendModel);
         EXPECT_TRUE(f.Capabilities.LaserUnlocked);  // "PW" answered "?"
         EXPECT_EQ(v.BlendPercentKTZadj->y(), v.WavelengthSel->y() + 22);
         EXPECT_EQ(v.EnergyModegrp->y(), v.WavelengthSel->y());  // energy mode and polarization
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
  for (const ProfileCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    ComFolder folder;
    folder.AddUnit(1, c.unit);
    PanelConfig config;
    config.Ports = folder.Ports();
    TMainForm panel(dialogs, relauncher, config, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    MainFormView& view = panel.View();

    EXPECT_EQ(view.FormOuterSize(), c.outerSize);
    // A name is a control or a menu item; "shown" also means enabled.
    auto expectVisible = [&](const std::string& name, bool visible) {
      const QString objectName = QString::fromStdString(name);
      if (QWidget* w = panel.findChild<QWidget*>(objectName)) {
        EXPECT_EQ(w->isVisibleTo(&panel), visible) << name;
        if (visible) {
          EXPECT_TRUE(w->isEnabled()) << name;
        }
      } else if (QAction* a = panel.findChild<QAction*>(objectName)) {
        EXPECT_EQ(a->isVisible(), visible) << name;
      } else {
        ADD_FAILURE() << "no control " << name;
      }
    };
    for (const std::string& name : c.shown) expectVisible(name, true);
    for (const std::string& name : c.hidden) expectVisible(name, false);
    EXPECT_EQ(view.SystemStatusList->count(), c.statusItems);
    EXPECT_EQ(panel.Masks.OkToFire, c.okToFire);
    EXPECT_EQ(panel.Masks.UseLimit, 0x80000000u);
    EXPECT_EQ(panel.windowTitle().toStdString(),
              c.caption + " SW Ver: " + TARVIX_FILE_VERSION + " ComPort: 1");
    EXPECT_FALSE(view.SystemStatusGrp->isEnabled());
    if (c.more) c.more(panel, view);
    panel.StatusTimer.stop();
  }
}

}  // namespace
}  // namespace tarvix::test
