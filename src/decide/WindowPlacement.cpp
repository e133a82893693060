#include "decide/WindowPlacement.h"

#include <algorithm>

namespace tarvix {
namespace {

// Moves the frame onto the screen, its top left corner first when it is too big.
Bounds OnScreen(Bounds frame, const Bounds& screen) {
  frame.X = std::max(screen.X, std::min(frame.X, screen.X + screen.Width - frame.Width));
  frame.Y = std::max(screen.Y, std::min(frame.Y, screen.Y + screen.Height - frame.Height));
  return frame;
}

bool CoversNone(const Bounds& frame, const std::vector<Bounds>& keepClear) {
  return std::none_of(keepClear.begin(), keepClear.end(),
                      [&frame](const Bounds& b) { return frame.Intersects(b); });
}

}  // namespace

Bounds PlaceBeside(const PlacementInput& in) {
  const Bounds& m = in.Main;
  const int w = in.Width, h = in.Height;
  const Bounds beside[] = {
      {m.X + m.Width, m.Y, w, h},   // right
      {m.X - w, m.Y, w, h},         // left
      {m.X, m.Y + m.Height, w, h},  // below
      {m.X, m.Y - h, w, h},         // above
  };
  for (const Bounds& wanted : beside) {
    // Slid along the main window's edge if need be, but never onto it.
    const Bounds frame = OnScreen(wanted, in.Screen);
    if (in.Screen.Contains(frame) && !frame.Intersects(m)) return frame;
  }
  const Bounds& s = in.Screen;
  const Bounds corners[] = {
      {s.X + s.Width - w, s.Y + s.Height - h, w, h},
      {s.X, s.Y + s.Height - h, w, h},
      {s.X + s.Width - w, s.Y, w, h},
      {s.X, s.Y, w, h},
  };
  for (const Bounds& wanted : corners) {
    const Bounds frame = OnScreen(wanted, s);
    if (CoversNone(frame, in.KeepClear)) return frame;
  }
  return OnScreen(corners[0], s);
}

}  // namespace tarvix
