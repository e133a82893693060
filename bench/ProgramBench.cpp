#include "ProgramBench.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>

#include "PtyServer.h"
#include "WireFaults.h"

namespace tarvix::bench {
namespace {

using namespace std::chrono_literals;

constexpr double kPauseMs = 20.0;          // before every exchange
constexpr double kSettleMs = 100.0;        // discovery waits this long after opening a port
constexpr double kScanResponseMs = 100.0;  // discovery's response time
constexpr double kPollIntervalMs = 1000.0;  // the status timer, counted from the end of the pass

double WireMs(std::size_t characters) {
  return std::chrono::duration<double, std::milli>(sim::LineTime(characters)).count();
}

std::vector<std::string> PanelEnv(const std::filesystem::path& config) {
  return {"TARVIX_CONFIG=" + config.string(), "QT_QPA_PLATFORM=offscreen"};
}

// The bench's plugin (expose/ExposeProbe.cpp) loaded into a program, writing when its
// first window is exposed to `stamp`.
std::vector<std::string> ExposeEnv(const std::filesystem::path& stamp) {
  return {std::string("QT_PLUGIN_PATH=") + TARVIX_BENCH_PLUGINS, "QT_QPA_GENERIC_PLUGINS=tarvixbenchexpose",
          "TARVIX_BENCH_EXPOSED=" + stamp.string()};
}

// When the program's first window was exposed, and which, from its stamp file.
struct Exposed {
  Clock::time_point at;
  std::string window;
};
std::optional<Exposed> ReadExposed(const std::filesystem::path& stamp) {
  const std::string text = ReadFile(stamp);
  const auto space = text.find(' ');
  if (space == std::string::npos || text.back() != '\n') return std::nullopt;
  const long long ns = std::atoll(text.c_str());
  return Exposed{Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns))),
                 text.substr(space + 1, text.size() - space - 2)};
}

// One line at one port of the scan, stamped when the station had dealt with it.
struct Event {
  Clock::time_point at;
  int port;
  std::string line;
  std::string written;
};

}  // namespace

void MeasureStartUp(const PanelBuild& build, int unitPort, int runs, std::vector<Figure>& figures,
                    std::vector<std::string>& notes) {
  ScratchDir dir("startup");
  std::mutex mutex;
  std::vector<Event> events;
  std::vector<std::unique_ptr<sim::PtyServer>> stations;
  for (int n = 1; n <= unitPort; ++n) {
    auto station = std::make_unique<sim::PtyServer>(sim::SimConfig::forModel("RV-40"));
    station->setPacing(true);
    station->setSilent(n != unitPort);
    station->setObserver([&, n](const std::string& line, const std::string& written) {
      std::lock_guard<std::mutex> lock(mutex);
      events.push_back({Clock::now(), n, line, written});
    });
    if (!station->start((dir / ("COM" + std::to_string(n))).string())) {
      notes.push_back("cannot start a simulated station: " + station->error());
      return;
    }
    stations.push_back(std::move(station));
  }
  const auto config = WritePanelConfig(dir.path());
  const std::string where = unitPort == 1 ? "unit on COM1"
                                          : "unit on COM" + std::to_string(unitPort) + " behind " +
                                                std::to_string(unitPort - 1) + " silent ports";
  Figure total{"Start-up to the first poll on the wire, " + where + ", paced line", build.label, "ms", {}, {}, {}, 0};
  // The first line comes after the port's settling time and the exchange's pause; the
  // rest is the start of the process and of Qt.
  Figure launch{"Start-up: launch to the first line at a station, " + where, build.label, "ms", {}, {}, {}, 0};
  // The window is shown before discovery begins (Qt's offscreen platform: no window
  // system's own time is in it).
  Figure window{"Start-up: launch to the main window exposed, " + where + " (offscreen platform)", build.label, "ms",
                {}, {}, {}, 0};
  const auto stamp = dir / "exposed.txt";
  std::set<std::string> windows;

  for (int run = 0; run < runs; ++run) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      events.clear();
    }
    std::filesystem::remove(stamp);
    std::vector<std::string> env = PanelEnv(config);
    for (auto& e : ExposeEnv(stamp)) env.push_back(e);
    const auto started = Clock::now();
    Child panel({build.panelExe}, env, dir / "panel.txt", dir.path());
    // The first poll is the first line at the unit after the pass's closing "FL 0".
    std::size_t pollAt = 0;
    const bool polled = WaitUntil([&] {
      std::lock_guard<std::mutex> lock(mutex);
      bool passDone = false;
      for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].port != unitPort) continue;
        if (passDone) {
          pollAt = i;
          return true;
        }
        passDone = events[i].line == ";LC:FL 0";
      }
      return false;
    }, 60s, 1ms);
    panel.terminate();
    if (!polled) {
      notes.push_back("start-up (" + where + "): no poll within a minute: " + ReadFile(dir / "panel.txt"));
      continue;
    }
    std::lock_guard<std::mutex> lock(mutex);
    // The floor: every port opened waits before its first line; a silent port costs the
    // pause and the whole response time, an answered line the pause and the wire; the
    // status timer runs from the end of the pass; the first poll's own exchange.
    double floor = kPollIntervalMs;
    std::vector<bool> opened(static_cast<std::size_t>(unitPort) + 1, false);
    for (std::size_t i = 0; i <= pollAt; ++i) {
      const Event& e = events[i];
      if (!opened[static_cast<std::size_t>(e.port)]) {
        opened[static_cast<std::size_t>(e.port)] = true;
        floor += kSettleMs;
      }
      floor += kPauseMs + (e.written.empty() ? kScanResponseMs : WireMs(e.line.size() + 2 + e.written.size()));
    }
    total.samples.push_back(Ms(events[pollAt].at - started));
    total.floors.push_back(floor);
    const Event& first = events.front();
    const double firstWire = first.written.empty() ? 0.0 : WireMs(first.line.size() + 2 + first.written.size());
    launch.samples.push_back(Ms(first.at - started) - firstWire);
    launch.floors.push_back(kSettleMs + kPauseMs);
    if (const auto exposed = ReadExposed(stamp)) {
      window.samples.push_back(Ms(exposed->at - started));
      windows.insert(exposed->window);
    }
  }
  figures.push_back(total);
  figures.push_back(launch);
  figures.push_back(window);
  if (window.samples.size() < static_cast<std::size_t>(runs))
    notes.push_back("start-up (" + where + "): " + std::to_string(runs - static_cast<int>(window.samples.size())) +
                    " runs without a stamp of the window's exposure");
  for (const auto& w : windows) notes.push_back("start-up (" + where + "): the first window exposed was \"" + w + "\"");
}

void MeasureMinimalWindow(const std::string& exe, int runs, std::vector<Figure>& figures,
                          std::vector<std::string>& notes) {
  ScratchDir dir("window");
  const auto stamp = dir / "exposed.txt";
  Figure window{"A minimal Qt Widgets program (one empty QWidget, tarvix-bench-window): launch to its window exposed "
                "(offscreen platform)",
                "this tree", "ms", {}, {}, {}, 0};
  for (int run = 0; run < runs; ++run) {
    std::filesystem::remove(stamp);
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
    for (auto& e : ExposeEnv(stamp)) env.push_back(e);
    const auto started = Clock::now();
    Child program({exe}, env, dir / "window.txt", dir.path());
    std::optional<Exposed> exposed;
    WaitUntil([&] { return (exposed = ReadExposed(stamp)).has_value(); }, 10s, 1ms);
    program.terminate();
    if (!exposed) {
      notes.push_back("the minimal window was not exposed within 10 s: " + ReadFile(dir / "window.txt"));
      continue;
    }
    window.samples.push_back(Ms(exposed->at - started));
  }
  figures.push_back(window);
}

namespace {

// tarvix-sim and tarvix-panel in a scratch folder, up to the panel's first poll.
struct RunningPanel {
  explicit RunningPanel(const PanelBuild& build, const std::string& model, std::vector<std::string>& notes)
      : dir("panel-" + model) {
    std::string error;
    sim = StartSim(build.simExe, dir.path(), 1, {"--model", model, "--pace", "--verbose"}, error);
    if (sim.pid() <= 0) {
      notes.push_back(error);
      return;
    }
    simLog = dir / "sim1.txt";
    panel = Child({build.panelExe}, PanelEnv(WritePanelConfig(dir.path())), dir / "panel.txt", dir.path());
    if (!WaitUntil([&] { return Polls() > 0; }, 60s, 20ms)) {
      notes.push_back(build.label + " " + model + ": no poll within a minute: " + ReadFile(dir / "panel.txt"));
      panel.terminate();
    }
  }
  ~RunningPanel() {
    panel.terminate();
    sim.terminate();
  }
  bool ok() { return panel.running(); }
  std::size_t Polls() const { return CountOf(ReadFile(simLog), "<< ;LC:SS?"); }

  ScratchDir dir;
  Child sim;
  Child panel;
  std::filesystem::path simLog;
};

}  // namespace

void MeasureIdle(const PanelBuild& build, const std::string& model, double seconds, int slices,
                 const PollCost* cost, std::vector<Figure>& figures, std::vector<std::string>& notes) {
  RunningPanel running(build, model, notes);
  if (!running.ok()) return;
  std::this_thread::sleep_for(3s);  // start-up's last events die down
  const pid_t pid = running.panel.pid();
  // The goal of 0.1 CPU-second a minute is set for the RV-40.
  const std::optional<double> cpuGoal = model == "RV-40" ? std::optional<double>(0.1) : std::nullopt;
  Figure cpu{"Idle panel " + model + ": CPU time per minute (utime + stime, whole window)", build.label, "s/min", {}, {},
             cpuGoal, 3};
  Figure runtime{"Idle panel " + model + ": CPU time per minute (schedstat run time, all threads, each slice)",
                 build.label, "s/min", {}, {}, cpuGoal, 4};
  Figure wakeups{"Idle panel " + model + ": wake-ups per minute (voluntary + involuntary context switches, all threads, each slice)",
                 build.label, "/min", {}, {}, {}, 0};
  Figure polls{"Idle panel " + model + ": polls per minute (whole window)", build.label, "/min", {}, {}, {}, 1};
  // Everything an idle panel does, shared out over its polls: with nothing else to do,
  // this is what a poll costs the running program, its repaint included.
  Figure cpuPerPoll{"Idle panel " + model + ": CPU time per poll (schedstat run time ÷ polls, whole window)", build.label,
                    "ms", {}, {}, {}, 2};
  Figure wakeupsPerPoll{"Idle panel " + model + ": wake-ups per poll (context switches ÷ polls, whole window)",
                        build.label, "", {}, {}, {}, 1};
  const double slice = seconds / slices;
  const ProcSample first = ReadProc(pid);
  const std::size_t pollsFirst = running.Polls();
  const auto windowStart = Clock::now();
  ProcSample before = first;
  auto sliceStart = windowStart;
  // Summed slice by slice, so that threads ending in the window do not take their counts along.
  double windowSwitches = 0, windowRunNs = 0;
  long long otherSwitches = 0;
  for (int i = 0; i < slices; ++i) {
    std::this_thread::sleep_until(sliceStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(slice)));
    const ProcSample after = ReadProc(pid);
    const auto now = Clock::now();
    const double minutes = std::chrono::duration<double>(now - sliceStart).count() / 60.0;
    if (!after.ok) {
      notes.push_back(build.label + " " + model + ": the panel ended during the idle window");
      return;
    }
    const ProcDelta d = Between(before, after, pid);
    wakeups.samples.push_back(static_cast<double>(d.switches) / minutes);
    runtime.samples.push_back(static_cast<double>(d.runtimeNs) / 1e9 / minutes);
    windowSwitches += static_cast<double>(d.switches);
    otherSwitches += d.otherSwitches;
    windowRunNs += static_cast<double>(d.runtimeNs);
    before = after;
    sliceStart = now;
  }
  const std::size_t pollCount = running.Polls() - pollsFirst;
  const double windowMinutes = std::chrono::duration<double>(sliceStart - windowStart).count() / 60.0;
  cpu.samples.push_back((before.cpuSeconds - first.cpuSeconds) / windowMinutes);
  polls.samples.push_back(static_cast<double>(pollCount) / windowMinutes);
  if (pollCount > 0) {
    cpuPerPoll.samples.push_back(windowRunNs / 1e6 / static_cast<double>(pollCount));
    wakeupsPerPoll.samples.push_back(windowSwitches / static_cast<double>(pollCount));
  }
  if (cost) {
    // Two a second beyond the poll's own: its context switches and its timer's wake-up.
    wakeups.goal = 120.0 + polls.samples.back() * (cost->switches + 1.0);
  }
  figures.push_back(cpu);
  figures.push_back(runtime);
  figures.push_back(wakeups);
  figures.push_back(polls);
  figures.push_back(cpuPerPoll);
  figures.push_back(wakeupsPerPoll);
  notes.push_back(build.label + " " + model + " idle: " + std::to_string(first.threads.size()) +
                  " threads at the start of the window, " + std::to_string(before.threads.size()) + " at its end; " +
                  std::to_string(otherSwitches) + " of its " + std::to_string(static_cast<long long>(windowSwitches)) +
                  " context switches were not the main thread's");
}

void MeasureMemory(const PanelBuild& build, const std::string& model, double minutes, std::vector<Figure>& figures,
                   std::vector<std::string>& notes) {
  RunningPanel running(build, model, notes);
  if (!running.ok()) return;
  const pid_t pid = running.panel.pid();
  std::vector<double> samples;
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60));
  for (auto next = start;; next += 10s) {
    std::this_thread::sleep_until(std::min(next, end));
    const ProcSample s = ReadProc(pid);
    if (!s.ok) {
      notes.push_back(build.label + " " + model + ": the panel ended during the memory window");
      return;
    }
    samples.push_back(static_cast<double>(s.vmRssKb) / 1024.0);
    if (next >= end) break;
  }
  char span[64];
  std::snprintf(span, sizeof span, "%.4g", minutes);
  const std::size_t polls = running.Polls();
  Figure rss{"VmRSS of a polling panel " + model + ", samples every 10 s over " + span + " min (" + std::to_string(polls) +
                 " polls)",
             build.label, "MiB", samples, {}, {}, 2};
  Figure growth{"VmRSS growth of a polling panel " + model + " over " + span + " min (last − first sample)", build.label,
                "MiB", {samples.back() - samples.front()}, {}, {}, 3};
  figures.push_back(rss);
  figures.push_back(growth);
}

}  // namespace tarvix::bench
