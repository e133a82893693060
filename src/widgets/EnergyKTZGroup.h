#pragma once
// The ED family's "Energy Adjustment" box: general level, polarization, wavelength and
// level-step selectors, the energy-mode box and the blend percentage. It is a child of
// the form: the ED-family layout brings it in front of the Laser group, and the RV-10
// shows it as a "Polarization" box below the System Information group. The ED-family
// layout may also lend the energy-mode box to the form and take it back (see
// LayoutPlan.cpp).

#include <QGroupBox>
#include <QRect>

#include "decide/LayoutPlan.h"

class QComboBox;

namespace tarvix {

class LabeledEdit;
class RadioGroup;

class EnergyKTZGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit EnergyKTZGroup(QWidget* parent);

  // The energy-mode box's designed place in this box.
  static constexpr QRect kEnergyModeBounds{kEnergyModeHome.X, kEnergyModeHome.Y, kEnergyModeHome.Width,
                                           kEnergyModeHome.Height};

  LabeledEdit* GeneralEnergyAdj;
  LabeledEdit* PolarizationAdj;
  RadioGroup* WavelengthSel;
  RadioGroup* EnergyLvlSel;
  QGroupBox* EnergyModegrp;
  QComboBox* EnergyModeSel;
  LabeledEdit* BlendPercentKTZadj;
};

}  // namespace tarvix
