#include "widgets/TerminalEchoList.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include "widgets/PanelColors.h"

namespace tarvix {

void TerminalEchoList::AppendLine(const std::string& text, EchoColor color) {
  if (!list_) return;
  QTextCursor cursor(list_->document());
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat format;
  // Black commands and dark green replies as designed on a light base; on a dark one the
  // palette's text and a light green, each 4.5:1 on the list's base.
  const QPalette& palette = list_->palette();
  const QColor base = palette.color(QPalette::Base);
  format.setForeground(color == EchoColor::Green ? ReplyGreen(base)
                                                 : ReadableOr(Qt::black, base, palette.color(QPalette::Text)));
  if (!list_->document()->isEmpty()) cursor.insertBlock();
  cursor.insertText(QString::fromLatin1(text.c_str()), format);
  list_->verticalScrollBar()->setValue(list_->verticalScrollBar()->maximum());
}

void TerminalEchoList::Clear() {
  if (list_) list_->clear();
}

}  // namespace tarvix
