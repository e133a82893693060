#pragma once
// The widgets of the main window: every group of the panel at its designed place and the
// main menu. The view holds the groups (each holds its own controls) and the menu items;
// every widget's objectName is its control name. The subsystems' controllers take the
// groups they work on, and the layout applier reshapes the window per model by name.
//
// Geometry is in the designed pixels of the client area (1091 x 609), multiplied on the
// screen by the layout scale (widgets/LayoutScale.h), which follows the desktop's font.
// Form sizes are the designed outer sizes of the window, as the model profiles state
// them; see SetFormOuterSize. The client area sits in a scroll area: the window never
// grows beyond its screen's available area (widgets/ClientArea.h).

#include <QSize>
#include <array>

#include "widgets/TerminalGroup.h"
#include "widgets/EnergyKTZGroup.h"
#include "widgets/SystemInfoGroup.h"
#include "widgets/AutoFocusGroup.h"
#include "widgets/CutSizeGroup.h"
#include "widgets/IlluminationGroup.h"
#include "widgets/LaserGroup.h"
#include "widgets/TurretGroup.h"
#include "widgets/ZAxisGroup.h"
#include "widgets/SystemStatusGroup.h"

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace tarvix {

class MainFormView {
 public:
  // Builds the view on the window: its font, central widget, groups and menu bar, and
  // sizes the window to the designed form.
  explicit MainFormView(QMainWindow* window);
  MainFormView(const MainFormView&) = delete;
  MainFormView& operator=(const MainFormView&) = delete;

  // The designed form had a classic window frame: 8 px each side, a 31 px caption and a
  // 20 px menu bar. An outer size of w x h gives a client area of (w - 16) x (h - 59);
  // the window gets that client area plus the height of its own menu bar.
  static constexpr int kFrameWidth = 16;
  static constexpr int kFrameHeight = 59;
  static constexpr QSize kDesignedClientSize{1091, 609};

  void SetFormOuterSize(int width, int height);
  void SetFormOuterSize(QSize size) { SetFormOuterSize(size.width(), size.height()); }
  // The designed outer size that the current client area stands for.
  QSize FormOuterSize() const;

  QMainWindow* Window() const { return window_; }
  QWidget* Central;  // the client area, "ClientArea" (inside the central scroll area)

  // Groups.
  LaserGroup* Lasergrp;
  CutSizeGroup* CutSizegrp;
  IlluminationGroup* Illuminationgrp;
  TerminalGroup* TerminalBoxgrp;
  ZAxisGroup* ZAxisgrp;
  AutoFocusGroup* AutoFocusgrp;
  TurretGroup* Turretgrp;
  SystemStatusGroup* SystemStatusGrp;
  SystemInfoGroup* SystemInfoGrp;
  EnergyKTZGroup* EnergyAdjKTZgrp;  // in front of the Laser group

  // Main menu.
  QMenuBar* MainMenu1;
  QMenu* File1;
  QAction* Exit1;
  QMenu* N2;  // "Options"
  QAction* EnableLoggingMenu;
  QAction* CaptureScreenShot1;
  QMenu* Receipe1;  // "Recipe"
  QMenu* Save1;
  QAction* Save11;
  QAction* Save21;
  QAction* Save31;
  QAction* Save41;
  QAction* Save51;
  QAction* Save61;
  std::array<QAction*, 6> SaveItems;  // Save11 to Save61: recipes 1 to 6
  QMenu* Recall1;
  QAction* Default01;
  QAction* Recall11;
  QAction* Recall21;
  QAction* REcall31;
  QAction* REcall41;
  QAction* Recall51;
  QAction* Recall61;
  std::array<QAction*, 6> RecallItems;  // Recall11 to Recall61: recipes 1 to 6
  QMenu* ools1;  // "Tools"
  QAction* Refresh1;
  QAction* UnlockSystemMenu;
  QAction* Service1;
  QAction* ServiceWindowMenu;
  QMenu* Help1;
  QAction* OperatorHelp1;  // F1: the operator's help page
  QAction* About1;

 private:
  void BuildMenu();

  QMainWindow* window_;
};

}  // namespace tarvix
