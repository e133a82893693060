#pragma once
// Small black triangle glyphs for the panel's jog and step buttons.

#include <QIcon>
#include <Qt>

namespace tarvix {

// A triangle pointing up, down, left or right.
QIcon ArrowGlyph(Qt::ArrowType direction);

}  // namespace tarvix
