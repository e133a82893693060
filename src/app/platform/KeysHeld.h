#pragma once
// The keys held down at start: Space picks the port, left Shift starts demo mode.

namespace tarvix::platform {

struct KeysHeld {
  bool Space = false;
  bool LeftShift = false;
};

// The physical keys held at this moment. Only a desktop whose keyboard can be asked
// (X11) reports keys; elsewhere no key is held.
KeysHeld ReadKeysHeld(bool keyboardReadable);

}  // namespace tarvix::platform
