#pragma once
// The "Auto Focus" group: focus windows and speeds, the auto-focus mode, sensor
// calibration, the focus level reading and the auto-focus status list.

#include <QGroupBox>

class QComboBox;
class QLabel;
class QPushButton;

namespace tarvix {

class CheckListBox;
class LabeledEdit;

class AutoFocusGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit AutoFocusGroup(QWidget* parent);

  QGroupBox* FocusWindowsgrp;  // "Focus Windows"
  LabeledEdit* AFTargetRangeEdit;
  LabeledEdit* AFFocusRangeEdit;
  LabeledEdit* AFDockingRangeEdit;

  QGroupBox* FocusSpeedsgrp;  // "Focus Speeds"
  LabeledEdit* AFHighSpeedEdit;
  LabeledEdit* AFLowSpeedEdit;

  QLabel* AutoFocusModelbl;  // "AutoFocus Mode"
  QComboBox* AutoFocusModeSel;
  QPushButton* AFCalibratebtn;
  QLabel* AFCalPointlbl;
  QLabel* FocusLevellbl;

  QGroupBox* AFStatusgrp;
  CheckListBox* AFStatusList;
};

}  // namespace tarvix
