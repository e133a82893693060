// tarvix-bench: the real panel code against the simulated station on pseudo-terminals.
// Prints one Markdown table: each figure as min / median / max over several runs (and a
// latency's 99th percentile) and as a multiple of its floor (the waits the protocol
// mandates and the line's own time) or of its goal. Not a test: nothing here passes or
// fails.

#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

#include "BenchSupport.h"
#include "LinkBench.h"
#include "PanelBench.h"
#include "ProgramBench.h"
#include "ResponseBench.h"

namespace {

using namespace tarvix::bench;

// The defaults and the --quick values stated here are set separately in Options and Parse, and the
// part names are checked in Parse, so a change to one has to be made in both places.
const char* const kUsage =
    "Usage: tarvix-bench [options]\n"
    "Measures the panel against the simulated station and prints one Markdown table.\n"
    "\n"
    "  --runs K               runs of each timed figure (default 10; exchanges 5 x K);\n"
    "                         the idle window is cut into K slices\n"
    "  --idle-seconds S       idle window per model and build (default 60)\n"
    "  --memory-minutes M     minutes of polling before the last VmRSS sample (default 2)\n"
    "  --quick                --runs 3 --idle-seconds 12 --memory-minutes 0.5 --presses 8,\n"
    "                         unless given\n"
    "  --presses N            Stop presses and posted clicks in each state of the line\n"
    "                         (default 20)\n"
    "  --only LIST            some of exchange,poll,pass,stop,input,startup,idle,memory\n"
    "                         (default all)\n"
    "  --panel PATH           the tarvix-panel executable (default: this build's)\n"
    "  --sim PATH             the tarvix-sim executable (default: this build's)\n"
    "  --label TEXT           name of that build in the table (default \"this tree\"); the\n"
    "                         polls and passes run in this process, on the code linked in\n"
    "  --panel-before PATH    a second tarvix-panel, measured idle beside the first\n"
    "  --sim-before PATH      a second tarvix-sim, its exchanges measured beside the first\n"
    "  --before-label TEXT    name of the second build (default \"before\")\n"
    "  --machine-note TEXT    added to the machine line (e.g. \"shared with other builders\")\n"
    "  --output FILE          also write the report to FILE\n"
    "  --help                 this text\n";

// The initial values are what holds for an option that is not given. An empty panelBefore or
// simBefore means there is no second build to compare.
struct Options {
  int runs = 10;
  int presses = 20;
  double idleSeconds = 60;
  double memoryMinutes = 2;
  std::set<std::string> only;
  std::string panel = TARVIX_BENCH_PANEL;
  std::string sim = TARVIX_BENCH_SIM;
  std::string label = "this tree";
  std::string panelBefore;
  std::string simBefore;
  std::string beforeLabel = "before";
  std::string machineNote;
  std::string output;
  // An empty set selects every part, so a run without --only measures everything.
  bool wants(const std::string& part) const { return only.empty() || only.count(part) > 0; }
};

// Returns false both for a bad command line and for a request for help, which is marked by the
// error text "help". Options read before the failure stay in o, so the caller should use o only
// after true.
bool Parse(int argc, char** argv, Options& o, std::string& error) {
  bool quick = false, runsSet = false, idleSet = false, memorySet = false, pressesSet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i past the value, so the loop goes on with the option after it. A missing value is
    // reported through error, which the check at the end of each round picks up.
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return {};
      }
      return argv[++i];
    };
    const auto number = [&](double lo) {
      const std::string v = value();
      char* end = nullptr;
      const double d = std::strtod(v.c_str(), &end);
      // The whole text must be a number, so "5x" is refused, and the negated comparison also
      // refuses NaN, which a plain d < lo would let through. With "--runs 0" the message is
      // "--runs needs a number of at least 1.000000". An error already set by value() is kept.
      if (v.empty() || *end != '\0' || !(d >= lo)) {
        if (error.empty()) error = a + " needs a number of at least " + std::to_string(lo);
        return lo;
      }
      return d;
    };
    if (a == "--help" || a == "-h") {
      error = "help";
      return false;
    } else if (a == "--runs") {
      // The fraction is dropped after the range check, so 2.9 becomes 2 runs and the result is
      // still at least 1.
      o.runs = static_cast<int>(number(1));
      runsSet = true;
    } else if (a == "--presses") {
      o.presses = static_cast<int>(number(1));
      pressesSet = true;
    } else if (a == "--idle-seconds") {
      o.idleSeconds = number(1);
      idleSet = true;
    } else if (a == "--memory-minutes") {
      o.memoryMinutes = number(0.05);
      memorySet = true;
    } else if (a == "--quick") {
      quick = true;
    } else if (a == "--only") {
      std::istringstream list(value());
      // Parts add up over repeated --only options, and duplicates vanish in the set. "poll,,stop"
      // yields an empty part, which the name check below rejects.
      for (std::string part; std::getline(list, part, ',');) o.only.insert(part);
    } else if (a == "--panel") {
      o.panel = value();
    } else if (a == "--sim") {
      o.sim = value();
    } else if (a == "--label") {
      o.label = value();
    } else if (a == "--panel-before") {
      o.panelBefore = value();
    } else if (a == "--sim-before") {
      o.simBefore = value();
    } else if (a == "--before-label") {
      o.beforeLabel = value();
    } else if (a == "--machine-note") {
      o.machineNote = value();
    } else if (a == "--output") {
      o.output = value();
    } else {
      error = "unknown option " + a;
    }
    if (!error.empty()) return false;
  }
  // Applied after the loop so that the order of options does not matter: "--quick --runs 5" and
  // "--runs 5 --quick" both give 5 runs, with 12 idle seconds, 0.5 memory minutes and 8 presses.
  if (quick) {
    if (!runsSet) o.runs = 3;
    if (!idleSet) o.idleSeconds = 12;
    if (!memorySet) o.memoryMinutes = 0.5;
    if (!pressesSet) o.presses = 8;
  }
  // Checked before anything is measured, so a misspelt name ends the run at once instead of
  // silently selecting nothing. A new part needs its name here as well as a wants() test in main.
  for (const auto& part : o.only) {
    if (!std::set<std::string>{"exchange", "poll", "pass", "stop", "input", "startup", "idle", "memory"}.count(part)) {
      error = "--only: unknown part " + part;
      return false;
    }
  }
  return true;
}

std::string CpuModel() {
  std::istringstream info(ReadFile("/proc/cpuinfo"));
  for (std::string line; std::getline(info, line);) {
    // The first processor's entry stands for all of them. The value follows the colon and one
    // space, hence the offset of 2.
    if (line.rfind("model name", 0) == 0) {
      const auto colon = line.find(':');
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
  }
  return "unknown CPU";
}

// Keeps the first three fields, the averages over 1, 5 and 15 minutes, and drops the process
// counts behind them.
std::string LoadAverage() {
  std::istringstream in(ReadFile("/proc/loadavg"));
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char buf[64];
  // gmtime matches the fixed "UTC" in the format; with local time the label would be wrong.
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::string error;
  if (!Parse(argc, argv, o, error)) {
    if (error == "help") {
      std::cout << kUsage;
      return 0;
    }
    std::cerr << "tarvix-bench: " << error << "\n" << kUsage;
    return 2;
  }
  // Taken before any measuring, since the bench adds to the load itself; the report sets it beside
  // a second reading made at the end.
  const std::string loadAtStart = LoadAverage();
  const std::string started = Today();
  std::vector<Figure> figures;
  std::vector<std::string> notes;
  // Progress goes to standard error so that standard output carries only the report and can be
  // redirected to a file.
  const auto progress = [](const std::string& what) { std::cerr << "tarvix-bench: " << what << std::endl; };

  if (o.wants("exchange")) {
    progress("one exchange");
    MeasureExchange({o.sim, o.label}, 5 * o.runs, figures, notes);
    if (!o.simBefore.empty()) MeasureExchange({o.simBefore, o.beforeLabel}, 5 * o.runs, figures, notes);
  }

  // The panel in this process, under Qt's offscreen platform.
  std::map<std::string, PollCost> costs;
  std::unique_ptr<QApplication> app;
  // The idle part is listed because it needs the poll costs, which are measured in this process.
  // The platform variable is set before the QApplication is built, as Qt reads it then, and the
  // final 0 leaves a value from the environment in place.
  if (o.wants("poll") || o.wants("pass") || o.wants("idle") || o.wants("stop") || o.wants("input")) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps references to argc and argv, so they must outlive it; being static, they
    // do. The bench's own options are not passed on to Qt.
    static int qtArgc = 1;
    static char name[] = "tarvix-bench";
    static char* qtArgv[] = {name, nullptr};
    app = std::make_unique<QApplication>(qtArgc, qtArgv);
  }
  const std::vector<std::string> pollModels = {"RV-20", "RV-30", "RV-40"};
  if (o.wants("poll") || o.wants("idle")) {
    progress("polls");
    // Collected apart because idle alone also runs the polls: their costs are then used, but their
    // figures stay out of the table. Their notes are reported either way.
    std::vector<Figure> pollFigures;
    costs = MeasurePolls(pollModels, o.runs, o.label, pollFigures, notes);
    if (o.wants("poll")) figures.insert(figures.end(), pollFigures.begin(), pollFigures.end());
  }
  if (o.wants("pass")) {
    progress("configuration passes");
    MeasurePasses({"RV-10", "RV-20", "RV-30", "RV-40", "RV-40B", "KTZ-100", "KTZ-100BL"}, o.runs, o.label, figures,
                  notes);
  }
  // The panel as it ships: its exchanges on the link worker.
  if (o.wants("stop")) {
    progress("Stop presses, threaded panel");
    MeasureStopPresses(o.presses, o.label, figures, notes);
  }
  if (o.wants("input")) {
    progress("input latency, threaded panel");
    MeasureInputLatency(o.presses, o.label, figures, notes);
  }
  // The parts below do not rely on this object: with "--only startup" it was never created, and
  // the reset does nothing.
  app.reset();

  const PanelBuild now{o.panel, o.sim, o.label};
  if (o.wants("startup")) {
    progress("start-up");
    MeasureStartUp(now, 1, o.runs, figures, notes);
    MeasureStartUp(now, 7, o.runs, figures, notes);
    MeasureMinimalWindow(TARVIX_BENCH_WINDOW, o.runs, figures, notes);
  }
  if (o.wants("idle")) {
    for (const auto& model : pollModels) {
      progress("idle " + model);
      // The count test comes first because operator[] would insert an empty cost for an unknown
      // model. The pointer stays valid, as costs lives until main returns and is not changed here.
      const PollCost* cost = costs.count(model) ? &costs[model] : nullptr;
      MeasureIdle(now, model, o.idleSeconds, o.runs, cost, figures, notes);
      // The second panel runs against the same simulator and is given the same poll cost, so the
      // two idle measurements differ only in the panel and its label.
      if (!o.panelBefore.empty())
        MeasureIdle({o.panelBefore, o.sim, o.beforeLabel}, model, o.idleSeconds, o.runs, cost, figures, notes);
    }
  }
  if (o.wants("memory")) {
    progress("memory");
    MeasureMemory(now, "RV-20", o.memoryMinutes, figures, notes);
  }

  std::ostringstream report;
  report << "Measured " << started << " with `tarvix-bench";
  for (int i = 1; i < argc; ++i) {
    // Paths of this machine are shown relative to the clone or the build.
    const std::string a = argv[i];
    report << " " << (a.find('/') != std::string::npos ? ShownPath(a) : a);
  }
  report << "`.\n\n"
         << "Machine: " << ::sysconf(_SC_NPROCESSORS_ONLN) << " cores (nproc), " << CpuModel()
         << (o.machineNote.empty() ? "" : "; " + o.machineNote) << ". Load average " << loadAtStart
         << " at the start, " << LoadAverage() << " at the end.\n\n"
         << "Builds: " << o.label << " = `" << ShownPath(o.panel) << "`, `" << ShownPath(o.sim) << "`";
  if (!o.panelBefore.empty() || !o.simBefore.empty())
    report << "; " << o.beforeLabel << " = `" << ShownPath(o.panelBefore) << "`, `" << ShownPath(o.simBefore) << "`";
  report << ".\n\n" << MarkdownTable(figures);
  if (!notes.empty()) {
    report << "\nNotes from the run:\n\n";
    for (const auto& n : notes) report << "- " << n << "\n";
  }
  std::cout << report.str();
  // Replaces any earlier contents of the file with the same text that went to standard output.
  if (!o.output.empty()) std::ofstream(o.output) << report.str();
  return 0;
}
