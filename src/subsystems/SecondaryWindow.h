#pragma once
// Where a secondary window (the service window, the operator's help) opens: beside the
// main window and on its screen, never over the controls the operator must keep reaching
// (see decide/WindowPlacement.h).

#include <vector>

class QWidget;

namespace tarvix {

void PlaceSecondaryWindow(QWidget& window, const QWidget& mainWindow, const std::vector<QWidget*>& keepClear);

}  // namespace tarvix
