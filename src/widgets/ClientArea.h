#pragma once
// The client area of the panel's main window: the widget the groups are placed on, held
// by a scroll area that is the window's central widget. The window is as large as the
// client area and its menu bar, but never larger than the available area of its screen
// (less the window manager's frame): below that the client area scrolls, and the window
// can be made smaller still. Sizes here are screen pixels.

#include <QObject>
#include <QSize>

class QMainWindow;
class QScrollArea;
class QWidget;

namespace tarvix {

inline constexpr const char* kClientAreaName = "ClientArea";

// Makes `client` the window's client area, inside a scroll area, and keeps the window on
// its screen from then on (when it is shown, and when it moves to another screen).
void InstallClientArea(QMainWindow& window, QWidget* client);

// The client area (not the scroll area that holds it).
QWidget* ClientAreaOf(const QMainWindow& window);
QScrollArea* ClientScrollOf(const QMainWindow& window);

// Gives the client area this size and fits the window to it.
void SetClientSize(QMainWindow& window, QSize client);

// The window's size: its client area and menu bar, within its screen's available area.
void FitWindowToScreen(QMainWindow& window);

}  // namespace tarvix
