/*
 * Turns the operator's clicks on the turret group into commands for the unit. The constructor
 * connects the controls to handlers that run inside the error guard, and handlers that address the
 * unit build a command text and hand it to one shared queueing method. Choosing an objective also
 * records it and, on the RV-20, recalls its focus settings. The calibration tick queues nothing:
 * it shows or hides the calibration controls and, on the RV-30, resizes the group and the main
 * window.
 */
#include "subsystems/TurretController.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QMainWindow>
#include <QPushButton>

#include "subsystems/LayoutApply.h"
#include "subsystems/PanelContext.h"
#include "subsystems/AutoFocusController.h"
#include "subsystems/EntryFieldController.h"
#include "widgets/LabeledEdit.h"
#include "widgets/RadioGroup.h"
#include "widgets/LayoutScale.h"
#include "widgets/TurretGroup.h"
#include "link/DialogService.h"
#include "link/ErrorGuard.h"

namespace tarvix {
namespace {

// A group hidden here is disabled too, and in Qt its child controls with it.
void ShowControl(QWidget* widget, bool shown) {
  widget->setVisible(shown);
  widget->setEnabled(shown);
}

}  // namespace

TurretController::TurretController(PanelContext& context, TurretGroup& group, EntryFieldController& fields,
                                   AutoFocusController& autoFocus)
    : context_(context), group_(group), fields_(fields), autoFocus_(autoFocus) {
  ErrorGuard& guard = context_.Guard;
  // The handler is captured by value because the connection outlives this constructor, while the
  // guard is held by reference and must outlive the connections.
  const auto onClick = [this, &guard](QPushButton* button, auto handler) {
    connect(button, &QPushButton::clicked, this, [&guard, handler] { guard.Run(handler); });
  };
  onClick(group_.THomebtn, [this] { THomebtnClick(); });
  onClick(group_.Button1, [this] { Button1Click(); });
  onClick(group_.TStepNeg, [this] { TStepNegClick(); });
  onClick(group_.TStepPos, [this] { TStepPosClick(); });
  // Positions count from 1 and the button array from 0: k = 6 connects SetObjPos[5] and passes 6
  // on.
  for (int k = 1; k <= 6; ++k) {
    onClick(group_.SetObjPos[static_cast<std::size_t>(k - 1)], [this, k] { SetObjPosClick(k); });
  }
  // Clicked and clicked(bool): the operator's choices, never a selection or tick set by code.
  connect(group_.ObjSelect, &RadioGroup::Clicked, this,
          [this, &guard](int index) { guard.Run([this, index] { ObjSelectClick(index); }); });
  connect(group_.TurretEnCal, &QCheckBox::clicked, this,
          [this, &guard] { guard.Run([this] { TurretEnCalClick(); }); });
}

void TurretController::THomebtnClick() { Queue(kTurretHomeCommand); }

void TurretController::Button1Click() { Queue(kTurretStopCommand); }

void TurretController::ObjSelectClick(int index) {
  // The radio index starts at 0, so the first entry gives objective 1.
  SelectedObjective = index + 1;
  Queue(ObjectiveCommand(SelectedObjective));
  // The RV-20's focus settings belong to the objective: shown before "TOP" goes out.
  if (context_.State.Traits.Family == ModelFamily::Rv20) autoFocus_.RecallAFSettings();
}

void TurretController::TurretEnCalClick() {
  if (group_.TurretEnCal->isChecked()) {
    context_.Dialogs.Show(kCalibrationWarning);
    ShowCalibration(true);
  } else {
    ShowCalibration(false);
  }
}

void TurretController::ShowCalibration(bool shown) {
  ShowControl(group_.TurretCalFunctiongrp, shown);
  // Elsewhere the calibration group stays where the layout put it.
  if (!context_.State.Traits.Rv30) return;
  ShowControl(group_.TurretCalgrp, shown);
  // Outside a QMainWindow the cast gives null: the form width is then passed as 0, and ApplyWidths
  // resizes the group alone.
  auto* window = qobject_cast<QMainWindow*>(group_.window());
  // In designed pixels, as the layout's widths are.
  const TurretWidths current{Designed(group_.width()), window ? FormOuterSize(*window).width() : 0};
  const int calibration = Designed(group_.TurretCalgrp->width());
  ApplyWidths(shown ? widths_.Enable(current, calibration) : widths_.Disable(current, calibration));
}

void TurretController::ApplyWidths(const TurretWidths& widths) {
  // Only the width changes. The geometry is read in designed pixels and converted once by Px, so
  // widths passed in must not be scaled already.
  const QRect at = Designed(group_.geometry());
  group_.setGeometry(Px(QRect(at.x(), at.y(), widths.Group, at.height())));
  if (auto* window = qobject_cast<QMainWindow*>(group_.window()))
    SetFormOuterSize(*window, widths.Form, FormOuterSize(*window).height());
}

void TurretController::TStepNegClick() {
  Queue(TurretStepCommand(false, group_.TurretStepAdj->text().toLatin1().toStdString()));
}

void TurretController::TStepPosClick() {
  Queue(TurretStepCommand(true, group_.TurretStepAdj->text().toLatin1().toStdString()));
}

void TurretController::SetObjPosClick(int k) {
  // Uses the field's last accepted value, not the text now in the edit.
  Queue(SetObjectivePositionCommand(k, fields_.LastAccepted("MagnificationEdit")));
}

void TurretController::Queue(const std::string& command) { context_.Commands.QueuedCommandToPort(command); }

}  // namespace tarvix
