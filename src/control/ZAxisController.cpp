/*
 * Turns clicks and holds of the Z-axis buttons into motion commands. Click handlers run inside the
 * error guard and put their command text on the shared queue. The two jog buttons are watched
 * through an event filter instead, and one jog object, shared by both, decides whether a press or
 * the end of a hold yields a command. Only the stop before exit goes round the queue.
 */
#include "control/ZAxisController.h"

#include <QEvent>
#include <QPushButton>

#include "config/PanelContext.h"
#include "control/AutoFocusController.h"
#include "control/EntryFieldController.h"
#include "control/ZAxisGroup.h"
#include "link/Communication.h"
#include "link/ErrorGuard.h"

namespace tarvix {

ZAxisController::ZAxisController(PanelContext& context, ZAxisGroup& group, EntryFieldController& fields,
                                 AutoFocusController& autoFocus)
    : context_(context), group_(group), fields_(fields), autoFocus_(autoFocus) {
  ErrorGuard& guard = context_.Guard;
  // The lambdas keep a reference to the guard, so the context must outlive this controller.
  // Passing `this` as the receiver drops the connections when the controller is destroyed.
  const auto onClick = [this, &guard](QPushButton* button, void (ZAxisController::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, &guard, handler] { guard.Run([this, handler] { (this->*handler)(); }); });
  };
  onClick(group_.ZAHomebtn, &ZAxisController::ZAHomebtnClick);
  onClick(group_.ZStepUpbtn, &ZAxisController::ZStepUpbtnClick);
  onClick(group_.ZStepDownbtn, &ZAxisController::ZJogDownbtnClick);
  onClick(group_.ZStopbtn, &ZAxisController::ZStopbtnClick);
  onClick(group_.ZAxisPosReset, &ZAxisController::ZAxisPosResetClick);
  // The jog buttons are watched rather than clicked: any mouse button starts the move,
  // and the end of the hold is seen however it comes.
  group_.ZJogUpbtn->installEventFilter(this);
  group_.ZJogDwnbtn->installEventFilter(this);
}

void ZAxisController::ZAHomebtnClick() {
  for (const std::string& command : HomeCommands()) Queue(command);
  // Before the queue sends them: the panel shows the settings as they were just before.
  autoFocus_.RecallAFSettings();
}

// The distance is the field's last accepted value, not the text it shows, so a half-typed entry
// does not set the move.
void ZAxisController::ZStepUpbtnClick() {
  Queue(StepCommand(ZDirection::Up, fields_.LastAccepted("ZAxisStepAmountEdit")));
}

// Makes a single step down for the step-down button; a held jog goes through JogPressed.
void ZAxisController::ZJogDownbtnClick() {
  Queue(StepCommand(ZDirection::Down, fields_.LastAccepted("ZAxisStepAmountEdit")));
}

void ZAxisController::ZStopbtnClick() { Queue(kZStopCommand); }

void ZAxisController::ZAxisPosResetClick() { Queue(kZPositionResetCommand); }

void ZAxisController::JogPressed(ZDirection direction) {
  if (const auto command = jog_.Press(direction)) Queue(*command);
}

// One hold can end in several events, such as a release followed by a hide, so this may be called
// repeatedly; a command is queued only when the jog object returns one.
void ZAxisController::EndJog() {
  if (const auto command = jog_.End()) Queue(*command);
}

// Sends the stop directly, so that it does not depend on the queue being served again.
void ZAxisController::StopJogBeforeExit() {
  if (const auto command = jog_.End()) context_.Comm.SendCommand(*command);
}

void ZAxisController::Queue(const std::string& command) { context_.Commands.QueuedCommandToPort(command); }

bool ZAxisController::eventFilter(QObject* watched, QEvent* event) {
  const bool up = watched == group_.ZJogUpbtn;
  if (!up && watched != group_.ZJogDwnbtn) return QObject::eventFilter(watched, event);
  const ZDirection direction = up ? ZDirection::Up : ZDirection::Down;
  ErrorGuard& guard = context_.Guard;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    // Qt delivers this event in place of the second press, so without this case a quick second
    // hold would not start a move.
    case QEvent::MouseButtonDblClick:  // the second press of a double click
      guard.Run([this, direction] { JogPressed(direction); });
      break;
    case QEvent::MouseButtonRelease:
      guard.Run([this] { EndJog(); });
      break;
    // The release would never reach the button.
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
      guard.Run([this] { EndJog(); });
      break;
    case QEvent::EnabledChange:
      // The event comes for enabling as well as disabling; only disabling ends the hold.
      if (!static_cast<QWidget*>(watched)->isEnabled()) guard.Run([this] { EndJog(); });
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvix
