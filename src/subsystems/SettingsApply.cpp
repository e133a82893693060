/*
 * Copies an already decided settings plan into the main window's controls and the panel state.
 * ApplySettingsPlan works through the plan in a fixed order, and an optional entry without a value
 * leaves its control as it is. The helpers look the control up by name and block its signals just
 * for their own scope. A failed lookup throws at once, so what was filled before it stays filled.
 */
#include "subsystems/SettingsApply.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QSignalBlocker>
#include <stdexcept>

#include "subsystems/PanelContext.h"
#include "widgets/LabeledEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/TPlusSpinEdit.h"

namespace tarvix {
namespace {

// The lookup matches class and object name together, so a control with the right name but another
// class also ends in the exception.
template <typename T>
T* Find(QMainWindow& window, const std::string& name) {
  if (T* control = window.findChild<T*>(QString::fromStdString(name))) return control;
  throw std::logic_error("the window has no control named " + name + " of the kind the settings need");
}

void FillField(QMainWindow& window, const FieldFill& fill, const SettingsHooks& hooks) {
  auto* edit = Find<LabeledEdit>(window, fill.Name);
  if (fill.Text) {
    const QSignalBlocker quiet(edit);
    edit->setText(QString::fromStdString(*fill.Text));
  }
  // Independent of the text above: a plan may change the shown text, the fallback value or both.
  if (fill.LastAccepted && hooks.SetLastAccepted) hooks.SetLastAccepted(fill.Name, *fill.LastAccepted);
}

void Select(QMainWindow& window, const char* name, int index) {
  auto* group = Find<RadioGroup>(window, name);
  const QSignalBlocker quiet(group);
  group->SetItemIndex(index);
}

void SelectItem(QMainWindow& window, const char* name, int index) {
  auto* list = Find<QComboBox>(window, name);
  const QSignalBlocker quiet(list);
  list->setCurrentIndex(index);
}

// The control has to exist even when the plan holds neither a rate nor a limit, since it is looked
// up first.
void FillRepRate(QMainWindow& window, const SettingsPlan& plan) {
  auto* rate = Find<TPlusSpinEdit>(window, "RepRateAdj");
  const QSignalBlocker quiet(rate);
  // The value before its limit. Assigned once more afterwards, so that a rate the limit
  // of the previous pass cut short shows as the unit has it once the unit's own limit
  // allows it.
  if (plan.RepRate) rate->SetValue(*plan.RepRate);
  if (plan.RepRateLimit) {
    rate->SetMaxValue(*plan.RepRateLimit);
    // With an old limit of 100, a rate of 200 and a new limit of 250, the first assignment is cut
    // to 100 and this one shows 200.
    if (plan.RepRate) rate->SetValue(*plan.RepRate);
  }
}

}  // namespace

void ApplySettingsPlan(QMainWindow& window, PanelState& state, const SettingsPlan& plan,
                       const SettingsHooks& hooks) {
  // Replaced without a check, because PlanSettings was given the previous record when it made the
  // plan.
  state.Energy = plan.Energy;
  for (const FieldFill& fill : plan.Fields) FillField(window, fill, hooks);
  if (plan.EnergyModeIndex) SelectItem(window, "EnergyModeSel", *plan.EnergyModeIndex);
  if (plan.LevelStepIndex) Select(window, "EnergyLvlSel", *plan.LevelStepIndex);
  if (plan.WavelengthIndex) Select(window, "WavelengthSel", *plan.WavelengthIndex);
  if (plan.ObjectiveIndex) {
    // Disabled while it is set, as the selector's own handler expects of the program.
    auto* objectives = Find<RadioGroup>(window, "ObjSelect");
    // Select repeats the lookup that has just succeeded, so a missing control cannot leave the
    // group disabled.
    objectives->setEnabled(false);
    Select(window, "ObjSelect", *plan.ObjectiveIndex);
    objectives->setEnabled(true);
  }
  // Counted from 1, whereas ObjectiveIndex is an item index counted from 0.
  if (plan.StoredObjective && hooks.StoreObjective) hooks.StoreObjective(*plan.StoredObjective);
  FillRepRate(window, plan);
  if (plan.LaserEnabled) {
    auto* enable = Find<QCheckBox>(window, "LaserEnableBtn");
    const QSignalBlocker quiet(enable);
    enable->setChecked(*plan.LaserEnabled);
  }
  if (plan.BurstCount) {
    auto* burst = Find<TPlusSpinEdit>(window, "BurstCountAdj");
    const QSignalBlocker quiet(burst);
    burst->SetValue(*plan.BurstCount);
  }
  if (plan.PulseMode) {
    SelectItem(window, "SystemModeSel", *plan.PulseMode);
    if (hooks.StorePulseMode) hooks.StorePulseMode(*plan.PulseMode);
  }
}

}  // namespace tarvix
