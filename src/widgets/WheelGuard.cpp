#include "widgets/WheelGuard.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include "widgets/TPlusSpinEdit.h"

namespace tarvix {
namespace {

bool TakesTheWheel(const QWidget* w) {
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
         qobject_cast<const TPlusSpinEdit*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractItemView*>(w);
}

// The guarded control a watched object belongs to: itself, or the list whose viewport
// it is.
QWidget* ControlOf(QObject* watched) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (w && !TakesTheWheel(w) && qobject_cast<QAbstractItemView*>(w->parentWidget())) {
    return w->parentWidget();
  }
  return w;
}

}  // namespace

void WheelGuard::GuardControlsOf(QWidget* root) {
  QList<QWidget*> controls = root->findChildren<QWidget*>();
  controls.prepend(root);
  for (QWidget* w : controls) {
    if (!TakesTheWheel(w)) continue;
    if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
    w->installEventFilter(this);
    if (auto* list = qobject_cast<QAbstractItemView*>(w)) list->viewport()->installEventFilter(this);
  }
}

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return false;
  const QWidget* control = ControlOf(watched);
  // An open drop-down's list has the focus while it is open, so it keeps the wheel.
  if (control == nullptr || control->hasFocus()) return false;
  // Passed on to the parent, as a control that takes no wheel would pass it.
  event->ignore();
  return true;
}

}  // namespace tarvix
