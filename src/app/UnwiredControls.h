#pragma once
// Controls whose behaviour the panel does not carry yet. They are shown where the model
// has them, but disabled, so that none looks live and does nothing. Each capability
// that wires a control takes it off this list.

#include <vector>

class QAction;
class QWidget;

namespace tarvix {

class MainFormView;

struct UnwiredList {
  std::vector<QWidget*> widgets;
  std::vector<QAction*> items;
};

// The controls and menu items that have no behaviour yet.
UnwiredList UnwiredControls(MainFormView& view);

// Disables the unwired controls and menu items. Runs once the view is built and after
// every configuration pass, which shows (and so enables) what the model has.
void DisableUnwiredControls(MainFormView& view);

}  // namespace tarvix
