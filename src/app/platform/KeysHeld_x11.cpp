// Keys held at start, asked of the X server's keymap.

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include "app/platform/KeysHeld.h"

namespace tarvix::platform {

KeysHeld ReadKeysHeld(const std::string& windowSystem) {
  KeysHeld held;
  if (windowSystem != "xcb") return held;
  // A null name makes Xlib take the display from DISPLAY.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return held;
  char keys[32] = {};
  XQueryKeymap(display, keys);
  auto isDown = [&](KeySym sym) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    // The keymap has one bit per keycode: code 65 is bit 1 of byte 8. Code 0 means no key carries
    // the symbol.
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
  };
  held.Space = isDown(XK_space);
  held.LeftShift = isDown(XK_Shift_L);
  XCloseDisplay(display);
  return held;
}

}  // namespace tarvix::platform
