#pragma once
// The command line of tarvix-sim.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "SimConfig.h"
#include "WireFaults.h"

namespace tarvix::sim {

struct SimCommandLine {
  SimConfig config;
  WireFaults wire;
  std::optional<std::uint32_t> forcedStatus;
  std::string link;
  bool help = false;
  bool verbose = false;
  std::string transcript;  // file that receives every exchange (empty: none)
  bool timestamps = false;  // each exchange of the record after the time its line arrived
  std::string error;  // set when the command line cannot be used
};

// Reads the arguments (without the program name). Options take their value as the next
// argument or after "=" ("--model RV-30", "--model=RV-30"); the model's defaults apply
// first, whatever the order of the options.
SimCommandLine ParseSimCommandLine(const std::vector<std::string>& args);

std::string SimUsage();

}  // namespace tarvix::sim
