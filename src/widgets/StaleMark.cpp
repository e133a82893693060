/*
 * Switches a widget between its normal look and the look of an outdated value. The state is kept
 * in a dynamic property on the widget itself, so ShowStale can return early when nothing changes
 * and ShownStale can read it back without any table here.
 */
#include "widgets/StaleMark.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QVariant>
#include <QWidget>

#include "widgets/PanelColors.h"

namespace tarvix {
namespace {

constexpr const char* kStaleProperty = "stale";

}  // namespace

void ShowStale(QWidget* widget, bool stale) {
  if (ShownStale(widget) == stale) return;
  widget->setProperty(kStaleProperty, stale);
  QFont font = widget->font();
  font.setItalic(stale);
  widget->setFont(font);
  QPalette palette = widget->palette();
  // Taken from the application, not from the widget, whose own palette may already hold the stale
  // colours: softening those again would fade the text further.
  const QPalette normal = QApplication::palette(widget);
  // Softer than the text, yet readable on the base, the window and the hatching alike.
  const QColor staleText = StaleTextColor(normal);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
    palette.setBrush(role, stale ? QBrush(staleText) : normal.brush(role));
  }
  if (qobject_cast<QAbstractScrollArea*>(widget) != nullptr) {
    palette.setBrush(QPalette::Base, stale ? QBrush(StaleHatchColor(normal), Qt::BDiagPattern)
                                           : normal.brush(QPalette::Base));
  }
  widget->setPalette(palette);
  widget->setToolTip(stale ? QStringLiteral("Last known value: the unit has not answered since")
                           : QString());
}

bool ShownStale(const QWidget* widget) { return widget->property(kStaleProperty).toBool(); }

}  // namespace tarvix
