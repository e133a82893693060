#pragma once
// The mouse wheel acts only on the control that has the focus. A pointer resting over a
// selector, a spin edit, an entry field or a list while the wheel turns (scrolling the
// window, say) must not change a setting of the laser: the wheel passes such a control
// by, and a click or Tab gives it the focus first. Text that only scrolls (the command
// terminal's responses) keeps the wheel.

#include <QObject>

class QWidget;

namespace tarvix {

class WheelGuard : public QObject {
  Q_OBJECT

 public:
  explicit WheelGuard(QObject* parent) : QObject(parent) {}

  // Guards every selector, spin edit, entry field and list inside `root` (and root
  // itself), and stops the wheel from giving them the focus.
  void GuardControlsOf(QWidget* root);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tarvix
