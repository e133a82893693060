#pragma once
// The caption a menu item shows: its text without the mnemonic marks ("&File" shows
// "File"; "&&" shows one "&").

#include <QAction>
#include <QString>

namespace tarvix::test {

inline QString ShownCaption(const QAction* action) {
  const QString text = action->text();
  QString shown;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

// The mnemonic letter of a caption, lower case; empty when it has none.
inline QString Mnemonic(const QAction* action) {
  const QString text = action->text();
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text.mid(i + 1, 1).toLower();
    ++i;
  }
  return {};
}

}  // namespace tarvix::test
