// The whole panel from the keyboard, against a simulated RV-20: a focus frame that shows
// on every control, the Fire/Stop button in each of its looks included; Jog with Space
// held; the objective selector that moves the focus with the arrows and the turret only
// with Space or Enter; a Tab order by rows, group by group; and the window's keys (Ctrl+Q,
// F1, F5).

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

#include "subsystems/MotionFixture.h"
#include "widgets/FocusFrame.h"
#include "widgets/HelpWindow.h"
#include "widgets/LabeledEdit.h"
#include "widgets/LaserGroup.h"
#include "widgets/RadioGroup.h"
#include "widgets/TPlusSpinEdit.h"
#include "widgets/TerminalGroup.h"

namespace tarvix::test {
namespace {

class Keyboard : public MotionFixture {
 protected:
  QWidget* Frame() { return form->findChild<QWidget*>(QStringLiteral("FocusFrame")); }
  // How many pixels of the control's outer ring differ by more than a glance between
  // the control drawn with the focus and without.
  static double RingChanged(const QImage& with, const QImage& without) {
    int changed = 0, ring = 0;
    for (int y = 0; y < with.height(); ++y) {
      for (int x = 0; x < with.width(); ++x) {
        if (x >= FocusFrame::kWidth && y >= FocusFrame::kWidth && x < with.width() - FocusFrame::kWidth &&
            y < with.height() - FocusFrame::kWidth)
          continue;
        ++ring;
        const QColor a = with.pixelColor(x, y), b = without.pixelColor(x, y);
        if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 90)
          ++changed;
      }
    }
    return ring == 0 ? 0 : static_cast<double>(changed) / ring;
  }
  std::vector<std::string> Sent(sim::PtyServer& unit) {
    Drain();
    std::vector<std::string> lines = Settings(unit.transcript());
    unit.clearTranscript();
    return lines;
  }
};

TEST_F(Keyboard, TheFocusedControlIsFramedWhateverItIs) {
  StartWith(sim::SimConfig::forModel("RV-20"));
  MainFormView& v = View();
  LaserGroup& laser = *v.Lasergrp;
  laser.FireStopbtn->setEnabled(true);
  struct Case {
    const char* what;
    QWidget* control;
    LaserLook look;
  };
  const std::vector<Case> cases = {
      {"Fire, idle", laser.FireStopbtn, LaserLook::Idle},
      {"Fire, armed", laser.FireStopbtn, LaserLook::Armed},
      {"Stop, firing", laser.FireStopbtn, LaserLook::Firing},
      {"pulse mode", laser.SystemModeSel, LaserLook::Idle},
      {"rep rate", laser.RepRateAdj, LaserLook::Idle},
      {"entry field", v.ZAxisgrp->ZAxisHomeSpeedEdit, LaserLook::Idle},
      {"jog", v.ZAxisgrp->ZJogUpbtn, LaserLook::Idle},
      {"objective", v.Turretgrp->ObjSelect->Button(1), LaserLook::Idle},
      {"laser enable", laser.LaserEnableBtn, LaserLook::Idle},
      {"terminal line", v.TerminalBoxgrp->SendEdit, LaserLook::Idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    laser.ShowLaserLook(c.look);
    v.ZAxisgrp->ZStopbtn->setFocus();
    const QImage without = c.control->grab().toImage();
    c.control->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(c.control->hasFocus());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Frame()->parentWidget(), c.control);
    EXPECT_EQ(Frame()->geometry(), c.control->rect());
    const QImage with = c.control->grab().toImage();
    EXPECT_GT(RingChanged(with, without), 0.9);
  }
  laser.ShowLaserLook(LaserLook::Idle);
  // Nothing is framed once the window has no focus.
  v.ZAxisgrp->ZStopbtn->setFocus();
  v.ZAxisgrp->ZStopbtn->clearFocus();
  EXPECT_FALSE(Frame()->isVisible());
}

// Space held on a Jog button jogs: press starts, release stops, repeats of a held key
// change nothing, and the focus going elsewhere stops it as the window losing it does.
TEST_F(Keyboard, JogWithSpaceHeld) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  QPushButton* up = View().ZAxisgrp->ZJogUpbtn;
  QPushButton* down = View().ZAxisgrp->ZJogDwnbtn;
  up->setFocus();
  QTest::keyPress(up, Qt::Key_Space);
  EXPECT_EQ(Sent(unit), std::vector<std::string>{";LC:ZCM -"});
  for (int i = 0; i < 3; ++i) {
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(up, &release);
    QApplication::sendEvent(up, &press);
  }
  EXPECT_EQ(Sent(unit), std::vector<std::string>{});
  QTest::keyRelease(up, Qt::Key_Space);
  EXPECT_EQ(Sent(unit), std::vector<std::string>{";LC:ZST"});

  down->setFocus();
  QTest::keyPress(down, Qt::Key_Space);
  View().ZAxisgrp->ZStopbtn->setFocus();  // the release will not come to the button
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:ZCM +", ";LC:ZST"}));
  // Enter on a Jog button does not jog.
  up->setFocus();
  QTest::keyClick(up, Qt::Key_Return);
  EXPECT_EQ(Sent(unit), std::vector<std::string>{});
}

// In Objective Select the arrows only move the focus; Space or Enter turns the turret.
TEST_F(Keyboard, ObjectiveSelectMovesTheTurretOnlyOnSpaceOrEnter) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  RadioGroup* objectives = View().Turretgrp->ObjSelect;
  ASSERT_EQ(objectives->Count(), 4);
  const int chosen = objectives->ItemIndex();
  objectives->Button(0)->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), objectives->Button(3));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the last: it stays
  EXPECT_EQ(QApplication::focusWidget(), objectives->Button(3));
  EXPECT_EQ(objectives->ItemIndex(), chosen);
  EXPECT_EQ(Sent(unit), std::vector<std::string>{});

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(objectives->ItemIndex(), 3);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
  EXPECT_EQ(QApplication::focusWidget(), objectives->Button(1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(objectives->ItemIndex(), 1);
  // The RV-20 reloads the focus settings with each objective; the commands are these.
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:TOP 4", ";LC:TOP 2"}));
}

// Tab goes group by group, down the columns of the window, and in each group row by row.
TEST_F(Keyboard, TabGoesByRowsGroupByGroup) {
  StartWith(sim::SimConfig::forModel("RV-20"));
  MainFormView& v = View();
  v.Lasergrp->FireStopbtn->setEnabled(true);
  v.Lasergrp->SystemModeSel->setFocus();
  std::vector<std::string> visited;
  for (int i = 0; i < 60; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* box = qobject_cast<QComboBox*>(focus->parentWidget())) focus = box;  // its entry
    visited.push_back(focus->objectName().toStdString());
    QTest::keyClick(focus, Qt::Key_Tab);
    if (QApplication::focusWidget() == v.Lasergrp->SystemModeSel) break;
  }
  const std::vector<std::string> expected = {
      // Laser: Pulse Mode | Rep Rate; Burst Count | the energy box; Laser Enable; Fire.
      "SystemModeSel", "RepRateAdj", "BurstCountAdj", "IRLevelAdj", "GreenLevelAdj", "UVLevelAdj",
      "BlendModeEn", "LaserEnableBtn", "FireStopbtn",
      "MagnificationEdit", "XSizeEdit", "YSizeEdit", "AngleEdit",
      "CoaxIllumAdj", "BacklightIllumAdj",
      "SendEdit", "SendBtn", "ResponseList",
      // Z-Axis: Home | Step up; Active Speed; Jog up | Relative Step; Jog down | Home Speed |
      // Step down; Stop; Post Home Position | Reset.
      "ZAHomebtn", "ZStepUpbtn", "ZAxisActiveSpeedEdit", "ZJogUpbtn", "ZAxisStepAmountEdit", "ZJogDwnbtn",
      "ZAxisHomeSpeedEdit", "ZJogDownbtn", "ZStopbtn", "PostHomePosEdit", "ZAxisPosReset",
      "AFTargetRangeEdit", "AFFocusRangeEdit", "AFDockingRangeEdit", "AFHighSpeedEdit", "AFLowSpeedEdit",
      "AFCalibratebtn", "AutoFocusModeSel",
      "THomebtn", "Button1"};
  ASSERT_GE(visited.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(visited.begin(), visited.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
}

TEST_F(Keyboard, CtrlQExitsF5RefreshesF1OpensTheHelpPage) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  MainFormView& v = View();
  EXPECT_EQ(v.Exit1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_EQ(v.Refresh1->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(v.OperatorHelp1->shortcut(), QKeySequence(Qt::Key_F1));

  v.ZAxisgrp->ZAxisHomeSpeedEdit->setFocus();  // from a field too
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
  const std::vector<std::string> reload = unit.transcript();
  EXPECT_GT(reload.size(), 20u);  // the whole settings load
  unit.clearTranscript();

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
  HelpWindow* help = form->OperatorHelp();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(help));
  const QString page = help->Browser()->toPlainText();
  for (const char* part : {"Safety keys", "Escape", "What \"no reply\" means", "Objective Select", "Laser"})
    EXPECT_TRUE(page.contains(QString::fromLatin1(part))) << part;
  EXPECT_EQ(help->Browser()->source().scheme(), "qrc");  // inside the program: no network
  QTest::keyClick(help->Browser(), Qt::Key_Escape);
  EXPECT_FALSE(help->isVisible());

  QApplication::setActiveWindow(form.get());
  v.Lasergrp->SystemModeSel->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(form->Ending());
  EXPECT_EQ(Settings(unit.transcript()), (std::vector<std::string>{";LC:TOP 2", ";LC:EN 0"}));
}

}  // namespace
}  // namespace tarvix::test
