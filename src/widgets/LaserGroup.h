#pragma once
// The "Laser" group: pulse mode, repetition rate and burst count, laser enable and
// fire, and the energy box of the RV-20 and RV-10 (one level field per wavelength and
// Blend Mode). Widgets only; the handlers belong to the main form.

#include <QGroupBox>

#include "decide/LaserRules.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class TPlusSpinEdit;

namespace tarvix {

class LabeledEdit;

class LaserGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit LaserGroup(QWidget* parent);

  // The Fire/Stop button's look: plain when idle; black on yellow with a dashed border
  // when armed; bold white on dark red with a heavy border while firing, unlike any
  // other button of the panel. The captions stay "Fire" and "Stop".
  void ShowLaserLook(LaserLook look);
  LaserLook ShownLaserLook() const { return look_; }

  QGroupBox* GroupBox88;  // "Pulse Mode"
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

 private:
  LaserLook look_ = LaserLook::Idle;
};

}  // namespace tarvix
