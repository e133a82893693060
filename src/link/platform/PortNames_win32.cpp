#include "link/platform/PortNames.h"

namespace tarvix::platform {

// The device namespace reaches every port, COM10 and above too (a bare "COM10" is
// taken for a file name).
std::string DefaultPortPattern() { return "\\\\.\\COM{n}"; }

}  // namespace tarvix::platform
