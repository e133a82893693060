/*
 * Runs the panel's status poll against simulated units and checks the queries on the wire together
 * with what the panel shows, announces and logs from the replies. A test typically overrides a
 * reply or forces a status word, calls UpdateStatus by hand, and then reads the transcript, the
 * widgets, the dialog texts or the log. StatusTimer is stopped after the start so that polls come
 * when the test asks for them; the test of the timer itself lets it run. Repeated announcements
 * are caught by polling one panel several times, and lost links by hanging the unit up between
 * polls or during a settings load.
 */
#include <QLabel>
#include <chrono>
#include <fstream>
#include <mutex>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include <thread>
#include <iterator>
#include <QPushButton>
#include "widgets/SystemStatusGroup.h"
#include "widgets/LaserGroup.h"
#include "link/platform/SerialHandle.h"
#include "widgets/CheckListBox.h"
#include "subsystems/StatusPoll.h"

namespace tarvix::test {
namespace {

using namespace std::chrono_literals;
using SteadyTime = std::chrono::steady_clock::time_point;

class Poll : public PanelFixture {
 protected:
  // Drops the lines of the start from the transcript, so that what a test reads there begins with
  // its own first poll.
  sim::PtyServer& StartWith(sim::SimConfig config) {
    auto& unit = units.AddUnit(1, std::move(config));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();  // the tests run each poll themselves
    unit.clearTranscript();
    return unit;
  }
  std::vector<int> Ticked(CheckListBox* list) {
    std::vector<int> ticked;
    for (int i = 0; i < list->count(); ++i) {
      if (list->IsChecked(i)) ticked.push_back(i);
    }
    return ticked;
  }
  MainFormView& View() { return form->View(); }
};

TEST_F(Poll, QueriesPerModelInTheirOrder) {
  struct Case {
    std::string model;
    // For the RV-30 it decides whether the poll asks "TCT?"; the RV-40, RV-10 and KTZ-100 do not
    // ask it even when this is true.
    bool turret;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"RV-20", true, {";LC:ZSS?", ";LC:ASS?", ";LC:ZSC?", ";LC:AFL?", ";LC:TCT?", ";LC:SS?"}},
      {"RV-30", true, {";LC:TCT?", ";LC:SS?"}},
      {"RV-30", false, {";LC:SS?"}},
      {"RV-40", true, {";LC:SS?"}},
      {"RV-10", true, {";LC:SS?"}},
      {"KTZ-100", true, {";LC:SS?"}},
  };
  for (const auto& c : cases) {
    ComFolder folder;
    sim::SimConfig config = sim::SimConfig::forModel(c.model);
    config.turretStatus = c.turret;
    auto& unit = folder.AddUnit(1, config);
    PanelConfig panelConfig;
    panelConfig.Link = LinkMode::Inline;
    panelConfig.Ports = folder.Ports();
    TMainForm panel(dialogs, relauncher, panelConfig, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    panel.StatusTimer.stop();
    unit.clearTranscript();
    panel.UpdateStatus();
    EXPECT_EQ(unit.transcript(), c.lines) << c.model << (c.turret ? "" : " without turret");
    // The queue's drain gives way while this flag is set, so a poll that left it set would hold
    // back the queued commands.
    EXPECT_FALSE(panel.Flags.PollInProgress);
  }
}

TEST_F(Poll, StatusWordTicksTheListAndShowsUnsigned) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  unit.forceStatusWord(128);
  form->UpdateStatus();
  EXPECT_EQ(View().SystemStatusGrp->SystemStatuslbl->text(), "Status: 128");
  EXPECT_EQ(Ticked(View().SystemStatusGrp->SystemStatusList), (std::vector<int>{7}));
  EXPECT_EQ(View().SystemStatusGrp->SystemStatusList->item(7)->text(), "Laser Active");
  EXPECT_TRUE(dialogs.shown.empty());

  // A reply that does not convert is no all clear: the status is unknown and the last
  // ticks stay.
  unit.setReplyOverride("SS?", "zz");
  form->UpdateStatus();
  EXPECT_EQ(View().SystemStatusGrp->SystemStatuslbl->text(), "Status: unreadable reply");
  EXPECT_EQ(Ticked(View().SystemStatusGrp->SystemStatusList), (std::vector<int>{7}));
}

TEST_F(Poll, UseLimitAloneIsAnnouncedOnceAndLogged) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  form->ToggleLoggingState();
  // Bit 31 alone, as a signed 32-bit number. The caption shows the same bits unsigned, 2147483648,
  // and no row of the list is ticked for this bit. The second poll reads the same word and must
  // add neither a box nor a log line.
  unit.setReplyOverride("SS?", "-2147483648");
  form->UpdateStatus();
  form->UpdateStatus();
  EXPECT_EQ(View().SystemStatusGrp->SystemStatuslbl->text(), "Status: 2147483648");
  EXPECT_TRUE(Ticked(View().SystemStatusGrp->SystemStatusList).empty());
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Use limit reached. Contact service."}));
  std::ifstream log(form->Log.Path());
  std::string line;
  // The log line ends in a carriage return and a line feed; getline takes off the line feed alone,
  // so the compared text keeps its "\r".
  int found = 0;
  while (std::getline(log, line)) found += line == "Use limit reached.\r";
  EXPECT_EQ(found, 1);
}

TEST_F(Poll, FaultsAreAnnouncedAgainOnlyAfterTheyCleared) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-30"));
  const std::uint32_t overTemp = 1u << 11;
  const std::uint32_t commError = 1u << 9;
  // The repeated word is silent, the 0 clears the remembered fault, and the last word, 2048 + 512
  // = 2560, announces both faults. That makes one box for the first poll and two for the fourth.
  for (std::uint32_t word : {overTemp, overTemp, 0u, overTemp | commError}) {
    unit.forceStatusWord(word);
    form->UpdateStatus();
  }
  EXPECT_EQ(dialogs.Texts(),
            (std::vector<std::string>{"Temperature Fault", "Temperature Fault", "Laser comm error"}));
}

TEST_F(Poll, FocusLevelAndZPositionOnTheRv20) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  // The samples up to 2047 show 2047 - reading, those from 2048 on 2046 - reading: 2048 gives -2
  // and 4095 gives -2049. The two middle samples sit on either side of that step, where -1 is
  // skipped.
  const std::vector<std::pair<std::string, std::string>> focus = {
      {"0", "Focus Level: 2047"}, {"2047", "Focus Level: 0"},
      {"2048", "Focus Level: -2"}, {"4095", "Focus Level: -2049"}};
  for (const auto& [reading, shown] : focus) {
    unit.setReplyOverride("AFL?", reading);
    form->UpdateStatus();
    EXPECT_EQ(View().AutoFocusgrp->FocusLevellbl->text().toStdString(), shown) << reading;
  }
  // The count is in tenths of the shown unit: 12345 becomes 1234.5, the sign is kept, and a whole
  // result drops its decimal, so 1230 shows as 123.
  const std::vector<std::pair<std::string, std::string>> positions = {
      {"-15", "Z-Axis Position(um): -1.5"}, {"12345", "Z-Axis Position(um): 1234.5"},
      {"1230", "Z-Axis Position(um): 123"}};
  for (const auto& [count, shown] : positions) {
    unit.setReplyOverride("ZSC?", count);
    form->UpdateStatus();
    EXPECT_EQ(View().ZAxisgrp->ZAxisPositionlbl->text().toStdString(), shown) << count;
  }
  // 5 is bits 0 and 2; the 40 below is 8 + 32, bits 3 and 5.
  unit.setReplyOverride("ZSS?", "5");
  unit.setReplyOverride("ASS?", "40");
  unit.setReplyOverride("TCT?", "3");
  form->UpdateStatus();
  EXPECT_EQ(Ticked(View().ZAxisgrp->ZAxisStatusList), (std::vector<int>{0, 2}));
  EXPECT_EQ(Ticked(View().AutoFocusgrp->AFStatusList), (std::vector<int>{3, 5}));
  EXPECT_EQ(View().Turretgrp->TurretPositionlbl->text(), "Position: 3");
}

TEST_F(Poll, AnEdFamilyUnitTicksOkToFireAtBitTwoAndNothingForBitSixteen) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-30"));
  unit.forceStatusWord((1u << 2) | (1u << 16));
  form->UpdateStatus();
  EXPECT_EQ(Ticked(View().SystemStatusGrp->SystemStatusList), (std::vector<int>{2}));
  EXPECT_EQ(View().SystemStatusGrp->SystemStatusList->item(2)->text(), "Ok to Fire");
}

// An unplugged unit is told within one poll, naming the port and its device, with no
// box; the panel watches for it, and the same unit back (still firing) has its laser
// stopped first and its settings loaded afresh; the log goes on in the same file.
TEST_F(Poll, AnUnpluggedUnitIsToldAndTakenBackWhenItReturns) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
  MakeForm();
  ASSERT_TRUE(Start({"-log"}));
  form->StatusTimer.stop();
  // Set inside the station and not sent by the panel, so the panel learns of the firing laser from
  // its next poll.
  unit.withStation([](sim::SimStation& s) {
    s.handleLine(";LC:EN 1");
    s.handleLine(";LC:FL 2");
  });
  form->UpdateStatus();
  ASSERT_EQ(View().Lasergrp->FireStopbtn->text(), "Stop");

  unit.hangUp();
  form->UpdateStatus();
  const QString lost = View().SystemStatusGrp->SystemStatuslbl->text();
  EXPECT_TRUE(lost.startsWith("COM1 (" + QString::fromStdString(units.Ports().PathFor(1)) + "): link lost at "))
      << lost.toStdString();
  EXPECT_TRUE(dialogs.shown.empty()) << "no restart box";
  EXPECT_FALSE(form->Ending());
  EXPECT_TRUE(View().Lasergrp->FireStopbtn->isEnabled()) << "Stop stays usable";
  form->UpdateStatus();  // still gone: the panel only watches
  EXPECT_TRUE(dialogs.shown.empty());

  ASSERT_TRUE(unit.plugBackIn());
  unit.clearTranscript();
  form->UpdateStatus();
  const auto lines = unit.transcript();
  // Guards the indexing below: four lines to identify and stop, the first line of the settings
  // load, and the closing "FL 0".
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
            (std::vector<std::string>{";LC:ID?", ";LC:SS?", ";LC:FL 0", ";LC:EN 0"}))
      << "identified, then the laser stopped before anything else";
  EXPECT_EQ(lines[4], ";LC:ID?") << "then a fresh settings load";
  EXPECT_EQ(lines.back(), ";LC:FL 0");
  EXPECT_FALSE(unit.withStation([](sim::SimStation& s) { return s.laserActive() || s.laserEnabled(); }));
  EXPECT_TRUE(View().SystemStatusGrp->SystemStatuslbl->text().contains("link back at"));
  EXPECT_TRUE(dialogs.shown.empty());
  unit.clearTranscript();
  form->UpdateStatus();
  EXPECT_EQ(unit.transcript(), std::vector<std::string>{";LC:SS?"}) << "polling again";

  std::ifstream logFile(form->Log.Path());
  // Read as one string so that the two positions can be compared; finding both in it also shows
  // that the outage did not start another file.
  const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
  const auto lostAt = log.find("link lost at");
  const auto backAt = log.find("link back at");
  EXPECT_NE(lostAt, std::string::npos);
  EXPECT_NE(backAt, std::string::npos);
  EXPECT_LT(lostAt, backAt);
}

// An unplug in the middle of a settings load is told once, as a lost link, and not as a
// load error that blames the unit's replies.
TEST_F(Poll, AnUnplugDuringALoadIsToldAsALostLinkOnly) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
  MakeForm();
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  // The link drops when the settings load asks "RR?", so the load breaks off partway and not
  // before it begins.
  unit.setHangUpOn("RR?");
  form->View().Refresh1->trigger();
  // The message is built only when the check fails, and then there is at least one text, so [0] is
  // in range.
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts()[0];
  form->StatusTimer.stop();
  form->UpdateStatus();
  EXPECT_TRUE(View().SystemStatusGrp->SystemStatuslbl->text().contains("link lost at"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(Poll, ADifferentUnitOnTheLostPortIsAskedAboutFirst) {
  for (DialogButton answer : {DialogButton::Yes, DialogButton::No}) {
    ComFolder folder;
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel("RV-40"));
    PanelConfig config;
    config.Link = LinkMode::Inline;
    config.Ports = folder.Ports();
    ScriptedDialogService boxes;
    TMainForm panel(boxes, relauncher, config, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    panel.StatusTimer.stop();
    unit.hangUp();
    panel.UpdateStatus();
    sim::SimConfig other = sim::SimConfig::forModel("RV-30");
    // Takes the place of the first unit under the same number, so COM1 now leads to an RV-30.
    auto& second = folder.AddUnit(1, other);
    boxes.answers = {answer};
    panel.UpdateStatus();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("A different unit answers on COM1"), std::string::npos) << boxes.shown[0].text;
    EXPECT_NE(boxes.shown[0].text.find("RV-30"), std::string::npos);
    // "No" ends the panel; "Yes" keeps it running and makes it take on the new unit's model.
    EXPECT_EQ(panel.Ending(), answer == DialogButton::No);
    if (answer == DialogButton::Yes) EXPECT_EQ(panel.Identity.Model, "RV-30");
    (void)second;
  }
}

// The port stays the panel's from connect to exit: another program that keeps trying
// never gets it, however many polls go by.
TEST_F(Poll, ThePortStaysLockedAcrossPolls) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
  MakeForm();
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  const std::size_t opens = unit.opens().size();
  for (int i = 0; i < 3; ++i) form->UpdateStatus();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the station's record of opens
  EXPECT_EQ(unit.opens().size(), opens) << "a poll opened the device again";
  EXPECT_EQ(platform::SerialHandle::OpenExclusive(units.Ports().PathFor(1)), nullptr)
      << "another program gets the port";
}

TEST_F(Poll, AUnitWithoutProfileAnnouncesOnlyTheUseLimit) {
  // A model the panel does not know, reached by picking its port by hand.
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("XY-1"));
  // Space held during the start leads to the choice by hand, and pick 0 takes the first entry
  // offered.
  keys.Space = true;
  dialogs.picks = {0};
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  unit.forceStatusWord((1u << 9) | (1u << 11));
  form->UpdateStatus();
  EXPECT_TRUE(dialogs.shown.empty());
  // Every bit is set, bit 31 among them, and that one alone leads to a box.
  unit.forceStatusWord(0xFFFFFFFFu);
  form->UpdateStatus();
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Use limit reached. Contact service."}));
}

TEST_F(Poll, DemoModeAnnouncesNoFaults) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  // All bits are set from the start, the fault bits and the use limit included, so the single box
  // expected is the one that announces demo mode.
  unit.forceStatusWord(0xFFFFFFFFu);
  dialogs.picks = {0};
  ASSERT_TRUE(Start({"-demo"}));
  form->StatusTimer.stop();
  for (int i = 0; i < 3; ++i) form->UpdateStatus();
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Entering Demo Mode"}));
}

TEST_F(Poll, TheTimerRunsTheNextPollNoEarlierThanASecondAfterTheLastOneEnded) {
  // An RV-20 poll takes six exchanges, so a timer counted from the start of a poll, or
  // one that fires early, shows up as a shorter gap.
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  std::mutex mutex;
  std::vector<std::pair<std::string, SteadyTime>> seen;
  ASSERT_TRUE(Start());
  EXPECT_EQ(form->StatusTimer.interval(), 1000);
  unit.setObserver([&](const std::string& line, const std::string&) {
    std::lock_guard<std::mutex> lock(mutex);
    seen.emplace_back(line, std::chrono::steady_clock::now());
  });
  auto polls = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return std::count_if(seen.begin(), seen.end(), [](const auto& s) { return s.first == ";LC:ZSS?"; });
  };
  // Four poll starts enclose three gaps; the limit of 8 seconds leaves room for the exchanges in
  // between.
  ASSERT_TRUE(RunUntil([&] { return polls() >= 4; }, 8000));
  EXPECT_TRUE(form->StatusTimer.isActive());
  form->StatusTimer.stop();
  // The observer refers to mutex and seen on this stack, so it has to go before they do.
  unit.setObserver({});
  std::lock_guard<std::mutex> lock(mutex);
  int gaps = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    // Only an "SS?" directly followed by a "ZSS?" marks the pause between two polls; the steps
    // within a poll are passed over.
    if (seen[i].first != ";LC:ZSS?" || seen[i - 1].first != ";LC:SS?") continue;
    // The previous poll's last reply had gone out before the poll ended.
    EXPECT_GE(seen[i].second - seen[i - 1].second, 1000ms) << "gap " << gaps;
    ++gaps;
  }
  // Keeps the test from passing when the loop measured nothing.
  EXPECT_GE(gaps, 2);
}

}  // namespace
}  // namespace tarvix::test
