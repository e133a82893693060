#pragma once
// What the measurements of tarvix-bench share: figures and their table, child
// processes, the counters of /proc, and a scratch folder.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/DialogService.h"

namespace tarvix::bench {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d);

// One row of the table: the samples of one figure, and what they are compared with.
struct Figure {
  std::string name;
  std::string build;                // which executable or tree it was measured on
  std::string unit;                 // "ms", "s/min", ...
  std::vector<double> samples;
  std::vector<double> floors;       // the floor of each sample (the median is shown)
  std::optional<double> goal;       // a target instead of a floor: "< goal"
  int decimals = 2;
  // A latency: its 99th percentile is shown, and the goal is one for it ("p99 ≤ goal").
  bool latency = false;
};

struct Summary {
  std::size_t n = 0;
  double min = 0, median = 0, max = 0;
  double p99 = 0;  // nearest rank: with fewer than 100 samples, the largest
};
Summary Summarize(std::vector<double> values);

// The table, in Markdown: figure, build, runs, min / median / p99 / max, floor or goal,
// and the median as a multiple of either (a latency's p99 as a multiple of its goal).
std::string MarkdownTable(const std::vector<Figure>& figures);

// A child process with its output (standard output and error) in a file.
class Child {
 public:
  Child() = default;
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        const std::filesystem::path& output, const std::filesystem::path& workDir = {});
  ~Child();
  Child(Child&& other) noexcept;
  Child& operator=(Child&& other) noexcept;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  std::string output() const;
  // SIGTERM, then SIGKILL if it has not ended within the time; the exit code, or -1.
  int terminate(std::chrono::milliseconds grace = std::chrono::seconds(10));

 private:
  pid_t pid_ = -1;
  std::filesystem::path output_;
};

// Waits until the condition holds; false when the time ran out first.
template <class F>
bool WaitUntil(F condition, std::chrono::milliseconds timeout, std::chrono::milliseconds step = std::chrono::milliseconds(5)) {
  const auto until = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= until) return false;
    std::this_thread::sleep_for(step);
  }
  return true;
}

// A process's counters.
struct ThreadCounters {
  long long switches = 0;   // voluntary_ctxt_switches + nonvoluntary_ctxt_switches
  long long runtimeNs = 0;  // first field of its schedstat: time on a CPU
};
struct ProcSample {
  bool ok = false;
  double cpuSeconds = 0;  // utime + stime of /proc/<pid>/stat, ended threads included
  long vmRssKb = 0;       // VmRSS of /proc/<pid>/status
  std::map<long, ThreadCounters> threads;  // by thread id, the threads alive at the sample
};
ProcSample ReadProc(pid_t pid);

// What the threads did between two samples. Threads are matched by id: one that ended
// in between counts up to the earlier sample (Qt ends idle pool threads after 30 s),
// one that started counts from zero.
struct ProcDelta {
  long long switches = 0;
  long long runtimeNs = 0;
  long long otherSwitches = 0;  // switches of every thread but the main one
};
ProcDelta Between(const ProcSample& earlier, const ProcSample& later, pid_t pid);

std::string ReadFile(const std::filesystem::path& path);
// A path as the report shows it: relative to the clone when it lies inside it (a build
// folder inside the clone too, "build/tarvix-panel"), "<build>/..." inside a build folder
// elsewhere, and only its file name ("<elsewhere>/perf.md") otherwise. A report names no
// folder of the machine it ran on.
std::string ShownPath(const std::string& path);
std::size_t CountOf(const std::string& text, const std::string& what);

// A fresh folder under the temporary folder, removed with its content at the end.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A configuration file for tarvix-panel that maps COM<n> to <dir>/COM<n>.
std::filesystem::path WritePanelConfig(const std::filesystem::path& dir);

}  // namespace tarvix::bench

namespace tarvix::bench {

// tarvix-sim serving one unit linked as <dir>/COM<n>, with its output (and with
// --verbose, its traffic) in <dir>/sim<n>.txt. Empty (pid -1) when it did not come up.
Child StartSim(const std::string& exe, const std::filesystem::path& dir, int com,
               const std::vector<std::string>& options, std::string& error);

// The answer a bench gives a box: the one that changes nothing (OK, Ignore or No, in
// that order), so that a run goes on whatever the panel asks.
inline DialogButton HarmlessAnswer(const std::vector<DialogButton>& buttons) {
  for (const DialogButton b : {DialogButton::Ok, DialogButton::Ignore, DialogButton::No})
    for (const DialogButton offered : buttons)
      if (offered == b) return b;
  return buttons.empty() ? DialogButton::Ok : buttons.front();
}

}  // namespace tarvix::bench
