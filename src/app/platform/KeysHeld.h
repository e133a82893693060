#pragma once
// The keys held down at start: Space picks the port, left Shift starts demo mode. One
// implementation per platform, chosen by the build.

#include <string>

namespace tarvix::platform {

struct KeysHeld {
  bool Space = false;
  bool LeftShift = false;
};

// The physical keys held at this moment. windowSystem is the Qt platform the program
// shows its window on: only the desktop's own keyboard is asked (X11 under "xcb",
// Windows under "windows"); elsewhere (offscreen, say) no key is held.
KeysHeld ReadKeysHeld(const std::string& windowSystem);

}  // namespace tarvix::platform
