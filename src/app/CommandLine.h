#pragma once
// The panel's command-line switches. Switches start with "-" or "/" and are compared
// without regard to letter case: "log" starts with the communication log on, "demo"
// and "pickport" stand in for the keys held at start, "help" prints the usage.

#include <string>
#include <vector>

namespace tarvix {

struct CommandLine {
  bool Log = false;
  bool Demo = false;
  bool PickPort = false;
  bool Help = false;
  std::vector<std::string> Unknown;
};

CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

extern const char* const kUsage;

}  // namespace tarvix
