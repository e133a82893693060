#include "decide/WindowPlacement.h"

#include <algorithm>
#include <optional>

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

long long Overlap(const Bounds& a, const Bounds& b) {
  const long long w = std::min(a.Right(), b.Right()) - std::max(a.X, b.X) + 1;
  const long long h = std::min(a.Bottom(), b.Bottom()) - std::max(a.Y, b.Y) + 1;
  return w > 0 && h > 0 ? w * h : 0;
}

// The lines along which a window may start or end: the screen's edges and both sides of
// every rectangle to keep clear.
struct Edges {
  std::vector<int> Starts;  // a first pixel
  std::vector<int> Ends;    // a last pixel
};

Edges EdgesAlong(const Bounds& screen, const std::vector<Bounds>& keepClear, bool horizontal) {
  Edges e;
  e.Starts.push_back(horizontal ? screen.X : screen.Y);
  e.Ends.push_back(horizontal ? screen.Right() : screen.Bottom());
  for (const Bounds& k : keepClear) {
    e.Starts.push_back((horizontal ? k.Right() : k.Bottom()) + 1);
    e.Ends.push_back((horizontal ? k.X : k.Y) - 1);
  }
  return e;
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
  const Edges across = EdgesAlong(s, in.KeepClear, true);
  const Edges down = EdgesAlong(s, in.KeepClear, false);
  // Whole, against an edge: the place that covers least of the main window.
  std::optional<Bounds> best;
  long long bestCover = 0;
  for (const bool fromEndX : {false, true}) {
    for (const int ex : fromEndX ? across.Ends : across.Starts) {
      for (const bool fromEndY : {false, true}) {
        for (const int ey : fromEndY ? down.Ends : down.Starts) {
          const Bounds frame{fromEndX ? ex - w + 1 : ex, fromEndY ? ey - h + 1 : ey, w, h};
          if (!s.Contains(frame) || !CoversNone(frame, in.KeepClear)) continue;
          const long long cover = Overlap(frame, m);
          if (!best || cover < bestCover) {
            best = frame;
            bestCover = cover;
          }
        }
      }
    }
  }
  if (best) return *best;
  // Smaller: the largest part of the window that a free stretch of the screen holds.
  std::optional<Bounds> part;
  long long partArea = 0;
  for (const int x1 : across.Starts) {
    for (const int x2 : across.Ends) {
      for (const int y1 : down.Starts) {
        for (const int y2 : down.Ends) {
          if (x1 > x2 || y1 > y2) continue;
          const Bounds stretch{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
          if (!s.Contains(stretch) || !CoversNone(stretch, in.KeepClear)) continue;
          const Bounds frame{x1, y1, std::min(w, stretch.Width), std::min(h, stretch.Height)};
          const long long area = static_cast<long long>(frame.Width) * frame.Height;
          if (!part || area > partArea) {
            part = frame;
            partArea = area;
          }
        }
      }
    }
  }
  if (part) return *part;
  return OnScreen(corners[0], s);
}

}  // namespace tarvix
