/*
 * Paints a small antialiased triangle on a transparent square and returns it as an icon, so a
 * button can show a direction without an image file.
 */
#include "widgets/ArrowGlyph.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

namespace tarvix {

QIcon ArrowGlyph(Qt::ArrowType direction) {
  constexpr int kSize = 10;
  QPixmap pixmap(kSize, kSize);
  // A new pixmap has undefined content, so it is cleared before anything is painted on it.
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
    // Shares its branch with default, so Qt::NoArrow also gives a triangle pointing right.
    case Qt::RightArrow:
    default:
      triangle << QPointF(2, 0) << QPointF(8, 5) << QPointF(2, 10);
      break;
  }
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawPolygon(triangle);
  return QIcon(pixmap);
}

}  // namespace tarvix
