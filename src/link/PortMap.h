#pragma once
// COM numbers to device paths. The program speaks of COM1 to COM100 everywhere; each
// number maps to a device path, from an explicit entry or from a pattern.

#include <map>
#include <string>

#include "link/platform/PortNames.h"

namespace tarvix {

struct PortMap {
  // "{n}" stands for the COM number, "{n-1}" for one less. By default the system's own
  // names: /dev/ttyS{n-1} on POSIX (COM1 is /dev/ttyS0), \\.\COM{n} on Windows.
  std::string Pattern = platform::DefaultPortPattern();
  std::map<int, std::string> Explicit;  // COM number -> path

  std::string PathFor(int comNumber) const;
};

}  // namespace tarvix
