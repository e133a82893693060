#include "link/platform/PortNames.h"

namespace tarvix::platform {

// COM1 is /dev/ttyS0, the convention of Wine and Cygwin.
std::string DefaultPortPattern() { return "/dev/ttyS{n-1}"; }

}  // namespace tarvix::platform
