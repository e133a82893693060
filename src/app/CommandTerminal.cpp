#include "app/CommandTerminal.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/FieldColors.h"
#include "widgets/TerminalGroup.h"
#include "subsystems/PanelContext.h"
#include "link/ErrorGuard.h"
#include "link/LineFormat.h"

namespace tarvix {

CommandTerminal::CommandTerminal(PanelContext& context, TerminalGroup& group)
    : context_(context) {
  SendEdit = group.SendEdit;
  SendBtn = group.SendBtn;
  SendEdit->setEditable(true);
  // What was typed goes out: no completion from the history, which would turn
  // "RR 5" into an earlier "RR 50" or fill in a password sent before.
  SendEdit->setCompleter(nullptr);
  SendEdit->setInsertPolicy(QComboBox::NoInsert);
  SendEdit->setDuplicatesEnabled(true);
  SendEdit->installEventFilter(this);
  if (QLineEdit* edit = SendEdit->lineEdit()) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, [this] { selectedItem_ = -1; });
  }
  connect(SendEdit, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { selectedItem_ = index; });
  connect(SendBtn, &QPushButton::clicked, this, [this] { context_.Guard.Run([this] { SendBtnClick(); }); });
}

void CommandTerminal::SendBtnClick() {
  const QString line = SendEdit->currentText();  // as typed, not trimmed
  // The line travels in the single-byte code page of the wire.
  const std::string bytes = line.toLatin1().toStdString();
  context_.Commands.QueuedRawLineToPort(bytes);
  // A line that carries a password or an access code stays in the edit line only: the
  // history drop-down would show it to anyone who opens it.
  if (ShownForm(bytes) == bytes) SendEdit->addItem(line);
  SendEdit->setEditText(line);  // stays ready to be sent again
}

void CommandTerminal::DeleteSelectedHistoryItem() {
  if (selectedItem_ < 0 || selectedItem_ >= SendEdit->count()) return;
  const QString text = SendEdit->currentText();
  SendEdit->removeItem(selectedItem_);
  SendEdit->setEditText(text);
  selectedItem_ = -1;
}

void CommandTerminal::SendEditEnter() { SetFieldActive(SendEdit, true); }

void CommandTerminal::SendEditExit() { SetFieldActive(SendEdit, false); }

bool CommandTerminal::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      SendEditEnter();
      break;
    case QEvent::FocusOut:
      SendEditExit();
      break;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        context_.Guard.Run([this] { SendBtnClick(); });
        return true;
      }
      if (key->key() == Qt::Key_Backspace && (key->modifiers() & Qt::ControlModifier)) {
        context_.Guard.Run([this] { DeleteSelectedHistoryItem(); });
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace tarvix
