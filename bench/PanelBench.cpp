#include "PanelBench.h"

#include <sys/resource.h>
#include <time.h>

#include <QCoreApplication>
#include <memory>
#include <mutex>

#include "PtyServer.h"
#include "WireFaults.h"
#include "app/CommandLine.h"
#include "app/PanelConfig.h"
#include "app/Relauncher.h"
#include "app/TMainForm.h"
#include "link/DialogService.h"

namespace tarvix::bench {
namespace {

constexpr double kPauseMs = 20.0;

// Boxes are not expected here; any that comes is noted and answered cautiously (OK,
// Ignore, or No) so that the run goes on.
class NotingDialogs : public DialogService {
 public:
  explicit NotingDialogs(std::vector<std::string>& notes) : notes_(notes) {}
  DialogButton Message(DialogKind, const std::string& text, const std::vector<DialogButton>& buttons) override {
    notes_.push_back("box: " + text);
    return HarmlessAnswer(buttons);
  }
  std::optional<std::string> MaskedInput(const std::string&, const std::string&) override { return std::nullopt; }
  std::optional<int> PickPort(const std::vector<std::string>&, int) override { return std::nullopt; }

 private:
  std::vector<std::string>& notes_;
};

struct NoRelaunch : Relauncher {
  void StartOwnExecutable() override {}
};

// One line and what the unit wrote back.
struct Exchange {
  std::string line;
  std::string written;
};

// The form and its simulated unit on COM1 of a scratch folder.
class InProcessPanel {
 public:
  InProcessPanel(const std::string& model, bool pace, std::vector<std::string>& notes)
      : dir_("panel"), server_(sim::SimConfig::forModel(model)), dialogs_(notes), pace_(pace) {
    server_.setPacing(pace);
    server_.setObserver([this](const std::string& line, const std::string& written) {
      std::lock_guard<std::mutex> lock(mutex_);
      traffic_.push_back({line, written});
    });
    if (!server_.start((dir_ / "COM1").string())) {
      notes.push_back("cannot start the simulated " + model + ": " + server_.error());
      return;
    }
    PanelConfig config;
    config.Link = LinkMode::Inline;
    config.Ports.Pattern = (dir_ / "COM{n}").string();
    form_ = std::make_unique<TMainForm>(dialogs_, relauncher_, config, [] { return platform::KeysHeld{}; });
    if (!form_->FormCreate(ParseCommandLine({}))) {
      notes.push_back("the panel did not start against the simulated " + model);
      form_.reset();
      return;
    }
    // Shown, as the panel shows it after start-up: what a poll changes is repainted.
    form_->show();
    CatchUp();
    Idle();
  }
  ~InProcessPanel() {
    form_.reset();
    server_.stop();
  }

  TMainForm* form() { return form_.get(); }

  // Runs one call and returns the exchanges it made, once the unit has dealt with all.
  template <class F>
  std::vector<Exchange> Traced(F&& call) {
    server_.clearTranscript();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      traffic_.clear();
    }
    call();
    CatchUp();
    std::lock_guard<std::mutex> lock(mutex_);
    return traffic_;
  }

  // Waits until the unit has reported every line it received: it does so just after
  // its reply, when the panel may already have read it.
  void CatchUp() {
    const std::size_t lines = server_.transcript().size();
    WaitUntil([&] {
      std::lock_guard<std::mutex> lock(mutex_);
      return traffic_.size() >= lines;
    }, std::chrono::seconds(5), std::chrono::milliseconds(1));
  }

  // The floor of these exchanges: the pause of each, and with pacing its line, CR LF,
  // and the reply on the wire.
  double FloorMs(const std::vector<Exchange>& exchanges) const {
    double floor = 0;
    for (const auto& e : exchanges) {
      floor += kPauseMs;
      if (pace_) floor += std::chrono::duration<double, std::milli>(sim::LineTime(e.line.size() + 2 + e.written.size())).count();
    }
    return floor;
  }

  // Between two measured calls the panel idles as it would: its timers stay off (the
  // poll is called here, not by its timer) and pending events are served.
  void Idle() {
    form_->StatusTimer.stop();
    QCoreApplication::processEvents();
  }

 private:
  ScratchDir dir_;
  sim::PtyServer server_;
  NotingDialogs dialogs_;
  NoRelaunch relauncher_;
  bool pace_;
  std::unique_ptr<TMainForm> form_;
  std::mutex mutex_;
  std::vector<Exchange> traffic_;
};

double ThreadCpuMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

long ThreadSwitches() {
  rusage u{};
  ::getrusage(RUSAGE_THREAD, &u);
  return u.ru_nvcsw + u.ru_nivcsw;
}

std::string Commands(const std::vector<Exchange>& exchanges) {
  std::string list;
  for (const auto& e : exchanges) {
    std::string word = e.line.rfind(";LC:", 0) == 0 ? e.line.substr(4) : e.line;
    if (!word.empty() && word.back() == '?') word.pop_back();
    list += (list.empty() ? "" : " ") + word;
  }
  return list;
}

}  // namespace

std::map<std::string, PollCost> MeasurePolls(const std::vector<std::string>& models, int runs, const std::string& label,
                                             std::vector<Figure>& figures, std::vector<std::string>& notes) {
  std::map<std::string, PollCost> costs;
  for (const auto& model : models) {
    for (const bool pace : {false, true}) {
      InProcessPanel panel(model, pace, notes);
      if (!panel.form()) continue;
      Figure poll{"", label, "ms", {}, {}, {}, 2};
      Figure cpu{"", label, "ms", {}, {}, {}, 3};
      Figure switches{"", label, "", {}, {}, {}, 1};
      std::string commands;
      panel.Traced([&] { panel.form()->UpdateStatus(); });  // the first poll opens what it needs
      panel.Idle();
      for (int i = 0; i < runs; ++i) {
        double cpu0 = 0, cpu1 = 0;
        long sw0 = 0, sw1 = 0;
        Clock::time_point t0, t1;
        const auto exchanges = panel.Traced([&] {
          sw0 = ThreadSwitches();
          cpu0 = ThreadCpuMs();
          t0 = Clock::now();
          panel.form()->UpdateStatus();
          t1 = Clock::now();
          // The poll's cost includes the repaint of what it changed.
          QCoreApplication::processEvents();
          cpu1 = ThreadCpuMs();
          sw1 = ThreadSwitches();
        });
        panel.Idle();
        commands = Commands(exchanges);
        poll.samples.push_back(Ms(t1 - t0));
        poll.floors.push_back(panel.FloorMs(exchanges));
        cpu.samples.push_back(cpu1 - cpu0);
        switches.samples.push_back(static_cast<double>(sw1 - sw0));
        costs[model].queries = exchanges.size();
      }
      const std::string queries = std::to_string(costs[model].queries) + " quer" + (costs[model].queries == 1 ? "y" : "ies");
      poll.name = "Poll " + model + " (" + queries + ": " + commands + "), " + (pace ? "paced line" : "unpaced");
      figures.push_back(poll);
      if (pace) {
        cpu.name = "CPU time of one poll " + model + " in this process (the poll and one pass of the event loop), paced line";
        switches.name = "Context switches of one poll " + model + " in this process (the poll and one pass of the event loop), paced line";
        costs[model].cpuMs = Summarize(cpu.samples).median;
        costs[model].switches = Summarize(switches.samples).median;
        figures.push_back(cpu);
        figures.push_back(switches);
      }
    }
  }
  return costs;
}

void MeasurePasses(const std::vector<std::string>& models, int runs, const std::string& label,
                   std::vector<Figure>& figures, std::vector<std::string>& notes) {
  for (const auto& model : models) {
    InProcessPanel panel(model, true, notes);
    if (!panel.form()) continue;
    Figure pass{"", label, "ms", {}, {}, {}, 1};
    std::size_t count = 0;
    for (int i = 0; i < runs; ++i) {
      Clock::time_point t0, t1;
      const auto exchanges = panel.Traced([&] {
        t0 = Clock::now();
        panel.form()->Initialize();
        t1 = Clock::now();
      });
      panel.Idle();
      pass.samples.push_back(Ms(t1 - t0));
      pass.floors.push_back(panel.FloorMs(exchanges));
      if (count && count != exchanges.size())
        notes.push_back("the pass of " + model + " varied in length: " + std::to_string(count) + " then " +
                        std::to_string(exchanges.size()) + " exchanges (" + Commands(exchanges) + ")");
      count = exchanges.size();
    }
    pass.name = "Configuration pass " + model + " (" + std::to_string(count) + " exchanges), paced line";
    figures.push_back(pass);
  }
}

}  // namespace tarvix::bench
