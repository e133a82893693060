#pragma once
// The turret buttons: home, stop, the objective choice, and with calibration enabled the
// relative steps and the six "Set#" buttons, all queued. On the RV-20 a new objective
// also reloads the auto-focus settings at once. The objective list sends only on the
// operator's click; the settings load fills it silently.

#include <QObject>

#include "decide/TurretRules.h"

namespace tarvix {

class AutoFocusController;
class EntryFieldController;
class TurretGroup;
struct PanelContext;

class TurretController : public QObject {
  Q_OBJECT
 public:
  TurretController(PanelContext& context, TurretGroup& group, EntryFieldController& fields,
                   AutoFocusController& autoFocus);

  void THomebtnClick();
  void Button1Click();
  // The operator chose the item of this index.
  void ObjSelectClick(int index);
  void TurretEnCalClick();
  void TStepNegClick();
  void TStepPosClick();
  // "Set#k", k = 1..6.
  void SetObjPosClick(int k);

  // The objective last chosen, 1..6 (the settings load sets it from the unit too).
  int SelectedObjective = 1;

 private:
  void Queue(const std::string& command);
  void ShowCalibration(bool shown);
  void ApplyWidths(const TurretWidths& widths);

  PanelContext& context_;
  TurretGroup& group_;
  EntryFieldController& fields_;
  AutoFocusController& autoFocus_;
  CalibrationWidths widths_;
};

}  // namespace tarvix
