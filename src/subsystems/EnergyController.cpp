/*
 * Turns operations on the energy controls into calls of the energy rules, which work on the shared
 * panel state and return an EnergyChange. Apply then carries out that result: it queues the
 * command, if there is one, and rewrites the level fields the change names. The wavelength and
 * level-step handlers store their selection in the state first and then both go through
 * SetEnergyLevel.
 */
#include "subsystems/EnergyController.h"

#include <QCheckBox>
#include <QComboBox>

#include "widgets/EnergyKTZGroup.h"
#include "decide/EnergyRules.h"
#include "subsystems/PanelContext.h"
#include "widgets/LabeledEdit.h"
#include "widgets/LaserGroup.h"
#include "widgets/RadioGroup.h"
#include "link/ErrorGuard.h"

namespace tarvix {

EnergyController::EnergyController(PanelContext& context, LaserGroup& laser, EnergyKTZGroup& box)
    : context_(context), laser_(laser), box_(box) {
  // The handlers keep a reference to the guard, so it must outlive this controller.
  // QComboBox::activated and QCheckBox::clicked come from the operator; setCurrentIndex and
  // setChecked do not emit them, so code can set these two controls without queuing a command.
  ErrorGuard& guard = context_.Guard;
  connect(box_.WavelengthSel, &RadioGroup::Clicked, this,
          [this, &guard] { guard.Run([this] { WavelengthSelClick(); }); });
  connect(box_.EnergyLvlSel, &RadioGroup::Clicked, this,
          [this, &guard] { guard.Run([this] { EnergyLvlSelClick(); }); });
  connect(box_.EnergyModeSel, qOverload<int>(&QComboBox::activated), this,
          [this, &guard] { guard.Run([this] { EnergyModeSelChange(); }); });
  connect(laser_.BlendModeEn, &QCheckBox::clicked, this,
          [this, &guard] { guard.Run([this] { BlendModeEnClick(); }); });
}

// The rule has already run when this body starts, since it is evaluated as the argument; the
// levels read from the state here are therefore the new ones.
void EnergyController::Apply(const EnergyChange& change) {
  const EnergySettings& e = context_.State.Energy;
  if (change.Command) context_.Commands.QueuedCommandToPort(*change.Command);
  if (change.ShowIr) laser_.IRLevelAdj->setText(QString::number(e.IrLevel));
  if (change.ShowGreen) laser_.GreenLevelAdj->setText(QString::number(e.GreenLevel));
  if (change.ShowUv) {
    // One field serves two levels, and the unit's wavelengths decide whether it shows UvLevel or
    // DuvLevel.
    const bool uv = UvFieldEditsUv(context_.State.Identity.Wavelengths);
    laser_.UVLevelAdj->setText(QString::number(uv ? e.UvLevel : e.DuvLevel));
  }
}

void EnergyController::SetEnergyLevel(int wavelength) {
  PanelState& s = context_.State;
  // The tarvix:: prefix is needed: the member of the same name hides the free function, and an
  // unqualified call would not compile.
  Apply(tarvix::SetEnergyLevel(s.Energy, wavelength, s.Traits, s.Capabilities.BlendModel,
                               s.Identity.Wavelengths));
}

void EnergyController::SetWavelength(int index) {
  PanelState& s = context_.State;
  // On an RV-10 the box shows polarization only; its selector is hidden.
  if (s.Traits.Family == ModelFamily::Rv10 && s.Capabilities.PolarizationAvailable) return;
  // An index without a code leaves the stored wavelength as it was, and the level is then set
  // again for that one.
  if (const auto code = WavelengthCodeOf(index, s.Identity.Wavelengths)) s.Energy.WavelengthCode = *code;
  SetEnergyLevel(s.Energy.WavelengthCode);
}

void EnergyController::WavelengthSelClick() { SetWavelength(box_.WavelengthSel->ItemIndex()); }

void EnergyController::EnergyLvlSelClick() {
  // Stored before the call, because the rule receives the level step only through s.Energy.
  context_.State.Energy.LevelIndex = box_.EnergyLvlSel->ItemIndex();
  SetEnergyLevel(context_.State.Energy.WavelengthCode);
}

void EnergyController::EnergyModeSelChange() {
  PanelState& s = context_.State;
  // The index goes to the rule unstored; only the rule decides what it changes in the state.
  Apply(EnergyModeChanged(s.Energy, box_.EnergyModeSel->currentIndex(), s.Traits,
                          s.Capabilities.BlendModel, s.Identity.Wavelengths));
}

void EnergyController::BlendModeEnClick() {
  PanelState& s = context_.State;
  Apply(BlendModeChanged(s.Energy, laser_.BlendModeEn->isChecked(), s.Traits,
                         s.Capabilities.BlendModel, s.Identity.Wavelengths));
}

}  // namespace tarvix
