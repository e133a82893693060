#include <QLabel>
#include <chrono>
#include <fstream>
#include <mutex>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "widgets/CheckListBox.h"
#include "subsystems/StatusPoll.h"

namespace tarvix::test {
namespace {

using namespace std::chrono_literals;
using SteadyTime = std::chrono::steady_clock::time_point;

class Poll : public PanelFixture {
 protected:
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
  unit.setReplyOverride("SS?", "-2147483648");
  form->UpdateStatus();
  form->UpdateStatus();
  EXPECT_EQ(View().SystemStatusGrp->SystemStatuslbl->text(), "Status: 2147483648");
  EXPECT_TRUE(Ticked(View().SystemStatusGrp->SystemStatusList).empty());
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Use limit reached. Contact service."}));
  std::ifstream log(form->Log.Path());
  std::string line;
  int found = 0;
  while (std::getline(log, line)) found += line == "Use limit reached.\r";
  EXPECT_EQ(found, 1);
}

TEST_F(Poll, FaultsAreAnnouncedAgainOnlyAfterTheyCleared) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-30"));
  const std::uint32_t overTemp = 1u << 11;
  const std::uint32_t commError = 1u << 9;
  for (std::uint32_t word : {overTemp, overTemp, 0u, overTemp | commError}) {
    unit.forceStatusWord(word);
    form->UpdateStatus();
  }
  EXPECT_EQ(dialogs.Texts(),
            (std::vector<std::string>{"Temperature Fault", "Temperature Fault", "Laser comm error"}));
}

TEST_F(Poll, FocusLevelAndZPositionOnTheRv20) {
  auto& unit = StartWith(sim::SimConfig::forModel("RV-20"));
  const std::vector<std::pair<std::string, std::string>> focus = {
      {"0", "Focus Level: 2047"}, {"2047", "Focus Level: 0"},
      {"2048", "Focus Level: -2"}, {"4095", "Focus Level: -2049"}};
  for (const auto& [reading, shown] : focus) {
    unit.setReplyOverride("AFL?", reading);
    form->UpdateStatus();
    EXPECT_EQ(View().AutoFocusgrp->FocusLevellbl->text().toStdString(), shown) << reading;
  }
  const std::vector<std::pair<std::string, std::string>> positions = {
      {"-15", "Z-Axis Position(um): -1.5"}, {"12345", "Z-Axis Position(um): 1234.5"},
      {"1230", "Z-Axis Position(um): 123"}};
  for (const auto& [count, shown] : positions) {
    unit.setReplyOverride("ZSC?", count);
    form->UpdateStatus();
    EXPECT_EQ(View().ZAxisgrp->ZAxisPositionlbl->text().toStdString(), shown) << count;
  }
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

TEST_F(Poll, APortThatDisappearsOffersRestartOrExit) {
  for (DialogButton answer : {DialogButton::Yes, DialogButton::No}) {
    ComFolder folder;
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel("RV-40"));
    PanelConfig panelConfig;
    panelConfig.Link = LinkMode::Inline;
    panelConfig.Ports = folder.Ports();
    RecordingRelauncher launcher;
    ScriptedDialogService boxes;
    TMainForm panel(boxes, launcher, panelConfig, [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    unit.hangUp();
    boxes.answers = {answer};
    // Within one poll of the timer.
    ASSERT_TRUE(RunUntil([&] { return !boxes.shown.empty(); }, 3000));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "Port no longer available, restart?\n\nCOM1 (" + folder.PathOf(1).string() +
                                 ") is gone: a USB adapter pulled out, or the unit switched off.\n\n"
                                 "Yes: start the panel again and look for the unit anew.\nNo: close the panel."}));
    EXPECT_EQ(boxes.shown[0].buttons, (std::vector<DialogButton>{DialogButton::Yes, DialogButton::No}));
    EXPECT_TRUE(panel.Ending());
    EXPECT_EQ(launcher.starts, answer == DialogButton::Yes ? 1 : 0);
  }
}

TEST_F(Poll, AUnitWithoutProfileAnnouncesOnlyTheUseLimit) {
  // A model the panel does not know, reached by picking its port by hand.
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("XY-1"));
  keys.Space = true;
  dialogs.picks = {0};
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  unit.forceStatusWord((1u << 9) | (1u << 11));
  form->UpdateStatus();
  EXPECT_TRUE(dialogs.shown.empty());
  unit.forceStatusWord(0xFFFFFFFFu);
  form->UpdateStatus();
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Use limit reached. Contact service."}));
}

TEST_F(Poll, DemoModeAnnouncesNoFaults) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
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
  ASSERT_TRUE(RunUntil([&] { return polls() >= 4; }, 8000));
  EXPECT_TRUE(form->StatusTimer.isActive());
  form->StatusTimer.stop();
  unit.setObserver({});
  std::lock_guard<std::mutex> lock(mutex);
  int gaps = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].first != ";LC:ZSS?" || seen[i - 1].first != ";LC:SS?") continue;
    // The previous poll's last reply had gone out before the poll ended.
    EXPECT_GE(seen[i].second - seen[i - 1].second, 1000ms) << "gap " << gaps;
    ++gaps;
  }
  EXPECT_GE(gaps, 2);
}

}  // namespace
}  // namespace tarvix::test
