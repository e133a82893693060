#pragma once
// The "Z-Axis" group: the "Z Axis Movement" box (home, jog, relative steps, speeds),
// the post-home position, the position reading with Stop and Reset, and the Z-axis
// status list.

#include <QGroupBox>

class QLabel;
class QPushButton;

namespace tarvix {

class CheckListBox;
class LabeledEdit;

class ZAxisGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit ZAxisGroup(QWidget* parent);

  QGroupBox* ZAxisMovementgrp;
  QPushButton* ZAHomebtn;
  QPushButton* ZJogUpbtn;
  QPushButton* ZJogDwnbtn;
  QPushButton* ZStepUpbtn;
  QPushButton* ZStepDownbtn;  // a Step button; its object name is the designer's "ZJogDownbtn"
  LabeledEdit* ZAxisActiveSpeedEdit;
  LabeledEdit* ZAxisHomeSpeedEdit;
  LabeledEdit* ZAxisStepAmountEdit;

  LabeledEdit* PostHomePosEdit;
  QLabel* ZAxisPositionlbl;
  QPushButton* ZStopbtn;
  QPushButton* ZAxisPosReset;

  QGroupBox* ZAxisStatusgrp;
  CheckListBox* ZAxisStatusList;
};

}  // namespace tarvix
