#pragma once
// The panel's configuration file: the COM-number-to-device mapping and the service
// access code. Read once at start; the program never writes it.

#include <optional>
#include <string>
#include <vector>

#include "link/LinkWorker.h"
#include "link/PortMap.h"

namespace tarvix {

struct PanelConfig {
  PortMap Ports;
  // The seven-digit service access code; none when the file does not set one.
  std::optional<std::string> ServiceAccessCode;
  // What the file holds that the panel cannot use, one message each naming the file or
  // the key; shown to the operator at start.
  std::vector<std::string> Problems = {};
  // How the link worker runs its jobs: on a thread of its own, as the panel ships, or
  // on the caller at once, for tests that drive the window step by step.
  LinkMode Link = LinkMode::Threaded;
  // The file the configuration was looked for in, and whether it was read (Help > About
  // and the service access box name it).
  std::string Path = {};
  bool FileRead = false;
};

// $TARVIX_CONFIG when set, otherwise tarvix-panel.ini in the per-user config folder.
std::string DefaultConfigPath();

// Reads the file only when it is a regular file: a FIFO, a device or a folder under the
// name is never opened (a FIFO would hold the start), and the defaults are used. A value
// that reads as a list (an unquoted comma) is not used and is named in Problems, as is
// a service access code holding control characters, which no entry can match.
PanelConfig LoadPanelConfig(const std::string& path);

}  // namespace tarvix
