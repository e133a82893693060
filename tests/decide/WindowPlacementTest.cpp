// Where the service window opens: beside the main window when it fits, on the screen
// always, and never over the menu bar or the Laser group.

#include <gtest/gtest.h>

#include "decide/WindowPlacement.h"

namespace tarvix {
namespace {

constexpr Bounds kScreen{0, 0, 1280, 1024};

TEST(WindowPlacement, BesideTheMainWindowWhereItFits) {
  struct Case {
    std::string name;
    Bounds main;
    Bounds expected;
  };
  const int w = 673, h = 403;
  const std::vector<Case> cases = {
      {"right of a narrow window", {0, 0, 526, 676}, {526, 0, w, h}},
      {"left of a window on the right", {700, 100, 526, 676}, {27, 100, w, h}},
      {"right, slid up to stay on the screen", {0, 700, 526, 300}, {526, 1024 - h, w, h}},
      {"below a short wide window", {0, 0, 1200, 500}, {0, 500, w, h}},
      {"above a short wide window at the bottom", {40, 560, 1200, 460}, {40, 560 - h, w, h}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bounds frame = PlaceBeside({kScreen, c.main, {}, w, h});
    EXPECT_EQ(frame, c.expected);
    EXPECT_FALSE(frame.Intersects(c.main));
    EXPECT_TRUE(kScreen.Contains(frame));
  }
}

TEST(WindowPlacement, OverTheMainWindowOnlyAwayFromWhatMustStayReachable) {
  // The RV-20's window fills most of a 1280 x 1024 screen: no side has room.
  struct Case {
    std::string name;
    Bounds main;
    int w, h;
  };
  const std::vector<Case> cases = {
      {"at the top left, with frames", {0, 0, 1107, 693}, 673, 403},
      {"at the top left, without frames", {0, 0, 1091, 634}, 657, 344},
      {"in the middle", {86, 160, 1107, 693}, 673, 403},
      {"at the bottom right", {173, 331, 1107, 693}, 673, 403},
      {"partly off the screen to the right", {300, 380, 1107, 693}, 673, 403},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The menu bar across the top of the client area, the Laser group below its left end.
    const Bounds menuBar{c.main.X + 8, c.main.Y + 31, c.main.Width - 16, 25};
    const Bounds laser{c.main.X + 11, c.main.Y + 56, 310, 195};
    const Bounds frame = PlaceBeside({kScreen, c.main, {menuBar, laser}, c.w, c.h});
    EXPECT_FALSE(frame.Intersects(menuBar));
    EXPECT_FALSE(frame.Intersects(laser));
    EXPECT_TRUE(kScreen.Contains(frame));
  }
}

TEST(WindowPlacement, AWindowLargerThanTheScreenStartsAtItsTopLeft) {
  const Bounds frame = PlaceBeside({{0, 0, 640, 480}, {0, 0, 600, 400}, {}, 700, 500});
  EXPECT_EQ(frame.X, 0);
  EXPECT_EQ(frame.Y, 0);
}

}  // namespace
}  // namespace tarvix
