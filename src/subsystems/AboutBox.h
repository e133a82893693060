#pragma once
// Help > "About": the software's name, and what a technician asks for on the telephone:
// the version, the unit the panel talks to, and the configuration and log files in use.

#include <string>

#include "link/DeviceIdentity.h"

namespace tarvix {

class DialogService;

inline constexpr const char* kAboutText = "Tarvix System Control Software";

struct AboutFacts {
  std::string Version;       // four numbers
  bool DemoMode = false;
  DeviceIdentity Identity;   // empty Model: no unit identified
  int PortNumber = 0;        // COM number, 0 for none
  std::string PortDevice;    // the device COM n stands for, where known
  std::string ConfigPath;    // where the configuration was looked for
  bool ConfigRead = false;
  std::string LogPath;       // the communication log's file, empty before it is named
  bool Logging = false;
};

// The box's text: kAboutText first, then one line per fact.
std::string AboutText(const AboutFacts& facts);

void ShowAboutBox(DialogService& dialogs, const AboutFacts& facts);

}  // namespace tarvix
