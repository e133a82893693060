// The configuration pass against simulated units, as the operator reaches it: at start,
// on Tools > Refresh, on Recipe > Recall > Default 0 and after a recipe recall. Per
// model the exact lines on the wire and the controls showing the station's values; the
// edge cases of the energy probes, the level resets and the rate limit; a pass that an
// unreadable reply ends; and the recipes saved, changed and recalled.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <functional>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "support/MenuCaption.h"
#include "widgets/SystemInfoGroup.h"
#include "widgets/LaserGroup.h"
#include "widgets/AutoFocusGroup.h"
#include "widgets/LabeledEdit.h"
#include "widgets/ZAxisGroup.h"
#include "widgets/RadioGroup.h"
#include "widgets/TPlusSpinEdit.h"

namespace tarvix::test {
namespace {

using WireLines = std::vector<std::string>;

WireLines Join(const std::vector<WireLines>& parts) {
  WireLines all;
  for (const WireLines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

int CountOf(const WireLines& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

const WireLines kHead = {";LC:ID?", ";LC:SEC?", ";LC:XL 1"};
const WireLines kAutoFocus = {";LC:AAS?", ";LC:AHS?", ";LC:ALS?", ";LC:AFT?", ";LC:AFR?",
                          ";LC:ADR?", ";LC:ACL?", ";LC:ZCO?", ";LC:AEN?", ";LC:ZPH?"};
// The unit's energy mode is 2 and its polarization 45: both go back as they were read.
const WireLines kEdEnergy = {";LC:EM?", ";LC:EM 1", ";LC:EM 2", ";LC:ED?", ";LC:PA?", ";LC:PA 45", ";LC:SW?"};
const WireLines kTurret = {";LC:TNO?", ";LC:TOP?"};
const WireLines kCommon = {";LC:RR?", ";LC:RR:MAX?", ";LC:EN?", ";LC:BC?", ";LC:PM?", ";LC:IL?", ";LC:SP?", ";LC:SA?"};
const WireLines kRv10Common = {";LC:RR?", ";LC:EN?", ";LC:BC?", ";LC:PM?", ";LC:IL?", ";LC:SP?", ";LC:SA?"};
const WireLines kEnd = {";LC:FL 0"};

// Settings unlike the simulated unit's factory ones, so that every control must be
// filled from the unit to show them.
void StationValues(sim::SimStation& s) {
  sim::SimSettings& v = s.settings();
  v.repRate = 35;
  v.burstCount = 12;
  v.pulseMode = 2;
  v.coax = 300;
  v.backlight = 700;
  v.xSize = 12.5;
  v.ySize = 7.0;
  v.angle = -15;
  v.zHomeSpeed = 2500;
  v.wavelengthCode = 2;
  v.levelIndex = 1;
  v.generalLevel = 650;
  v.blendPercent = 300;
  v.energyMode = 2;
  v.polarization = 45;
  v.objective = 3;
  v.blendLevels.assign(v.blendLevels.size(), 400);
  s.handleLine(";LC:EN 1");
}

sim::SimConfig Unit(const std::string& model, const std::function<void(sim::SimConfig&)>& change = {}) {
  sim::SimConfig c = sim::SimConfig::forModel(model);
  if (change) change(c);
  return c;
}

class SettingsLoad : public PanelFixture {
 public:
  // A panel started on the unit as COM1 of the folder, its poll stopped, the unit
  // holding StationValues.
  sim::PtyServer& StartOn(const sim::SimConfig& config, ComFolder& folder) {
    auto& unit = folder.AddUnit(1, config);
    unit.withStation([](sim::SimStation& s) { StationValues(s); });
    PanelConfig panelConfig;
    panelConfig.Link = LinkMode::Inline;
    panelConfig.Ports = folder.Ports();
    form = std::make_unique<TMainForm>(dialogs, relauncher, panelConfig, [] { return platform::KeysHeld{}; });
    EXPECT_TRUE(form->FormCreate({}));
    form->StatusTimer.stop();
    // The connect made the laser safe ("FL 0", "EN 0"); the unit is armed again for the
    // passes the tests run.
    unit.withStation([](sim::SimStation& s) { s.handleLine(";LC:EN 1"); });
    unit.clearTranscript();
    return unit;
  }
  sim::PtyServer& StartOn(const sim::SimConfig& config) { return StartOn(config, units); }

  // The panel as a pass leaves it: sending again, polling, nothing queued, the terminal empty.
  void ExpectPassEnded() {
    EXPECT_FALSE(form->Comm.CommandsInhibited);
    EXPECT_TRUE(form->StatusTimer.isActive());
    EXPECT_EQ(form->Queue.Count(), 0) << "filling a control queued a command";
    EXPECT_FALSE(form->Queue.QueuePending);
    EXPECT_TRUE(form->ResponseList()->toPlainText().isEmpty());
  }

  // The controls every unit fills, showing StationValues.
  void ExpectCommonValues(double rateLimit) {
    MainFormView& v = form->View();
    EXPECT_EQ(v.Lasergrp->RepRateAdj->Value(), 35);
    EXPECT_EQ(v.Lasergrp->RepRateAdj->MaxValue(), rateLimit);
    EXPECT_EQ(v.Lasergrp->BurstCountAdj->Value(), 12);
    EXPECT_EQ(v.Lasergrp->SystemModeSel->currentIndex(), 2);
    EXPECT_TRUE(v.Lasergrp->LaserEnableBtn->isChecked());
    EXPECT_EQ(v.Illuminationgrp->CoaxIllumAdj->text(), "300");
    EXPECT_EQ(v.Illuminationgrp->BacklightIllumAdj->text(), "700");
    EXPECT_EQ(v.CutSizegrp->MagnificationEdit->text(), "1");
    EXPECT_EQ(v.CutSizegrp->XSizeEdit->text(), "12.5");
    EXPECT_EQ(v.CutSizegrp->YSizeEdit->text(), "7");
    EXPECT_EQ(v.CutSizegrp->AngleEdit->text(), "-15");
  }

  void ExpectEdEnergy(int wavelengthButton) {
    EnergyKTZGroup& box = *form->View().EnergyAdjKTZgrp;
    EXPECT_EQ(box.GeneralEnergyAdj->text(), "650");
    EXPECT_EQ(box.EnergyLvlSel->ItemIndex(), 1);
    EXPECT_EQ(box.WavelengthSel->ItemIndex(), wavelengthButton);
    EXPECT_EQ(box.EnergyModeSel->currentIndex(), 2);
    EXPECT_EQ(box.PolarizationAdj->text(), "45");
    EXPECT_EQ(form->State.Energy.GeneralLevel, 650);
    EXPECT_EQ(form->State.Energy.LevelIndex, 1);
    EXPECT_EQ(form->State.Energy.WavelengthCode, 2);
    EXPECT_EQ(form->State.Energy.EnergyMode, 2);
  }
};

TEST_F(SettingsLoad, EachModelSendsExactlyItsPassAndShowsTheStationsValues) {
  struct Case {
    std::string name;
    sim::SimConfig unit;
    WireLines lines;
    std::function<void(SettingsLoad&, TMainForm&, sim::PtyServer&)> more;
  };
  const std::vector<Case> cases = {
      {"RV-20", Unit("RV-20", [](auto& c) { c.wavelengths = "IR/GRN/UV"; }),
       Join({kHead, kAutoFocus, {";LC:ZHS?", ";LC:BL 0,0"}, kTurret, kCommon, kEnd}),
       [](SettingsLoad& t, TMainForm& f, sim::PtyServer& unit) {
         MainFormView& v = f.View();
         t.ExpectCommonValues(50);
         EXPECT_EQ(v.ZAxisgrp->ZAxisHomeSpeedEdit->text(), "2500");
         EXPECT_EQ(v.Lasergrp->IRLevelAdj->text(), "0");
         EXPECT_EQ(v.Lasergrp->GreenLevelAdj->text(), "0");
         EXPECT_EQ(v.Turretgrp->ObjSelect->ItemIndex(), 2);
         unit.withStation([](sim::SimStation& s) {
           EXPECT_EQ(s.settings().blendLevels, (std::vector<int>{0, 0}));
         });
       }},
      {"RV-10 IR/GRN", Unit("RV-10"), Join({kHead, {";LC:PA?", ";LC:BL 0,0"}, kRv10Common, kEnd}),
       [](SettingsLoad& t, TMainForm& f, sim::PtyServer& unit) {
         MainFormView& v = f.View();
         t.ExpectCommonValues(100);
         EXPECT_EQ(v.EnergyAdjKTZgrp->PolarizationAdj->text(), "45");
         EXPECT_EQ(v.Lasergrp->IRLevelAdj->text(), "0");
         EXPECT_EQ(v.Lasergrp->GreenLevelAdj->text(), "0");
         unit.withStation([](sim::SimStation& s) {
           EXPECT_EQ(s.settings().blendLevels, (std::vector<int>{0, 0}));
         });
       }},
      {"RV-10 IR/GRN/DUV", Unit("RV-10", [](auto& c) { c.wavelengths = "IR/GRN/DUV"; }),
       Join({kHead, {";LC:PA?", ";LC:BL 0,0,0"}, kRv10Common, kEnd}),
       [](SettingsLoad& t, TMainForm& f, sim::PtyServer& unit) {
         MainFormView& v = f.View();
         t.ExpectCommonValues(100);
         for (LabeledEdit* level : {v.Lasergrp->IRLevelAdj, v.Lasergrp->GreenLevelAdj, v.Lasergrp->UVLevelAdj})
           EXPECT_EQ(level->text(), "0") << level->objectName().toStdString();
         unit.withStation([](sim::SimStation& s) {
           EXPECT_EQ(s.settings().blendLevels, (std::vector<int>{0, 0, 0}));
         });
       }},
      {"RV-30 with turret", Unit("RV-30"), Join({kHead, kEdEnergy, {";LC:TSS?"}, kTurret, kCommon, kEnd}),
       [](SettingsLoad& t, TMainForm& f, sim::PtyServer&) {
         t.ExpectCommonValues(50);
         t.ExpectEdEnergy(1);
         EXPECT_EQ(f.View().Turretgrp->ObjSelect->ItemIndex(), 2);
         EXPECT_TRUE(f.View().Turretgrp->isVisibleTo(&f));
       }},
      {"RV-30 without turret", Unit("RV-30", [](auto& c) { c.turretStatus = false; }),
       Join({kHead, kEdEnergy, {";LC:TSS?"}, kTurret, kCommon, kEnd}),
       [](SettingsLoad& t, TMainForm& f, sim::PtyServer&) {
         t.ExpectCommonValues(50);
         EXPECT_EQ(f.View().Turretgrp->ObjSelect->ItemIndex(), 2) << "read all the same";
         EXPECT_FALSE(f.View().Turretgrp->isVisibleTo(&f));
       }},
      {"RV-40", Unit("RV-40", [](auto& c) { c.repRateMax = 80; }), Join({kHead, kEdEnergy, kCommon, kEnd}),
       [](SettingsLoad& t, TMainForm&, sim::PtyServer&) {
         t.ExpectCommonValues(80);
         t.ExpectEdEnergy(1);
       }},
      {"RV-40B", Unit("RV-40B"), Join({kHead, kEdEnergy, kCommon, kEnd}),
       [](SettingsLoad& t, TMainForm&, sim::PtyServer&) {
         t.ExpectCommonValues(50);
         t.ExpectEdEnergy(1);
       }},
      {"KTZ blend", Unit("KTZ-100BL"), Join({kHead, kEdEnergy, kCommon, {";LC:PW?"}, kEnd}),
       [](SettingsLoad& t, TMainForm& f, sim::PtyServer&) {
         EnergyKTZGroup& box = *f.View().EnergyAdjKTZgrp;
         t.ExpectCommonValues(50);
         EXPECT_EQ(box.BlendPercentKTZadj->text(), "300");
         EXPECT_EQ(box.GeneralEnergyAdj->text(), "650");
         EXPECT_EQ(box.EnergyModeSel->currentIndex(), 2);
         EXPECT_EQ(box.PolarizationAdj->text(), "45");
         EXPECT_EQ(f.State.Energy.BlendPercent, 300);
         EXPECT_EQ(f.State.Energy.EnergyMode, 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComFolder folder;
    auto& unit = StartOn(c.unit, folder);
    {
      // Controls away from the unit's values, so that the pass changes each of them; a
      // change made by code runs no handler here.
      LaserGroup& laser = *form->View().Lasergrp;
      const QSignalBlocker quietEnable(laser.LaserEnableBtn);
      const QSignalBlocker quietMode(laser.SystemModeSel);
      laser.LaserEnableBtn->setChecked(false);
      laser.SystemModeSel->setCurrentIndex(0);
      form->View().Turretgrp->ObjSelect->SetItemIndex(0);
      form->View().EnergyAdjKTZgrp->WavelengthSel->SetItemIndex(-1);
    }
    form->Initialize();  // the pass again, as Refresh and a recall run it
    EXPECT_EQ(unit.transcript(), c.lines);
    ExpectPassEnded();
    c.more(*this, *form, unit);
    EXPECT_TRUE(dialogs.shown.empty());
    form.reset();
  }
}

// The RV-20's auto-focus and Z settings come back with the pass: the post-home position in
// tenths, and a mode that moves the Z motor by itself hides the manual movement box.
TEST_F(SettingsLoad, AnRv20ShowsItsPostHomePositionAndHidesTheMovementBoxInAutoZModes) {
  auto& unit = StartOn(Unit("RV-20"));
  MainFormView& v = form->View();
  unit.withStation([](sim::SimStation& s) {
    s.settings().postHome = 125;
    s.settings().afMode = 3;
  });
  v.Refresh1->trigger();
  EXPECT_EQ(v.ZAxisgrp->PostHomePosEdit->text(), "12.5");
  EXPECT_EQ(v.AutoFocusgrp->AutoFocusModeSel->currentIndex(), 3);
  EXPECT_FALSE(v.ZAxisgrp->ZAxisMovementgrp->isVisibleTo(form.get()));
  EXPECT_EQ(CountOf(unit.transcript(), ";LC:AEN 3"), 0) << "setting the selector sends nothing";

  unit.withStation([](sim::SimStation& s) { s.settings().afMode = 1; });
  v.Refresh1->trigger();
  EXPECT_TRUE(v.ZAxisgrp->ZAxisMovementgrp->isVisibleTo(form.get()));
  ExpectPassEnded();
}

// The values the pass stores are the ones a refused entry falls back to.
TEST_F(SettingsLoad, RefusedEntriesFallBackToTheUnitsValues) {
  StartOn(Unit("RV-20"));
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  MainFormView& v = form->View();
  const std::vector<std::pair<LabeledEdit*, QString>> cases = {
      {v.Illuminationgrp->BacklightIllumAdj, "700"},
      {v.CutSizegrp->XSizeEdit, "12.5"},
      {v.CutSizegrp->AngleEdit, "-15"},
      {v.ZAxisgrp->ZAxisHomeSpeedEdit, "2500"},
      {v.CutSizegrp->MagnificationEdit, "1"},
  };
  for (const auto& [field, value] : cases) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "99999");  // above every one of their ranges
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), value) << field->objectName().toStdString();
  }
  EXPECT_EQ(form->Queue.Count(), 0);
}

TEST_F(SettingsLoad, AnEnergyModeTrialRefusedSendsNoModeAndHidesTheBox) {
  auto& unit = StartOn(Unit("RV-40"));
  unit.setReplyOverride(";LC:EM 1", "?");
  form->Initialize();
  const WireLines lines = unit.transcript();
  EXPECT_EQ(WireLines(lines.begin() + 3, lines.begin() + 6), (WireLines{";LC:EM?", ";LC:EM 1", ";LC:ED?"}));
  EXPECT_FALSE(form->Capabilities.EnergyModeAvailable);
  EXPECT_FALSE(form->View().EnergyAdjKTZgrp->EnergyModegrp->isVisibleTo(form.get()));
  ExpectPassEnded();
}

TEST_F(SettingsLoad, TheUnitsEnergyModeSurvivesTheTrial) {
  auto& unit = StartOn(Unit("KTZ-100"));
  form->Initialize();
  const WireLines lines = unit.transcript();
  EXPECT_EQ(WireLines(lines.begin() + 3, lines.begin() + 6), (WireLines{";LC:EM?", ";LC:EM 1", ";LC:EM 2"}));
  unit.withStation([](sim::SimStation& s) { EXPECT_EQ(s.settings().energyMode, 2); });
  EXPECT_EQ(form->View().EnergyAdjKTZgrp->EnergyModeSel->currentIndex(), 2);
}

// Whatever the unit held, every pass (Refresh included) resets the levels on an RV-20 and on
// an RV-10 with one of the listed wavelength sets.
TEST_F(SettingsLoad, EveryPassResetsTheLevels) {
  for (const std::string model : {"RV-20", "RV-10"}) {
    SCOPED_TRACE(model);
    ComFolder folder;
    auto& unit = StartOn(Unit(model, [](auto& c) { c.wavelengths = "GRN/UV"; }), folder);
    for (int pass = 0; pass < 2; ++pass) {
      unit.withStation([](sim::SimStation& s) { s.settings().blendLevels = {250, 750}; });
      unit.clearTranscript();
      form->View().Refresh1->trigger();
      EXPECT_EQ(CountOf(unit.transcript(), ";LC:BL 0,0"), 1);
      unit.withStation([](sim::SimStation& s) { EXPECT_EQ(s.settings().blendLevels, (std::vector<int>{0, 0})); });
      EXPECT_EQ(form->View().Lasergrp->GreenLevelAdj->text(), "0");
      ExpectPassEnded();
    }
    form.reset();
  }
}

TEST_F(SettingsLoad, TheRateLimitIsFiftyWithoutTheQueryAndAHundredOnAnRv10Unasked) {
  {
    ComFolder folder;
    auto& unit = StartOn(Unit("RV-40", [](auto& c) {
                           c.repRateMaxQuery = false;
                           c.repRateMax = 80;
                         }),
                         folder);
    form->Initialize();
    EXPECT_EQ(CountOf(unit.transcript(), ";LC:RR:MAX?"), 1);
    EXPECT_EQ(form->View().Lasergrp->RepRateAdj->MaxValue(), 50);
    form.reset();
  }
  auto& unit = StartOn(Unit("RV-10", [](auto& c) { c.repRateMax = 30; }));
  form->Initialize();
  EXPECT_EQ(CountOf(unit.transcript(), ";LC:RR:MAX?"), 0);
  EXPECT_EQ(form->View().Lasergrp->RepRateAdj->MaxValue(), 100);
}

// The rate is assigned before its limit; a rate above the limit of the previous pass
// still shows as the unit has it once the unit's own limit allows it.
TEST_F(SettingsLoad, ARateAboveTheOldLimitShowsOnceTheNewLimitAllowsIt) {
  auto& unit = StartOn(Unit("RV-40", [](auto& c) { c.repRateMax = 150; }));
  unit.setReplyOverride("RR:MAX?", "?");
  form->Initialize();
  ASSERT_EQ(form->View().Lasergrp->RepRateAdj->MaxValue(), 50);
  unit.clearReplyOverride("RR:MAX?");
  unit.withStation([](sim::SimStation& s) { s.settings().repRate = 120; });
  form->Initialize();
  EXPECT_EQ(form->View().Lasergrp->RepRateAdj->MaxValue(), 150);
  EXPECT_EQ(form->View().Lasergrp->RepRateAdj->Value(), 120);
  EXPECT_EQ(form->Queue.Count(), 0);
}

// The pulse mode read from the unit is the one the Fire button goes by: a single shot
// never shows "Stop".
TEST_F(SettingsLoad, ThePulseModeReadFromTheUnitIsTheOneFireGoesBy) {
  auto& unit = StartOn(Unit("RV-20"));
  unit.withStation([](sim::SimStation& s) { s.settings().pulseMode = 1; });
  form->View().Refresh1->trigger();
  ASSERT_EQ(form->View().Lasergrp->SystemModeSel->currentIndex(), 1);
  QPushButton* fire = form->View().Lasergrp->FireStopbtn;
  fire->setEnabled(true);  // as a poll of the armed unit leaves it
  fire->click();
  EXPECT_EQ(fire->text(), "Fire");
  EXPECT_EQ(form->Queue.Count(), 1);
  EXPECT_EQ(form->Queue.Slot(0), "FL 2");
}

TEST_F(SettingsLoad, InDemoModeThePassSendsNothingAndThePollStaysOff) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start({"-demo"}));
  form->StatusTimer.stop();
  unit.clearTranscript();
  form->View().Refresh1->trigger();
  EXPECT_TRUE(unit.transcript().empty());
  // "LR 0" goes where every command of a demo panel goes; the pass after it sends nothing.
  form->View().Default01->trigger();
  // A demo panel waits for no reply: the line reaches the unit a moment later.
  ASSERT_TRUE(unit.waitForLines(1, std::chrono::milliseconds(2000)));
  QTest::qWait(100);
  EXPECT_EQ(unit.transcript(), (WireLines{";LC:LR 0"}));
  EXPECT_FALSE(form->StatusTimer.isActive());
  EXPECT_EQ(form->View().SystemInfoGrp->SerialNumberlbl->text(), "Serial Number: 1234");
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Entering Demo Mode"}));
}

TEST_F(SettingsLoad, WavelengthTwoOnAGreenDeepUvUnitSelectsGreen) {
  StartOn(Unit("RV-40", [](auto& c) { c.wavelengths = "GRN/DUV"; }));
  form->Initialize();
  RadioGroup& selector = *form->View().EnergyAdjKTZgrp->WavelengthSel;
  EXPECT_EQ(selector.Items(), (QStringList{"Green", "DUV"}));
  EXPECT_EQ(selector.ItemIndex(), 0);
  EXPECT_EQ(form->State.Energy.WavelengthCode, 2);
}

// A pass that ends at a reply it cannot read tells the operator once, naming the
// setting, shows what came before, and leaves the panel sending and polling.
TEST_F(SettingsLoad, APassEndedByAnUnreadableReplyNamesTheSettingAndThePanelGoesOn) {
  struct Case {
    std::string name;
    std::string model;
    std::string key;
    std::string reply;
    std::string named;  // in the box
    std::function<void(MainFormView&)> shown;
  };
  const std::vector<Case> cases = {
      {"ED without a comma", "RV-40", "ED?", "444", "the energy setting could not be read",
       [](MainFormView& v) { EXPECT_EQ(v.EnergyAdjKTZgrp->GeneralEnergyAdj->text(), "650") << "as before"; }},
      {"IL without a comma", "RV-20", "IL?", "111", "the illumination levels could not be read",
       [](MainFormView& v) {
         EXPECT_EQ(v.Lasergrp->BurstCountAdj->Value(), 77) << "read before it";
         EXPECT_EQ(v.Illuminationgrp->CoaxIllumAdj->text(), "300") << "as before";
         EXPECT_EQ(v.CutSizegrp->XSizeEdit->text(), "12.5") << "never read";
       }},
      {"SP with a decimal comma", "KTZ-100", "SP?", "33,0;7,0", "the cut size could not be read",
       [](MainFormView& v) {
         EXPECT_EQ(v.Illuminationgrp->BacklightIllumAdj->text(), "222") << "read before it";
         EXPECT_EQ(v.CutSizegrp->XSizeEdit->text(), "12.5") << "as before";
         EXPECT_EQ(v.CutSizegrp->AngleEdit->text(), "-15") << "never read";
       }},
      {"RR:MAX empty", "RV-30", "RR:MAX?", "", "the repetition rate limit could not be read",
       [](MainFormView& v) {
         EXPECT_EQ(v.Lasergrp->RepRateAdj->Value(), 44) << "read before it";
         EXPECT_EQ(v.Lasergrp->BurstCountAdj->Value(), 12) << "never read";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComFolder folder;
    auto& unit = StartOn(Unit(c.model), folder);
    // The unit moves on; the reload reads the new values up to the reply it cannot read.
    unit.withStation([](sim::SimStation& s) {
      s.settings().repRate = 44;
      s.settings().burstCount = 77;
      s.settings().backlight = 222;
      s.settings().coax = 111;
      s.settings().generalLevel = 444;
      s.settings().xSize = 33;
      s.settings().angle = 5;
    });
    unit.setReplyOverride(c.key, c.reply);
    dialogs.shown.clear();
    form->View().Refresh1->trigger();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Error);
    EXPECT_NE(dialogs.shown[0].text.find(c.named), std::string::npos) << dialogs.shown[0].text;
    // Nothing after the reply it could not read but the laser's stop: a pass that fails
    // part-way leaves the laser stopped.
    const auto lines = unit.transcript();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], ";LC:" + c.key);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{";LC:FL 0", ";LC:EN 0"}));
    c.shown(form->View());
    EXPECT_FALSE(form->Comm.CommandsInhibited);
    EXPECT_TRUE(form->StatusTimer.isActive());
    // Not mute: a recipe saved now reaches the unit.
    unit.clearTranscript();
    form->StatusTimer.stop();
    form->View().Save21->trigger();
    form->ProcessTasks();
    EXPECT_EQ(unit.transcript(), (WireLines{";LC:SR 2"}));
    form.reset();
  }
}

// --- Recipes -----------------------------------------------------------------------------

TEST_F(SettingsLoad, SavingQueuesTheRecipeAndLoadsNothing) {
  auto& unit = StartOn(Unit("RV-40"));
  MainFormView& v = form->View();
  for (int n = 1; n <= 6; ++n) {
    EXPECT_TRUE(v.SaveItems[static_cast<std::size_t>(n - 1)]->isEnabled());
    v.SaveItems[static_cast<std::size_t>(n - 1)]->trigger();
  }
  EXPECT_EQ(form->Queue.Count(), 6) << "queued, not sent";
  EXPECT_TRUE(unit.transcript().empty());
  ASSERT_TRUE(RunUntil([&] { return unit.transcript().size() >= 6; }));
  QTest::qWait(50);
  EXPECT_EQ(unit.transcript(), (WireLines{";LC:SR 1", ";LC:SR 2", ";LC:SR 3", ";LC:SR 4", ";LC:SR 5", ";LC:SR 6"}));
}

TEST_F(SettingsLoad, ARecipeSavedChangedAndRecalledBringsTheOldRateBack) {
  auto& unit = StartOn(Unit("RV-40"));
  MainFormView& v = form->View();
  ASSERT_EQ(v.Lasergrp->RepRateAdj->Value(), 35);
  v.Save31->trigger();
  v.Lasergrp->RepRateAdj->WriteValue(20);  // the operator changes the rate
  form->ProcessTasks();
  unit.withStation([](sim::SimStation& s) { EXPECT_EQ(s.settings().repRate, 20); });
  unit.clearTranscript();

  v.REcall31->trigger();
  EXPECT_TRUE(form->Queue.RecallRequested);
  ASSERT_TRUE(RunUntil([&] { return !form->Queue.RecallRequested; }));
  EXPECT_EQ(unit.transcript(), Join({{";LC:LR 3"}, kHead, kEdEnergy, kCommon, kEnd}));
  EXPECT_EQ(v.Lasergrp->RepRateAdj->Value(), 35);
  ExpectPassEnded();
}

TEST_F(SettingsLoad, TheFourthRecallItemLoadsRecipeFourAndEverySetting) {
  auto& unit = StartOn(Unit("RV-20"));
  unit.withStation([](sim::SimStation& s) {
    s.settings().burstCount = 77;
    s.settings().coax = 123;
    s.handleLine(";LC:SR 4");
    StationValues(s);  // the unit moves on; recipe 4 keeps 77 and 123
  });
  QAction* item = form->View().REcall41;
  EXPECT_EQ(ShownCaption(item), "Recall#4");
  item->trigger();
  ASSERT_TRUE(RunUntil([&] { return !form->Queue.RecallRequested; }));
  const WireLines lines = unit.transcript();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), ";LC:LR 4");
  EXPECT_EQ(lines.size(), 1u + 26u) << "LR 4, then the whole RV-20 pass";
  EXPECT_EQ(form->View().Lasergrp->BurstCountAdj->Value(), 77);
  EXPECT_EQ(form->View().Illuminationgrp->CoaxIllumAdj->text(), "123");
}

TEST_F(SettingsLoad, ARecallWaitsForThePollToEnd) {
  auto& unit = StartOn(Unit("RV-40"));
  unit.forceStatusWord(1u << 11);  // over-temperature: the poll opens a box
  WireLines seenWhileBoxOpen;
  dialogs.whileShown = [&](const ShownBox&) {
    form->View().Recall21->trigger();
    RunUntil([] { return false; }, 150);  // the modal loop runs the timers meanwhile
    seenWhileBoxOpen = unit.transcript();
  };
  form->UpdateStatus();
  EXPECT_EQ(seenWhileBoxOpen, (WireLines{";LC:SS?"}));
  EXPECT_TRUE(form->Queue.RecallRequested);
  ASSERT_TRUE(RunUntil([&] { return !form->Queue.RecallRequested; }));
  const WireLines lines = unit.transcript();
  const auto lr = std::find(lines.begin(), lines.end(), ";LC:LR 2");
  ASSERT_NE(lr, lines.end());
  EXPECT_EQ(*(lr + 1), ";LC:ID?");
}

TEST_F(SettingsLoad, DefaultZeroSendsLrZeroAndLoadsAtOnce) {
  auto& unit = StartOn(Unit("RV-40"));
  form->View().Default01->trigger();  // no queue, no event loop: done when the item returns
  EXPECT_EQ(unit.transcript(), Join({{";LC:LR 0"}, kHead,
                                     {";LC:EM?", ";LC:EM 1", ";LC:EM 0", ";LC:ED?", ";LC:PA?", ";LC:PA 0", ";LC:SW?"},
                                     kCommon, kEnd}));
  // The factory settings on screen.
  EXPECT_EQ(form->View().Lasergrp->RepRateAdj->Value(), 10);
  EXPECT_EQ(form->View().Illuminationgrp->CoaxIllumAdj->text(), "500");
  ExpectPassEnded();
}

TEST_F(SettingsLoad, RefreshLoadsTheUnitsPresentSettings) {
  auto& unit = StartOn(Unit("RV-10"));
  unit.withStation([](sim::SimStation& s) { s.settings().backlight = 42; });
  form->View().Refresh1->trigger();
  EXPECT_EQ(unit.transcript(), Join({kHead, {";LC:PA?", ";LC:BL 0,0"}, kRv10Common, kEnd}));
  EXPECT_EQ(form->View().Illuminationgrp->BacklightIllumAdj->text(), "42");
  ExpectPassEnded();
}


TEST_F(SettingsLoad, AnIdentityThatNamesNoModelInTheLoadIsToldOnceAndTheLaserShowsIdle) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  // Discovery reads the identity (twice); from then on the unit answers "ID" with "zz".
  int identities = 0;
  unit.setObserver([&unit, &identities](const std::string& line, const std::string&) {
    if (line == ";LC:ID?" && ++identities == 2) unit.setReplyOverride("ID?", "zz");
  });
  unit.forceStatusWord(0xFFFFFFFFu);  // every bit, enabled and firing included
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  ASSERT_EQ(dialogs.shown.size(), 1u) << ::testing::PrintToString(dialogs.Texts());
  EXPECT_NE(dialogs.shown[0].text.find("the identity could not be read"), std::string::npos) << dialogs.shown[0].text;
  EXPECT_NE(dialogs.shown[0].text.find("\"ID\" with 'zz'"), std::string::npos) << dialogs.shown[0].text;
  form->UpdateStatus();
  form->UpdateStatus();
  EXPECT_FALSE(form->View().Lasergrp->LaserEnableBtn->isChecked());
  EXPECT_EQ(form->View().Lasergrp->FireStopbtn->text(), "Fire");
  EXPECT_FALSE(form->View().Lasergrp->FireStopbtn->isEnabled());
  unit.setObserver({});
}

}  // namespace
}  // namespace tarvix::test
