#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>

#include "link/platform/Environment.h"

namespace tarvix::platform {

std::string UserName() {
  for (const char* name : {"USERNAME", "USER", "LOGNAME"}) {
    if (const char* value = std::getenv(name); value && *value) return value;
  }
  return {};
}

KeysHeld ReadKeysHeld(bool keyboardReadable) {
  KeysHeld held;
  if (!keyboardReadable) return held;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return held;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  auto isDown = [&](KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
  };
  held.Space = isDown(XK_space);
  held.LeftShift = isDown(XK_Shift_L);
  XCloseDisplay(display);
  return held;
}

}  // namespace tarvix::platform
