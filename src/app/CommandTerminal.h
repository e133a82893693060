#pragma once
// The command terminal's behaviour: a typed line goes to the unit exactly as typed,
// through the deferred queue in raw mode, and joins the run's history; Ctrl+Backspace
// removes the selected history item; the edit takes the active colour while focused.

#include <QObject>

class QComboBox;
class QPushButton;

namespace tarvix {

struct PanelContext;
class TerminalGroup;

class CommandTerminal : public QObject {
  Q_OBJECT
 public:
  CommandTerminal(PanelContext& context, TerminalGroup& group);

  void SendBtnClick();
  // Character 127 (Ctrl+Backspace): removes the selected history item, if any.
  void DeleteSelectedHistoryItem();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SendEditEnter();
  void SendEditExit();

  PanelContext& context_;
  QComboBox* SendEdit = nullptr;
  QPushButton* SendBtn = nullptr;
  int selectedItem_ = -1;  // the history item the operator picked, -1 after typing
};

}  // namespace tarvix
