/*
 * Holds the process's one layout factor, never below 1, and derives it from a desktop font.
 */
#include "widgets/LayoutScale.h"

#include <QFontInfo>
#include <algorithm>

namespace tarvix {
namespace {

double scale = 1.0;

}  // namespace

double LayoutScale() { return scale; }

void SetLayoutScale(double s) { scale = std::max(1.0, s); }

double LayoutScaleForFont(const QFont& desktopFont) {
  // pixelSize() is -1 for a font set in points; QFontInfo then gives the resolved pixels. 20
  // pixels give 20 / 15, about 1.33.
  const double pixels = desktopFont.pixelSize() > 0 ? desktopFont.pixelSize() : QFontInfo(desktopFont).pixelSize();
  return std::max(1.0, pixels / kDesignedDesktopFontPixels);
}

}  // namespace tarvix
