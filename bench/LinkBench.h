#pragma once
// One exchange through the link: Communication::QueryDevice("SS") with a real
// TCVComPort on the pseudo-terminal of a tarvix-sim process, unpaced and with line
// pacing, against the exchange's mandated pause and the line's own time.

#include <string>
#include <vector>

#include "BenchSupport.h"

namespace tarvix::bench {

struct SimBuild {
  std::string exe;
  std::string label;
};

// Appends the rows of one simulated station build.
void MeasureExchange(const SimBuild& sim, int runs, std::vector<Figure>& figures, std::vector<std::string>& notes);

}  // namespace tarvix::bench
