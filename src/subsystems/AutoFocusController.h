#pragma once
// The auto-focus controls: the mode selector and "Calibrate" talk to the unit at once
// (not through the queue), and every mode change is followed by a reload of the
// auto-focus and Z settings, so that the panel shows what the unit actually took. The
// reload is also what the settings load, the Z-axis home button and, on the RV-20, the
// objective selection call.
//
// The selector sends only on the operator's choice: code that sets its index (the
// reload itself, a settings load) sends nothing.

#include <QObject>
#include <cstdint>

#include "decide/AutoFocusRules.h"

class QWidget;

namespace tarvix {

class AutoFocusGroup;
class Communication;
class EntryFieldController;
class LabeledEdit;
struct PanelContext;

// What the reload fills outside the "Auto Focus" group.
struct AutoFocusNeighbours {
  LabeledEdit* ZAxisActiveSpeedEdit;
  LabeledEdit* PostHomePosEdit;
  LabeledEdit* StepOffsetEdit;
  QWidget* ZAxisMovementgrp;
};

class AutoFocusController : public QObject {
  Q_OBJECT
 public:
  AutoFocusController(PanelContext& context, AutoFocusGroup& group, AutoFocusNeighbours neighbours,
                      EntryFieldController& fields);

  // The operator chose a mode.
  void AutoFocusModeSelChange();
  // "Calibrate": "ACL !", a pause, then the new calibration point is read back.
  void AFCalibratebtnClick();
  // Reloads the auto-focus and Z settings from the unit with immediate queries, into
  // the fields and their last accepted values, the calibration label, the stored mode,
  // the mode selector and the visibility of the "Z Axis Movement" group.
  void RecallAFSettings();
  // The reload in its two halves: the queries (on the link worker) and what they show.
  static AFReplies QueryAFSettings(Communication& comm);
  void ShowAFSettings(const AFReplies& replies);

  // As the unit reported them last (the mode also as the operator chose it until then).
  int AutoFocusMode = 0;
  std::int32_t CalibrationPoint = 0;

 private:
  LabeledEdit* FieldNamed(const std::string& name) const;

  PanelContext& context_;
  AutoFocusGroup& group_;
  AutoFocusNeighbours neighbours_;
  EntryFieldController& fields_;
};

}  // namespace tarvix
