// Pixel geometry rules of the spin edit, as pure functions.
#include <gtest/gtest.h>

#include <vector>

#include "decide/PlusSpinGeometry.h"

using namespace plusspin;

// The rows fit a width of 8 + 3 * digitWidth / 2 in whole numbers, with 10 as the minimum: 9 gives
// 8 + 13 = 21, and 1 gives 9, raised to 10. The glyph is arrow + 1 wide and arrow / 2 + 2 high.
TEST(SpinGeometry, ButtonWidthArrowAndGlyphFromTheDigitWidth) {
    struct Case { int digitWidth; int buttonWidth; int arrow; int glyphWidth; int glyphHeight; };
    const std::vector<Case> cases = {
        {8, 20, 10, 11, 7},
        {10, 23, 12, 13, 8},
        {1, 10, 4, 5, 4},   // at least 10 wide, arrows at least 4
        {0, 10, 4, 5, 4},
        {2, 11, 6, 7, 5},
        {9, 21, 10, 11, 7},
        {20, 38, 18, 19, 11},
    };
    for (const auto& c : cases) {
        const int bw = ButtonWidth(c.digitWidth);
        EXPECT_EQ(bw, c.buttonWidth) << "digit width " << c.digitWidth;
        const int g = ArrowSize(bw);
        EXPECT_EQ(g, c.arrow) << "digit width " << c.digitWidth;
        EXPECT_EQ(ArrowGlyphSize(g), (PixelPoint{c.glyphWidth, c.glyphHeight})) << "digit width " << c.digitWidth;
    }
}

// An even size puts the apex at g / 2, exactly midway between the corners. The loop starts at 10
// because that is the narrowest button.
TEST(SpinGeometry, ArrowSizeIsEvenAtLeastFourAndGrowsWithTheButton) {
    int previous = 0;
    for (int bw = 10; bw <= 200; ++bw) {
        const int g = ArrowSize(bw);
        EXPECT_EQ(g % 2, 0) << bw;
        EXPECT_GE(g, 4) << bw;
        EXPECT_GE(g, previous) << bw;
        EXPECT_LT(g, bw) << bw;
        previous = g;
    }
}

TEST(SpinGeometry, ArrowTrianglesFillTheirGlyph) {
    for (int g : {4, 10, 12}) {
        const PixelPoint size = ArrowGlyphSize(g);
        const auto up = UpArrowTriangle(g);
        const auto down = DownArrowTriangle(g);
        EXPECT_EQ(up[0], (PixelPoint{0, g / 2}));
        EXPECT_EQ(up[1], (PixelPoint{g / 2, 0}));  // apex at the top
        EXPECT_EQ(up[2], (PixelPoint{g, g / 2}));
        EXPECT_EQ(down[0], (PixelPoint{0, 1}));
        EXPECT_EQ(down[1], (PixelPoint{g / 2, g / 2 + 1}));  // apex at the bottom
        EXPECT_EQ(down[2], (PixelPoint{g, 1}));
        // The glyph is g / 2 + 2 high, so the lowest up-arrow row, g / 2, and the lowest
        // down-arrow row, g / 2 + 1, both fit.
        for (const auto& p : up) EXPECT_LT(p.y, size.y);
        for (const auto& p : down) {
            EXPECT_LT(p.x, size.x);
            EXPECT_LT(p.y, size.y);
        }
    }
}

// The button width is taken off the right edge, 95 - 20 = 75. With an odd height the lower button
// gets the spare pixel: 25 splits into 12 and 13.
TEST(SpinGeometry, ButtonsSplitTheHeight) {
    struct Case { int cw, ch, dw; ButtonPlacement expected; };
    const std::vector<Case> cases = {
        {95, 25, 8, {75, 20, 12, 12, 13}},
        {94, 25, 10, {71, 23, 12, 12, 13}},
        {100, 24, 8, {80, 20, 12, 12, 12}},
        {40, 21, 1, {30, 10, 10, 10, 11}},
    };
    for (const auto& c : cases) EXPECT_EQ(PlaceButtons(c.cw, c.ch, c.dw), c.expected) << c.cw << "x" << c.ch;
}

// The text stops half a digit before the buttons, 71 - 9 / 2 = 67. The vertical start is half the
// spare height, truncated towards zero: (15 - 18) / 2 gives -1, not -2.
TEST(SpinGeometry, TextOrigin) {
    struct Case { int upLeft, dw, ch, dh, capXStop, capYStart; };
    const std::vector<Case> cases = {
        {75, 8, 25, 18, 71, 3},
        {71, 9, 25, 17, 67, 4},
        {30, 1, 21, 21, 30, 0},
        {30, 10, 15, 18, 25, -1},  // a font taller than the control overhangs it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CapXStop(c.upLeft, c.dw), c.capXStop);
        EXPECT_EQ(CapYStart(c.ch, c.dh), c.capYStart);
    }
}

// The argument through is the text width up to and including the focused character, so the left
// edge is 50 + 27 - 9 = 68 and the right edge 50 + 27 - 1 = 76.
TEST(SpinGeometry, FocusRectCoversTheFocusedCharacterInclusive) {
    struct Case { int capXStart, capYStart, through, charWidth, dh; PixelRect expected; };
    const std::vector<Case> cases = {
        {50, 3, 9, 9, 18, {50, 3, 58, 20}},    // first character
        {50, 3, 27, 9, 18, {68, 3, 76, 20}},   // third character
        {40, 4, 31, 4, 17, {67, 4, 70, 20}},   // a narrow character
    };
    for (const auto& c : cases) {
        const PixelRect r = FocusRect(c.capXStart, c.capYStart, c.through, c.charWidth, c.dh);
        EXPECT_EQ(r, c.expected);
        EXPECT_EQ(r.right - r.left + 1, c.charWidth);
        EXPECT_EQ(r.bottom - r.top + 1, c.dh);
    }
}

// The rows fit 4 * dh / 3 in whole numbers, raised by one when even: 18 gives 24, then 25, while
// 16 gives 21 and stays.
TEST(SpinGeometry, AutomaticHeightIsOdd) {
    struct Case { int dh, h; };
    const std::vector<Case> cases = {{15, 21}, {16, 21}, {17, 23}, {18, 25}, {12, 17}, {13, 17}, {3, 5}, {0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(AutoHeight(c.dh), c.h) << c.dh;
        EXPECT_EQ(AutoHeight(c.dh) % 2, 1) << c.dh;
    }
}
