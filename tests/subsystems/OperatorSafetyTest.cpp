// What keeps the operator in charge, against simulated stations: Escape stops a firing
// laser and does nothing else; the wheel changes only the focused control; demo mode
// shows an idle laser; the service window opens away from the menu bar and the Laser
// group, on the screen, and Escape closes it.

#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "link/platform/SerialHandle.h"
#include "subsystems/ServiceController.h"
#include "widgets/AutoFocusGroup.h"
#include "widgets/CheckListBox.h"
#include <QTextBrowser>

#include "widgets/HelpWindow.h"
#include "widgets/LabeledEdit.h"
#include "widgets/TPlusSpinEdit.h"
#include "widgets/TServiceForm.h"
#include "widgets/TerminalGroup.h"
#include "widgets/ZAxisGroup.h"

namespace tarvix::test {
namespace {

class Operator : public PanelFixture {
 protected:
  sim::PtyServer& StartShown(const std::string& model) {
    auto& unit = units.AddUnit(1, sim::SimConfig::forModel(model));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();  // each test runs its polls itself
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    unit.clearTranscript();
    return unit;
  }
  LaserGroup& Laser() { return *form->View().Lasergrp; }
  // What the queue sends at its next turn, the polls' own queries left out.
  std::vector<std::string> SentByQueue(sim::PtyServer& unit) {
    form->ProcessTasks();
    form->StatusTimer.stop();
    std::vector<std::string> lines;
    for (const auto& line : unit.transcript()) {
      if (line.back() != '?') lines.push_back(line);
    }
    unit.clearTranscript();
    return lines;
  }
  static void TurnWheel(QWidget* w) {
    const QPointF centre(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent notch(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &notch);
  }
};

// Whatever ran the unit before (a panel that died, a unit that comes back after an
// unplug) may have left its laser firing: once the unit is identified, the first thing
// on the wire is to learn its state and stop it, before the settings load.
TEST_F(Operator, AFiringUnitIsStoppedBeforeAnythingElseAtConnect) {
  struct Case {
    std::string model;
    std::vector<std::string> before;  // what the unit was told before the panel came
    bool stopped;
  };
  const std::vector<Case> cases = {
      {"RV-40", {";LC:EN 1", ";LC:FL 2"}, true},
      {"RV-20", {";LC:EN 1"}, true},
      {"RV-30", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    ComFolder folder;
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel(c.model));
    unit.withStation([&](sim::SimStation& s) {
      for (const auto& line : c.before) s.handleLine(line);
    });
    PanelConfig config;
    config.Link = LinkMode::Inline;
    config.Ports = folder.Ports();
    TMainForm panel(dialogs, relauncher, config, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    panel.StatusTimer.stop();
    const auto lines = unit.transcript();
    ASSERT_GE(lines.size(), 6u);
    // Discovery's identity, then the state, then the stop; the load only after it.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{";LC:ID?", ";LC:ID?", ";LC:SS?"}));
    const std::vector<std::string> next(lines.begin() + 3, lines.begin() + 5);
    if (c.stopped) EXPECT_EQ(next, (std::vector<std::string>{";LC:FL 0", ";LC:EN 0"}));
    else EXPECT_EQ(next[0], ";LC:ID?") << "an idle laser is left alone";
    EXPECT_FALSE(unit.withStation([](sim::SimStation& s) { return s.laserActive() || s.laserEnabled(); }));
    EXPECT_FALSE(panel.View().Lasergrp->LaserEnableBtn->isChecked());
  }
}

TEST_F(Operator, AtExitAFiringLaserStopsBeforeTheTurretMoves) {
  auto& unit = StartShown("RV-20");
  form->Comm.SendCommand("EN 1");
  form->UpdateStatus();
  Laser().FireStopbtn->click();
  form->ProcessTasks();
  ASSERT_EQ(Laser().FireStopbtn->text(), "Stop");
  unit.clearTranscript();
  form->ExitApp();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:FL 0", ";LC:TOP 2", ";LC:EN 0"}));
}

// A port another program holds is named as such in the box that says no unit was found,
// with that program, instead of sending the operator to check the power.
TEST_F(Operator, TheNoUnitBoxNamesAPortHeldByAnotherProgram) {
  units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
  auto held = platform::SerialHandle::OpenExclusive(units.Ports().PathFor(1));
  ASSERT_NE(held, nullptr);
  dialogs.answers = {DialogButton::No};
  EXPECT_FALSE(Start());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  const std::string& text = dialogs.shown[0].text;
  EXPECT_EQ(text.rfind("No device found. Try to reconnect?", 0), 0u) << text;
  EXPECT_NE(text.find("COM1"), std::string::npos) << text;
  EXPECT_NE(text.find("in use by another program"), std::string::npos) << text;
}

// A notch of the wheel over a status list that does not have the focus scrolls nothing;
// focused, the list scrolls as any list does.
TEST_F(Operator, TheWheelOverAnUnfocusedListScrollsNothing) {
  StartShown("RV-20");
  CheckListBox* list = form->View().ZAxisgrp->ZAxisStatusList;
  list->setFixedHeight(40);  // fewer rows than items, so that it could scroll
  QCoreApplication::processEvents();
  QScrollBar* bar = list->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(0);
  form->View().Lasergrp->FireStopbtn->setFocus();
  TurnWheel(list->viewport());
  EXPECT_EQ(bar->value(), 0) << "an unfocused list keeps still";
  list->setFocus();
  TurnWheel(list->viewport());
  EXPECT_GT(bar->value(), 0) << "the focused list scrolls";
}

// Escape stops a firing laser from the panel's other windows too (the service window, the
// operator's help); only when nothing fires does it close them.
TEST_F(Operator, EscapeInASecondaryWindowStopsAFiringLaserFirst) {
  auto& unit = StartShown("RV-40");
  form->Comm.SendCommand("EN 1");
  form->UpdateStatus();
  form->View().ServiceWindowMenu->setVisible(true);
  form->View().ServiceWindowMenu->trigger();
  form->ShowOperatorHelp();
  auto* help = form->findChild<HelpWindow*>();
  ASSERT_NE(help, nullptr);
  unit.clearTranscript();
  struct Case {
    const char* where;
    QWidget* target;
    QWidget* window;
  };
  for (const Case& c : {Case{"the service window", &form->ServiceForm(), &form->ServiceForm()},
                        Case{"the help page", help->Browser(), help}}) {
    SCOPED_TRACE(c.where);
    Laser().FireStopbtn->click();
    ASSERT_EQ(SentByQueue(unit), std::vector<std::string>{";LC:FL 2"});
    ASSERT_TRUE(c.window->isVisible());
    QApplication::setActiveWindow(c.window);  // the key goes to that window, as typed there
    QTest::keyClick(c.target, Qt::Key_Escape);
    EXPECT_EQ(SentByQueue(unit), std::vector<std::string>{";LC:FL 0"});
    EXPECT_TRUE(c.window->isVisible()) << "the stop first";
    QTest::keyClick(c.target, Qt::Key_Escape);
    EXPECT_FALSE(c.window->isVisible()) << "then Escape closes it";
    EXPECT_EQ(SentByQueue(unit), std::vector<std::string>{});
  }
}

TEST_F(Operator, EscapeStopsAFiringLaserAndDoesNothingOtherwise) {
  auto& unit = StartShown("RV-40");
  form->Comm.SendCommand("EN 1");
  form->UpdateStatus();
  unit.clearTranscript();

  // Idle: nothing, wherever the focus is.
  QTest::keyClick(form.get(), Qt::Key_Escape);
  EXPECT_EQ(SentByQueue(unit), std::vector<std::string>{});
  EXPECT_EQ(Laser().FireStopbtn->text(), "Fire");

  // Firing: "FL 0" at once, with the focus on the window, a selector, a spin edit or
  // the command terminal's entry.
  const std::vector<QWidget*> focus = {form.get(), Laser().SystemModeSel, Laser().RepRateAdj,
                                       form->View().TerminalBoxgrp->SendEdit};
  for (QWidget* w : focus) {
    SCOPED_TRACE(w->objectName().toStdString());
    Laser().FireStopbtn->click();
    ASSERT_EQ(SentByQueue(unit), std::vector<std::string>{";LC:FL 2"});
    ASSERT_EQ(Laser().FireStopbtn->text(), "Stop");
    w->setFocus();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(Laser().FireStopbtn->text(), "Fire");
    EXPECT_EQ(SentByQueue(unit), std::vector<std::string>{";LC:FL 0"});
    EXPECT_EQ(Laser().SystemModeSel->currentIndex(), 0);
  }
}

TEST_F(Operator, TheWheelActsOnlyOnTheFocusedControl) {
  auto& unit = StartShown("RV-20");
  AutoFocusGroup& af = *form->View().AutoFocusgrp;
  Laser().LaserEnableBtn->setFocus();  // away from every control below
  struct Case {
    const char* kind;
    QWidget* control;
    std::function<QString()> shown;
    std::vector<std::string> whenFocused;  // what one notch sends with the focus on it
  };
  const std::vector<Case> cases = {
      {"pulse mode selector", Laser().SystemModeSel,
       [&] { return Laser().SystemModeSel->currentText(); }, {";LC:PM 1"}},
      {"auto-focus mode selector", af.AutoFocusModeSel,
       [&] { return af.AutoFocusModeSel->currentText(); }, {}},
      {"spin edit", Laser().RepRateAdj, [&] { return QString::number(Laser().RepRateAdj->Value()); }, {}},
      {"numeric field", Laser().IRLevelAdj, [&] { return Laser().IRLevelAdj->text(); }, {}},
      {"status list", form->View().SystemStatusGrp->SystemStatusList,
       [&] {
         return QString::number(form->View().SystemStatusGrp->SystemStatusList->verticalScrollBar()->value());
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const QString before = c.shown();
    TurnWheel(c.control);
    EXPECT_EQ(c.shown(), before);
    EXPECT_EQ(SentByQueue(unit), std::vector<std::string>{});
  }
  // Focused, a selector takes the wheel as it always did.
  for (const Case& c : cases) {
    if (c.whenFocused.empty()) continue;
    SCOPED_TRACE(c.kind);
    c.control->setFocus();
    ASSERT_TRUE(c.control->hasFocus());
    const QString before = c.shown();
    TurnWheel(c.control);
    EXPECT_NE(c.shown(), before);
    EXPECT_EQ(SentByQueue(unit), c.whenFocused);
  }
  // The command terminal's responses only scroll: they keep the wheel, focused or not.
  QTextEdit* responses = form->ResponseList();
  for (int i = 0; i < 200; ++i) responses->append(QStringLiteral("line"));
  responses->verticalScrollBar()->setValue(0);
  TurnWheel(responses->viewport());
  EXPECT_GT(responses->verticalScrollBar()->value(), 0);
  // The auto-focus mode talks to the unit at once when it changes.
  af.AutoFocusModeSel->setFocus();
  const int mode = af.AutoFocusModeSel->currentIndex();
  TurnWheel(af.AutoFocusModeSel);
  EXPECT_NE(af.AutoFocusModeSel->currentIndex(), mode);
  EXPECT_FALSE(unit.transcript().empty());
}

TEST_F(Operator, DemoModeShowsAnIdleUnarmedLaser) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  unit.forceStatusWord(0xFFFFFFFFu);
  dialogs.picks = {0};
  ASSERT_TRUE(Start({"-demo"}));
  form->StatusTimer.stop();
  for (int i = 0; i < 2; ++i) form->UpdateStatus();
  EXPECT_FALSE(Laser().LaserEnableBtn->isChecked());
  EXPECT_EQ(Laser().FireStopbtn->text(), "Fire");
  EXPECT_EQ(Laser().ShownLaserLook(), LaserLook::Idle);
}

TEST_F(Operator, TheButtonShowsArmedAndFiringAndNoOtherStopLooksLikeIt) {
  auto& unit = StartShown("RV-20");
  EXPECT_EQ(Laser().ShownLaserLook(), LaserLook::Idle);
  form->Comm.SendCommand("EN 1");
  form->UpdateStatus();
  EXPECT_EQ(Laser().ShownLaserLook(), LaserLook::Armed);
  EXPECT_EQ(Laser().FireStopbtn->text(), "Fire");
  const QString armed = Laser().FireStopbtn->styleSheet();
  Laser().FireStopbtn->click();
  SentByQueue(unit);
  EXPECT_EQ(Laser().ShownLaserLook(), LaserLook::Firing);
  EXPECT_EQ(Laser().FireStopbtn->text(), "Stop");
  const QString firing = Laser().FireStopbtn->styleSheet();
  EXPECT_NE(armed, firing);
  for (QPushButton* other : {form->View().ZAxisgrp->ZStopbtn, form->View().Turretgrp->Button1}) {
    EXPECT_EQ(other->text(), "Stop");
    EXPECT_NE(other->styleSheet(), firing);
    EXPECT_NE(other->font(), Laser().FireStopbtn->font());
  }
  form->UpdateStatus();
  EXPECT_EQ(Laser().ShownLaserLook(), LaserLook::Firing) << "the unit fires";
  Laser().FireStopbtn->click();
  SentByQueue(unit);
  EXPECT_EQ(Laser().ShownLaserLook(), LaserLook::Armed) << "stopped, still enabled";
}

TEST_F(Operator, TheServiceWindowOpensAwayFromTheMenuAndTheLaserGroupAndEscapeClosesIt) {
  for (const char* model : {"RV-20", "RV-40"}) {
    SCOPED_TRACE(model);
    ComFolder folder;
    folder.AddUnit(1, sim::SimConfig::forModel(model));
    ScriptedDialogService boxes;
    TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, tarvix::LinkMode::Inline}, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    panel.StatusTimer.stop();
    panel.move(0, 0);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.Service().ServiceWindowMenuClick();
    TServiceForm& service = panel.ServiceForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&service));
    const QRect frame = service.frameGeometry();
    const QWidget* menu = panel.View().MainMenu1;
    const QWidget* laser = panel.View().Lasergrp;
    const QRect menuRect(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    const QRect laserRect(laser->mapToGlobal(QPoint(0, 0)), laser->size());
    EXPECT_FALSE(frame.intersects(menuRect));
    EXPECT_FALSE(frame.intersects(laserRect));
    EXPECT_TRUE(panel.screen()->availableGeometry().contains(frame));

    QTest::keyClick(&service, Qt::Key_Escape);
    EXPECT_FALSE(service.isVisible());
    panel.ComPort.Close();
  }
}

}  // namespace
}  // namespace tarvix::test
