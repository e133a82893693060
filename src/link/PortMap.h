#pragma once
// COM numbers to device paths. The program speaks of COM1 to COM100 everywhere; each
// number maps to a device path, from an explicit entry, from the system's port list or
// from a pattern.

#include <map>
#include <string>
#include <vector>

#include "link/platform/PortList.h"
#include "link/platform/PortNames.h"

namespace tarvix {

struct PortMap {
  // "{n}" stands for the COM number, "{n-1}" for one less. By default the system's own
  // names: /dev/ttyS{n-1} on POSIX (COM1 is /dev/ttyS0), \\.\COM{n} on Windows.
  std::string Pattern = platform::DefaultPortPattern();
  std::map<int, std::string> Explicit;  // COM number -> path
  // The system's port list (platform/PortList.h), used only while the map is automatic:
  // a number it lists maps to its path; any other number to the pattern's.
  std::vector<platform::ListedPort> Listed;

  // Neither an explicit entry nor a pattern of its own: the system's port list numbers
  // the ports (on Linux, USB adapters from COM10 up). A configuration that names either
  // takes the numbering over entirely, as it always did.
  bool Automatic() const { return Explicit.empty() && Pattern == platform::DefaultPortPattern(); }

  std::string PathFor(int comNumber) const;
  // The entry of the port list for the number, while the map is automatic; null otherwise.
  const platform::ListedPort* ListedFor(int comNumber) const;
};

}  // namespace tarvix
