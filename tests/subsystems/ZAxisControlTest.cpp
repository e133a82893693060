// The Z-axis buttons against a simulated RV-20: each queues exactly its lines, and a
// held jog ends with "ZST" however the hold ends.

#include <QLabel>
#include <QPushButton>

#include "widgets/LabeledEdit.h"
#include "app/DeferredQueue.h"
#include "subsystems/MotionFixture.h"

namespace tarvix::test {
namespace {

class ZAxis : public MotionFixture {
 protected:
  ZAxisGroup& Group() { return *View().ZAxisgrp; }
  bool Moving(sim::PtyServer& unit) {
    return unit.withStation([](sim::SimStation& s) { return s.zMoving(); });
  }
};

TEST_F(ZAxis, AQuickJogQueuesTheMoveAndTheStopBackToBack) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  QTest::mousePress(Group().ZJogUpbtn, Qt::LeftButton);
  QTest::mouseRelease(Group().ZJogUpbtn, Qt::LeftButton);
  // Any mouse button jogs.
  QTest::mousePress(Group().ZJogDwnbtn, Qt::RightButton);
  QTest::mouseRelease(Group().ZJogDwnbtn, Qt::RightButton);
  Drain();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ZCM -", ";LC:ZST", ";LC:ZCM +", ";LC:ZST"}));
  EXPECT_FALSE(Moving(unit));
}

TEST_F(ZAxis, AJogMovesTheAxisUntilTheRelease) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  QTest::mousePress(Group().ZJogDwnbtn, Qt::LeftButton);
  Drain();
  EXPECT_TRUE(Moving(unit));
  QTest::qWait(50);
  QTest::mouseRelease(Group().ZJogDwnbtn, Qt::LeftButton);
  Drain();
  EXPECT_FALSE(Moving(unit));
  EXPECT_GT(unit.withStation([](sim::SimStation& s) { return s.zPosition(); }), 0);
  form->UpdateStatus();
  EXPECT_NE(Group().ZAxisPositionlbl->text(), "Z-Axis Position(um): ----");
}

TEST_F(ZAxis, StepsUseTheLastAcceptedStepAmount) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  Group().ZStepUpbtn->click();  // 1 after start
  LabeledEdit* amount = Group().ZAxisStepAmountEdit;
  amount->setFocus();
  amount->setText("250");
  QTest::keyClick(amount, Qt::Key_Return);
  Group().ZStepUpbtn->click();
  Group().ZStepDownbtn->click();
  amount->setText("7");  // typed, not committed with Return
  Group().ZStepDownbtn->click();
  Drain();
  EXPECT_EQ(unit.transcript(),
            (std::vector<std::string>{";LC:ZRM -1", ";LC:ZRM -250", ";LC:ZRM +250", ";LC:ZRM +250"}));
}

TEST_F(ZAxis, HomeReloadsTheAutoFocusSettingsThenQueuesAutoFocusOffBeforeHoming) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  unit.withStation([](sim::SimStation& s) {
    s.settings().afMode = 1;
    s.settings().postHome = 125;
  });
  Group().ZAHomebtn->click();
  EXPECT_EQ(unit.transcript(), kAFReloadLines);  // at once: the settings from before the home
  EXPECT_EQ(View().AutoFocusgrp->AutoFocusModeSel->currentIndex(), 1);
  EXPECT_EQ(Group().PostHomePosEdit->text(), "12.5");
  Drain();
  EXPECT_EQ(unit.transcript(), Then(kAFReloadLines, {";LC:AEN 0", ";LC:ZHM"}));
  EXPECT_EQ(unit.withStation([](sim::SimStation& s) { return s.zPosition(); }), 125);
}

TEST_F(ZAxis, StopAndReset) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  Group().ZStopbtn->click();
  Group().ZAxisPosReset->click();
  Drain();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ZST", ";LC:ZSC -"}));
}

TEST_F(ZAxis, ADoubleClickJogsTwice) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  // As a desktop delivers it: the second press comes as the double click.
  QTest::mousePress(Group().ZJogUpbtn, Qt::LeftButton);
  QTest::mouseRelease(Group().ZJogUpbtn, Qt::LeftButton);
  QTest::mouseDClick(Group().ZJogUpbtn, Qt::LeftButton);
  QTest::mouseRelease(Group().ZJogUpbtn, Qt::LeftButton);
  Drain();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ZCM -", ";LC:ZST", ";LC:ZCM -", ";LC:ZST"}));
}

// The release never reaches the button: the stop goes out all the same, once.
TEST_F(ZAxis, AJogWhoseReleaseIsLostStillEndsWithTheStop) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  QWidget other;
  const std::vector<std::pair<std::string, std::function<void()>>> losses = {
      {"window deactivated",
       [&] {
         other.show();
         QApplication::setActiveWindow(&other);
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
       }},
      {"button hidden", [&] { Group().ZAxisMovementgrp->setVisible(false); }},
      {"button disabled", [&] { Group().ZJogUpbtn->setEnabled(false); }},
  };
  for (const auto& [loss, lose] : losses) {
    SCOPED_TRACE(loss);
    unit.clearTranscript();
    QTest::mousePress(Group().ZJogUpbtn, Qt::LeftButton);
    Drain();
    ASSERT_TRUE(Moving(unit));
    lose();
    Drain();
    EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ZCM -", ";LC:ZST"}));
    EXPECT_FALSE(Moving(unit));
    // Back as it was; a release that comes late sends nothing more.
    other.hide();
    Group().ZAxisMovementgrp->setVisible(true);
    Group().ZJogUpbtn->setEnabled(true);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseRelease(Group().ZJogUpbtn, Qt::LeftButton);
    Drain();
    EXPECT_EQ(unit.transcript().size(), 2u);
  }
}

// A configuration pass (a recipe recall served while the button is held, say) drops the
// commands it does not send itself and may hide the movement group: the stop waits.
TEST_F(ZAxis, AStopDueWhileCommandsAreInhibitedGoesOutOnceTheyAreAllowed) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  QTest::mousePress(Group().ZJogUpbtn, Qt::LeftButton);
  Drain();
  form->Comm.CommandsInhibited = true;
  Group().ZAxisMovementgrp->setVisible(false);
  QTest::qWait(100);
  Drain();
  EXPECT_EQ(unit.transcript(), std::vector<std::string>{";LC:ZCM -"});
  form->Comm.CommandsInhibited = false;
  ASSERT_TRUE(RunUntil([&] { return form->Queue.WorkWaiting(); }));
  Drain();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ZCM -", ";LC:ZST"}));
  EXPECT_FALSE(Moving(unit));
  QTest::qWait(100);
  EXPECT_FALSE(form->Queue.WorkWaiting());  // once
}

// A slow unit can leave the queue full while a jog is held; the stop is never refused
// (the axis would go on moving), it waits for the first free slot.
TEST_F(ZAxis, AStopDueWhileTheQueueIsFullGoesOutOnceThereIsRoom) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  QTest::mousePress(Group().ZJogUpbtn, Qt::LeftButton);
  Drain();
  form->Flags.PollInProgress = true;  // the drain gives way, so the queue stays full
  for (int i = 1; i <= DeferredQueue::kCapacity; ++i) form->QueuedCommandToPort("BC " + std::to_string(i));
  QTest::mouseRelease(Group().ZJogUpbtn, Qt::LeftButton);
  QTest::qWait(60);
  EXPECT_TRUE(dialogs.shown.empty());  // nothing refused, so no full-queue box
  EXPECT_EQ(form->Queue.Count(), DeferredQueue::kCapacity);
  form->Flags.PollInProgress = false;
  Drain();
  ASSERT_TRUE(RunUntil([&] { return unit.transcript().size() == 102u; }));
  Drain();
  const auto lines = unit.transcript();
  EXPECT_EQ(lines.front(), ";LC:ZCM -");
  EXPECT_EQ(lines[100], ";LC:BC 100");
  EXPECT_EQ(lines.back(), ";LC:ZST");
  EXPECT_FALSE(Moving(unit));
}

TEST_F(ZAxis, AJogHeldWhileThePanelClosesStopsBeforeTheExitLines) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  QTest::mousePress(Group().ZJogDwnbtn, Qt::LeftButton);
  Drain();
  form->close();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ZCM +", ";LC:ZST", ";LC:TOP 2", ";LC:EN 0"}));
  EXPECT_FALSE(Moving(unit));
}

}  // namespace
}  // namespace tarvix::test
