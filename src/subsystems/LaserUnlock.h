#pragma once
// The laser unlock check: asks the unit whether its laser is locked and, when it is,
// asks the operator for the password and hands it to the unit. The password lives only
// for the length of one check and is never shown in the terminal or the log.

#include <functional>

class QAction;

namespace tarvix {

struct PanelContext;

class LaserUnlock {
 public:
  // menuItem is Tools > "Unlock System", hidden while the unit is known to be unlocked.
  LaserUnlock(PanelContext& context, QAction* menuItem);

  // Runs the check on the link worker and then tells `done` whether the laser is
  // unlocked. A "PW" reply that is no number and holds no "?" throws the conversion
  // error: `done` is not called.
  void UnlockSystem(std::function<void(bool unlocked)> done = {});
  // Tools > "Unlock System".
  void UnlockSystemMenuClick();

 private:
  void SetUnlocked(bool unlocked);
  void AskPassword(std::function<void(bool)> done);

  PanelContext& context_;
  QAction* menuItem_;
};

}  // namespace tarvix
