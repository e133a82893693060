#pragma once
// The ED family's "Energy Adjustment" box: general level, polarization, wavelength and
// level-step selectors, the energy-mode box and the blend percentage. It is a child of
// the form: the ED-family layout brings it in front of the Laser group, and the RV-10
// shows it as a "Polarization" box below the System Information group.

#include <QGroupBox>

class QComboBox;

namespace tarvix {

class LabeledEdit;
class RadioGroup;

class EnergyKTZGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit EnergyKTZGroup(QWidget* parent);

  LabeledEdit* GeneralEnergyAdj;
  LabeledEdit* PolarizationAdj;
  RadioGroup* WavelengthSel;
  RadioGroup* EnergyLvlSel;
  QGroupBox* EnergyModegrp;
  QComboBox* EnergyModeSel;
  LabeledEdit* BlendPercentKTZadj;
};

}  // namespace tarvix
