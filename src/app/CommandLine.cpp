/*
 * Turns the argument list into a set of flags in one pass, without stopping at a bad argument:
 * what matches no switch is collected as typed, in order, for the caller to deal with. Repeated
 * switches just set the same flag again.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace tarvix {

const char* const kUsage =
    "Usage: tarvix-panel [-log] [-demo] [-pickport] [--help]\n"
    "\n"
    "  -log        start with the communication log on\n"
    "  -demo       start in demo mode (as if left Shift were held at start)\n"
    "  -pickport   choose the serial port in a dialog (as if Space were held)\n"
    "  --help, -h, /?  print this text\n"
    "\n"
    "Switches may start with \"-\" or \"/\", in any letter case.\n"
    "The configuration file is $TARVIX_CONFIG, or tarvix-panel.ini in the user's\n"
    "configuration folder: SerialPortPattern, [Ports] COM<n>, ServiceAccessCode.\n";

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (const std::string& argument : arguments) {
    // Exact spellings, taken before the prefix is stripped; "/?" has no branch in the word chain
    // below.
    if (argument == "--help" || argument == "/?") {
      line.Help = true;
      continue;
    }
    // A lone "-" or "/", an empty string and a bare word have no switch name to look up.
    if (argument.size() < 2 || (argument[0] != '-' && argument[0] != '/')) {
      line.Unknown.push_back(argument);
      continue;
    }
    std::string word = argument.substr(1);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // One prefix character is gone, so "--HELP" arrives here as "-help", which has its own test;
    // "--log" becomes "-log" and lands in Unknown.
    if (word == "log") line.Log = true;
    else if (word == "demo") line.Demo = true;
    else if (word == "pickport") line.PickPort = true;
    else if (word == "h" || word == "help" || word == "-help") line.Help = true;
    else line.Unknown.push_back(argument);
  }
  return line;
}

}  // namespace tarvix
