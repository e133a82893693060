/*
 * Appends coloured lines to the end of a text widget it does not own; with a null widget both
 * methods do nothing.
 */
#include "widgets/TerminalEchoList.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

namespace tarvix {

void TerminalEchoList::AppendLine(const std::string& text, EchoColor color) {
  if (!list_) return;
  QTextCursor cursor(list_->document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  format.setForeground(color == EchoColor::Green ? QColor(0, 128, 0) : QColor(Qt::black));
  // The break goes before a line, not after it, so no blank line trails.
  if (!list_->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(QString::fromLatin1(text.c_str()), format);
  list_->verticalScrollBar()->setValue(list_->verticalScrollBar()->maximum());
}

void TerminalEchoList::Clear() {
  if (list_) list_->clear();
}

}  // namespace tarvix
