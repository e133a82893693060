#pragma once
// The energy controls: the RV-20/RV-10 level fields and Blend Mode, the ED family's
// wavelength, level-step and energy-mode selectors. Each change goes through the energy
// rules to at most one queued command, and the level fields show the levels again.

#include <QObject>

namespace tarvix {

class EnergyKTZGroup;
class LaserGroup;
struct EnergyChange;
struct PanelContext;

class EnergyController : public QObject {
  Q_OBJECT
 public:
  EnergyController(PanelContext& context, LaserGroup& laser, EnergyKTZGroup& box);

  void SetEnergyLevel(int wavelength);
  void SetWavelength(int index);
  void WavelengthSelClick();
  void EnergyLvlSelClick();
  void EnergyModeSelChange();
  void BlendModeEnClick();

 private:
  void Apply(const EnergyChange& change);

  PanelContext& context_;
  LaserGroup& laser_;
  EnergyKTZGroup& box_;
};

}  // namespace tarvix
