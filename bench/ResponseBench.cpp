#include "ResponseBench.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "PtyServer.h"
#include "WireTap.h"
#include "app/CommandLine.h"
#include "app/MainFormView.h"
#include "app/PanelConfig.h"
#include "app/Relauncher.h"
#include "app/TMainForm.h"
#include "link/Communication.h"
#include "link/DialogService.h"
#include "widgets/LaserGroup.h"

namespace tarvix::bench {
namespace {

using namespace std::chrono_literals;

constexpr double kStopGoalAnsweringMs = 50;   // p99, the unit answering
constexpr double kStopGoalLateMs = 100;       // p99, a late or silent unit
constexpr double kInputGoalMs = 50;           // p99, every state
const char* const kModel = "RV-20";           // the longest poll: six queries
const std::string kStopLine = ";LC:FL 0";

// Boxes are counted by their text and answered cautiously (OK, Ignore, or No), so that
// the run goes on; the counts go into the notes.
class CountingDialogs : public DialogService {
 public:
  DialogButton Message(DialogKind, const std::string& text, const std::vector<DialogButton>& buttons) override {
    ++counts[text];
    return HarmlessAnswer(buttons);
  }
  std::optional<std::string> MaskedInput(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<int> PickPort(const std::vector<std::string>&, int) override { return std::nullopt; }

  std::map<std::string, int> counts;
};

struct NoRelaunch : Relauncher {
  void StartOwnExecutable() override {}
};

// Runs the window's event loop until the condition holds; false when the time ran out.
// The condition is looked at every millisecond, between the window's own events.
template <class F>
bool Pump(F done, Clock::duration timeout) {
  if (done()) return true;
  const auto until = Clock::now() + timeout;
  bool met = false;
  QEventLoop loop;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
    if (done()) {
      met = true;
      loop.quit();
    } else if (Clock::now() >= until) {
      loop.quit();
    }
  });
  tick.start();
  loop.exec();
  return met;
}

void PumpUntil(Clock::time_point at) {
  Pump([at] { return Clock::now() >= at; }, at - Clock::now() + 1s);
}

Clock::duration MsD(double ms) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// The form and its unit: the simulated station on <dir>/unit1, the tap on <dir>/COM1,
// where the panel's discovery finds it.
class ThreadedPanel {
 public:
  ThreadedPanel(std::vector<std::string>& notes) : dir_("threaded"), unit_(sim::SimConfig::forModel(kModel)) {
    unit_.setPacing(true);
    if (!unit_.start((dir_ / "unit1").string())) {
      notes.push_back("cannot start the simulated " + std::string(kModel) + ": " + unit_.error());
      return;
    }
    if (!tap_.Start((dir_ / "COM1").string(), unit_.slavePath())) {
      notes.push_back("cannot tap the line: " + tap_.error());
      return;
    }
    PanelConfig config;
    config.Link = LinkMode::Threaded;
    config.Ports.Pattern = (dir_ / "COM{n}").string();
    form_ = std::make_unique<TMainForm>(dialogs_, relauncher_, config, [] { return platform::KeysHeld{}; });
    if (!form_->FormCreate(ParseCommandLine({}))) {
      notes.push_back("the threaded panel did not start");
      form_.reset();
      return;
    }
    form_->show();
    // Start-up goes on behind the window: discovery, the load, then the first poll.
    if (!Pump([&] { return Heard(0, ";LC:SS?").has_value() && Settled(); }, 20s)) {
      notes.push_back("the threaded panel did not poll within 20 s");
      form_.reset();
    }
  }
  ~ThreadedPanel() {
    tap_.SetBeforeForward({});
    unit_.setSilent(false);
    unit_.setSlowReply(0ms);
    if (form_) Pump([&] { return form_->Link().Idle(); }, 10s);
    form_.reset();
    tap_.Stop();
    unit_.stop();
  }

  bool ok() const { return form_ != nullptr; }
  TMainForm& form() { return *form_; }
  sim::PtyServer& unit() { return unit_; }
  WireTap& tap() { return tap_; }
  QPushButton& FireStop() { return *form_->View().Lasergrp->FireStopbtn; }
  const std::map<std::string, int>& Boxes() const { return dialogs_.counts; }

  // The first line `text` (any line, when empty) the tap saw from index `from` on.
  std::optional<WireTap::Line> Heard(std::size_t from, const std::string& text = {}) const {
    for (auto& line : tap_.From(from))
      if (text.empty() || line.text == text) return line;
    return std::nullopt;
  }
  // The last such line.
  std::optional<WireTap::Line> LastHeard(std::size_t from, const std::string& text) const {
    std::optional<WireTap::Line> last;
    for (auto& line : tap_.From(from))
      if (line.text == text) last = line;
    return last;
  }

  // Nothing runs or waits on the link, and no poll is under way.
  bool Settled() { return form_->Link().Idle() && !form_->Flags.PollInProgress; }
  bool PollUnderWay() { return form_->Flags.PollInProgress; }

  // Waits for the line to go quiet, and serves what its end delivers to the window.
  bool Settle(Clock::duration timeout = 10s) {
    const bool idle = Pump([&] { return form_->Link().Idle(); }, timeout);
    PumpUntil(Clock::now() + 20ms);
    return idle;
  }

  // Arms the unit when it is not, and fires the laser (continuous): the click on Fire,
  // its "FL 2" out through the deferred queue and answered. The records start anew.
  bool Fire(std::vector<std::string>& notes) {
    const auto ready = [&] { return form_->Link().Idle() && FireStop().isEnabled() && FireStop().text() == "Fire"; };
    if (!Pump(ready, 3s)) {
      form_->Link().Post([](Communication& comm) { comm.SendCommand("EN 1"); });
      if (!Pump(ready, 8s)) {
        notes.push_back("the Fire button did not become ready (text \"" + FireStop().text().toStdString() +
                        "\", " + (FireStop().isEnabled() ? "enabled" : "greyed") + ")");
        return false;
      }
    }
    unit_.clearTranscript();
    FireStop().click();
    const bool fired = Pump([&] {
      for (const auto& l : unit_.record())
        if (l.line == ";LC:FL 2" && l.replied) return true;
      return false;
    }, 5s);
    if (!fired) notes.push_back("no answered \"FL 2\" after a click on Fire");
    return fired && FireStop().text() == "Stop";
  }

  // Measures the warm-up: how long a poll and a load take here, from their first line
  // to the window having applied them, and the lines of each.
  void WarmUp() {
    PumpUntil(Clock::now() + 50ms);
    for (int i = 0; i < 3; ++i) {
      Pump([&] { return Settled(); }, 5s);
      const std::size_t mark = tap_.Size();
      if (!Pump([&] { return Heard(mark).has_value(); }, 3s)) continue;
      const auto first = Heard(mark)->at;
      Pump([&] { return Settled(); }, 5s);
      pollMs = Ms(Clock::now() - first);
      pollRuns.push_back(tap_.From(mark));
    }
    for (int i = 0; i < 3; ++i) {
      Pump([&] { return Settled(); }, 5s);
      const std::size_t mark = tap_.Size();
      form_->Initialize();
      // The load's end: its closing "FL 0", then the window applies what it read.
      if (!Pump([&] { return Heard(mark).has_value(); }, 3s)) continue;
      const auto first = Heard(mark)->at;
      if (Pump([&] { return LastHeard(mark, kStopLine).has_value() && form_->Link().Idle(); }, 10s)) {
        loadMs = Ms(LastHeard(mark, kStopLine)->at - first);
        loadRuns.push_back(tap_.From(mark));
      }
      Settle();
    }
  }

  double pollMs = 140;  // first line to applied, measured by WarmUp
  double loadMs = 600;  // first line to the closing "FL 0"
  std::vector<std::vector<WireTap::Line>> pollRuns, loadRuns;  // their lines, as the tap saw them

 private:
  ScratchDir dir_;
  sim::PtyServer unit_;
  WireTap tap_;
  CountingDialogs dialogs_;
  NoRelaunch relauncher_;
  std::unique_ptr<TMainForm> form_;
};

enum class LineState { BetweenPolls, DuringPoll, DuringLoad, LateUnit, SilentUnit };

struct StateInfo {
  LineState state;
  std::string name;
  bool answering;
};

const std::vector<StateInfo>& States() {
  static const std::vector<StateInfo> states = {
      {LineState::BetweenPolls, "answering unit, line idle between polls", true},
      {LineState::DuringPoll, "answering unit, during an RV-20 poll (6 queries)", true},
      {LineState::DuringLoad, "answering unit, during a settings load (Initialize)", true},
      {LineState::LateUnit, "late unit (each reply 1-3 s after its line), a reply awaited", false},
      {LineState::SilentUnit, "silent unit, a poll's reply awaited", false},
  };
  return states;
}

// The exchange of a job that a stop waits longest for: the one whose line and reply take
// longest, begun just before the stop came (a stop does not shorten the pause before an
// exchange that has begun, nor the wait for an answering unit's reply). From the lines
// of a few runs of the job: the gap from a line to the next is its exchange and the
// pause, the least of the runs' (the rest is the scheduler's).
struct LongestExchange {
  std::size_t index = 0;  // of its line in the job
  std::string line;
  std::string before;     // the line before it; none for the job's first
  double exchangeMs = 0;  // its line, reply and the next pause
  double leadMs = 0;      // from the line before it to the start of its pause
};
std::optional<LongestExchange> Longest(const std::vector<std::vector<WireTap::Line>>& runs, bool fromFirst) {
  constexpr double kPauseMs = 20.0;
  if (runs.empty()) return std::nullopt;
  const auto& lines = runs.front();
  const auto gap = [&runs, &lines](std::size_t i) {
    double least = Ms(lines[i + 1].at - lines[i].at);
    for (const auto& run : runs)
      if (run.size() == lines.size() && run[i].text == lines[i].text && run[i + 1].text == lines[i + 1].text)
        least = std::min(least, Ms(run[i + 1].at - run[i].at));
    return least;
  };
  std::optional<LongestExchange> longest;
  for (std::size_t i = fromFirst ? 0 : 1; i + 1 < lines.size(); ++i) {
    const double exchange = gap(i);
    if (!longest || exchange > longest->exchangeMs)
      longest = LongestExchange{i, lines[i].text, i ? lines[i - 1].text : std::string(), exchange,
                                i ? gap(i - 1) - kPauseMs : 0.0};
  }
  return longest;
}

std::string Boxes(const std::map<std::string, int>& counts) {
  std::string all;
  for (const auto& [text, n] : counts) all += (all.empty() ? "" : "; ") + std::to_string(n) + " x \"" + text + "\"";
  return all.empty() ? "none" : all;
}

std::string Fixed1(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Posts a click (press and release) to a widget from a thread of its own, at a given
// moment, as the window system's input arrives whatever the window's thread is doing.
// The events are made on the window's thread and only posted from the other.
class ClickPoster {
 public:
  explicit ClickPoster(QWidget& target) : target_(target), thread_([this] { Run(); }) {}
  ~ClickPoster() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      end_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // From the window's thread.
  void PostAt(Clock::time_point at) {
    const QPointF inside(target_.width() / 2.0, target_.height() / 2.0);
    const QPointF global = target_.mapToGlobal(inside);
    auto press = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, inside, global, Qt::LeftButton,
                                               Qt::LeftButton, Qt::NoModifier);
    auto release = std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton,
                                                 Qt::NoButton, Qt::NoModifier);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      at_ = at;
      press_ = std::move(press);
      release_ = std::move(release);
      posted_.reset();
    }
    wake_.notify_one();
  }
  std::optional<Clock::time_point> Posted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return posted_;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return end_ || press_; });
      if (end_) return;
      const auto at = at_;
      lock.unlock();
      std::this_thread::sleep_until(at);
      lock.lock();
      posted_ = Clock::now();
      QCoreApplication::postEvent(&target_, press_.release());
      QCoreApplication::postEvent(&target_, release_.release());
    }
  }

  QWidget& target_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool end_ = false;
  Clock::time_point at_{};
  std::unique_ptr<QMouseEvent> press_, release_;
  std::optional<Clock::time_point> posted_;
  std::thread thread_;
};

}  // namespace

void MeasureStopPresses(int presses, const std::string& label, std::vector<Figure>& figures,
                        std::vector<std::string>& notes) {
  ThreadedPanel panel(notes);
  if (!panel.ok()) return;
  panel.WarmUp();
  std::mt19937 random(20261215);
  const auto uniform = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  notes.push_back("threaded " + std::string(kModel) + ": a poll takes " + Fixed1(panel.pollMs) +
                  " ms from its first line to the window having applied it, a load " + Fixed1(panel.loadMs) +
                  " ms from its first line to its closing FL 0");

  // The five states, and in a poll and a load the worst moment: just as the exchange that
  // takes longest has begun.
  struct StopState {
    StateInfo info;
    std::optional<LongestExchange> longest;
  };
  std::vector<StopState> stopStates;
  for (const StateInfo& info : States()) {
    stopStates.push_back({info, std::nullopt});
    const bool poll = info.state == LineState::DuringPoll, load = info.state == LineState::DuringLoad;
    if (!poll && !load) continue;
    // A poll's first line cannot be aimed at: the bench does not see its timer fire.
    const auto longest = Longest(poll ? panel.pollRuns : panel.loadRuns, load);
    if (!longest) {
      notes.push_back(std::string("no longest exchange found in the warm-up's ") + (poll ? "poll" : "load"));
      continue;
    }
    notes.push_back(std::string("the ") + (poll ? "poll" : "load") + "'s longest exchange: `" + longest->line +
                    "`, line " + std::to_string(longest->index + 1) + ", " + Fixed1(longest->exchangeMs) +
                    " ms to the next line");
    StopState worst;
    worst.info = {info.state,
                  std::string("answering unit, ") + (poll ? "an RV-20 poll" : "a settings load") +
                      ", pressed as its longest exchange begins",
                  true};
    worst.longest = longest;
    stopStates.push_back(std::move(worst));
  }
  for (const StopState& stopState : stopStates) {
    const StateInfo& info = stopState.info;
    Figure wire{"Stop press to `FL 0` on the wire (the tap's stamp), " + std::string(info.name), label, "ms",
                {}, {}, info.answering ? kStopGoalAnsweringMs : kStopGoalLateMs, 1, true};
    Figure station{"Stop press to `FL 0` at the station (its own arrival stamp), " + std::string(info.name), label,
                   "ms", {}, {}, info.answering ? kStopGoalAnsweringMs : kStopGoalLateMs, 1, true};
    int skipped = 0, failed = 0, missed = 0;
    std::vector<double> offsets;
    for (int attempt = 0; static_cast<int>(wire.samples.size()) < presses && attempt < 3 * presses; ++attempt) {
      if (!panel.Fire(notes)) {
        ++failed;
        panel.Settle();
        if (failed > 5) break;
        continue;
      }
      sim::PtyServer& unit = panel.unit();
      double delayMs = 0;
      if (info.state == LineState::LateUnit) {
        delayMs = uniform(1000, 3000);
        unit.setSlowReply(std::chrono::milliseconds(static_cast<int>(delayMs)));
        // The unit is prompt again from the stop on, so that the next press needs no wait.
        panel.tap().SetBeforeForward([&unit](const std::string& line) {
          if (line == kStopLine) unit.setSlowReply(0ms);
        });
      } else if (info.state == LineState::SilentUnit) {
        unit.setSilent(true);
        panel.tap().SetBeforeForward([&unit](const std::string& line) {
          if (line == kStopLine) unit.setSilent(false);
        });
      }
      // When to press.
      const std::size_t mark = panel.tap().Size();
      Clock::time_point pressAt{};
      Clock::time_point from{};
      Clock::time_point posted{};
      bool placed = true, immediate = false;
      switch (info.state) {
        case LineState::BetweenPolls:
          placed = Pump([&] { return panel.Settled(); }, 5s);
          from = Clock::now();
          pressAt = from + MsD(uniform(10, 600));
          break;
        case LineState::DuringLoad:
          posted = Clock::now();
          panel.form().Initialize();
          if (stopState.longest && stopState.longest->index == 0) {
            // The load's first exchange: its pause begins as the worker takes the job, a
            // few microseconds after the post. Pressed at once after that, before the
            // window's thread serves anything (the greyed controls' repaint).
            from = posted;
            std::this_thread::sleep_for(300us);
            pressAt = Clock::now();
            immediate = true;
            break;
          }
          [[fallthrough]];
        case LineState::DuringPoll:
        case LineState::LateUnit:
        case LineState::SilentUnit: {
          // The poll's (or the load's) first line.
          placed = Pump([&] { return panel.Heard(mark).has_value(); }, 5s);
          if (!placed) break;
          from = panel.Heard(mark)->at;
          if (const auto& longest = stopState.longest) {
            // Just after the pause before it has begun: the line before it, and that
            // line's exchange as long as in the warm-up.
            placed = Pump([&] { return panel.tap().From(mark).size() >= longest->index; }, 5s) &&
                     panel.tap().From(mark)[longest->index - 1].text == longest->before;
            if (!placed) break;
            pressAt = panel.tap().From(mark)[longest->index - 1].at + MsD(longest->leadMs + 0.3);
            break;
          }
          const double span = info.state == LineState::DuringPoll   ? panel.pollMs * 0.85
                              : info.state == LineState::DuringLoad ? panel.loadMs * 0.85
                              : info.state == LineState::LateUnit   ? delayMs - 30
                                                                    : 1000;
          pressAt = from + MsD(uniform(0, span));
          break;
        }
      }
      if (placed && !immediate) PumpUntil(pressAt);
      // Pressed only in the state named, and only on a Stop that can be pressed.
      const bool inState = placed && panel.FireStop().isEnabled() && panel.FireStop().text() == "Stop" &&
                           (info.state == LineState::BetweenPolls ? panel.Settled()
                            : info.state == LineState::DuringLoad ? !panel.form().Link().Idle()
                                                                  : panel.PollUnderWay());
      if (!inState) {
        ++skipped;
        panel.tap().SetBeforeForward({});
        unit.setSilent(false);
        unit.setSlowReply(0ms);
        // Stops the laser all the same, unmeasured.
        if (panel.FireStop().text() == "Stop" && panel.FireStop().isEnabled()) panel.FireStop().click();
        panel.Settle();
        continue;
      }
      const std::size_t before = panel.tap().Size();
      const auto pressed = Clock::now();
      panel.FireStop().click();
      // The stop's own line: the first "FL 0" after the press (the presses in a load
      // come before its closing one is under way).
      const bool out = Pump([&] { return panel.form().Link().Idle() && panel.Heard(before, kStopLine); }, 10s);
      panel.tap().SetBeforeForward({});
      unit.setSilent(false);
      unit.setSlowReply(0ms);
      if (!out) {
        ++failed;
        notes.push_back("no FL 0 on the wire within 10 s of a Stop (" + std::string(info.name) + ")");
        panel.Settle();
        continue;
      }
      const auto onWire = panel.Heard(before, kStopLine)->at;
      if (const auto& longest = stopState.longest) {
        // Aimed at the worst moment: the longest exchange was under way at the press, so
        // its line is on the wire before the stop's. When the press came too early (the
        // exchange not begun, or the load not yet taken by the worker), the stop went
        // first: that press is not counted here.
        bool inFlight = false;
        for (const auto& l : panel.tap().From(before)) {
          if (l.text == kStopLine) break;
          inFlight = inFlight || l.text == longest->line;
        }
        if (!inFlight) {
          ++missed;
          panel.Settle();
          continue;
        }
      }
      wire.samples.push_back(Ms(onWire - pressed));
      offsets.push_back(Ms(pressed - from));
      std::optional<Clock::time_point> atStation;
      for (const auto& l : unit.record())
        if (l.line == kStopLine && l.arrived >= pressed) atStation = l.arrived;
      if (atStation) station.samples.push_back(Ms(*atStation - pressed));
      panel.Settle();
    }
    if (skipped || failed || missed)
      notes.push_back("Stop, " + info.name + ": " + std::to_string(skipped) +
                      " presses not made (the state had passed at the chosen moment), " + std::to_string(missed) +
                      " not counted (pressed before the exchange aimed at had begun), " + std::to_string(failed) +
                      " failed");
    if (!offsets.empty()) {
      const Summary o = Summarize(offsets);
      notes.push_back("Stop, " + std::string(info.name) + ": pressed " + Fixed1(o.min) + " to " + Fixed1(o.max) +
                      " ms (median " + Fixed1(o.median) + ") after " +
                      (info.state == LineState::BetweenPolls ? "the line went idle"
                       : stopState.longest && stopState.longest->index == 0
                           ? "the load was posted"
                           : "the first line of the job"));
    }
    figures.push_back(wire);
    figures.push_back(station);
  }
  notes.push_back("boxes during the Stop presses: " + Boxes(panel.Boxes()));
}

void MeasureInputLatency(int samples, const std::string& label, std::vector<Figure>& figures,
                         std::vector<std::string>& notes) {
  ThreadedPanel panel(notes);
  if (!panel.ok()) return;
  panel.WarmUp();
  std::mt19937 random(20261216);
  const auto uniform = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };

  // A button of the window's own, outside the client area that a load greys: its handler
  // stamps the time and does nothing else, so the figure is the wait for the window's
  // thread and the button's own handling of the click.
  auto* probe = new QPushButton(QStringLiteral("probe"), &panel.form());
  probe->setGeometry(0, 0, 24, 24);
  probe->show();
  probe->raise();
  std::optional<Clock::time_point> handled;
  QObject::connect(probe, &QPushButton::clicked, probe, [&handled] { handled = Clock::now(); });
  ClickPoster poster(*probe);
  int lost = 0;
  // One click posted at `at`; its latency, or none when the handler did not run.
  const auto click = [&](Clock::time_point at) -> std::optional<double> {
    handled.reset();
    poster.PostAt(at);
    if (!Pump([&] { return handled.has_value() && poster.Posted().has_value(); }, at - Clock::now() + 10s)) {
      ++lost;
      return std::nullopt;
    }
    return Ms(*handled - *poster.Posted());
  };

  // The five states, and two moments inside them: as the window applies a poll's and a
  // load's result (a click posted on the job's last line, within the reply's time).
  struct InputState {
    StateInfo info;
    bool atEnd;
  };
  std::vector<InputState> inputStates;
  for (const StateInfo& info : States()) {
    inputStates.push_back({info, false});
    if (info.state == LineState::DuringPoll)
      inputStates.push_back({{info.state, "answering unit, as the window applies an RV-20 poll's result", true}, true});
    if (info.state == LineState::DuringLoad)
      inputStates.push_back({{info.state, "answering unit, as the window applies a settings load's result", true}, true});
  }
  for (const InputState& input : inputStates) {
    const StateInfo& info = input.info;
    Figure latency{"Input latency: posted click to its handler, " + std::string(info.name), label, "ms", {}, {},
                   kInputGoalMs, 2, true};
    int skipped = 0;
    for (int round = 0; static_cast<int>(latency.samples.size()) < samples && round < 3 * samples; ++round) {
      panel.Settle();
      sim::PtyServer& unit = panel.unit();
      const std::size_t mark = panel.tap().Size();
      switch (info.state) {
        case LineState::BetweenPolls: {
          if (!Pump([&] { return panel.Settled(); }, 5s)) break;
          const auto at = Clock::now() + MsD(uniform(10, 600));
          PumpUntil(at - 2ms);
          if (!panel.Settled()) {
            ++skipped;
            break;
          }
          if (auto ms = click(at)) latency.samples.push_back(*ms);
          break;
        }
        case LineState::DuringPoll:
        case LineState::DuringLoad: {
          const bool load = info.state == LineState::DuringLoad;
          if (load) {
            if (!Pump([&] { return panel.Settled(); }, 5s)) break;
            panel.form().Initialize();
          }
          if (!Pump([&] { return panel.Heard(mark).has_value(); }, 5s)) break;
          if (input.atEnd) {
            // The job's last line (the poll's "SS?", the load's closing "FL 0"); its reply
            // is back within a few milliseconds, and the window applies the result.
            const std::string last = load ? kStopLine : ";LC:SS?";
            if (!Pump([&] { return panel.Heard(mark, last).has_value(); }, 5s)) break;
            if (auto ms = click(panel.Heard(mark, last)->at + MsD(uniform(0, 10)))) latency.samples.push_back(*ms);
            break;
          }
          // Anywhere across the whole job, its end included.
          const auto from = panel.Heard(mark)->at;
          const double span = load ? panel.loadMs + 60 : panel.pollMs + 20;
          if (auto ms = click(from + MsD(uniform(0, span)))) latency.samples.push_back(*ms);
          break;
        }
        case LineState::LateUnit:
        case LineState::SilentUnit: {
          // Several clicks while one reply is awaited, and one as it comes or the wait ends.
          const bool late = info.state == LineState::LateUnit;
          const double waitMs = late ? uniform(1000, 3000) : 5000;
          if (late) unit.setSlowReply(std::chrono::milliseconds(static_cast<int>(waitMs)));
          else unit.setSilent(true);
          if (Pump([&] { return panel.Heard(mark).has_value(); }, 5s)) {
            const auto from = panel.Heard(mark)->at;
            std::vector<double> at;
            for (int i = 0; i < (late ? 5 : 10); ++i) at.push_back(uniform(0, waitMs + 200));
            std::sort(at.begin(), at.end());
            for (const double offset : at) {
              const auto when = from + MsD(offset);
              if (when < Clock::now() + 1ms) continue;
              if (auto ms = click(when)) latency.samples.push_back(*ms);
            }
          }
          unit.setSlowReply(0ms);
          unit.setSilent(false);
          panel.Settle(12s);
          break;
        }
      }
    }
    if (skipped)
      notes.push_back("input, " + std::string(info.name) + ": " + std::to_string(skipped) +
                      " clicks not posted (a poll had begun)");
    figures.push_back(latency);
  }
  if (lost) notes.push_back(std::to_string(lost) + " posted clicks whose handler did not run within 10 s");
  notes.push_back("boxes during the input-latency clicks: " + Boxes(panel.Boxes()));
}

}  // namespace tarvix::bench
