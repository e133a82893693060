#include "app/QtDialogService.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "app/TformPickPort.h"

namespace tarvix {
namespace {

QMessageBox::StandardButton ToQt(DialogButton b) {
  switch (b) {
    case DialogButton::Ok: return QMessageBox::Ok;
    case DialogButton::Cancel: return QMessageBox::Cancel;
    case DialogButton::Yes: return QMessageBox::Yes;
    case DialogButton::No: return QMessageBox::No;
    case DialogButton::Abort: return QMessageBox::Abort;
    case DialogButton::Retry: return QMessageBox::Retry;
    case DialogButton::Ignore: return QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

}  // namespace

DialogButton QtDialogService::Message(DialogKind kind, const std::string& text,
                                      const std::vector<DialogButton>& buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(QApplication::applicationDisplayName());
  box.setText(QString::fromLatin1(text.c_str()));
  box.setIcon(kind == DialogKind::Warning ? QMessageBox::Warning
              : kind == DialogKind::Error ? QMessageBox::Critical
                                          : QMessageBox::NoIcon);
  QMessageBox::StandardButtons set;
  for (DialogButton b : buttons) set |= ToQt(b);
  box.setStandardButtons(set);
  if (!buttons.empty()) box.setDefaultButton(ToQt(buttons.front()));
  const int result = box.exec();
  for (DialogButton b : buttons) {
    if (result == ToQt(b)) return b;
  }
  // Closed without a button (Escape, the window's close box): the cautious answer.
  for (DialogButton cautious : {DialogButton::No, DialogButton::Cancel, DialogButton::Abort}) {
    for (DialogButton b : buttons) {
      if (b == cautious) return b;
    }
  }
  return buttons.empty() ? DialogButton::Ok : buttons.front();
}

std::optional<std::string> QtDialogService::MaskedInput(const std::string& caption,
                                                        const std::string& prompt) {
  bool ok = false;
  const QString entry = QInputDialog::getText(parent_, QString::fromLatin1(caption.c_str()),
                                              QString::fromLatin1(prompt.c_str()),
                                              QLineEdit::Password, QString(), &ok);
  if (!ok) return std::nullopt;
  return entry.toLatin1().toStdString();
}

std::optional<int> QtDialogService::PickPort(const std::vector<std::string>& items,
                                             int selected) {
  TformPickPort dialog(parent_);
  for (const auto& item : items) dialog.listPorts->addItem(QString::fromStdString(item));
  dialog.listPorts->setCurrentIndex(selected);
  if (dialog.exec() != QDialog::Accepted || dialog.listPorts->currentIndex() < 0) {
    return std::nullopt;
  }
  return dialog.listPorts->currentIndex();
}

}  // namespace tarvix
