#pragma once
// Where a secondary window (the service window) opens: beside the main window, on the
// screen, and never over the controls the operator must keep reaching (the menu bar and
// the Laser group). Rectangles are outer frames in screen pixels.

#include <vector>

#include "decide/LayoutPlan.h"

namespace tarvix {

struct PlacementInput {
  Bounds Screen;                 // the screen's available area
  Bounds Main;                   // the main window's frame
  std::vector<Bounds> KeepClear; // what the new window must not cover
  int Width = 0;                 // the new window's frame size
  int Height = 0;
};

// The frame of the new window: to the right of the main window, else left of it, below
// or above it, wherever it fits on the screen whole. Where none fits, the first corner
// of the screen (bottom right, bottom left, top right, top left) that leaves every
// KeepClear rectangle uncovered; else any place on the screen that does (against the
// edges of those rectangles), covering as little of the main window as it can. Where the
// window fits nowhere whole without covering one (a small screen), it is made smaller:
// the largest part of it that fits in a free stretch of the screen (the caller scrolls
// its content). Only where no stretch is free, the bottom right corner. The result never
// starts left of or above the screen.
Bounds PlaceBeside(const PlacementInput& in);

}  // namespace tarvix
