/*
 * Answers dialog calls at once from queues the test fills. A call first records its arguments,
 * then Message and MaskedInput run their hook if one is set, and only then is the queue read, so a
 * hook can still add the answer to its own box.
 */
#include "support/ScriptedDialogService.h"

namespace tarvix::test {

DialogButton ScriptedDialogService::Message(DialogKind kind, const std::string& text,
                                            const std::vector<DialogButton>& buttons) {
  shown.push_back({kind, text, buttons});
  if (whileShown) whileShown(shown.back());
  // A one-button box leaves the queue alone, so the next answer waits for a box with a real
  // choice.
  if (buttons.size() > 1 && !answers.empty()) {
    const DialogButton answer = answers.front();
    answers.pop_front();
    return answer;
  }
  return buttons.empty() ? DialogButton::Ok : buttons.front();
}

std::optional<std::string> ScriptedDialogService::MaskedInput(const std::string& caption,
                                                              const std::string& prompt) {
  inputBoxes.emplace_back(caption, prompt);
  if (whileInputShown) whileInputShown();
  if (inputs.empty()) return std::nullopt;
  // A queued nullopt is a scripted Cancel, and entries can still follow it.
  auto entry = inputs.front();
  inputs.pop_front();
  return entry;
}

std::optional<int> ScriptedDialogService::PickPort(const std::vector<std::string>& items,
                                                   int selected) {
  pickerLists.emplace_back(items, selected);
  if (picks.empty()) return std::nullopt;
  auto pick = picks.front();
  picks.pop_front();
  return pick;
}

std::vector<std::string> ScriptedDialogService::Texts() const {
  std::vector<std::string> texts;
  for (const auto& box : shown) texts.push_back(box.text);
  return texts;
}

}  // namespace tarvix::test
