#pragma once
// The panel's layout scale. Every place and size of the panel is written in the designed
// pixels; on the screen they are multiplied by one factor, which follows the desktop's
// font: 1 at the common desktop sizes (the designed geometry to the pixel), larger with
// a larger desktop font, so that the whole layout grows with the text it holds. The
// screen's own scale (high-DPI displays, QT_SCALE_FACTOR) comes on top, from Qt.
//
// One factor per process, set by the main window's view before it builds a widget.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cmath>

namespace tarvix {

// Desktop fonts up to this many pixels (11 pt at 96 dpi, the usual desktop defaults of
// 9 to 11 pt) keep the designed geometry.
inline constexpr double kDesignedDesktopFontPixels = 15.0;

double LayoutScale();
void SetLayoutScale(double scale);
// The factor for a desktop font: its pixel size over the designed one, never below 1.
double LayoutScaleForFont(const QFont& desktopFont);

// Designed pixels to screen pixels, rounded; and back.
inline int Px(int designed) { return static_cast<int>(std::lround(designed * LayoutScale())); }
inline int Px(double designed) { return static_cast<int>(std::lround(designed * LayoutScale())); }
inline QPoint Px(QPoint p) { return {Px(p.x()), Px(p.y())}; }
inline QSize Px(QSize s) { return {Px(s.width()), Px(s.height())}; }
// A rectangle by its edges, so that rectangles that touch as designed still touch.
inline QRect Px(const QRect& r) {
  const int left = Px(r.x()), top = Px(r.y());
  return {left, top, Px(r.x() + r.width()) - left, Px(r.y() + r.height()) - top};
}
inline int Designed(int pixels) { return static_cast<int>(std::lround(pixels / LayoutScale())); }
inline QSize Designed(QSize s) { return {Designed(s.width()), Designed(s.height())}; }
inline QRect Designed(const QRect& r) {
  const int left = Designed(r.x()), top = Designed(r.y());
  return {left, top, Designed(r.x() + r.width()) - left, Designed(r.y() + r.height()) - top};
}

}  // namespace tarvix
