#pragma once
// The colours an edit field takes: the active-border colour while it has the focus or
// holds an uncommitted edit, the window colour otherwise. Both follow the palette (see
// PanelColors.h), so a dark desktop keeps the field's text readable.

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "widgets/PanelColors.h"

namespace tarvix {

inline void SetFieldActive(QWidget* field, bool active) {
  if (!field) return;
  const QPalette normal = QApplication::palette(field);
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base, active ? ActiveFieldColor(normal) : normal.color(QPalette::Base));
  field->setPalette(palette);
}

inline bool FieldShownActive(const QWidget* field) {
  return field->palette().color(QPalette::Base) != QApplication::palette(field).color(QPalette::Base);
}

}  // namespace tarvix
