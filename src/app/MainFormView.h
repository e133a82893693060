#pragma once
// The widgets of the main window: every group of the panel at its designed place, the
// controls inside them and the main menu. The view only builds and names the widgets
// (each widget's objectName is its control name) and exposes them as typed pointers;
// the main form connects the handlers, and ProfileLayout reshapes the view per model.
//
// Geometry is in the designed pixels of the client area (1091 x 609). Form sizes are
// the designed outer sizes of the window, as the model profiles state them; see
// SetFormOuterSize.

#include <QSize>
#include <array>

#include "app/TerminalGroup.h"
#include "config/EnergyKTZGroup.h"
#include "config/SystemInfoGroup.h"
#include "control/AutoFocusGroup.h"
#include "control/CutSizeGroup.h"
#include "control/IlluminationGroup.h"
#include "control/LaserGroup.h"
#include "control/TurretGroup.h"
#include "control/ZAxisGroup.h"
#include "status/SystemStatusGroup.h"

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
  QWidget* Central;  // the client area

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

  // Laser group.
  QGroupBox* GroupBox88;
  QComboBox* SystemModeSel;
  QGroupBox* RepRateGrp;
  TPlusSpinEdit* RepRateAdj;
  QGroupBox* BurstCountGrp;
  TPlusSpinEdit* BurstCountAdj;
  QCheckBox* LaserEnableBtn;
  QPushButton* FireStopbtn;
  QGroupBox* EnergyAdjBlendgrp;
  LabeledEdit* IRLevelAdj;
  LabeledEdit* GreenLevelAdj;
  LabeledEdit* UVLevelAdj;
  QCheckBox* BlendModeEn;

  // Cut size and illumination.
  LabeledEdit* MagnificationEdit;
  LabeledEdit* XSizeEdit;
  LabeledEdit* YSizeEdit;
  LabeledEdit* AngleEdit;
  LabeledEdit* CoaxIllumAdj;
  LabeledEdit* BacklightIllumAdj;

  // Command terminal.
  QComboBox* SendEdit;
  QPushButton* SendBtn;
  QTextEdit* ResponseList;

  // Z-axis.
  QGroupBox* ZAxisMovementgrp;
  QPushButton* ZAHomebtn;
  QPushButton* ZJogUpbtn;
  QPushButton* ZJogDwnbtn;
  QPushButton* ZStepUpbtn;
  QPushButton* ZStepDownbtn;
  LabeledEdit* ZAxisActiveSpeedEdit;
  LabeledEdit* ZAxisHomeSpeedEdit;
  LabeledEdit* ZAxisStepAmountEdit;
  LabeledEdit* PostHomePosEdit;
  QLabel* ZAxisPositionlbl;
  QPushButton* ZStopbtn;
  QPushButton* ZAxisPosReset;
  QGroupBox* ZAxisStatusgrp;
  CheckListBox* ZAxisStatusList;

  // Auto focus.
  QGroupBox* FocusWindowsgrp;
  LabeledEdit* AFTargetRangeEdit;
  LabeledEdit* AFFocusRangeEdit;
  LabeledEdit* AFDockingRangeEdit;
  QGroupBox* FocusSpeedsgrp;
  LabeledEdit* AFHighSpeedEdit;
  LabeledEdit* AFLowSpeedEdit;
  QComboBox* AutoFocusModeSel;
  QPushButton* AFCalibratebtn;
  QLabel* AFCalPointlbl;
  QLabel* FocusLevellbl;
  QGroupBox* AFStatusgrp;
  CheckListBox* AFStatusList;

  // Turret.
  QPushButton* THomebtn;
  QPushButton* Button1;
  QLabel* TurretPositionlbl;
  LabeledEdit* StepOffsetEdit;
  RadioGroup* ObjSelect;
  QGroupBox* TurretCalgrp;
  QCheckBox* TurretEnCal;
  QGroupBox* TurretCalFunctiongrp;
  QPushButton* TStepNeg;
  LabeledEdit* TurretStepAdj;
  QPushButton* TStepPos;
  QPushButton* SetObjPos1;
  QPushButton* SetObjPos2;
  QPushButton* SetObjPos3;
  QPushButton* SetObjPos4;
  QPushButton* SetObjPos5;
  QPushButton* SetObjPos6;
  std::array<QPushButton*, 6> SetObjPos;  // SetObjPos1 to SetObjPos6, in that order

  // System status and information.
  CheckListBox* SystemStatusList;
  QLabel* SystemStatuslbl;
  QLabel* SerialNumberlbl;
  QLabel* FWVersionlbl;
  QLabel* FPGAVersionlbl;
  QLabel* Wavelengthslbl;
  QLabel* SlitSizelbl;

  // ED-family energy box.
  LabeledEdit* GeneralEnergyAdj;
  LabeledEdit* PolarizationAdj;
  RadioGroup* WavelengthSel;
  RadioGroup* EnergyLvlSel;
  QGroupBox* EnergyModegrp;
  QComboBox* EnergyModeSel;
  LabeledEdit* BlendPercentKTZadj;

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
  QAction* About1;

 private:
  void BuildMenu();

  QMainWindow* window_;
};

}  // namespace tarvix
