/*
 * Sends a chosen mode or a calibration order straight to the unit and then shows what the unit
 * reports back. A mode change ends in RecallAFSettings, which collects the replies, has
 * ShowAFSettings turn them into texts and values, and writes these to the fields, the stored
 * members and the widgets. Calibration reads back only its own point. The signal handlers run
 * inside the context's error guard.
 */
#include "subsystems/AutoFocusController.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <stdexcept>
#include <string>

#include "subsystems/PanelContext.h"
#include "widgets/AutoFocusGroup.h"
#include "decide/AutoFocusRules.h"
#include "subsystems/EntryFieldController.h"
#include "widgets/LabeledEdit.h"
#include "link/Communication.h"
#include "link/ErrorGuard.h"
#include "link/platform/Clock.h"

namespace tarvix {

AutoFocusController::AutoFocusController(PanelContext& context, AutoFocusGroup& group,
                                         AutoFocusNeighbours neighbours, EntryFieldController& fields)
    : context_(context), group_(group), neighbours_(neighbours), fields_(fields) {
  ErrorGuard& guard = context_.Guard;
  // activated: the operator's choice only, never an index set by code.
  connect(group_.AutoFocusModeSel, &QComboBox::activated, this,
          [this, &guard] { guard.Run([this] { AutoFocusModeSelChange(); }); });
  connect(group_.AFCalibratebtn, &QPushButton::clicked, this,
          [this, &guard] { guard.Run([this] { AFCalibratebtnClick(); }); });
}

void AutoFocusController::AutoFocusModeSelChange() {
  // Holds the operator's choice only until the reload below overwrites it with the reported mode.
  AutoFocusMode = group_.AutoFocusModeSel->currentIndex();
  context_.Comm.SendCommand(AutoFocusModeCommand(AutoFocusMode));
  // A mode the unit refuses is replaced by the one it keeps.
  RecallAFSettings();
}

void AutoFocusController::AFCalibratebtnClick() {
  Communication& comm = context_.Comm;
  comm.SendCommand(kCalibrateCommand);
  // The unit takes its reading meanwhile; the panel waits without answering.
  platform::PauseMs(kCalibratePauseMs);
  // Asked only after the pause; a query sent sooner could be answered before the new reading is
  // taken.
  CalibrationPoint = comm.QueryInteger(kCalibrationQuery);
  group_.AFCalPointlbl->setText(QString::fromStdString(CalPointText(CalibrationPoint)));
}

void AutoFocusController::RecallAFSettings() {
  Communication& comm = context_.Comm;
  AFReplies replies{};
  const auto& queries = AFSettingsQueries();
  // replies[i] answers queries[i], so the order of the query table must match what ShowAFSettings
  // expects. All the queries finish before the first field changes: if one throws, the panel keeps
  // its former values whole.
  for (std::size_t i = 0; i < queries.size(); ++i) replies[i] = comm.QueryInteger(queries[i].Word);

  const AFSettingsShown shown = ShowAFSettings(replies);
  for (const AFFieldFill& fill : shown.Fields) {
    // The last accepted value moves with the text; otherwise a refused entry would bring back a
    // value from before the reload.
    fields_.SetLastAccepted(fill.Field, fill.LastAccepted);
    FieldNamed(fill.Field)->setText(QString::fromStdString(fill.Text));
  }
  CalibrationPoint = shown.CalibrationPoint;
  group_.AFCalPointlbl->setText(QString::fromStdString(shown.CalPointLabel));
  AutoFocusMode = shown.Mode;
  group_.AutoFocusModeSel->setCurrentIndex(shown.ModeIndex);  // sends nothing
  neighbours_.ZAxisMovementgrp->setVisible(shown.MovementVisible);
}

// Finds a field by its Qt object name, so renaming a widget breaks the reload. Three of the eight
// candidates lie outside the auto-focus group.
LabeledEdit* AutoFocusController::FieldNamed(const std::string& name) const {
  for (LabeledEdit* edit : {group_.AFTargetRangeEdit, group_.AFFocusRangeEdit, group_.AFDockingRangeEdit,
                            group_.AFHighSpeedEdit, group_.AFLowSpeedEdit, neighbours_.ZAxisActiveSpeedEdit,
                            neighbours_.PostHomePosEdit, neighbours_.StepOffsetEdit}) {
    if (edit->objectName().toStdString() == name) return edit;
  }
  // A missing name is a mistake in the program, not in the input, and throws here rather than
  // giving the caller a null pointer.
  throw std::logic_error("the auto-focus reload has no field named " + name);
}

}  // namespace tarvix
