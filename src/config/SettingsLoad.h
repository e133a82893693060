#pragma once
// The configuration pass: re-reads the unit's identity, lays the panel out for the
// model, probes its capabilities and reads its settings into the panel. Commands are
// inhibited while it fills the controls, so that filling a control never sends its
// value back.

#include <string>

namespace tarvix {

class MainFormView;
struct PanelContext;

// Queries the unit's identity into the shared state, with the traits of its model.
void ReadIdentity(PanelContext& context);

class SettingsLoad {
 public:
  SettingsLoad(PanelContext& context, MainFormView& view) : context_(context), view_(view) {}

  void Initialize();

 private:
  void Pass();
  // Runs a setting command in one of the short windows where commands may go out.
  std::string SendUninhibited(const std::string& command);

  PanelContext& context_;
  MainFormView& view_;
};

}  // namespace tarvix
