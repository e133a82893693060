#include "subsystems/ZAxisController.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "subsystems/PanelContext.h"
#include "subsystems/AutoFocusController.h"
#include "subsystems/EntryFieldController.h"
#include "widgets/ZAxisGroup.h"
#include "link/Communication.h"
#include "link/ErrorGuard.h"

namespace tarvix {
namespace {

constexpr int kStopRetryMs = 20;

}  // namespace

ZAxisController::ZAxisController(PanelContext& context, ZAxisGroup& group, EntryFieldController& fields,
                                 AutoFocusController& autoFocus)
    : context_(context), group_(group), fields_(fields), autoFocus_(autoFocus) {
  ErrorGuard& guard = context_.Guard;
  const auto onClick = [this, &guard](QPushButton* button, auto handler) {
    connect(button, &QPushButton::clicked, this, [&guard, handler] { guard.Run(handler); });
  };
  onClick(group_.ZAHomebtn, [this] { ZAHomebtnClick(); });
  onClick(group_.ZStepUpbtn, [this] { ZStepUpbtnClick(); });
  onClick(group_.ZStepDownbtn, [this] { ZJogDownbtnClick(); });
  onClick(group_.ZStopbtn, [this] { ZStopbtnClick(); });
  onClick(group_.ZAxisPosReset, [this] { ZAxisPosResetClick(); });
  // The jog buttons are watched rather than clicked: any mouse button starts the move,
  // and the end of the hold is seen however it comes.
  group_.ZJogUpbtn->installEventFilter(this);
  group_.ZJogDwnbtn->installEventFilter(this);
  stopRetry_.setSingleShot(true);
  stopRetry_.setInterval(kStopRetryMs);
  connect(&stopRetry_, &QTimer::timeout, this, [this, &guard] {
    guard.Run([this] {
      if (stopWaiting_) QueueStop();
    });
  });
}

void ZAxisController::ZAHomebtnClick() {
  for (const std::string& command : HomeCommands()) Queue(command);
  // Before the queue sends them: the panel shows the settings as they were just before.
  autoFocus_.RecallAFSettings();
}

void ZAxisController::ZStepUpbtnClick() {
  Queue(StepCommand(ZDirection::Up, fields_.LastAccepted("ZAxisStepAmountEdit")));
}

void ZAxisController::ZJogDownbtnClick() {
  Queue(StepCommand(ZDirection::Down, fields_.LastAccepted("ZAxisStepAmountEdit")));
}

void ZAxisController::ZStopbtnClick() { Queue(kZStopCommand); }

void ZAxisController::ZAxisPosResetClick() { Queue(kZPositionResetCommand); }

void ZAxisController::JogPressed(ZDirection direction) {
  if (stopWaiting_) QueueStop();  // the stop of the jog before goes first
  if (const auto command = jog_.Press(direction)) Queue(*command);
}

void ZAxisController::EndJog() {
  if (jog_.End()) QueueStop();
}

void ZAxisController::QueueStop() {
  // A configuration pass drops every command it does not send itself (and may hide the
  // jog buttons while a jog is held), and a full queue refuses one: the stop waits for
  // the pass to end or for a slot, so the axis is never left moving.
  if (context_.Comm.CommandsInhibited || !context_.Commands.QueueHasRoom()) {
    stopWaiting_ = true;
    stopRetry_.start();
    return;
  }
  stopWaiting_ = false;
  stopRetry_.stop();
  Queue(kZStopCommand);
}

bool ZAxisController::StopJogBeforeExit() {
  if (!jog_.End() && !stopWaiting_) return false;
  stopWaiting_ = false;
  stopRetry_.stop();
  return true;
}

void ZAxisController::Queue(const std::string& command) { context_.Commands.QueuedCommandToPort(command); }

bool ZAxisController::eventFilter(QObject* watched, QEvent* event) {
  const bool up = watched == group_.ZJogUpbtn;
  if (!up && watched != group_.ZJogDwnbtn) return QObject::eventFilter(watched, event);
  const ZDirection direction = up ? ZDirection::Up : ZDirection::Down;
  ErrorGuard& guard = context_.Guard;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:  // the second press of a double click
      guard.Run([this, direction] { JogPressed(direction); });
      break;
    case QEvent::MouseButtonRelease:
      guard.Run([this] { EndJog(); });
      break;
    // Space held on a focused Jog button jogs as the mouse does: press starts, release
    // stops. A held key repeats as press and release pairs flagged as repeats; only the
    // real ones count.
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() != Qt::Key_Space || key->isAutoRepeat()) break;
      if (event->type() == QEvent::KeyPress) guard.Run([this, direction] { JogPressed(direction); });
      else guard.Run([this] { EndJog(); });
      break;
    }
    // The key's release would go to another control.
    case QEvent::FocusOut:
      guard.Run([this] { EndJog(); });
      break;
    // The release would never reach the button.
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
      guard.Run([this] { EndJog(); });
      break;
    case QEvent::EnabledChange:
      if (!static_cast<QWidget*>(watched)->isEnabled()) guard.Run([this] { EndJog(); });
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvix
