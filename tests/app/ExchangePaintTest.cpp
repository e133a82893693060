// The panel as it ships, its exchanges on the link worker: while a reply is awaited the
// window draws, takes clicks and runs its timers; a Stop reaches the wire ahead of the
// poll that waits on a silent unit; and the exit's "EN 0" is still the last line.

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "widgets/LaserGroup.h"
#include "widgets/SystemStatusGroup.h"
#include "widgets/TPlusSpinEdit.h"
#include "widgets/TurretGroup.h"
#include "widgets/ZAxisGroup.h"

namespace tarvix::test {
namespace {

class PaintCounter : public QWidget {
 public:
  using QWidget::QWidget;
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class ThreadedPanel : public PanelFixture {
 protected:
  sim::PtyServer& StartThreaded(const std::string& model) {
    auto& unit = units.AddUnit(1, sim::SimConfig::forModel(model));
    MakeForm(LinkMode::Threaded);
    EXPECT_TRUE(Start());
    // Start-up goes on behind the window: the laser made safe, the load, then the first
    // poll.
    EXPECT_TRUE(RunUntil([&] {
      const auto lines = unit.transcript();
      return std::count(lines.begin(), lines.end(), ";LC:SS?") >= 2 && form->StatusTimer.isActive();
    }, 10000));
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return unit;
  }
  // Runs the event loop until the worker has nothing left.
  bool Settle() { return RunUntil([&] { return form->Link().Idle(); }, 15000); }
  LaserGroup& Laser() { return *form->View().Lasergrp; }

  // Arms and fires the laser (continuous), then lets the unit go silent with a poll
  // waiting on it.
  void FireThenSilence(sim::PtyServer& unit) {
    form->Link().Post([](Communication& comm) { comm.SendCommand("EN 1"); });
    ASSERT_TRUE(RunUntil([&] { return Laser().FireStopbtn->isEnabled(); }, 5000));
    Laser().FireStopbtn->click();
    ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:FL 2"); }, 5000));
    unit.setSilent(true);
    unit.clearTranscript();
    ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:SS?"); }, 5000)) << "a poll waits";
    ASSERT_EQ(Laser().FireStopbtn->text(), "Stop");
  }

  void StopsAheadOfASilentPoll(bool escape) {
    auto& unit = StartThreaded("RV-40");
    FireThenSilence(unit);
    const auto pressed = std::chrono::steady_clock::now();
    if (escape) {
      form->activateWindow();
      QTest::keyClick(form.get(), Qt::Key_Escape);
    } else {
      Laser().FireStopbtn->click();
    }
    ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:FL 0"); }, 4000))
        << "the poll's 5 s wait is not waited out";
    // A generous bound for a loaded machine; the benchmark gives the figure.
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::milliseconds(2000));
    EXPECT_EQ(Laser().FireStopbtn->text(), "Fire");
    form->StatusTimer.stop();
    unit.setSilent(false);
    EXPECT_TRUE(Settle());
  }
};

TEST_F(ThreadedPanel, TheWindowDrawsAndAnswersWhileAReplyIsAwaited) {
  auto& unit = StartThreaded("RV-40");
  auto* probe = new PaintCounter(form->View().Central);
  probe->setGeometry(0, 0, 8, 8);
  probe->show();
  unit.setSilent(true);
  unit.clearTranscript();
  ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:SS?"); }, 5000));
  ASSERT_FALSE(form->Link().Idle()) << "the poll waits its response time";

  bool queuedRan = false, timerRan = false;
  QMetaObject::invokeMethod(form.get(), [&] { queuedRan = true; }, Qt::QueuedConnection);
  QTimer::singleShot(1, form.get(), [&] { timerRan = true; });
  const int before = probe->paints;
  probe->update();
  EXPECT_TRUE(RunUntil([&] { return queuedRan && timerRan && probe->paints > before; }, 1000))
      << "drawn, queued calls and timers run, during the wait";
  // A menu acts too: Help > About opens its box while the reply is still awaited.
  dialogs.shown.clear();
  form->View().About1->trigger();
  EXPECT_EQ(dialogs.shown.size(), 1u) << "About answered during the wait";
  EXPECT_FALSE(form->Link().Idle()) << "all of it while the reply is still awaited";
  form->StatusTimer.stop();
  unit.setSilent(false);
  EXPECT_TRUE(Settle());
}

TEST_F(ThreadedPanel, StopReachesTheWireAheadOfAPollWaitingOnASilentUnit) {
  StopsAheadOfASilentPoll(false);
}

TEST_F(ThreadedPanel, EscapeReachesTheWireAheadOfAPollWaitingOnASilentUnit) {
  StopsAheadOfASilentPoll(true);
}

TEST_F(ThreadedPanel, ARecallChosenDuringAPollGoesOutAfterIt) {
  auto& unit = StartThreaded("RV-40");
  form->Link().Post([](Communication& comm) { comm.Port().SetResponseTime(400); });
  unit.setSilent(true);
  unit.clearTranscript();
  ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:SS?"); }, 5000));
  form->View().RecallItems[0]->trigger();
  unit.setSilent(false);
  const bool recalled = RunUntil([&] { return Has(unit.transcript(), ";LC:LR 1"); }, 15000);
  std::string all;
  for (const auto& l : unit.transcript()) all += l + " ";
  ASSERT_TRUE(recalled) << all;
  const auto lines = unit.transcript();
  const auto poll = std::find(lines.begin(), lines.end(), ";LC:SS?");
  const auto recall = std::find(lines.begin(), lines.end(), ";LC:LR 1");
  EXPECT_LT(poll, recall) << "the recall waits for the poll's end";
  form->StatusTimer.stop();
  EXPECT_TRUE(Settle());
}

TEST_F(ThreadedPanel, WhileTheSettingsLoadTheControlsThatSendAreGreyedAndTheStopsAreNot) {
  auto& unit = StartThreaded("RV-20");
  form->StatusTimer.stop();
  ASSERT_TRUE(Settle());
  QWidget* repRate = form->View().Lasergrp->RepRateAdj;
  QWidget* zStop = form->View().ZAxisgrp->ZStopbtn;
  QWidget* turretStop = form->View().Turretgrp->Button1;
  ASSERT_TRUE(repRate->isEnabled());
  unit.setSlowReply(std::chrono::milliseconds(40));
  form->View().Refresh1->trigger();
  ASSERT_FALSE(form->Link().Idle()) << "the load runs behind the window";
  EXPECT_FALSE(repRate->isEnabled()) << "a change now would be overwritten by the load";
  EXPECT_FALSE(form->View().Refresh1->isEnabled());
  EXPECT_TRUE(zStop->isEnabled());
  EXPECT_TRUE(turretStop->isEnabled());
  unit.setSlowReply(std::chrono::milliseconds(0));
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(repRate->isEnabled()) << "given back once the load is through";
  EXPECT_TRUE(form->View().Refresh1->isEnabled());
}

TEST_F(ThreadedPanel, APollAStopCutsShortShowsNothingOfWhatItDidNotRead) {
  auto& unit = StartThreaded("RV-20");
  form->Link().Post([](Communication& comm) { comm.SendCommand("EN 1"); });
  ASSERT_TRUE(RunUntil([&] { return Laser().LaserEnableBtn->isChecked(); }, 5000));
  const QString before = form->View().SystemStatusGrp->SystemStatuslbl->text();
  // A late unit: each reply takes longer than a stop's grace.
  unit.setSlowReply(std::chrono::milliseconds(300));
  unit.clearTranscript();
  ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:ZSS?"); }, 5000)) << "a poll has begun";
  Laser().LaserEnableBtn->click();  // unticked: "EN 0" through the stop lane
  ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:EN 0"); }, 5000));
  form->StatusTimer.stop();
  unit.setSlowReply(std::chrono::milliseconds(0));
  ASSERT_TRUE(Settle());
  const auto lines = unit.transcript();
  EXPECT_FALSE(Has(lines, ";LC:SS?")) << "the rest of the poll was dropped";
  EXPECT_EQ(form->View().SystemStatusGrp->SystemStatuslbl->text(), before)
      << "the unit was not silent: the cut poll is not read as no reply";
}

TEST_F(ThreadedPanel, AnExitWithASilentUnitWhileFiringStopsFirstAndEndsWithinASecond) {
  auto& unit = StartThreaded("RV-40");
  FireThenSilence(unit);
  // The poll now waiting has seen its first time-out only later; let one poll give up.
  ASSERT_TRUE(RunUntil([&] { return form->Link().Idle() || !form->StatusTimer.isActive(); }, 8000));
  ASSERT_TRUE(RunUntil([&] { return form->Link().Idle(); }, 8000));
  unit.clearTranscript();
  const auto asked = std::chrono::steady_clock::now();
  form->View().Exit1->trigger();
  ASSERT_TRUE(RunUntil([&] { return form->Link().Idle(); }, 15000));
  const auto took = std::chrono::steady_clock::now() - asked;
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:FL 0", ";LC:TOP 2", ";LC:EN 0"}));
  // One second, plus the exit lines' own pauses (20 ms before each, 100 ms after the
  // last two), plus room for a loaded machine; never a response time per line.
  EXPECT_LT(took, std::chrono::milliseconds(1000 + 3 * 20 + 2 * 100 + 500));
}

TEST_F(ThreadedPanel, ACommandGivenWhileAJobHoldsTheLineIsShownAsWaiting) {
  auto& unit = StartThreaded("RV-40");
  const QString title = form->windowTitle();
  unit.setSlowReply(std::chrono::milliseconds(400));
  unit.clearTranscript();
  ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:SS?"); }, 5000)) << "a poll holds the line";
  form->QueuedCommandToPort("RR 20");
  EXPECT_EQ(form->windowTitle(), title + " - sending...");
  unit.setSlowReply(std::chrono::milliseconds(0));
  ASSERT_TRUE(RunUntil([&] { return Has(unit.transcript(), ";LC:RR 20") && form->windowTitle() == title; }, 10000))
      << form->windowTitle().toStdString();
  form->StatusTimer.stop();
  EXPECT_TRUE(Settle());
}

TEST_F(ThreadedPanel, TheExitLinesAreTheLastOnTheWire) {
  auto& unit = StartThreaded("RV-20");
  form->View().Exit1->trigger();
  ASSERT_TRUE(form->Ending());
  ASSERT_TRUE(RunUntil([&] { return form->Link().Idle(); }, 5000));
  const auto lines = unit.transcript();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], ";LC:TOP 2");
  EXPECT_EQ(lines.back(), ";LC:EN 0");
}

}  // namespace
}  // namespace tarvix::test
