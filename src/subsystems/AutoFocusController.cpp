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
#include "link/LinkWorker.h"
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
  AutoFocusMode = group_.AutoFocusModeSel->currentIndex();
  // A mode the unit refuses is replaced by the one it keeps: the reload follows at once.
  context_.Link.PostFor(
      [command = AutoFocusModeCommand(AutoFocusMode)](Communication& comm) {
        comm.SendCommand(command);
        return QueryAFSettings(comm);
      },
      [this](const AFReplies& replies) { ShowAFSettings(replies); });
}

void AutoFocusController::AFCalibratebtnClick() {
  context_.Link.PostFor(
      [](Communication& comm) {
        comm.SendCommand(kCalibrateCommand);
        // The unit takes its reading meanwhile; only the link waits, the window answers.
        platform::PauseMs(kCalibratePauseMs);
        return comm.QueryInteger(kCalibrationQuery);
      },
      [this](std::int32_t point) {
        CalibrationPoint = point;
        group_.AFCalPointlbl->setText(QString::fromStdString(CalPointText(CalibrationPoint)));
      });
}

void AutoFocusController::RecallAFSettings() {
  context_.Link.PostFor([](Communication& comm) { return QueryAFSettings(comm); },
                        [this](const AFReplies& replies) { ShowAFSettings(replies); });
}

AFReplies AutoFocusController::QueryAFSettings(Communication& comm) {
  AFReplies replies{};
  const auto& queries = AFSettingsQueries();
  for (std::size_t i = 0; i < queries.size(); ++i) replies[i] = comm.QueryInteger(queries[i].Word);
  return replies;
}

void AutoFocusController::ShowAFSettings(const AFReplies& replies) {
  const AFSettingsShown shown = tarvix::ShowAFSettings(replies);
  for (const AFFieldFill& fill : shown.Fields) {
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
