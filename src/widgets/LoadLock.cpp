#include "widgets/LoadLock.h"

#include <QAction>
#include <algorithm>

namespace tarvix {

void LoadLock::Engage(const std::vector<QWidget*>& keep) {
  if (engaged_) return;
  engaged_ = true;
  for (QWidget* w : root_->findChildren<QWidget*>()) {
    // Only what takes input, and only what is enabled in its own right: a control a
    // group already greys stays the group's to give back.
    if (w->focusPolicy() == Qt::NoFocus || w->testAttribute(Qt::WA_Disabled)) continue;
    if (std::find(keep.begin(), keep.end(), w) != keep.end()) continue;
    w->setEnabled(false);
    greyed_.emplace_back(w);
  }
  for (QAction* a : actions_) {
    if (!a->isEnabled()) continue;
    a->setEnabled(false);
    greyedActions_.push_back(a);
  }
}

void LoadLock::Release() {
  if (!engaged_) return;
  engaged_ = false;
  for (const QPointer<QWidget>& w : greyed_) {
    if (w) w->setEnabled(true);
  }
  for (QAction* a : greyedActions_) a->setEnabled(true);
  greyed_.clear();
  greyedActions_.clear();
}

}  // namespace tarvix
