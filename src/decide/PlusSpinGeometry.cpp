/*
 * Derives the spin edit's pixel layout from font and client sizes by integer arithmetic, apart
 * from the arrow size's power. The button width feeds both the button placement and the arrow
 * size, and that size in turn fixes the glyph bitmap and its triangles.
 */
#include "decide/PlusSpinGeometry.h"

#include <algorithm>
#include <cmath>

namespace plusspin {

int ButtonWidth(int digitWidth) { return std::max(digitWidth + digitWidth / 2 + 8, 10); }

ButtonPlacement PlaceButtons(int clientWidth, int clientHeight, int digitWidth) {
    ButtonPlacement b;
    b.width = ButtonWidth(digitWidth);
    b.left = clientWidth - b.width;
    b.upHeight = clientHeight / 2;
    b.downTop = clientHeight / 2;
    // The lower button takes the odd pixel: height 25 splits into 12 and 13.
    b.downHeight = clientHeight - clientHeight / 2;
    return b;
}

int ArrowSize(int buttonWidth) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    int g = static_cast<int>(std::nearbyint(1.3 * std::pow(static_cast<double>(buttonWidth), 0.75))) - 2;
    g = std::max(g, 4);
    // Evenness puts the tip at g / 2 exactly in the middle. Width 10 gives 7 - 2 = 5, then 4; the
    // minimum is even, so it survives this step.
    if (g % 2 != 0) --g;
    return g;
}

PixelPoint ArrowGlyphSize(int g) { return {g + 1, g / 2 + 2}; }

std::array<PixelPoint, 3> UpArrowTriangle(int g) {
    return {PixelPoint{0, g / 2}, PixelPoint{g / 2, 0}, PixelPoint{g, g / 2}};
}

std::array<PixelPoint, 3> DownArrowTriangle(int g) {
    return {PixelPoint{0, 1}, PixelPoint{g / 2, g / 2 + 1}, PixelPoint{g, 1}};
}

int CapXStop(int upButtonLeft, int digitWidth) { return upButtonLeft - digitWidth / 2; }

int CapYStart(int clientHeight, int digitHeight) { return (clientHeight - digitHeight) / 2; }

PixelRect FocusRect(int capXStart, int capYStart, int widthThroughFocus, int focusCharWidth,
                    int digitHeight) {
    PixelRect r;
    // The -1 and +1 keep both edges inclusive: start 10, width 24 and character 8 give 26 to 33.
    r.right = capXStart + widthThroughFocus - 1;
    r.left = r.right - focusCharWidth + 1;
    r.top = capYStart;
    r.bottom = capYStart + digitHeight - 1;
    return r;
}

int AutoHeight(int digitHeight) {
    const int h = digitHeight + digitHeight / 3;
    return h % 2 == 0 ? h + 1 : h;
}

}  // namespace plusspin
