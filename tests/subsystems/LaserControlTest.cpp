// The laser controls against a simulated station: every operator action becomes exactly
// the commands it should, and the controls follow what the unit reports.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <fstream>
#include <iterator>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "support/WireTimes.h"
#include "widgets/TPlusSpinEdit.h"

namespace tarvix::test {
namespace {

class Laser : public PanelFixture {
 protected:
  sim::PtyServer& StartWith(sim::SimConfig config) {
    auto& unit = units.AddUnit(1, std::move(config));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();  // each test runs its polls itself
    // Drops the start-up pass, so that a transcript holds just what the test itself brings about.
    unit.clearTranscript();
    return unit;
  }
  LaserGroup& Group() { return *form->View().Lasergrp; }
  // The queued commands go out, as the task timer would send them.
  void Drain() { form->ProcessTasks(); }
  void Poll() { form->UpdateStatus(); }
  // Tests that poll compare with this and not with the transcript, since the polls add ";LC:SS?"
  // lines of their own.
  std::vector<std::string> Sent(sim::PtyServer& unit) {
    std::vector<std::string> lines;
    for (const auto& line : unit.transcript()) {
      if (line != ";LC:SS?") lines.push_back(line);  // the polls' own queries
    }
    return lines;
  }
};

TEST_F(Laser, PulseModeRateAndBurstBecomeOneCommandEach) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  Group().SystemModeSel->setCurrentIndex(2);
  Group().SystemModeSel->setCurrentIndex(1);
  Group().RepRateAdj->SetValue(49);  // silently, as a load would
  Group().RepRateAdj->WriteValue(50);
  Group().RepRateAdj->WriteValue(1);
  Group().BurstCountAdj->WriteValue(1000000);
  Drain();
  // There is no "RR 49.0": SetValue changes the field without a command, while WriteValue queues
  // one. The rate goes out with one decimal, the burst count as a whole number.
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:PM 2", ";LC:PM 1", ";LC:RR 50.0",
                                                          ";LC:RR 1.0", ";LC:BC 1000000"}));
  // The selector is a list: nothing can be typed that would send "PM -1".
  EXPECT_FALSE(Group().SystemModeSel->isEditable());
}

TEST_F(Laser, NothingGoesOutWhileCommandsAreInhibited) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  form->Comm.CommandsInhibited = true;
  Group().SystemModeSel->setCurrentIndex(2);
  Group().RepRateAdj->WriteValue(20);
  Group().BurstCountAdj->WriteValue(7);
  // Qt ignores a click on a disabled button, so without this the test could pass without trying to
  // fire.
  Group().FireStopbtn->setEnabled(true);
  Group().FireStopbtn->click();
  // Lifted before the drain: a command that had been queued and held back would go out now, so an
  // empty transcript means that it was dropped.
  form->Comm.CommandsInhibited = false;
  Drain();
  EXPECT_TRUE(unit.transcript().empty());
}

TEST_F(Laser, AHeldRateButtonQueuesOneCommandPerStepInOrder) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  form->show();
  QWidget* up = Group().RepRateAdj->UpButton();
  QTest::mousePress(up, Qt::LeftButton, {}, up->rect().center());
  // Steps fall at 0, 500, 650 and 800 ms, four in 850. The check below asks for three, which
  // leaves room for a late timer.
  QTest::qWait(850);  // at once, after 500 ms, then every 150 ms
  QTest::mouseRelease(up, Qt::LeftButton, {}, up->rect().center());
  Drain();
  const auto lines = unit.transcript();
  ASSERT_GE(lines.size(), 3u);
  // Up from the unit's own rate, 10 Hz, which the start-up pass loaded.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], ";LC:RR " + std::to_string(i + 11) + ".0");
  }
}

TEST_F(Laser, EnablingAnUnlockedUnitSendsOneEnableAndThePollsFollowTheUnit) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  Poll();
  ASSERT_TRUE(Group().LaserEnableBtn->isEnabled());
  Group().LaserEnableBtn->click();
  Drain();
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:PW?", ";LC:EN 1"}));
  EXPECT_TRUE(form->Capabilities.LaserUnlocked);
  EXPECT_FALSE(form->View().UnlockSystemMenu->isVisible());
  // Word 0 says not enabled. If the first poll after a click already counted, a status read before
  // the unit takes the command would undo the operator's tick.
  unit.forceStatusWord(0);  // the unit does not report the enable yet
  Poll();                   // the first poll after the click leaves the box alone
  EXPECT_TRUE(Group().LaserEnableBtn->isChecked());
  Poll();  // the second follows the unit
  EXPECT_FALSE(Group().LaserEnableBtn->isChecked());
  // The poll unticks the box in code. If that counted as a click, the panel would switch the laser
  // off by itself with "EN 0".
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:PW?", ";LC:EN 1"}));  // no "EN 0"
}

TEST_F(Laser, AWrongPasswordSendsNoEnableAndTheSecondPollUnticks) {
  sim::SimConfig locked = sim::SimConfig::forModel("RV-40");
  locked.password = "right";
  auto& unit = StartWith(locked);
  // Logging is turned on before the password goes out, since the log file is read below.
  form->ToggleLoggingState();
  Poll();
  dialogs.inputs = {std::string("wrong")};
  Group().LaserEnableBtn->click();
  Drain();
  // The password does go to the unit in full; it is the terminal, the log and LastCommand that
  // must not hold it.
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:PW?", ";LC:PW wrong"}));
  ASSERT_EQ(dialogs.inputBoxes.size(), 1u);
  EXPECT_EQ(dialogs.inputBoxes[0], (std::pair<std::string, std::string>{"Password Entry", "Enter Password:"}));
  EXPECT_EQ(dialogs.Texts().back(), "Incorrect Password");
  EXPECT_TRUE(form->View().UnlockSystemMenu->isVisible());
  Poll();
  EXPECT_TRUE(Group().LaserEnableBtn->isChecked());
  Poll();
  EXPECT_FALSE(Group().LaserEnableBtn->isChecked());
  EXPECT_EQ(Sent(unit).size(), 2u);  // no "EN 0" for the poll's untick

  // The password shows neither in the terminal nor in the log.
  EXPECT_EQ(form->ResponseList()->toPlainText().toStdString().find("wrong"), std::string::npos);
  std::ifstream log(form->Log.Path());
  // The extra parentheses keep this from being read as the declaration of a function.
  const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // Shows that the line was logged, without its argument. The search for "wrong" alone would also
  // pass on an empty log.
  EXPECT_NE(all.find("): ;LC:PW\r\n"), std::string::npos);
  EXPECT_EQ(all.find("wrong"), std::string::npos);
  EXPECT_EQ(form->Comm.LastCommand().find("wrong"), std::string::npos);
}

TEST_F(Laser, TheRightPasswordUnlocksAndEnables) {
  sim::SimConfig locked = sim::SimConfig::forModel("KTZ-100");
  locked.password = "right";
  auto& unit = StartWith(locked);
  Poll();
  dialogs.inputs = {std::string("right")};
  Group().LaserEnableBtn->click();
  Drain();
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:PW?", ";LC:PW right", ";LC:EN 1"}));
  EXPECT_EQ(dialogs.Texts().back(), "Laser Unlocked");
  EXPECT_FALSE(form->View().UnlockSystemMenu->isVisible());
  Poll();
  Poll();
  // After a wrong password the second poll takes the tick away; here it stays, because the status
  // word reports the enable.
  EXPECT_TRUE(Group().LaserEnableBtn->isChecked());  // the unit reports it enabled
}

TEST_F(Laser, TheUnlockMenuItemFollowsEachCheck) {
  struct Case {
    std::string pwReply;
    bool boxShown;
    bool menuVisible;
  };
  const std::vector<Case> cases = {{"?", false, false}, {"1", false, false}, {"1.0", false, false},
                                   {"0", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pwReply);
    ComFolder folder;
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel("RV-40"));
    ScriptedDialogService boxes;
    TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, tarvix::LinkMode::Inline}, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    panel.StatusTimer.stop();
    unit.setReplyOverride("PW?", c.pwReply);
    unit.clearTranscript();
    panel.View().UnlockSystemMenu->trigger();  // Cancel: an empty password is still sent
    EXPECT_EQ(boxes.inputBoxes.size(), c.boxShown ? 1u : 0u);
    EXPECT_EQ(panel.View().UnlockSystemMenu->isVisible(), c.menuVisible);
    if (c.boxShown) {
      EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:PW?", ";LC:PW "}));
      EXPECT_EQ(boxes.Texts().back(), "Incorrect Password");
      // Chosen again, the whole check repeats from the query.
      unit.clearTranscript();
      panel.View().UnlockSystemMenu->trigger();
      EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:PW?", ";LC:PW "}));
    } else {
      EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:PW?"}));
    }
  }
}

TEST_F(Laser, AnUnreadablePwReplyIsAConversionErrorAndSendsNoEnable) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  Poll();
  unit.setReplyOverride("PW?", "locked");
  // The query goes out, its reply cannot be converted, and the check ends there: neither a
  // password nor "EN 1" follows.
  Group().LaserEnableBtn->click();
  Drain();
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:PW?"}));
  EXPECT_EQ(dialogs.shown.back().kind, DialogKind::Error);
  EXPECT_EQ(dialogs.shown.back().text, "'locked' is not a valid floating point value");
}

TEST_F(Laser, APollThatSeesTheLaserEnabledTicksTheBoxAndSendsNothing) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  Poll();
  form->Comm.SendRawCommand(";LC:EN 1");  // enabled from the terminal
  unit.clearTranscript();
  Poll();
  // One poll is enough here, as there was no click before it that would have to be waited out.
  EXPECT_TRUE(Group().LaserEnableBtn->isChecked());
  EXPECT_TRUE(Group().LaserEnableBtn->isEnabled());
  Drain();
  // A tick set by a poll must not be taken for a click, or the panel would send "EN 1" for a laser
  // that is already enabled.
  EXPECT_EQ(Sent(unit), std::vector<std::string>{});
}

TEST_F(Laser, AStopToAnAnsweringUnitFollowsWhatWasQueuedBeforeItAndToAnUnknownOneGoesFirst) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  form->Comm.SendCommand("EN 1");
  Poll();
  ASSERT_TRUE(Group().LaserEnableBtn->isChecked());

  // Answering: the operator's order holds, the stop last.
  unit.clearTranscript();
  form->QueuedCommandToPort("RR 20");
  Group().LaserEnableBtn->click();  // unticked: "EN 0" through the stop lane
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:RR 20", ";LC:EN 0"}));
  Drain();
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:RR 20", ";LC:EN 0"})) << "nothing twice";

  // Unknown state: the stop goes first, and a fire or arm command queued before it is
  // not sent at all; the terminal says so. Anything else still goes.
  form->Comm.SendCommand("EN 1");
  Poll();
  Poll();  // the first poll after a click settles the pending toggle
  ASSERT_TRUE(Group().LaserEnableBtn->isChecked());
  unit.clearTranscript();
  form->QueuedCommandToPort("FL 2");
  form->QueuedCommandToPort("RR 30");
  form->State.StatusKnown = false;
  Group().LaserEnableBtn->click();
  Drain();
  EXPECT_EQ(Sent(unit), (std::vector<std::string>{";LC:EN 0", ";LC:RR 30"}));
  EXPECT_TRUE(form->ResponseList()->toPlainText().contains("\"FL 2\" not sent: a stop came after it."));
}

TEST_F(Laser, FireFollowsThePulseModeAndTheUnit) {
  sim::SimConfig config = sim::SimConfig::forModel("RV-40");
  auto& unit = StartWith(config);
  form->Comm.SendCommand("EN 1");
  Poll();
  ASSERT_TRUE(Group().FireStopbtn->isEnabled());

  // Single shot: "FL 2", and the button stays "Fire".
  Group().SystemModeSel->setCurrentIndex(1);
  unit.clearTranscript();
  Group().FireStopbtn->click();
  EXPECT_EQ(Group().FireStopbtn->text(), "Fire");
  Drain();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:PM 1", ";LC:FL 2"}));

  // Continuous: "Stop" at once; pressed again, "FL 0" and "Fire". The stop goes out at
  // once, behind what was queued before it.
  unit.clearTranscript();
  Group().SystemModeSel->setCurrentIndex(0);
  Group().FireStopbtn->click();
  EXPECT_EQ(Group().FireStopbtn->text(), "Stop");
  Group().FireStopbtn->click();
  EXPECT_EQ(Group().FireStopbtn->text(), "Fire");
  Drain();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:PM 0", ";LC:FL 2", ";LC:FL 0"}));
  EXPECT_TRUE(form->StatusTimer.isActive());  // firing restarts the poll's period
  form->StatusTimer.stop();

  // A burst of 20 at 50 Hz ends by itself: the poll brings "Fire" back.
  Group().SystemModeSel->setCurrentIndex(2);
  Group().BurstCountAdj->WriteValue(20);
  Group().RepRateAdj->WriteValue(50);
  Drain();
  Group().FireStopbtn->click();
  Drain();
  Poll();
  EXPECT_EQ(Group().FireStopbtn->text(), "Stop");
  QTest::qWait(500);
  Poll();
  EXPECT_EQ(Group().FireStopbtn->text(), "Fire");
  form->StatusTimer.stop();
}

TEST_F(Laser, ASingleShotHoldsThePanelAHundredMillisecondsBeforeItsFireCommandGoesOut) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-40"));
  form->Comm.SendCommand("EN 1");
  Poll();
  ASSERT_TRUE(Group().FireStopbtn->isEnabled());
  Group().SystemModeSel->setCurrentIndex(1);
  // Sends "PM 1" before the clear, so that the record holds two lines: the query and the shot.
  Drain();
  unit.clearTranscript();
  // The last line before the click, then the shot.
  form->Comm.QueryDevice("PM");
  Group().FireStopbtn->click();
  Drain();
  const auto record = unit.record();
  ASSERT_EQ(record.size(), 2u);
  ASSERT_EQ(record[1].line, ";LC:FL 2");
  // The gap counts from the unit's last answer, so the query must have one.
  ASSERT_TRUE(record[0].replied);
  EXPECT_GE(GapBefore(record, 1), 100'000) << "microseconds from the last answer to FL 2";
}

TEST_F(Laser, TheStatusWordDecidesWhatIsEnabled) {
  struct Case {
    std::string model;
    std::uint32_t word;
    bool fire, enable;
    QString caption;
  };
  const std::vector<Case> cases = {
      {"RV-30", 1u << 2 | 1u << 3, true, true, "Fire"},
      {"RV-30", 1u << 16 | 1u << 17, false, false, "Fire"},
      {"RV-20", 1u << 16 | 1u << 17, true, true, "Fire"},
      {"RV-40", 1u << 2 | 1u << 14, false, false, "Fire"},  // remote interlock
      {"RV-40", 1u << 7, true, false, "Stop"},              // active: Stop stays usable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + " " + std::to_string(c.word));
    ComFolder folder;
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel(c.model));
    ScriptedDialogService boxes;
    TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, tarvix::LinkMode::Inline}, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    panel.StatusTimer.stop();
    unit.forceStatusWord(c.word);
    unit.clearTranscript();
    panel.UpdateStatus();
    LaserGroup& g = *panel.View().Lasergrp;
    EXPECT_EQ(g.FireStopbtn->isEnabled(), c.fire);
    EXPECT_EQ(g.LaserEnableBtn->isEnabled(), c.enable);
    EXPECT_EQ(g.FireStopbtn->text(), c.caption);
    panel.ProcessTasks();
    for (const auto& line : unit.transcript()) EXPECT_EQ(line.back(), '?') << line;  // queries only
  }
}

}  // namespace
}  // namespace tarvix::test
