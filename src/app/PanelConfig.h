#pragma once
// The panel's configuration file: the COM-number-to-device mapping and the service
// access code. Read once at start; the program never writes it.

#include <optional>
#include <string>

#include "link/PortMap.h"

namespace tarvix {

struct PanelConfig {
  PortMap Ports;
  // The seven-digit service access code; none when the file does not set one.
  std::optional<std::string> ServiceAccessCode;
};

// $TARVIX_CONFIG when set, otherwise tarvix-panel.ini in the per-user config folder.
std::string DefaultConfigPath();

PanelConfig LoadPanelConfig(const std::string& path);

}  // namespace tarvix
