#pragma once
// The configuration pass: re-reads the unit's identity, lays the panel out for the
// model, probes its capabilities and reads its settings into the panel. Commands are
// inhibited while it fills the controls, so that filling a control never sends its
// value back.

#include <string>

namespace tarvix {

class TMainForm;

class SettingsLoad {
 public:
  explicit SettingsLoad(TMainForm& form) : form_(form) {}

  void Initialize();

 private:
  void Pass();
  // Runs a setting command in one of the short windows where commands may go out.
  std::string SendUninhibited(const std::string& command);

  TMainForm& form_;
};

}  // namespace tarvix
