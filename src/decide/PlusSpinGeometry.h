// Pixel geometry of the spin edit: button column, arrow glyphs, text origin, focus
// rectangle and automatic height. Pure functions of the font measurements and the
// client size, kept apart from the widget so that the rules are testable exactly.
#pragma once

#include <array>

namespace plusspin {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

// A rectangle given by its edges, both inclusive.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool operator==(const PixelRect&) const = default;
};

// The two stacked buttons at the right of the client area (up on top).
struct ButtonPlacement {
    int left = 0;
    int width = 0;
    int upHeight = 0;    // up button: top 0
    int downTop = 0;     // down button: below the up button
    int downHeight = 0;
    bool operator==(const ButtonPlacement&) const = default;
};

// Button width: one and a half digit widths plus 8, at least 10.
int ButtonWidth(int digitWidth);
ButtonPlacement PlaceButtons(int clientWidth, int clientHeight, int digitWidth);

// Arrow size for a button width: 1.3 x width^(3/4) rounded (halves to even), less 2,
// at least 4, and made even.
int ArrowSize(int buttonWidth);
// The glyph bitmap of an arrow: g + 1 wide, g div 2 + 2 high.
PixelPoint ArrowGlyphSize(int arrowSize);
std::array<PixelPoint, 3> UpArrowTriangle(int arrowSize);
std::array<PixelPoint, 3> DownArrowTriangle(int arrowSize);

// Right edge of the text: half a digit left of the buttons.
int CapXStop(int upButtonLeft, int digitWidth);
// Top of the text: centred vertically.
int CapYStart(int clientHeight, int digitHeight);

// The focused character: its right edge is the end of the text up to and including
// it, its left edge one character width before; one digit height tall.
PixelRect FocusRect(int capXStart, int capYStart, int widthThroughFocus, int focusCharWidth,
                    int digitHeight);

// Height under automatic sizing: a third above the digit height, always odd.
int AutoHeight(int digitHeight);

}  // namespace plusspin
