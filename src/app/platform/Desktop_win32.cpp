#include "app/platform/Desktop.h"

namespace tarvix::platform {

// Every Windows session a person starts the panel in has a desktop.
bool HasDesktop() { return true; }

}  // namespace tarvix::platform
