// The auto-focus controls against a simulated RV-20: the mode and "Calibrate" go out at
// once, and every mode change shows what the unit then reports.

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include "widgets/LabeledEdit.h"
#include "subsystems/MotionFixture.h"

namespace tarvix::test {
namespace {

class AutoFocus : public MotionFixture {
 protected:
  AutoFocusGroup& Group() { return *View().AutoFocusgrp; }
  QWidget* Movement() { return View().ZAxisgrp->ZAxisMovementgrp; }
  void Return(LabeledEdit* field, const QString& text) {
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
  }
};

TEST_F(AutoFocus, ActiveMotorModeHidesTheMovementGroupAndOffShowsItAgain) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Movement()->isVisible());
  ChooseItem(Group().AutoFocusModeSel, 2);
  // Sent at once, not queued: the reload follows straight after.
  EXPECT_EQ(unit.transcript(), Then({";LC:AEN 2"}, kAFReloadLines));
  EXPECT_FALSE(Movement()->isVisible());
  EXPECT_EQ(Group().AutoFocusModeSel->currentIndex(), 2);
  unit.clearTranscript();
  ChooseItem(Group().AutoFocusModeSel, 0);
  EXPECT_EQ(unit.transcript(), Then({";LC:AEN 0"}, kAFReloadLines));
  EXPECT_TRUE(Movement()->isVisible());
  Drain();
  // The mode command and the ten lines of the reload make 11. Draining the queue adds nothing, so
  // the command does not go out a second time that way.
  EXPECT_EQ(unit.transcript().size(), 11u);  // nothing was left on the queue
}

TEST_F(AutoFocus, TheMovementGroupFollowsEachModeTheUnitReports) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  const std::vector<std::pair<int, bool>> modes = {{0, true}, {1, true}, {2, false}, {3, false}, {4, true}};
  for (const auto& [mode, visible] : modes) {
    SCOPED_TRACE(mode);
    ChooseItem(Group().AutoFocusModeSel, mode);
    // Read inside the simulated station, so this shows that the command arrived, not just that the
    // panel changed.
    EXPECT_EQ(unit.withStation([](sim::SimStation& s) { return s.settings().afMode; }), mode);
    EXPECT_EQ(Movement()->isVisible(), visible);
    EXPECT_EQ(Group().AutoFocusModeSel->currentIndex(), mode);
  }
}

TEST_F(AutoFocus, AUnitAnsweringAnotherModeShowsItsOwnMode) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  // The station still receives the setting; the override changes what it answers to the query. The
  // panel has to show that answer, 1, and not the 3 that was chosen.
  unit.setReplyOverride("AEN?", "1");
  ChooseItem(Group().AutoFocusModeSel, 3);
  EXPECT_EQ(Settings(unit.transcript()), std::vector<std::string>{";LC:AEN 3"});
  EXPECT_EQ(Group().AutoFocusModeSel->currentIndex(), 1);
  EXPECT_TRUE(Movement()->isVisible());  // mode 1 leaves the motor to the operator
  // A mode the list does not hold selects nothing.
  unit.setReplyOverride("AEN?", "7");
  ChooseItem(Group().AutoFocusModeSel, 2);
  EXPECT_EQ(Group().AutoFocusModeSel->currentIndex(), -1);
  // Mode 2 was chosen, which would hide the group, but the reported 7 counts and does not hide it.
  EXPECT_TRUE(Movement()->isVisible());
}

TEST_F(AutoFocus, TheReloadFillsTheFieldsAndTheirLastAcceptedValues) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  // The values are put straight into the station, past the panel, so the fields get them from the
  // reload that the mode change below starts. postHome is in tenths: 125 shows as "12.5".
  unit.withStation([](sim::SimStation& s) {
    sim::SimSettings& v = s.settings();
    v.zActiveSpeed = 1234;
    v.afHighSpeed = 2100;
    v.afLowSpeed = 150;
    v.afTargetRange = 12;
    v.afFocusRange = 120;
    v.afDockingRange = 600;
    v.stepOffset = -5;
    v.postHome = 125;
    s.handleLine(";LC:ACL 1500");
  });
  ChooseItem(Group().AutoFocusModeSel, 1);
  ZAxisGroup& z = *View().ZAxisgrp;
  LabeledEdit* stepOffset = View().Turretgrp->StepOffsetEdit;
  const std::vector<std::pair<LabeledEdit*, QString>> shown = {
      {z.ZAxisActiveSpeedEdit, "1234"}, {Group().AFHighSpeedEdit, "2100"}, {Group().AFLowSpeedEdit, "150"},
      {Group().AFTargetRangeEdit, "12"}, {Group().AFFocusRangeEdit, "120"},
      {Group().AFDockingRangeEdit, "600"}, {stepOffset, "-5"},          {z.PostHomePosEdit, "12.5"}};
  for (const auto& [field, text] : shown) EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
  EXPECT_EQ(Group().AFCalPointlbl->text(), "Cal Point: 1500");

  // Each is now the field's last accepted value: a refused entry brings it back.
  const std::vector<std::pair<LabeledEdit*, QString>> refused = {
      {z.ZAxisActiveSpeedEdit, "39"}, {Group().AFHighSpeedEdit, "5001"}, {Group().AFLowSpeedEdit, "0"},
      {Group().AFTargetRangeEdit, "0"}, {Group().AFFocusRangeEdit, "5001"},
      {Group().AFDockingRangeEdit, "0"}, {stepOffset, "-32768"},         {z.PostHomePosEdit, "9"}};
  // Return puts back the value from the reload, which the operator never typed. The reload
  // therefore has to record its values as accepted as well as show them, or an older one would
  // come back.
  for (const auto& [field, text] : refused) Return(field, text);
  for (const auto& [field, text] : shown) EXPECT_EQ(field->text(), text) << field->objectName().toStdString();
  unit.clearTranscript();
  // Whatever a refused entry had queued would go out here.
  Drain();
  EXPECT_TRUE(unit.transcript().empty());
}

TEST_F(AutoFocus, CalibrateSendsAtOnceWaitsAndShowsTheNewPoint) {
  sim::SimConfig config = sim::SimConfig::forModel("RV-20");
  config.readings.focusReading = 1800;
  auto& unit = StartWith(config);
  // The point starts at 100, so the 1800 shown later must come from the calibration: "ACL !" takes
  // over the focus reading, and the query after the pause fetches it.
  unit.withStation([](sim::SimStation& s) { s.handleLine(";LC:ACL 100"); });
  QElapsedTimer clock;
  clock.start();
  Group().AFCalibratebtn->click();
  // The pause alone is 200 ms; the two exchanges come on top.
  EXPECT_GE(clock.elapsed(), 200);
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ACL !", ";LC:ACL?"}));
  EXPECT_EQ(Group().AFCalPointlbl->text(), "Cal Point: 1800");

  unit.setReplyOverride("ACL?", "n/a");
  Group().AFCalibratebtn->click();
  // A reply that is no number shows as 0 instead of leaving the old 1800 in place.
  EXPECT_EQ(Group().AFCalPointlbl->text(), "Cal Point: 0");
}

TEST_F(AutoFocus, WhileCommandsAreInhibitedOnlyTheQueriesGoOut) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  // Settings are dropped while queries still go out, so the reload puts the selector back to the
  // unit's mode 0 after the choice of 2.
  form->Comm.CommandsInhibited = true;
  ChooseItem(Group().AutoFocusModeSel, 2);
  Group().AFCalibratebtn->click();
  form->Comm.CommandsInhibited = false;
  EXPECT_EQ(unit.transcript(), Then(kAFReloadLines, {";LC:ACL?"}));
  EXPECT_EQ(Group().AutoFocusModeSel->currentIndex(), 0);  // the unit kept its mode
  EXPECT_TRUE(Movement()->isVisible());
}

// ChooseItem acts as the operator and sends; a change of index from code must not. The reload sets
// the index itself from the unit's reply, and a command from that would send the reported mode
// back as a new setting.
TEST_F(AutoFocus, SettingTheSelectorByCodeSendsNothing) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  Group().AutoFocusModeSel->setCurrentIndex(3);
  Group().AutoFocusModeSel->setCurrentIndex(1);
  Drain();
  EXPECT_TRUE(unit.transcript().empty());
}

}  // namespace
}  // namespace tarvix::test
