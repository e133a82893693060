/*
 * Draws a triangle into a small transparent pixmap and puts two of them, normal and disabled, into
 * one icon. The colours come from the application's button palette at the moment of the call, so
 * an icon already handed out keeps them when the palette changes later.
 */
#include "widgets/ArrowGlyph.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include "widgets/PanelColors.h"

namespace tarvix {

namespace {

QPixmap Triangle(Qt::ArrowType direction, const QColor& colour) {
  constexpr int kSize = 10;
  QPixmap pixmap(kSize, kSize);
  // A new pixmap holds undefined pixels; the area around the triangle must let the button show
  // through.
  pixmap.fill(Qt::transparent);
  QPolygonF triangle;
  switch (direction) {
    case Qt::UpArrow:
      triangle << QPointF(0, 8) << QPointF(5, 2) << QPointF(10, 8);
      break;
    case Qt::DownArrow:
      triangle << QPointF(0, 2) << QPointF(5, 8) << QPointF(10, 2);
      break;
    case Qt::LeftArrow:
      triangle << QPointF(8, 0) << QPointF(2, 5) << QPointF(8, 10);
      break;
    // Qt::NoArrow lands here too, so a triangle is always drawn.
    case Qt::RightArrow:
    default:
      triangle << QPointF(2, 0) << QPointF(8, 5) << QPointF(2, 10);
      break;
  }
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPolygon(triangle);
  return pixmap;
}

}  // namespace

QIcon ArrowGlyph(Qt::ArrowType direction) {
  // Black as designed on a light button; the button text's colour on a dark one.
  const QPalette palette = QApplication::palette("QPushButton");
  const QColor button = palette.color(QPalette::Button);
  QIcon icon;
  icon.addPixmap(Triangle(direction, ReadableOr(Qt::black, button, palette.color(QPalette::ButtonText))),
                 QIcon::Normal);
  // Without this pixmap Qt would derive the disabled look from the normal one.
  icon.addPixmap(Triangle(direction, palette.color(QPalette::Disabled, QPalette::ButtonText)), QIcon::Disabled);
  return icon;
}

}  // namespace tarvix
