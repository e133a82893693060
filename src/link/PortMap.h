#pragma once
// COM numbers to device paths. The program speaks of COM1 to COM100 everywhere; on
// POSIX each number maps to a device path, from an explicit entry or from a pattern.

#include <map>
#include <string>

namespace tarvix {

struct PortMap {
  // "{n}" stands for the COM number, "{n-1}" for one less (COM1 is /dev/ttyS0).
  std::string Pattern = "/dev/ttyS{n-1}";
  std::map<int, std::string> Explicit;  // COM number -> path

  std::string PathFor(int comNumber) const;
};

}  // namespace tarvix
