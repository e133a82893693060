/*
 * Shows the panel's modal boxes and turns what the operator does into plain answers. Message,
 * MaskedInput and PickPort each build a dialog on the stack and hand it to Run, which lists it in
 * open_ while its event loop runs. That loop still delivers events, so CloseOpenBoxes can be
 * called meanwhile; it rejects the listed boxes and sets closed_, after which Run shows nothing
 * more.
 */
#include "app/QtDialogService.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "widgets/TformPickPort.h"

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

namespace {

constexpr const char* kTitle = "Tarvix Panel";

}  // namespace

std::string QtDialogService::TitleFor(DialogKind kind) {
  switch (kind) {
    case DialogKind::Warning: return std::string(kTitle) + ": Warning";
    case DialogKind::Error: return std::string(kTitle) + ": Error";
    case DialogKind::Plain: break;
  }
  return kTitle;
}

std::string QtDialogService::InputTitle(const std::string& caption) {
  return caption.empty() ? std::string(kTitle) : std::string(kTitle) + ": " + caption;
}

int QtDialogService::Run(QDialog& dialog) {
  // The program is ending: a box asked for now (a handler's continuation) is answered
  // as closed at once, never shown over an ending panel.
  if (closed_) return QDialog::Rejected;
  open_.emplace_back(&dialog);
  const int result = dialog.exec();
  // Boxes can nest, since exec() runs an event loop, and an outer box must stay listed when an
  // inner one ends; hence the search by address.
  std::erase_if(open_, [&](const QPointer<QDialog>& d) { return d.isNull() || d == &dialog; });
  return result;
}

void QtDialogService::CloseOpenBoxes() {
  // Set before the boxes are rejected, so that code running on after a rejected box cannot open
  // another.
  closed_ = true;
  for (const QPointer<QDialog>& dialog : open_) {
    if (dialog) dialog->reject();
  }
}

DialogButton QtDialogService::Message(DialogKind kind, const std::string& text,
                                      const std::vector<DialogButton>& buttons) {
  QMessageBox box(parent_);
  box.setWindowTitle(QString::fromStdString(TitleFor(kind)));
  box.setTextFormat(Qt::PlainText);  // a message may quote a reply of the unit
  box.setText(QString::fromLatin1(text.c_str()));
  box.setIcon(kind == DialogKind::Warning ? QMessageBox::Warning
              : kind == DialogKind::Error ? QMessageBox::Critical
                                          : QMessageBox::NoIcon);
  QMessageBox::StandardButtons set;
  for (DialogButton b : buttons) set |= ToQt(b);
  box.setStandardButtons(set);
  // The order of the buttons matters to callers: the first is the one Enter presses, and also the
  // last resort below.
  if (!buttons.empty()) box.setDefaultButton(ToQt(buttons.front()));
  const int result = Run(box);
  for (DialogButton b : buttons) {
    // Rejected is 0, which is the value of no button, so a box ended by CloseOpenBoxes matches
    // nothing here.
    if (result == ToQt(b)) return b;
  }
  // Closed without a button (Escape, the window's close box): the cautious answer.
  for (DialogButton cautious : {DialogButton::No, DialogButton::Cancel, DialogButton::Abort}) {
    // Yes, No and Ignore give No; Retry and Ignore hold no cautious button and fall through to the
    // first, Retry.
    for (DialogButton b : buttons) {
      if (b == cautious) return b;
    }
  }
  return buttons.empty() ? DialogButton::Ok : buttons.front();
}

std::optional<std::string> QtDialogService::MaskedInput(const std::string& caption,
                                                        const std::string& prompt) {
  QInputDialog box(parent_);
  box.setWindowTitle(QString::fromLatin1(InputTitle(caption).c_str()));
  box.setLabelText(QString::fromLatin1(prompt.c_str()));
  box.setTextEchoMode(QLineEdit::Password);
  // A cancelled box gives nullopt, while an empty entry confirmed with OK gives an empty string,
  // so callers can tell the two apart.
  if (Run(box) != QDialog::Accepted) return std::nullopt;
  // The entry is a secret: the copies made on its way out are overwritten.
  QString entry = box.textValue();
  QByteArray bytes = entry.toLatin1();
  std::string text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  bytes.fill('\0');
  entry.fill(QChar(0));
  box.setTextValue(QString());
  return text;
}

std::optional<int> QtDialogService::PickPort(const std::vector<std::string>& items,
                                             int selected) {
  TformPickPort dialog(parent_);
  for (const auto& item : items) dialog.listPorts->addItem(QString::fromStdString(item));
  dialog.listPorts->setCurrentIndex(selected);
  // With no items the index is -1 even when the dialog is accepted, which counts as no choice.
  if (Run(dialog) != QDialog::Accepted || dialog.listPorts->currentIndex() < 0) {
    return std::nullopt;
  }
  // This is a position in items, not a port number: with COM3 and COM7 listed, choosing COM7 gives
  // 1.
  return dialog.listPorts->currentIndex();
}

}  // namespace tarvix
