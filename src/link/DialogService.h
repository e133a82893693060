#pragma once
// Modal boxes as a service. Everything that asks the operator something (message
// boxes, Yes/No/Ignore questions, masked input boxes, the port picker) goes through
// this interface, so the panel shows real dialogs while tests answer from a script.

#include <optional>
#include <string>
#include <vector>

namespace tarvix {

enum class DialogButton { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

enum class DialogKind {
  Plain,    // a plain message with an OK button
  Warning,  // a warning, usually with a choice of buttons
  Error     // the application's standard error report
};

class DialogService {
 public:
  virtual ~DialogService() = default;

  // A modal message box with the given buttons; returns the button pressed.
  virtual DialogButton Message(DialogKind kind, const std::string& text,
                               const std::vector<DialogButton>& buttons) = 0;

  // A modal input box whose entry is masked. Returns the entry, or nothing on Cancel.
  virtual std::optional<std::string> MaskedInput(const std::string& caption,
                                                 const std::string& prompt) = 0;

  // The port picker: a list of "COM<n>" items with one preselected (or -1 for none).
  // Returns the index of the item chosen with OK, or nothing on Cancel or no selection.
  virtual std::optional<int> PickPort(const std::vector<std::string>& items,
                                      int selected) = 0;

  // Closes every box that is open, as if the operator had closed its window: each one
  // answers its cautious button. Used when the program must end (a signal) while a box
  // waits for an answer; a box asked for after it is answered the same way unseen.
  virtual void CloseOpenBoxes() {}

  // Convenience: a plain message with an OK button.
  void Show(const std::string& text) { Message(DialogKind::Plain, text, {DialogButton::Ok}); }
  // Convenience: the standard error report.
  void ShowError(const std::string& text) { Message(DialogKind::Error, text, {DialogButton::Ok}); }
};

}  // namespace tarvix
