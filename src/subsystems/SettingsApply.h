#pragma once
// The settings plan (SettingsPlan.h) carried out on the main window: every control is
// found by its object name and shows the unit's value. Filling a control never runs the
// handler the operator's change runs (its signals are blocked while it is filled), so
// nothing goes to the unit and no handler asks the unit anything; the values those
// handlers would store are handed to their owners through the hooks instead.

#include <functional>
#include <string>

#include "decide/AutoFocusRules.h"

#include "subsystems/ProbeSequence.h"
#include "decide/SettingsPlan.h"

class QMainWindow;

namespace tarvix {

class Communication;
struct PanelState;

// What the pass needs of the controllers, beyond the window.
struct SettingsHooks {
  // RV-20: the auto-focus and Z settings reload, in its place in the pass: its queries
  // on the link worker, what they show on the window.
  std::function<AFReplies(Communication&)> QueryAFSettings;
  std::function<void(const AFReplies&)> ShowAFSettings;
  // While the pass runs, the controls that would send are refused (greyed); the ways to
  // stop stay usable.
  std::function<void(bool running)> LoadRunning;
  // The value an entry field falls back to.
  std::function<void(const std::string& field, double value)> SetLastAccepted;
  // The pulse mode last loaded from the unit (an item index).
  std::function<void(int mode)> StorePulseMode;
  // The selected objective, 1-based.
  std::function<void(int objective)> StoreObjective;
};

// Fills the window and the state's energy record. A control the window lacks, or one of
// the wrong kind, is a programming error: std::logic_error.
void ApplySettingsPlan(QMainWindow& window, PanelState& state, const SettingsPlan& plan,
                       const SettingsHooks& hooks);

}  // namespace tarvix
