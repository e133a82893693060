#pragma once
// The panel's colours taken from the palette, or chosen against it: every text colour
// keeps 4.5:1 against its background on a light and on a dark desktop alike.

#include <QColor>
#include <QPalette>

#include "decide/Contrast.h"

namespace tarvix {

inline Rgb ToRgb(const QColor& c) { return {c.red(), c.green(), c.blue()}; }
inline QColor ToQColor(Rgb c) { return QColor(c.R, c.G, c.B); }
inline double Contrast(const QColor& a, const QColor& b) { return ContrastRatio(ToRgb(a), ToRgb(b)); }

// The classic desktop's active window border colour: the field colour while editing.
inline const QColor kActiveBorderColor(180, 180, 180);

// The colour of a field that has the focus or holds an edit not yet sent: the classic
// grey where the palette's text reads on it, otherwise a shade between the base and the
// text that it does read on (a dark desktop).
QColor ActiveFieldColor(const QPalette& palette);

// `designed` where it keeps the readable contrast against `background`, otherwise
// `fallback` (the palette's own text colour for that background).
QColor ReadableOr(const QColor& designed, const QColor& background, const QColor& fallback);

// The green of the unit's replies in the terminal: the classic dark green on a light
// base, a light green on a dark one.
QColor ReplyGreen(const QColor& base);

// Text that is no longer current (see StaleMark.h), and the hatching behind it in a list:
// softer than the palette's text, yet 4.5:1 against the base and the hatching both.
QColor StaleTextColor(const QPalette& palette);
QColor StaleHatchColor(const QPalette& palette);

}  // namespace tarvix
