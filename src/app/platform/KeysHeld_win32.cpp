// Keys held at start, asked of the system's keyboard state.

#include <windows.h>

#include "app/platform/KeysHeld.h"

namespace tarvix::platform {

KeysHeld ReadKeysHeld(const std::string& windowSystem) {
  KeysHeld held;
  if (windowSystem != "windows") return held;
  // The high bit: the key is down now.
  held.Space = (GetAsyncKeyState(VK_SPACE) & 0x8000) != 0;
  held.LeftShift = (GetAsyncKeyState(VK_LSHIFT) & 0x8000) != 0;
  return held;
}

}  // namespace tarvix::platform
