#pragma once
// The Z-axis buttons: home, jog while held (the mouse button, or Space on the focused Jog
// button), relative steps, stop and the reset of the position reading, all queued. A jog
// is never left running: besides the release, the loss of the focus or of the window's
// activation, the button being hidden or disabled, and the panel closing all end a held
// jog with "ZST".

#include <QObject>
#include <QTimer>

#include "decide/ZAxisRules.h"

class QPushButton;

namespace tarvix {

class AutoFocusController;
class EntryFieldController;
class ZAxisGroup;
struct PanelContext;

class ZAxisController : public QObject {
  Q_OBJECT
 public:
  ZAxisController(PanelContext& context, ZAxisGroup& group, EntryFieldController& fields,
                  AutoFocusController& autoFocus);

  void ZAHomebtnClick();
  void ZJogUpbtnMouseDown() { JogPressed(ZDirection::Up); }
  void ZJogUpbtnMouseUp() { EndJog(); }
  void ZJogDwnbtnMouseDown() { JogPressed(ZDirection::Down); }
  void ZJogDwnbtnMouseUp() { EndJog(); }
  void ZStepUpbtnClick();
  void ZJogDownbtnClick();
  void ZStopbtnClick();
  void ZAxisPosResetClick();

  // The release of a held jog came, or can no longer come: the stop is queued.
  void EndJog();
  // The panel is closing and its queue will not be sent any more: true when a jog is
  // still held (or its stop still waits), so that the exit's first line is "ZST".
  bool StopJogBeforeExit();
  bool JogHeld() const { return jog_.Held(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void JogPressed(ZDirection direction);
  // Queues "ZST", or waits for commands to be allowed again.
  void QueueStop();
  void Queue(const std::string& command);

  PanelContext& context_;
  ZAxisGroup& group_;
  EntryFieldController& fields_;
  AutoFocusController& autoFocus_;
  JogRule jog_;
  bool stopWaiting_ = false;  // a stop came while commands were inhibited
  QTimer stopRetry_;
};

}  // namespace tarvix
