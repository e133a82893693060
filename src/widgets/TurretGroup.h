#pragma once
// The "Turret" group: home and stop, the objective selector, the step offset, the
// position reading, and the "Calibration" box with its hidden function box (relative
// steps and the Set#6..Set#1 buttons).

#include <QGroupBox>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tarvix {

class LabeledEdit;
class RadioGroup;

class TurretGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TurretGroup(QWidget* parent);

  QPushButton* THomebtn;
  QPushButton* Button1;  // "Stop"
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
  // SetObjPos1 to SetObjPos6 in that order.
  std::array<QPushButton*, 6> SetObjPos;
};

}  // namespace tarvix
