// A termination signal while the GUI thread waits on a silent unit (a settings load, a
// poll, start-up) or while a box is open: no further exchange starts, the wait ends at
// once, and the exit lines are the last the unit hears.

#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/MainFormView.h"
#include "app/PanelFixture.h"
#include "app/SignalExit.h"

namespace tarvix::test {
namespace {

using namespace std::chrono_literals;
using Record = std::vector<std::string>;

// Sends SIGTERM to this process once the unit's record satisfies `ready`, as an
// operator's kill arrives while the GUI thread waits on the line.
class SignalWhen {
 public:
  SignalWhen(sim::PtyServer& unit, std::function<bool(const Record&)> ready)
      : thread_([&unit, ready = std::move(ready), this] {
          const auto deadline = std::chrono::steady_clock::now() + 30s;
          while (!ready(unit.transcript()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
          }
          at_ = std::chrono::steady_clock::now();
          ::kill(::getpid(), SIGTERM);
          sent_ = true;
        }) {}
  ~SignalWhen() { thread_.join(); }
  bool Sent() const { return sent_; }
  // When the signal was sent (read once the object is gone or Sent() holds).
  std::chrono::steady_clock::time_point At() const { return at_; }

 private:
  std::atomic<bool> sent_{false};
  std::chrono::steady_clock::time_point at_;
  std::thread thread_;
};

bool Holds(const Record& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class Signals : public PanelFixture {
 protected:
  // A panel started against its own unit, which then falls silent.
  sim::PtyServer& StartSilentLater(ComFolder& folder, const char* model) {
    auto& unit = folder.AddUnit(1, sim::SimConfig::forModel(model));
    form = std::make_unique<TMainForm>(dialogs, relauncher, PanelConfig{folder.Ports(), {}, {}, LinkMode::Inline},
                                       [] { return platform::KeysHeld{}; });
    EXPECT_TRUE(form->FormCreate({}));
    form->StatusTimer.stop();
    form->ComPort.SetResponseTime(2000);
    unit.setSilent(true);
    unit.clearTranscript();
    return unit;
  }
  void ListenForSignals() {
    signalExit = std::make_unique<SignalExit>([this] { form->ExitOnSignal(); });
  }
  bool EndsByItself() { return RunUntil([&] { return form->Ending(); }, 20000); }

  std::unique_ptr<SignalExit> signalExit;
};

TEST_F(Signals, DuringASilentSettingsLoadOrPollNoFurtherLineGoesOutBeforeTheExitLines) {
  struct Case {
    const char* what;
    std::function<void(TMainForm&)> run;
  };
  const std::vector<Case> cases = {
      {"Tools > Refresh", [](TMainForm& f) { f.Initialize(); }},
      {"a status poll", [](TMainForm& f) { f.UpdateStatus(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ComFolder folder;
    auto& unit = StartSilentLater(folder, "RV-20");
    ListenForSignals();
    std::chrono::steady_clock::time_point signalled;
    {
      SignalWhen kill(unit, [](const Record& lines) { return !lines.empty(); });
      c.run(*form);
      ASSERT_TRUE(RunUntil([&] { return kill.Sent(); }, 30000));
      signalled = kill.At();
    }
    ASSERT_TRUE(EndsByItself());
    const Record lines = unit.transcript();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(Record(lines.begin() + 1, lines.end()), (Record{";LC:TOP 2", ";LC:EN 0"}));
    // The wait on the silent unit ends at once, not after its response time: the first
    // exit line is on the wire soon after the signal (a generous bound for a loaded
    // machine, on the station's own record).
    const auto record = unit.record();
    EXPECT_LT(record[1].arrived - signalled, std::chrono::milliseconds(1000));
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts()[0];
    signalExit.reset();
    form.reset();
    dialogs.shown.clear();
  }
}

TEST_F(Signals, AtStartWhileTheUnitIsSilentAfterItsIdentityThePanelEndsWithoutAWindow) {
  auto& unit = units.AddUnit(1, sim::SimConfig::forModel("RV-20"));
  unit.setSilentFor("SEC?");
  MakeForm();
  ListenForSignals();
  bool started = true;
  {
    SignalWhen kill(unit, [](const Record& lines) { return Holds(lines, ";LC:SEC?"); });
    started = Start();
  }
  EXPECT_FALSE(started);
  EXPECT_TRUE(form->Ending());
  EXPECT_FALSE(form->isVisible());
  const Record lines = unit.transcript();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Record(lines.end() - 3, lines.end()), (Record{";LC:SEC?", ";LC:TOP 2", ";LC:EN 0"}));
  EXPECT_TRUE(dialogs.shown.empty()) << dialogs.Texts()[0];
}

TEST_F(Signals, WhileThePasswordBoxIsOpenNothingFollowsTheExitLines) {
  sim::SimConfig locked = sim::SimConfig::forModel("RV-40");
  locked.password = "right";
  auto& unit = units.AddUnit(1, locked);
  ASSERT_TRUE(Start());
  form->StatusTimer.stop();
  unit.clearTranscript();
  ListenForSignals();
  dialogs.inputs = {std::nullopt};  // what the box answers once the signal closes it
  dialogs.whileInputShown = [&] {
    ::kill(::getpid(), SIGTERM);
    EXPECT_TRUE(EndsByItself());
  };
  form->View().UnlockSystemMenu->trigger();
  RunUntil([] { return false; }, 300);
  EXPECT_EQ(unit.transcript(), (Record{";LC:PW?", ";LC:TOP 2", ";LC:EN 0"}));
  EXPECT_FALSE(form->ComPort.Opened());
}

}  // namespace
}  // namespace tarvix::test
