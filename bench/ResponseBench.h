#pragma once
// The panel as it ships, its exchanges on the link worker: a threaded TMainForm in this
// process under Qt's offscreen platform, against a simulated RV-20 on a paced line,
// with a tap on the line (WireTap) that stamps each line of the panel's as it goes out.
//
// Two measurements, each in five states of the line: idle between polls, during a poll
// (six queries), during a settings load (Initialize, as Tools > Refresh), a unit that
// answers late (1 to 3 s a reply) and a silent unit.
//   - The Stop: from just before a click on the laser's Fire/Stop button while it fires
//     to the ";LC:FL 0" on the wire (the tap's stamp) and at the station (its own
//     arrival stamp). Both clocks are the steady clock of this process.
//   - Input latency: from a mouse click posted to a button of the window (from another
//     thread, as the window system's input arrives) to the button's click handler.

#include <string>
#include <vector>

#include "BenchSupport.h"

namespace tarvix::bench {

// `presses` in each state. Needs a QApplication.
void MeasureStopPresses(int presses, const std::string& label, std::vector<Figure>& figures,
                        std::vector<std::string>& notes);

// At least `samples` clicks in each state. Needs a QApplication.
void MeasureInputLatency(int samples, const std::string& label, std::vector<Figure>& figures,
                         std::vector<std::string>& notes);

}  // namespace tarvix::bench
