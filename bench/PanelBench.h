#pragma once
// The real panel in this process: a TMainForm under Qt's offscreen platform, started
// against a simulated station (the real PtyServer on a pseudo-terminal) as the panel
// starts against a unit. Its StatusPoll and its configuration pass are called directly,
// as the status timer and start-up call them, and timed.

#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace tarvix::bench {

struct PollCost {
  double cpuMs = 0;      // median CPU time of one poll, this thread
  double switches = 0;   // median context switches of one poll, this thread
  std::size_t queries = 0;
};

// A poll per model, unpaced and paced, and what one paced poll costs the panel's
// thread. Needs a QApplication.
// `label` names the build in the table: the code linked into the bench.
std::map<std::string, PollCost> MeasurePolls(const std::vector<std::string>& models, int runs, const std::string& label,
                                             std::vector<Figure>& figures, std::vector<std::string>& notes);

// The configuration pass per model, with line pacing, against the floor of its
// exchanges. Needs a QApplication.
void MeasurePasses(const std::vector<std::string>& models, int runs, const std::string& label,
                   std::vector<Figure>& figures, std::vector<std::string>& notes);

}  // namespace tarvix::bench
