#pragma once
// The dialog service of the running panel: real Qt message boxes, masked input boxes
// and the port picker, with the system's texts and buttons.

#include <QPointer>
#include <string>
#include <vector>

#include "link/DialogService.h"

class QDialog;
class QWidget;

namespace tarvix {

class QtDialogService : public DialogService {
 public:
  explicit QtDialogService(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  DialogButton Message(DialogKind kind, const std::string& text,
                       const std::vector<DialogButton>& buttons) override;
  std::optional<std::string> MaskedInput(const std::string& caption,
                                         const std::string& prompt) override;
  std::optional<int> PickPort(const std::vector<std::string>& items, int selected) override;
  // Also answers every box asked for later as closed, without showing it.
  void CloseOpenBoxes() override;

  // The titles, in one style: "Tarvix Panel", then what the box is ("Warning", "Error",
  // the input box's caption) after a colon.
  static std::string TitleFor(DialogKind kind);
  static std::string InputTitle(const std::string& caption);

 private:
  // Runs the dialog modally, known as open while it runs.
  int Run(QDialog& dialog);

  QWidget* parent_;
  std::vector<QPointer<QDialog>> open_;
  bool closed_ = false;  // CloseOpenBoxes() has run: the program ends, no box shows
};

}  // namespace tarvix
