/*
 * Judges by environment variables alone: one set to an empty value counts.
 */
#include <cstdlib>

#include "app/platform/Desktop.h"

namespace tarvix::platform {

bool HasDesktop() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM");
}

}  // namespace tarvix::platform
