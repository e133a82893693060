#pragma once
// What the program reads of its surroundings at start: the user's name and the keys
// held down.

#include <string>

namespace tarvix::platform {

// The user's name: USERNAME, else USER, else LOGNAME; empty when none is set.
std::string UserName();

struct KeysHeld {
  bool Space = false;
  bool LeftShift = false;
};

// The physical keys held at this moment. Only a desktop whose keyboard can be asked
// (X11) reports keys; elsewhere no key is held.
KeysHeld ReadKeysHeld(bool keyboardReadable);

}  // namespace tarvix::platform
