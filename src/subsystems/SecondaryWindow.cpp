#include "subsystems/SecondaryWindow.h"

#include <QScreen>
#include <QWidget>

#include "decide/WindowPlacement.h"

namespace tarvix {

void PlaceSecondaryWindow(QWidget& window, const QWidget& mainWindow, const std::vector<QWidget*>& keepClear) {
  const auto bounds = [](const QRect& r) { return Bounds{r.x(), r.y(), r.width(), r.height()}; };
  PlacementInput in;
  in.Screen = bounds(mainWindow.screen()->availableGeometry());
  in.Main = bounds(mainWindow.frameGeometry());
  for (const QWidget* w : keepClear) {
    if (w->isVisible()) in.KeepClear.push_back(bounds(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())));
  }
  // The window gets the frame the window manager gave the main window (none without a
  // window manager).
  const QSize frame = mainWindow.frameGeometry().size() - mainWindow.geometry().size();
  // Its whole size: the content it holds, where it is bounded by that.
  const QSize whole = window.maximumSize().width() < QWIDGETSIZE_MAX ? window.maximumSize() : window.size();
  in.Width = whole.width() + frame.width();
  in.Height = whole.height() + frame.height();
  const Bounds place = PlaceBeside(in);
  // Smaller where the screen has no room for all of it (its content scrolls then).
  window.resize(place.Width - frame.width(), place.Height - frame.height());
  window.move(place.X, place.Y);  // a window's position is that of its frame
}

}  // namespace tarvix
