#pragma once
// A dialog service for tests: records every box it is asked to show and answers from a
// script, so no test ever waits on a real modal box.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "link/DialogService.h"

namespace tarvix::test {

struct ShownBox {
  DialogKind kind;
  std::string text;
  std::vector<DialogButton> buttons;
};

class ScriptedDialogService : public DialogService {
 public:
  // Answers given in order to Message boxes that offer a choice; a box with a single
  // button, or an empty script, is answered with its first button.
  std::deque<DialogButton> answers;
  // Entries given in order to masked input boxes; nothing (Cancel) once empty.
  std::deque<std::optional<std::string>> inputs;
  // Answers given in order to the port picker; nothing (Cancel) once empty.
  std::deque<std::optional<int>> picks;

  // Called while a box is "open", as a modal loop would run timers meanwhile.
  std::function<void(const ShownBox&)> whileShown;
  // Called while a masked input box is "open".
  std::function<void()> whileInputShown;

  std::vector<ShownBox> shown;
  std::vector<std::pair<std::string, std::string>> inputBoxes;  // caption, prompt
  std::vector<std::pair<std::vector<std::string>, int>> pickerLists;

  DialogButton Message(DialogKind kind, const std::string& text,
                       const std::vector<DialogButton>& buttons) override;
  std::optional<std::string> MaskedInput(const std::string& caption,
                                         const std::string& prompt) override;
  std::optional<int> PickPort(const std::vector<std::string>& items, int selected) override;

  std::vector<std::string> Texts() const;
};

}  // namespace tarvix::test
