// The panel against replies it cannot use, a log that cannot be written, signals while a
// box waits and a misbehaving line: it reports what went wrong, keeps polling and
// sending, never loses or repeats a command, and always leaves the laser disabled.

#include <QAction>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <chrono>
#include <filesystem>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "support/FileSizeLimit.h"

namespace tarvix::test {
namespace {

using namespace std::chrono_literals;

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

using Resilience = PanelFixture;

TEST_F(Resilience, AnUnconvertibleReplyAtStartIsReportedAndThePanelStillPolls) {
  struct Case {
    std::string name;
    std::string model;
    std::string key;        // the query answered badly
    std::optional<std::string> reply;  // nothing: the unit stays silent
    std::string named;  // in the box: the setting, then the query and the reply
  };
  const std::vector<Case> cases = {
      {"EM garbage", "RV-40", "EM?", "zz", "the energy mode could not be read. The unit answered \"EM\" with 'zz'"},
      {"EM silent", "RV-40", "EM?", std::nullopt, "the energy mode could not be read. The unit answered \"EM\" with nothing"},
      {"ED garbage", "RV-30", "ED?", "zz", "the energy setting could not be read. The unit answered \"ED\" with 'zz'"},
      {"PA garbage", "RV-40", "PA?", "zz", "the polarization could not be read. The unit answered \"PA\" with 'zz'"},
      {"PA with decimals", "RV-40", "PA?", "1.5", "the polarization could not be read. The unit answered \"PA\" with '1.5'"},
      {"IL silent", "RV-10", "IL?", std::nullopt, "the illumination levels could not be read. The unit answered \"IL\" with nothing"},
      {"SP garbage", "RV-20", "SP?", "zz", "the cut size could not be read. The unit answered \"SP\" with 'zz'"},
      {"SA garbage", "RV-40B", "SA?", "zz", "the cut angle could not be read. The unit answered \"SA\" with 'zz'"},
      {"PW locked", "KTZ-100", "PW?", "locked", "the laser lock state could not be read. The unit answered \"PW\" with 'locked'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComFolder folder;
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel(c.model));
    if (c.reply) unit.setReplyOverride(c.key, *c.reply);
    else unit.setSilentFor(c.key);
    ScriptedDialogService boxes;
    TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, tarvix::LinkMode::Inline},
                    [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, DialogKind::Error);
    EXPECT_NE(boxes.shown[0].text.find(c.named), std::string::npos) << boxes.shown[0].text;
    EXPECT_FALSE(panel.Comm.CommandsInhibited);
    EXPECT_TRUE(panel.StatusTimer.isActive());
    // The poll runs, and a queued command goes out.
    unit.clearTranscript();
    panel.QueuedCommandToPort("XL 1");
    ASSERT_TRUE(RunUntil([&] { return Count(unit.transcript(), ";LC:SS?") >= 1; }, 5000));
    ASSERT_TRUE(RunUntil([&] { return Count(unit.transcript(), ";LC:XL 1") == 1; }, 2000));
    panel.StatusTimer.stop();
  }
}

TEST_F(Resilience, APollThatFailsIsReportedAndTheNextPollStillComes) {
  sim::SimConfig config = sim::SimConfig::forModel("RV-40");
  config.faults.overTemp = true;
  auto& unit = units.AddUnit(1, config);
  // The fault box of the first poll fails to show: the error escapes the poll.
  int fails = 1;
  dialogs.whileShown = [&](const ShownBox& box) {
    if (box.text == "Temperature Fault" && fails-- > 0) throw std::runtime_error("box failed");
  };
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RunUntil([&] { return dialogs.Texts().size() >= 2; }, 5000));
  EXPECT_EQ(dialogs.shown.back().kind, DialogKind::Error);
  EXPECT_EQ(dialogs.shown.back().text, "box failed");
  EXPECT_FALSE(form->Flags.PollInProgress);
  unit.clearTranscript();
  ASSERT_TRUE(RunUntil([&] { return Count(unit.transcript(), ";LC:SS?") >= 1; }, 5000))
      << "polling stopped after the failed poll";
}

// A panel started with the log switched on, whose log then cannot grow any more.
struct LoggingPanel {
  LoggingPanel(ComFolder& folder, ScriptedDialogService& dialogs)
      : unit(folder.AddUnit(1, sim::SimConfig::forModel("RV-40"))),
        form(dialogs, relauncher, PanelConfig{folder.Ports(), {}, {}, tarvix::LinkMode::Inline},
             [] { return platform::KeysHeld{}; }),
        boxes(dialogs) {
    EXPECT_TRUE(form.FormCreate(ParseCommandLine({"-log"})));
    form.StatusTimer.stop();
    EXPECT_TRUE(form.Log.Enabled());
    unit.clearTranscript();
    limit = std::make_unique<FileSizeLimit>(std::filesystem::file_size(form.Log.Path()));
  }
  // Logging went off, its menu item unticked, and the operator was told once.
  void ExpectLoggingSwitchedOff() {
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.Log.Enabled());
    EXPECT_FALSE(form.View().EnableLoggingMenu->isChecked());
    int told = 0;
    for (const auto& text : boxes.Texts()) told += text.find("communication log") != std::string::npos;
    EXPECT_EQ(told, 1);
  }

  sim::PtyServer& unit;
  RecordingRelauncher relauncher;
  TMainForm form;
  ScriptedDialogService& boxes;
  std::unique_ptr<FileSizeLimit> limit;
};

using FailingLog = PanelFixture;

TEST_F(FailingLog, APollFinishesAndTheNextOneFollows) {
  LoggingPanel panel(units, dialogs);
  panel.unit.forceStatusWord(0x0C);
  panel.form.UpdateStatus();
  EXPECT_EQ(panel.form.View().SystemStatusGrp->SystemStatuslbl->text(), "Status: 12");  // the reply was read
  panel.ExpectLoggingSwitchedOff();
  panel.form.UpdateStatus();
  EXPECT_EQ(panel.unit.transcript(), (std::vector<std::string>{";LC:SS?", ";LC:SS?"}));
  panel.ExpectLoggingSwitchedOff();  // told once, not at every exchange
}

TEST_F(FailingLog, ADrainSendsEveryCommandOnce) {
  LoggingPanel panel(units, dialogs);
  for (const char* command : {"RR 10.0", "BC 5", "PM 1"}) panel.form.QueuedCommandToPort(command);
  panel.form.ProcessTasks();
  EXPECT_EQ(panel.unit.transcript(),
            (std::vector<std::string>{";LC:RR 10.0", ";LC:BC 5", ";LC:PM 1"}));
  EXPECT_EQ(panel.form.Queue.Count(), 0);
  panel.form.ProcessTasks();
  EXPECT_EQ(panel.unit.transcript().size(), 3u);  // nothing sent twice
  panel.ExpectLoggingSwitchedOff();
  // The replies were read and echoed: three black and three green lines.
  EXPECT_EQ(panel.form.ResponseList()->document()->toPlainText().count('\n') + 1, 6);
}

TEST_F(FailingLog, EveryExitPathStillDisablesTheLaser) {
  const std::vector<std::pair<std::string, std::function<void(TMainForm&)>>> paths = {
      {"File > Exit", [](TMainForm& f) { f.View().Exit1->trigger(); }},
      {"closing the window", [](TMainForm& f) { f.close(); }},
      {"a signal", [](TMainForm& f) { f.ExitOnSignal(); }},
  };
  for (const auto& [name, exit] : paths) {
    SCOPED_TRACE(name);
    ComFolder folder;
    ScriptedDialogService boxes;
    LoggingPanel panel(folder, boxes);
    exit(panel.form);
    EXPECT_EQ(panel.unit.transcript(), (std::vector<std::string>{";LC:TOP 2", ";LC:EN 0"}));
    EXPECT_TRUE(panel.form.Ending());
    EXPECT_FALSE(panel.form.ComPort.Opened());
    EXPECT_FALSE(panel.form.Log.Enabled());
  }
}

TEST_F(Resilience, ASignalWhileTheNoUnitBoxWaitsEndsThePanel) {
  // A unit of no supported model on the last port scanned hears the exit commands.
  auto& other = units.AddUnit(100, sim::SimConfig::forModel("XR-9"));
  // Left Shift is held when the box is answered: demo mode, were the answer acted on.
  int asked = 0;
  form = std::make_unique<TMainForm>(dialogs, relauncher, PanelConfig{units.Ports(), {}, {}, tarvix::LinkMode::Inline}, [&] {
    platform::KeysHeld held;
    held.LeftShift = asked++ > 0;
    return held;
  });
  dialogs.answers = {DialogButton::No};  // what a closed box answers
  dialogs.whileShown = [&](const ShownBox&) { form->ExitOnSignal(); };
  EXPECT_FALSE(Start());
  EXPECT_TRUE(form->Ending());
  EXPECT_FALSE(form->Flags.DemoMode);
  EXPECT_EQ(relauncher.starts, 0);
  const auto lines = other.transcript();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{";LC:TOP 2", ";LC:EN 0"}));
  EXPECT_EQ(Count(lines, ";LC:EN 0"), 1);
}

TEST_F(Resilience, TheLineMisbehavesAndThePollGoesOnWithNothingLost) {
  struct Case {
    std::string name;
    std::function<void(sim::PtyServer&)> fault;
    std::string status;  // what the status label shows
  };
  const std::vector<Case> cases = {
      {"split reply", [](sim::PtyServer& u) { u.setSplitReply(1, 3ms); }, "Status: 12"},
      {"slow reply", [](sim::PtyServer& u) { u.setSlowReply(300ms); }, "Status: 12"},
      {"extra bytes after the reply", [](sim::PtyServer& u) { u.setExtraAfterReply("\n"); }, "Status: 12"},
      {"garbage", [](sim::PtyServer& u) { u.setGarbage(true, "#!x"); }, "Status: unreadable reply"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComFolder folder;
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel("RV-40"));
    ScriptedDialogService boxes;
    TMainForm panel(boxes, relauncher, PanelConfig{folder.Ports(), {}, {}, tarvix::LinkMode::Inline},
                    [] { return platform::KeysHeld{}; });
    ASSERT_TRUE(panel.FormCreate({}));
    unit.forceStatusWord(0x0C);
    c.fault(unit);
    unit.clearTranscript();
    for (const char* command : {"BC 5", "PM 2"}) panel.QueuedCommandToPort(command);
    ASSERT_TRUE(RunUntil([&] { return Count(unit.transcript(), ";LC:SS?") >= 3; }, 10000));
    panel.StatusTimer.stop();
    RunUntil([&] { return panel.Queue.Count() == 0; }, 2000);
    const auto lines = unit.transcript();
    EXPECT_EQ(Count(lines, ";LC:BC 5"), 1);
    EXPECT_EQ(Count(lines, ";LC:PM 2"), 1);
    EXPECT_LT(std::find(lines.begin(), lines.end(), ";LC:BC 5"),
              std::find(lines.begin(), lines.end(), ";LC:PM 2"));
    EXPECT_EQ(panel.View().SystemStatusGrp->SystemStatuslbl->text().toStdString(), c.status);
    EXPECT_TRUE(boxes.shown.empty());
  }
}

}  // namespace
}  // namespace tarvix::test
