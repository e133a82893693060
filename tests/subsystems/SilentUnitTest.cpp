// A unit that stops answering mid-fire, against the simulated station: the panel says
// the status is unknown and keeps the last ticks marked stale, never shows an idle
// laser; every stop stays usable and reaches the wire; each poll asks one query until
// the unit answers again; the outage is logged once each way; and the panel recovers
// with nothing left over.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <fstream>
#include <functional>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "subsystems/LaserController.h"
#include "subsystems/ServiceController.h"
#include "decide/PollRules.h"
#include "widgets/CheckListBox.h"
#include "widgets/StaleMark.h"

namespace tarvix::test {
namespace {

// A short response time keeps the silent polls quick; the rule does not depend on it.
constexpr int kResponseMs = 300;

class SilentUnit : public PanelFixture {
 protected:
  // "EN 1" goes out without touching the panel's check box, so its tick is expected from the poll
  // that follows. The Fire click only queues its command: ProcessTasks has to send it before the
  // second poll can read a firing laser.
  sim::PtyServer& StartFiring(const std::string& model) {
    auto& unit = units.AddUnit(1, sim::SimConfig::forModel(model));
    EXPECT_TRUE(Start());
    form->StatusTimer.stop();  // each test runs its polls itself
    form->ComPort.SetResponseTime(kResponseMs);
    form->ToggleLoggingState();
    form->Comm.SendCommand("EN 1");
    form->UpdateStatus();
    LaserGroup& g = Laser();
    EXPECT_TRUE(g.LaserEnableBtn->isChecked());
    g.SystemModeSel->setCurrentIndex(0);
    g.FireStopbtn->click();
    form->ProcessTasks();
    form->StatusTimer.stop();
    form->UpdateStatus();
    EXPECT_EQ(g.FireStopbtn->text(), "Stop");
    EXPECT_EQ(g.ShownLaserLook(), LaserLook::Firing);
    return unit;
  }
  LaserGroup& Laser() { return *form->View().Lasergrp; }
  SystemStatusGroup& Status() { return *form->View().SystemStatusGrp; }
  // Row numbers come out in ascending order, so a result can be compared directly with a list such
  // as {2, 3, 7}; no ticks give an empty vector.
  std::vector<int> Ticked() {
    std::vector<int> ticked;
    CheckListBox* list = Status().SystemStatusList;
    for (int i = 0; i < list->count(); ++i) {
      if (list->IsChecked(i)) ticked.push_back(i);
    }
    return ticked;
  }
  // Reads the log anew from its path on each call. rfind(text, 0) can match at position 0 alone,
  // which makes it a prefix test, and each comparison adds 0 or 1. A log that cannot be opened
  // counts as 0.
  int LogLinesStartingWith(const std::string& text) {
    std::ifstream log(form->Log.Path());
    int found = 0;
    for (std::string line; std::getline(log, line);) found += line.rfind(text, 0) == 0;
    return found;
  }
};

struct SilentCase {
  std::string model;
  std::string firstQuery;
  // Lines of one complete answered poll: 1 for the RV-40, 6 for the RV-20. A repeated stop comes
  // on top.
  std::size_t answeredPollLines;

  // GoogleTest finds this by argument-dependent lookup and prints the model in place of the raw
  // bytes of the struct.
  friend void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.model; }
};

class SilentMidFire : public SilentUnit, public ::testing::WithParamInterface<SilentCase> {};

INSTANTIATE_TEST_SUITE_P(Models, SilentMidFire,
                         ::testing::Values(SilentCase{"RV-40", ";LC:SS?", 1},
                                           SilentCase{"RV-20", ";LC:ZSS?", 6}),
                         [](const ::testing::TestParamInfo<SilentCase>& param) {
                           // Test names must not hold a hyphen, so the model cannot serve as it
                           // stands. Everything but "RV-40" becomes "Rv20": a third model needs
                           // its own branch here, since GoogleTest rejects duplicate names.
                           return std::string(param.param.model == "RV-40" ? "Rv40" : "Rv20");
                         });

TEST_P(SilentMidFire, IsUnknownNotIdleAndEveryStopStillReachesTheWire) {
  const SilentCase& c = GetParam();
  auto& unit = StartFiring(c.model);
  const std::vector<int> firingTicks = Ticked();
  const QString firingCaption = Status().SystemStatuslbl->text();
  ASSERT_FALSE(firingTicks.empty());

  unit.setSilent(true);
  unit.clearTranscript();
  // The transcript grows across the three polls, so its size must equal the poll number. An RV-20
  // poll that went on past its unanswered ";LC:ZSS?" would add more than one line and miss the
  // count.
  for (int poll = 1; poll <= 3; ++poll) {
    form->UpdateStatus();
    EXPECT_EQ(unit.transcript().size(), static_cast<std::size_t>(poll)) << "one query a poll";
  }
  EXPECT_EQ(unit.transcript().back(), c.firstQuery);
  EXPECT_EQ(Status().SystemStatuslbl->text(), "Status: no reply");
  EXPECT_EQ(Ticked(), firingTicks) << "the last known ticks stay";
  EXPECT_TRUE(ShownStale(Status().SystemStatusList));
  // The RV-20 poll reads this label with "ZSC?"; the RV-40 poll asks "SS?" alone, so there the
  // label has no polled reading that could go stale.
  EXPECT_EQ(ShownStale(form->View().ZAxisgrp->ZAxisPositionlbl), c.model == "RV-20")
      << "only what the model's poll reads goes stale";
  EXPECT_EQ(Laser().FireStopbtn->text(), "Stop");
  EXPECT_TRUE(Laser().FireStopbtn->isEnabled());
  EXPECT_TRUE(Laser().LaserEnableBtn->isChecked());
  EXPECT_TRUE(Laser().LaserEnableBtn->isEnabled()) << "unticking it disables the laser";
  EXPECT_EQ(Laser().ShownLaserLook(), LaserLook::Firing);

  // Every stop is live and goes out at the queue's next turn.
  std::vector<QPushButton*> stops = {Laser().FireStopbtn};
  // Runs parallel to stops: entry i is the line that button i must send, so both vectors have to
  // grow together.
  std::vector<std::string> stopLines = {";LC:FL 0"};
  if (c.model == "RV-20") {
    stops.push_back(form->View().ZAxisgrp->ZStopbtn);
    stops.push_back(form->View().Turretgrp->Button1);
    stopLines.push_back(";LC:ZST");
    stopLines.push_back(";LC:TST");
  }
  for (std::size_t i = 0; i < stops.size(); ++i) {
    ASSERT_TRUE(stops[i]->isEnabled()) << stopLines[i];
    unit.clearTranscript();
    stops[i]->click();
    form->ProcessTasks();
    EXPECT_EQ(unit.transcript(), (std::vector<std::string>{stopLines[i]}));
  }
  form->StatusTimer.stop();
  // The Stop click turns the caption to "Fire" without any reply, so the button has to be disabled
  // as well, or a second click would offer to fire.
  EXPECT_EQ(Laser().FireStopbtn->text(), "Fire");
  EXPECT_FALSE(Laser().FireStopbtn->isEnabled()) << "nothing offers to fire an unknown unit";

  // The unit answers again (it never heard the stop, so it still fires): the stop that
  // got no reply goes out again at once, and the terminal says why.
  unit.setSilent(false);
  unit.clearTranscript();
  form->UpdateStatus();
  const auto lines = unit.transcript();
  // One whole poll plus the repeated stop: 1 + 1 lines for the RV-40, 6 + 1 for the RV-20. The
  // stop comes last, after the status reply that still reports firing.
  ASSERT_EQ(lines.size(), c.answeredPollLines + 1);
  EXPECT_EQ(lines.back(), ";LC:FL 0");
  EXPECT_TRUE(form->ResponseList()->toPlainText().contains(
      QString::fromStdString(LaserController::StopRepeatedNotice("FL 0"))));
  EXPECT_EQ(Status().SystemStatuslbl->text(), firingCaption);
  EXPECT_FALSE(ShownStale(Status().SystemStatusList));
  EXPECT_EQ(Laser().FireStopbtn->text(), "Stop");
  EXPECT_TRUE(Laser().FireStopbtn->isEnabled());
  form->UpdateStatus();
  EXPECT_TRUE(dialogs.shown.empty()) << "no box, then or now";
  // Three silent polls and the unanswered stops leave a single line, because the outage is logged
  // when it begins and not per missed reply.
  EXPECT_EQ(LogLinesStartingWith(kOutageBeganLog), 1);
  EXPECT_EQ(LogLinesStartingWith(kOutageEndedLog), 1);
}

// With a silent unit, Stop and then unticking Laser Enable: nothing then offers to fire a
// unit whose state nobody knows, though the ways to stop have all been used.
TEST_F(SilentUnit, AfterStopAndUntickingEnableNothingOffersToFire) {
  auto& unit = StartFiring("RV-40");
  unit.setSilent(true);
  form->UpdateStatus();
  ASSERT_EQ(Status().SystemStatuslbl->text(), "Status: no reply");
  Laser().FireStopbtn->click();
  EXPECT_EQ(Laser().FireStopbtn->text(), "Fire");
  EXPECT_FALSE(Laser().FireStopbtn->isEnabled()) << "after Stop";
  Laser().LaserEnableBtn->click();
  EXPECT_FALSE(Laser().LaserEnableBtn->isChecked());
  EXPECT_FALSE(Laser().FireStopbtn->isEnabled()) << "after unticking Enable too";
  // The checks above hold before the queue has had its turn, on the clicks alone. Sending to the
  // silent unit now must not bring "Fire" back either.
  form->ProcessTasks();
  EXPECT_FALSE(Laser().FireStopbtn->isEnabled());
}

TEST_F(SilentUnit, TheRv20sOtherValuesKeepTheirLastReadingMarkedStale) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  form->ComPort.SetResponseTime(kResponseMs);
  unit.setReplyOverride("ZSC?", "12345");
  unit.setReplyOverride("TCT?", "3");
  form->UpdateStatus();
  MainFormView& v = form->View();
  // The order matters: index 2 is the list that "ZSS?" feeds, and the last loop leaves out just
  // that one.
  const std::vector<QWidget*> displays = {v.ZAxisgrp->ZAxisPositionlbl, v.AutoFocusgrp->FocusLevellbl,
                                          v.ZAxisgrp->ZAxisStatusList, v.AutoFocusgrp->AFStatusList,
                                          v.Turretgrp->TurretPositionlbl, v.SystemStatusGrp->SystemStatusList};
  for (QWidget* d : displays) EXPECT_FALSE(ShownStale(d)) << d->objectName().toStdString();

  // Silent from "ASS" on: "ZSS" is fresh, the rest keeps its reading, marked.
  unit.setSilentFor("ASS?");
  unit.setSilentFor("ZSC?");
  unit.clearTranscript();
  form->UpdateStatus();
  EXPECT_EQ(unit.transcript(), (std::vector<std::string>{";LC:ZSS?", ";LC:ASS?"}));
  EXPECT_EQ(v.ZAxisgrp->ZAxisPositionlbl->text(), "Z-Axis Position(um): 1234.5");
  EXPECT_EQ(v.Turretgrp->TurretPositionlbl->text(), "Position: 3");
  EXPECT_FALSE(ShownStale(v.ZAxisgrp->ZAxisStatusList));
  for (QWidget* d : {displays[0], displays[1], displays[3], displays[4], displays[5]})
    EXPECT_TRUE(ShownStale(d)) << d->objectName().toStdString();
}

TEST_F(SilentUnit, AnUnreadableStatusIsUnknownButThePollGoesOn) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-40"));
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  form->ToggleLoggingState();
  unit.forceStatusWord(1u << 2 | 1u << 3 | 1u << 7);  // ok to fire, ok to enable, active
  form->UpdateStatus();
  ASSERT_EQ(Laser().FireStopbtn->text(), "Stop");

  unit.setReplyOverride("SS?", "zz");
  form->UpdateStatus();
  EXPECT_EQ(Status().SystemStatuslbl->text(), "Status: unreadable reply");
  EXPECT_TRUE(ShownStale(Status().SystemStatusList));
  // The word 4 + 8 + 128 = 140 from the answered poll left these ticks; "zz" yields no word to
  // replace them.
  EXPECT_EQ(Ticked(), (std::vector<int>{2, 3, 7}));
  EXPECT_EQ(Laser().FireStopbtn->text(), "Stop");
  EXPECT_TRUE(Laser().FireStopbtn->isEnabled());
  EXPECT_EQ(LogLinesStartingWith("Exception Error"), 1);
  EXPECT_EQ(LogLinesStartingWith(kOutageBeganLog), 0) << "the unit answered";

  unit.clearReplyOverride("SS?");
  // 4 + 8 = 12 with bit 7 clear, so the caption reads "Status: 12" and the button offers "Fire"
  // again.
  unit.forceStatusWord(1u << 2 | 1u << 3);
  form->UpdateStatus();
  EXPECT_EQ(Status().SystemStatuslbl->text(), "Status: 12");
  EXPECT_FALSE(ShownStale(Status().SystemStatusList));
  EXPECT_EQ(Laser().FireStopbtn->text(), "Fire");
}

TEST_F(SilentUnit, WithTheServiceWindowOpenASilentUnitStillCostsOneResponseTime) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-40B"));
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  form->ComPort.SetResponseTime(kResponseMs);
  form->Service().ServiceWindowMenuClick();
  unit.clearTranscript();
  form->UpdateStatus();
  ASSERT_EQ(unit.transcript().size(), 10u) << "the status and the nine service queries";

  struct Case {
    std::string name;
    std::function<void()> fault;
    std::vector<std::string> lines;
  };
  // The cases share one unit and each fault builds on the one before: the second lifts the total
  // silence, the third lets "XSY?" answer again. They must run in this order. The expected lines
  // stop at the first unanswered query, so in the third case 6 of the 10 are sent and 4 are not.
  const std::vector<Case> cases = {
      {"silent", [&] { unit.setSilent(true); }, {";LC:SS?"}},
      {"silent from the second axis on",
       [&] {
         unit.setSilent(false);
         unit.setSilentFor("XSY?");
       },
       {";LC:SS?", ";LC:XSX?", ";LC:XSY?"}},
      {"silent for the attenuator", [&] { unit.setSilentFor("XSY?", false); unit.setSilentFor(";AT:SS?"); },
       {";LC:SS?", ";LC:XSX?", ";LC:XSY?", ";LC:XST?", ";LC:XSF?", ";AT:SS?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.fault();
    unit.clearTranscript();
    form->UpdateStatus();
    EXPECT_EQ(unit.transcript(), c.lines);
  }
}

}  // namespace
}  // namespace tarvix::test
