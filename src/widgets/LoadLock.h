#pragma once
// While the unit's settings are being read, every control that would send is greyed, so
// the operator sees at once that nothing can be changed yet (a change made then would
// be overwritten by the load, or dropped), and the ways to stop stay as they are.

#include <QPointer>
#include <QWidget>
#include <vector>

class QAction;

namespace tarvix {

class LoadLock {
 public:
  // `root`: the client area; `actions`: the menu items that send or reload.
  LoadLock(QWidget* root, std::vector<QAction*> actions) : root_(root), actions_(std::move(actions)) {}

  // Greys every enabled control below the root but those in `keep`.
  void Engage(const std::vector<QWidget*>& keep);
  // Gives back exactly what Engage greyed.
  void Release();
  bool Engaged() const { return engaged_; }

 private:
  QWidget* root_;
  std::vector<QAction*> actions_;
  std::vector<QPointer<QWidget>> greyed_;
  std::vector<QAction*> greyedActions_;
  bool engaged_ = false;
};

}  // namespace tarvix
