#pragma once
// The colours an edit field takes: the active-border colour while it has the focus or
// holds an uncommitted edit, the window colour otherwise.

#include <QColor>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace tarvix {

// The classic desktop's active window border colour.
inline const QColor kActiveBorderColor(180, 180, 180);

inline void SetFieldActive(QWidget* field, bool active) {
  if (!field) return;
  QPalette palette = field->palette();
  palette.setColor(QPalette::Base,
                   active ? kActiveBorderColor : field->style()->standardPalette().color(QPalette::Base));
  field->setPalette(palette);
}

}  // namespace tarvix
