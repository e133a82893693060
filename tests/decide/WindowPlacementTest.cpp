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

// A small screen (1024 x 768 at a scale of 1.25 leaves 819 x 614) with the RV-20's window
// at its top left: no corner leaves the Stops and the Laser group uncovered, so the window
// goes against their edges, or, where it fits nowhere whole, opens smaller.
TEST(WindowPlacement, OnASmallScreenClearOfTheStopsWholeOrSmaller) {
  const Bounds screen{0, 0, 819, 614};
  const Bounds main{0, 0, 819, 614};
  const Bounds menuBar{0, 0, 819, 22};
  const Bounds laser{3, 22, 310, 195};
  const Bounds zStop{645, 180, 64, 25};
  const Bounds turretStop{387, 502, 60, 25};
  struct Case {
    std::string name;
    std::vector<Bounds> keep;
    int w, h;
    bool whole;
  };
  const std::vector<Case> cases = {
      {"against the edges, whole", {menuBar, laser, zStop}, 400, 300, true},
      {"smaller", {menuBar, laser, zStop, turretStop}, 657, 344, false},
      {"smaller, a tall window", {menuBar, laser}, 300, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bounds frame = PlaceBeside({screen, main, c.keep, c.w, c.h});
    EXPECT_TRUE(screen.Contains(frame));
    for (const Bounds& k : c.keep) EXPECT_FALSE(frame.Intersects(k));
    EXPECT_EQ(frame.Width == c.w && frame.Height == c.h, c.whole);
    EXPECT_LE(frame.Width, c.w);
    EXPECT_LE(frame.Height, c.h);
    EXPECT_GT(frame.Width * frame.Height, c.w * c.h / 4);
  }
  // With every stretch of the screen taken, the bottom right corner, whole.
  const Bounds all = PlaceBeside({screen, main, {screen}, 200, 100});
  EXPECT_EQ(all, (Bounds{619, 514, 200, 100}));
}

TEST(WindowPlacement, AWindowLargerThanTheScreenStartsAtItsTopLeft) {
  const Bounds frame = PlaceBeside({{0, 0, 640, 480}, {0, 0, 600, 400}, {}, 700, 500});
  EXPECT_EQ(frame.X, 0);
  EXPECT_EQ(frame.Y, 0);
}

}  // namespace
}  // namespace tarvix
