#pragma once
// The panel as a program: the tarvix-panel executable under Qt's offscreen platform,
// with a configuration file whose SerialPortPattern maps COM<n> into a scratch folder
// of simulated stations. Start-up to the first poll, the idle panel's CPU time and
// wake-ups, and its resident memory over minutes of polling.

#include <map>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "PanelBench.h"

namespace tarvix::bench {

struct PanelBuild {
  std::string panelExe;
  std::string simExe;
  std::string label;
};

// Launch to the first poll on the wire, the unit on COM<unitPort> and silent stations on
// the ports before it, and launch to the main window exposed. The stations are this
// tree's PtyServer in this process.
void MeasureStartUp(const PanelBuild& build, int unitPort, int runs, std::vector<Figure>& figures,
                    std::vector<std::string>& notes);

// Launch to the window exposed of tarvix-bench-window, one empty QWidget: what any Qt
// Widgets program costs before its first window, beside the panel's.
void MeasureMinimalWindow(const std::string& exe, int runs, std::vector<Figure>& figures,
                          std::vector<std::string>& notes);

// The idle panel: after its first poll and a few seconds' settling, a window of
// `seconds` cut into `slices` equal parts; CPU time, wake-ups (context switches) and
// polls per minute of each part. The goal of the wake-ups is two a second beyond the
// poll's own, from `cost` (its context switches, and one for its timer).
void MeasureIdle(const PanelBuild& build, const std::string& model, double seconds, int slices,
                 const PollCost* cost, std::vector<Figure>& figures, std::vector<std::string>& notes);

// VmRSS of a polling panel, sampled every ten seconds for `minutes`.
void MeasureMemory(const PanelBuild& build, const std::string& model, double minutes, std::vector<Figure>& figures,
                   std::vector<std::string>& notes);

}  // namespace tarvix::bench
