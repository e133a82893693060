// The turret controls against simulated RV-20 and RV-30 units: every button queues its
// line, the objective choice on the RV-20 reloads the focus settings first, and the
// RV-30's calibration switch widens and narrows the turret box and the window.

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>

#include "subsystems/LayoutApply.h"
#include "widgets/LabeledEdit.h"
#include "subsystems/MotionFixture.h"
#include "widgets/RadioGroup.h"

namespace tarvix::test {
namespace {

class Turret : public MotionFixture {
 protected:
  TurretGroup& Group() { return *View().Turretgrp; }
  // The click toggles, so the switch must be off beforehand; if it were on, the click would untick
  // it and the assertion would fail.
  void EnableCalibration() {
    Group().TurretEnCal->click();
    ASSERT_TRUE(Group().TurretEnCal->isChecked());
  }
  // Reads the objective held by the simulated station, which shows that the line took effect and
  // was not merely sent.
  int Objective(sim::PtyServer& unit) {
    return unit.withStation([](sim::SimStation& s) { return s.settings().objective; });
  }
};

TEST_F(Turret, TheMotionAndOpticsControlsAreLiveAfterTheLoad) {
  StartWith(sim::SimConfig::forModel("RV-20"));
  form->Initialize();  // and after every later load
  MainFormView& v = View();
  for (QWidget* w : std::initializer_list<QWidget*>{
           v.ZAxisgrp->ZAHomebtn, v.ZAxisgrp->ZJogUpbtn, v.ZAxisgrp->ZJogDwnbtn, v.ZAxisgrp->ZStepUpbtn,
           v.ZAxisgrp->ZStepDownbtn, v.ZAxisgrp->ZStopbtn, v.ZAxisgrp->ZAxisPosReset,
           v.AutoFocusgrp->AutoFocusModeSel, v.AutoFocusgrp->AFCalibratebtn, Group().THomebtn, Group().Button1,
           Group().ObjSelect, Group().TurretEnCal}) {
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  }
}

TEST_F(Turret, TheThirdObjectiveQueuesTop3AfterTheRv20ReloadsItsFocusSettings) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  ASSERT_EQ(Group().ObjSelect->Count(), 4);
  // Buttons count from 0 and the TOP line from 1, so Button(2) asks for objective 3.
  Group().ObjSelect->Button(2)->click();
  EXPECT_EQ(unit.transcript(), kAFReloadLines);  // at once, before "TOP" goes out
  Drain();
  EXPECT_EQ(unit.transcript(), Then(kAFReloadLines, {";LC:TOP 3"}));
  EXPECT_EQ(Objective(unit), 3);
  // The label shows the unit's reply to TCT?, not the number of the objective, hence 2000 rather
  // than 3.
  form->UpdateStatus();
  EXPECT_EQ(Group().TurretPositionlbl->text(), "Position: 2000");
}

TEST_F(Turret, OnTheRv30AnObjectiveIsOnlyQueued) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-30"));
  // Index 1 becomes TOP 2. The transcript holds that line alone, so the focus reload seen on the
  // RV-20 does not happen here.
  Group().ObjSelect->Button(1)->click();
  Drain();
  EXPECT_EQ(unit.transcript(), std::vector<std::string>{";LC:TOP 2"});
}

TEST_F(Turret, ASelectionSetByCodeSendsNothing) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  Group().ObjSelect->SetItemIndex(3);
  // Queued lines go out only when the queue is drained, so without this an empty transcript would
  // prove nothing.
  Drain();
  EXPECT_TRUE(unit.transcript().empty());
}

TEST_F(Turret, HomeStopStepsAndSetButtons) {
  sim::SimConfig six = sim::SimConfig::forModel("RV-20");
  // Six objectives are needed for the SetObjPos6 button used below.
  six.objectiveCount = 6;
  auto& unit = StartWith(six);
  Group().THomebtn->click();
  Group().Button1->click();
  EnableCalibration();
  ASSERT_EQ(dialogs.Texts(), std::vector<std::string>{"Warning, this will reset the objective positions"});
  Group().TStepNeg->click();  // the start text "1"
  // An empty step amount is not refused: the line goes out with the sign alone, as "TRM -" and
  // "TRM +".
  Group().TurretStepAdj->setText("");
  Group().TStepNeg->click();
  Group().TStepPos->click();
  // The step text is read at the click and needs no Return, so 25 is used at once.
  Group().TurretStepAdj->setText("25");
  Group().TStepPos->click();
  Group().SetObjPos6->click();  // the magnification at its start value 1
  LabeledEdit* magnification = View().CutSizegrp->MagnificationEdit;
  magnification->setFocus();
  magnification->setText("20");
  // Return commits the magnification, and the next set button sends 20 where the one before sent
  // 1.
  QTest::keyClick(magnification, Qt::Key_Return);
  Group().SetObjPos3->click();
  Drain();
  std::vector<std::string> lines = Settings(unit.transcript());
  // Committing the magnification also sends cut size lines. They are removed so that the
  // comparison covers the turret's lines alone; rfind with position 0 matches only at the start of
  // a line.
  std::erase_if(lines, [](const std::string& line) { return line.rfind(";LC:SP ", 0) == 0; });  // the cut size
  EXPECT_EQ(lines, (std::vector<std::string>{";LC:THM", ";LC:TST", ";LC:TRM -1", ";LC:TRM -", ";LC:TRM +",
                                             ";LC:TRM +25", ";LC:TSC 6,1", ";LC:TSC 3,20"}));
}

TEST_F(Turret, TheCalibrationSwitchShowsTheFunctionsAndLeavesTheRv20Widths) {
  StartWith(sim::SimConfig::forModel("RV-20"));
  auto* window = static_cast<QMainWindow*>(form.get());
  // The window size is taken before the first click, so the comparison at the end covers the whole
  // round trip.
  const QSize formSize = FormOuterSize(*window);
  const int width = Group().width();
  ASSERT_FALSE(Group().TurretCalFunctiongrp->isVisible());
  EnableCalibration();
  EXPECT_TRUE(Group().TurretCalFunctiongrp->isVisible());
  EXPECT_TRUE(Group().TurretCalFunctiongrp->isEnabled());
  EXPECT_TRUE(Group().SetObjPos4->isVisible());
  EXPECT_FALSE(Group().SetObjPos5->isVisible());  // four objectives
  // On the RV-20 the functions appear inside the existing box, which keeps its width.
  EXPECT_EQ(Group().width(), width);
  // The second click unticks the switch, which both hides and disables the group again.
  Group().TurretEnCal->click();
  EXPECT_FALSE(Group().TurretCalFunctiongrp->isVisible());
  EXPECT_FALSE(Group().TurretCalFunctiongrp->isEnabled());
  EXPECT_EQ(FormOuterSize(*window), formSize);
  EXPECT_EQ(dialogs.Texts().size(), 1u);  // the warning comes with the tick only
}

TEST_F(Turret, TheRv30CalibrationRoundTripRestoresTheFormerWidths) {
  StartWith(sim::SimConfig::forModel("RV-30"));
  auto* window = static_cast<QMainWindow*>(form.get());
  const QSize formSize = FormOuterSize(*window);
  const int width = Group().width();
  ASSERT_EQ(width, 271);
  ASSERT_EQ(formSize.width(), 610);
  ASSERT_FALSE(Group().TurretCalgrp->isVisible());
  // The group's width is read while it is still hidden, because it is the amount by which the box
  // and the window must grow.
  const int calibration = Group().TurretCalgrp->width();

  EnableCalibration();
  EXPECT_TRUE(Group().TurretCalgrp->isVisible());
  EXPECT_TRUE(Group().TurretCalgrp->isEnabled());
  EXPECT_TRUE(Group().TurretCalFunctiongrp->isVisible());
  // The box and the window grow by the same amount, so a box of 271 in a window of 610 becomes 271
  // + calibration in 610 + calibration, with the height unchanged.
  EXPECT_EQ(Group().width(), width + calibration);
  EXPECT_EQ(FormOuterSize(*window), QSize(formSize.width() + calibration, formSize.height()));
  // The calibration group lies inside the widened box.
  EXPECT_LE(Group().TurretCalgrp->geometry().right(), Group().width() - 1);

  Group().TurretEnCal->click();
  EXPECT_FALSE(Group().TurretCalgrp->isVisible());
  EXPECT_FALSE(Group().TurretCalgrp->isEnabled());
  EXPECT_EQ(Group().width(), width);
  EXPECT_EQ(FormOuterSize(*window), formSize);

  // A configuration pass while calibration is on lays the box out afresh; the untick
  // still comes back to the same widths.
  EnableCalibration();
  form->Initialize();
  // This is an untick only if the pass left the switch ticked. Otherwise the click would widen the
  // box, and the widths below would not match. They would also differ if the pass lost track of
  // the widening or counted it twice.
  Group().TurretEnCal->click();
  EXPECT_EQ(Group().width(), width);
  EXPECT_EQ(FormOuterSize(*window), formSize);
}

}  // namespace
}  // namespace tarvix::test
