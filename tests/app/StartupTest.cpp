/*
 * Starts the panel against simulated units on chosen ports and checks how each start ends: loaded,
 * in demo mode, restarted or closed. A test first sets up the units, held keys, dialog answers and
 * port picks, since Start() uses them up while it runs. It then reads the outcome from the form,
 * the boxes shown, the relauncher's count and the lines the unit received. A start that returns
 * false leaves a form that reports Ending(). The last tests go past the load to the exit commands,
 * the pauses on the wire, the log file and the box for lost communications.
 */
#include <QAction>
#include <QLabel>
#include <fstream>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <QGuiApplication>
#include <clocale>

#include "app/ApplicationSetup.h"
#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "support/TextMatch.h"
#include "support/WireTimes.h"
#include "tarvix_version.h"

namespace tarvix::test {
namespace {

// The breaks are \n\r, in that order, and the tests compare the whole text, so turning one round
// to \r\n fails both tests that use kNoDeviceNoPort.
const std::string kNoDevice =
    "No device found. Try to reconnect?\n\r\n\rMake sure unit is fully powered on\n\rbefore selecting Yes";
// What follows it: the ports asked (here none opened) and what each answer does.
const std::string kNoDeviceNoPort =
    kNoDevice +
    "\n\r\n\rNo serial port could be opened (COM1 to COM100)."
    "\n\r\n\rYes: start the panel again and look for the unit once more."
    "\n\rNo: close the panel (with left Shift held, No opens demo mode instead).";

using Startup = PanelFixture;

TEST_F(Startup, AFoundUnitShowsItsIdentityInTheCaptionAndLabels) {
  sim::SimConfig rv20 = sim::SimConfig::forModel("RV-20");
  rv20.serial = "4711";
  units.AddUnit(1, rv20);
  ASSERT_TRUE(Start());
  EXPECT_EQ(form->windowTitle().toStdString(),
            std::string("Corvane Model RV-20  SW Ver: ") + TARVIX_FILE_VERSION + " ComPort: 1");
  EXPECT_EQ(form->View().SystemInfoGrp->SerialNumberlbl->text(), "Serial Number: 4711");
  EXPECT_EQ(form->View().SystemInfoGrp->FWVersionlbl->text(), "Firmware Ver: 1.07");
  EXPECT_EQ(form->View().SystemInfoGrp->Wavelengthslbl->text(), "Wavelengths: IR/GRN");
  EXPECT_EQ(form->View().SystemInfoGrp->SlitSizelbl->text(), "Slit Size: 2.5");
  EXPECT_EQ(form->ComPort.ResponseTime(), 5000u);
  EXPECT_TRUE(form->StatusTimer.isActive());
  EXPECT_FALSE(form->TaskTimer.isActive());  // armed only while a command waits
  EXPECT_FALSE(form->Comm.CommandsInhibited);
  EXPECT_TRUE(dialogs.shown.empty());
  // Queueing a single command is enough to arm the task timer; the check above that it was idle is
  // what gives this one its meaning.
  form->QueuedCommandToPort("FL 0");
  EXPECT_TRUE(form->TaskTimer.isActive());
}

TEST_F(Startup, TheApplicationAddsNothingToTheCaptionAndKeepsThePoint) {
  std::setlocale(LC_NUMERIC, "");
  SetUpApplication();
  // A null locale only asks for the current setting, so this reads what SetUpApplication left
  // behind. "C" keeps the decimal point: under a locale with a decimal comma, a C-formatted rate
  // of 50 would read 50,0.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  // No display name of its own, which the desktop would append to the caption.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
}

TEST_F(Startup, EveryMenuItemIsLiveAfterEveryLoad) {
  // The ED-family layout shows (and so enables) the energy box's controls on every load.
  units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
  ASSERT_TRUE(Start());
  // Pass 0 checks the layout that Start() made, pass 1 the one made by the Initialize() call at
  // the end of pass 0.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // Every item has its behaviour; the model rules only show or hide some of them.
    const QList<QAction*> items = form->findChildren<QAction*>();
    // Without a lower bound, an empty list would let the loop below pass with nothing checked.
    EXPECT_GT(items.size(), 20);
    for (QAction* a : items) {
      if (a->isVisible()) {
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
      }
    }
    MainFormView& v = form->View();
    for (QWidget* w : std::initializer_list<QWidget*>{v.TerminalBoxgrp->SendEdit, v.TerminalBoxgrp->SendBtn, v.TerminalBoxgrp->ResponseList}) {
      EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(v.Exit1->isEnabled());
    EXPECT_TRUE(v.EnableLoggingMenu->isEnabled());
    form->Initialize();  // a later load lays the panel out again
  }
  form->StatusTimer.stop();
}

TEST_F(Startup, TextsFromTheUnitAreShownAsPlainTextNeverAsMarkup) {
  sim::SimConfig rv20 = sim::SimConfig::forModel("RV-20");
  rv20.wavelengths = "<b>IR</b>";
  rv20.slit = "<img src=/etc/hostname>";
  // The tag is left unclosed on purpose of the case: a broken piece of markup has to come through
  // as literally as a complete one.
  rv20.firmware = "<i>1.07";
  units.AddUnit(1, rv20);
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  // text() returns the string as it was set, whatever the format, so these three lines prove only
  // that the tags arrive unaltered. That they are also drawn as typed follows from the textFormat
  // check below, because a QLabel left at its default format renders text that looks like markup.
  EXPECT_EQ(form->View().SystemInfoGrp->Wavelengthslbl->text(), "Wavelengths: <b>IR</b>");
  EXPECT_EQ(form->View().SystemInfoGrp->SlitSizelbl->text(), "Slit Size: <img src=/etc/hostname>");
  EXPECT_EQ(form->View().SystemInfoGrp->FWVersionlbl->text(), "Firmware Ver: <i>1.07");
  // Every label of the window reads its text as plain text, whatever it holds.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  }
}

TEST_F(Startup, NoUnitAsksToReconnectAndYesRestartsWithoutArguments) {
  // No unit is added, so no port opens and the box carries the longer text, kNoDeviceNoPort.
  dialogs.answers = {DialogButton::Yes};
  EXPECT_FALSE(Start());
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, kNoDeviceNoPort);
  EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Warning);
  EXPECT_EQ(dialogs.shown[0].buttons, (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No}));
  EXPECT_EQ(relauncher.starts, 1);
  EXPECT_TRUE(form->Ending());
  EXPECT_FALSE(form->ComPort.Opened());
}

TEST_F(Startup, NoUnitAndNoExitsWithTheExitCommandsOnTheLastPortScanned) {
  // A unit of no supported model on COM100: discovery passes it over, the exit reaches it.
  auto& other = units.AddUnit(100, sim::SimConfig::forModel("XR-9"));
  dialogs.answers = {DialogButton::No};
  EXPECT_FALSE(Start());
  EXPECT_EQ(relauncher.starts, 0);
  EXPECT_TRUE(form->Ending());
  // The scan runs upwards and leaves the port object on the last port it tried, which is how the
  // exit commands reach this unit although discovery did not accept it.
  EXPECT_EQ(form->ComPort.Port(), 100);
  // The box names the port that was asked, with its device.
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].text.find("Asked for the unit's identity, with no Tarvix unit answering: COM100 (" +
                                       units.PathOf(100).string() + ")."),
            std::string::npos)
      << dialogs.shown[0].text;
  const auto lines = other.transcript();
  // Keeps lines.end() - 2 below from stepping in front of the first element.
  ASSERT_GE(lines.size(), 2u);
  // Discovery has already written its own lines to this unit, so only the tail of the transcript
  // is compared.
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{";LC:TOP 2", ";LC:EN 0"}));
}

TEST_F(Startup, NoUnitAndNoWithLeftShiftHeldEntersDemoModeOnPortHundred) {
  // The form is built here, not by the fixture, so that the key reader can change its answer
  // between calls.
  dialogs.answers = {DialogButton::No};
  int asked = 0;
  // Shift is not held at start, but it is when the prompt is answered.
  form = std::make_unique<TMainForm>(dialogs, relauncher, PanelConfig{units.Ports(), {}, {}, tarvix::LinkMode::Inline},
                                     [&] {
                                       platform::KeysHeld held;
                                       // The first call compares 0 > 0 and reports Shift released,
                                       // so start-up scans the ports; the second compares 1 > 0
                                       // and reports it held. Shift held from the first call would
                                       // lead to demo mode by way of the port picker instead.
                                       held.LeftShift = asked++ > 0;
                                       return held;
                                     });
  EXPECT_TRUE(Start());
  EXPECT_TRUE(form->Flags.DemoMode);
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{kNoDeviceNoPort, "Entering Demo Mode"}));
  // Demo mode reached through the prompt opens no picker and stays on the port where the scan
  // ended.
  EXPECT_TRUE(dialogs.pickerLists.empty());
  EXPECT_EQ(form->ComPort.Port(), 100);
}

TEST_F(Startup, DemoModeShowsTheDemoIdentityAndSendsNothing) {
  // The unit is there to be left alone: its empty transcript at the end shows that demo mode sent
  // nothing, even with a unit present.
  auto& unit = units.AddUnit(2, sim::SimConfig::forModel("RV-20"));
  dialogs.picks = {std::nullopt};
  ASSERT_TRUE(Start({"-DEMO"}));
  EXPECT_TRUE(form->Flags.DemoMode);
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Entering Demo Mode"}));
  ASSERT_EQ(dialogs.pickerLists.size(), 1u);
  EXPECT_EQ(form->ComPort.Port(), 1);  // Cancel keeps port 1
  // The demo caption has no model name, keeps its leading space and says "Demo" where the port
  // number would stand.
  EXPECT_EQ(form->windowTitle().toStdString(),
            std::string(" Software Ver: ") + TARVIX_FILE_VERSION + " ComPort: Demo");
  EXPECT_EQ(form->View().SystemInfoGrp->SerialNumberlbl->text(), "Serial Number: 1234");
  EXPECT_EQ(form->View().SystemInfoGrp->FWVersionlbl->text(), "Firmware Ver: 1.00");
  EXPECT_TRUE(unit.transcript().empty());
  EXPECT_TRUE(form->StatusTimer.isActive());  // start-up runs the poll in demo mode too
}

TEST_F(Startup, DemoModeUsesThePortChosenInThePicker) {
  units.AddUnit(2, sim::SimConfig::forModel("RV-40"));
  keys.LeftShift = true;
  // The pick is an index into the list offered, not a port number: the one entry is COM2, so index
  // 0 gives port 2.
  dialogs.picks = {0};
  ASSERT_TRUE(Start());
  EXPECT_EQ(form->ComPort.Port(), 2);
  EXPECT_FALSE(form->ComPort.Opened());
}

TEST_F(Startup, SpaceHeldPicksThePortAndWinsOverShift) {
  units.AddUnit(3, sim::SimConfig::forModel("RV-20"));
  keys.Space = true;
  keys.LeftShift = true;
  dialogs.picks = {0};
  ASSERT_TRUE(Start());
  // Shift alone would have started demo mode, so a real, opened port here shows that Space was
  // considered first.
  EXPECT_FALSE(form->Flags.DemoMode);
  EXPECT_EQ(form->ComPort.Port(), 3);
  EXPECT_TRUE(form->ComPort.Opened());
  EXPECT_EQ(form->ComPort.EndOfResponseRaw(), "\r");
  EXPECT_EQ(form->Identity.Model, "RV-20");
}

TEST_F(Startup, CancellingThePickerEndsTheProgram) {
  keys.Space = true;
  // The same Cancel in demo mode falls back to port 1 and goes on; with Space held it ends the
  // program, without a prompt or a restart.
  dialogs.picks = {std::nullopt};
  EXPECT_FALSE(Start());
  EXPECT_TRUE(form->Ending());
  EXPECT_EQ(relauncher.starts, 0);
}

TEST_F(Startup, ClosingTheWindowSendsTopTwoThenEnableOff) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start());
  // Drops the lines of the load, so that the transcript can be compared whole: exactly these two
  // commands, in this order.
  unit.clearTranscript();
  form->close();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:TOP 2", ";LC:EN 0"}));
  EXPECT_TRUE(form->Ending());
  EXPECT_FALSE(form->ComPort.Opened());
}

TEST_F(Startup, EveryLineOfStartUpAndAPollComesTwentyMillisecondsAfterTheAnswerBefore) {
  // Discovery, identity, probes and the whole settings load, then a poll: every
  // exchange pauses first, whichever routine sends it.
  for (const char* model : {"RV-10", "RV-20", "RV-40B", "KTZ-100BL"}) {
    SCOPED_TRACE(model);
    // Each model gets its own folder and panel, so its record begins with the first line of
    // discovery.
    ComFolder folder;
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel(model));
    PanelConfig config;
    config.Link = LinkMode::Inline;
    config.Ports = folder.Ports();
    TMainForm panel(dialogs, relauncher, config, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    // With the timer stopped, the one poll in the record is the explicit UpdateStatus() below.
    panel.StatusTimer.stop();
    panel.UpdateStatus();
    const auto record = unit.record();
    // A minimum over a handful of lines would prove little, so the record must first show that a
    // real load took place.
    ASSERT_GT(record.size(), 10u);
    const auto smallest = SmallestGap(record);
    ASSERT_TRUE(smallest.has_value());
    EXPECT_GE(*smallest, 20'000) << "microseconds";
  }
}

TEST_F(Startup, EachExitCommandIsFollowedByAHundredMillisecondsOfQuiet) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start());
  unit.clearTranscript();
  form->close();
  const auto record = unit.record();
  ASSERT_EQ(record.size(), 2u);
  ASSERT_EQ(record[0].line, ";LC:TOP 2");
  ASSERT_TRUE(record[0].replied);
  // Both gaps are measured from the time of an answer, so each command must have been answered
  // before the times mean anything.
  ASSERT_TRUE(record[1].replied);
  EXPECT_GE(GapBefore(record, 1), 100'000) << "microseconds from the answer to TOP 2 to EN 0";
  // After "EN 0" the port stays open for the pause, then closes.
  for (int i = 0; i < 500 && unit.closes().empty(); ++i) QTest::qWait(1);
  // Also guards closes()[0] below: if the wait above runs out, the list is still empty.
  ASSERT_EQ(unit.closes().size(), 1u);
  EXPECT_GE(MicrosBetween(record[1].answered, unit.closes()[0]), 100'000)
      << "microseconds from the answer to EN 0 to the port's close";
}

TEST_F(Startup, TheLogSwitchLogsTheLoadFromItsFirstLine) {
  units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start({"/Log"}));
  EXPECT_TRUE(form->View().EnableLoggingMenu->isChecked());
  const std::string name = form->Log.Path();
  EXPECT_TRUE(MatchesPattern(name, "TarvixLogFile_*_##-##-##_##-##-##.txt"));
  std::ifstream in(name);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  // rfind with position 0 can match only at the very start, so this tests for a prefix.
  EXPECT_EQ(first.rfind("Tarvix3 Communication Log File ", 0), 0u);
  // The identity query is the first line discovery sends; finding it right under the header shows
  // that logging was on before the port scan began.
  EXPECT_NE(second.find("): ;LC:ID?"), std::string::npos);
}

TEST_F(Startup, LoggingThatCannotWriteIsSwitchedOffWithAMessage) {
  units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start());
  // The folder does not exist, so the file cannot be created, and the failure shows when the menu
  // item switches logging on.
  form->Log.Bind("/nonexistent-folder/log.txt");
  form->View().EnableLoggingMenu->trigger();
  EXPECT_EQ(dialogs.Texts().back(),
            "Log file cannot be written to. Please run program from writable location. "
            "Logging will be disabled.");
  EXPECT_FALSE(form->Log.Enabled());
  // The menu tick has to fall back together with the log's own state, or the operator would
  // believe a log is being kept.
  EXPECT_FALSE(form->View().EnableLoggingMenu->isChecked());
}

TEST_F(Startup, CommunicationsLostOffersRestartExitOrIgnore) {
  units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start());
  dialogs.answers = {DialogButton::Ignore};
  form->CommunicationsLost();
  EXPECT_EQ(dialogs.Texts().back(),
            "Communications lost. Restart?\n\nThe unit on COM1 (" + units.PathOf(1).string() +
                ") stopped answering.\n\n"
                "Yes: start the panel again and look for the unit anew.\n"
                "No: close the panel; the laser is disabled on the way out.\n"
                "Ignore: keep this panel and go on polling the unit.");
  EXPECT_EQ(dialogs.shown.back().buttons,
            (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No, DialogButton::Ignore}));
  // Ignore must leave the poll running, since polling is what can notice the unit again. The same
  // panel then takes a second loss, this time answered with Yes.
  EXPECT_TRUE(form->StatusTimer.isActive());
  EXPECT_FALSE(form->Ending());
  dialogs.answers = {DialogButton::Yes};
  form->CommunicationsLost();
  EXPECT_EQ(relauncher.starts, 1);
  EXPECT_TRUE(form->Ending());
}

}  // namespace
}  // namespace tarvix::test
