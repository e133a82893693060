/*
 * Switches a widget between its normal and its stale look, keeping the state in a dynamic property
 * so that repeated calls change nothing.
 */
#include "widgets/StaleMark.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QVariant>
#include <QWidget>

namespace tarvix {
namespace {

constexpr const char* kStaleProperty = "stale";
const QColor kStaleText(0x70, 0x70, 0x70);
const QColor kHatch(0xB0, 0xB0, 0xB0);

}  // namespace

void ShowStale(QWidget* widget, bool stale) {
  if (ShownStale(widget) == stale) return;
  widget->setProperty(kStaleProperty, stale);
  QFont font = widget->font();
  font.setItalic(stale);
  widget->setFont(font);
  QPalette palette = widget->palette();
  // Unmarking takes its brushes from the application's palette for this kind of widget, not from
  // what the widget had before.
  const QPalette normal = QApplication::palette(widget);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
    palette.setBrush(role, stale ? QBrush(kStaleText) : normal.brush(role));
  }
  if (qobject_cast<QAbstractScrollArea*>(widget) != nullptr) {
    palette.setBrush(QPalette::Base,
                     stale ? QBrush(kHatch, Qt::BDiagPattern) : normal.brush(QPalette::Base));
  }
  widget->setPalette(palette);
  widget->setToolTip(stale ? QStringLiteral("Last known value: the unit has not answered since")
                           : QString());
}

// A widget that was never marked has no such property; the invalid variant reads as false.
bool ShownStale(const QWidget* widget) { return widget->property(kStaleProperty).toBool(); }

}  // namespace tarvix
