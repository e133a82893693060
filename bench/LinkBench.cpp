#include "LinkBench.h"

#include "WireFaults.h"
#include "link/CVComPort.h"
#include "link/CommLog.h"
#include "link/Communication.h"

namespace tarvix::bench {
namespace {

constexpr double kPauseMs = 20.0;  // the pause before every exchange
const std::string kQueryLine = ";LC:SS?\r\n";

double WireMs(std::size_t characters) {
  return std::chrono::duration<double, std::milli>(sim::LineTime(characters)).count();
}

// The panel's port, as the main form sets it up, on <dir>/COM1.
void SetUpPort(TCVComPort& port, const std::filesystem::path& dir) {
  PortMap map;
  map.Pattern = (dir / "COM{n}").string();
  port.SetPortMap(map);
  port.SetBaud(57600);
  port.SetParity(TParity::parEven);
  port.SetHandshaking(THandshake::hsNone);
  port.SetEndOfResponse("\r");
  port.SetShowErrors(false);
  port.SetAllowEvents(false);
  port.SetResponseTime(1000);
  port.SetPort(1);
  port.Open();
}

}  // namespace

void MeasureExchange(const SimBuild& sim, int runs, std::vector<Figure>& figures, std::vector<std::string>& notes) {
  for (const bool pace : {false, true}) {
    ScratchDir dir("exchange");
    std::string error;
    std::vector<std::string> options = {"--model", "RV-20"};  // "SS" answers 131072: 16 characters on the wire
    if (pace) options.push_back("--pace");
    Child station = StartSim(sim.exe, dir.path(), 1, options, error);
    if (station.pid() <= 0) {
      notes.push_back(error);
      continue;
    }
    TCVComPort port;
    SetUpPort(port, dir.path());
    CommLog log;  // off, as in normal use
    Communication comm(port, log);

    Figure exchange{std::string("One exchange `SS` (Communication::QueryDevice), ") + (pace ? "paced line" : "unpaced"),
                    sim.label, "ms", {}, {}, {}, 2};
    int empty = 0;
    for (int i = 0; i < 3; ++i) comm.QueryDevice("SS");  // the sim and the caches warm up
    for (int i = 0; i < runs; ++i) {
      const auto t0 = Clock::now();
      const std::string reply = comm.QueryDevice("SS");
      const auto t1 = Clock::now();
      if (reply.empty()) ++empty;
      exchange.samples.push_back(Ms(t1 - t0));
      // The line, its CR LF, the reply and its CR.
      exchange.floors.push_back(kPauseMs + (pace ? WireMs(kQueryLine.size() + reply.size() + 1) : 0.0));
    }
    figures.push_back(exchange);

    if (pace) {
      // The line's part alone: the same port writes the line and reads the reply, with
      // no pause before.
      Figure wire{"Line and reply on the paced wire (TCVComPort Write + Read, no pause)", sim.label, "ms", {}, {}, {}, 3};
      for (int i = 0; i < runs; ++i) {
        port.Flush();
        const auto t0 = Clock::now();
        port.Write(kQueryLine);
        const std::string reply = port.Read();
        const auto t1 = Clock::now();
        if (reply.empty()) ++empty;
        wire.samples.push_back(Ms(t1 - t0));
        wire.floors.push_back(WireMs(kQueryLine.size() + reply.size()));
      }
      figures.push_back(wire);
    }
    if (empty) notes.push_back(std::to_string(empty) + " exchanges without a reply (" + sim.label + ")");
    port.Close();
    station.terminate();
  }
}

}  // namespace tarvix::bench
