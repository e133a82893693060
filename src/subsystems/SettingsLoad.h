#pragma once
// The configuration pass: re-reads the unit's identity, probes its capabilities, lays
// the window out for the model from what came back, and ends the pass on the unit.
// Commands are inhibited while it runs, so that filling a control never sends its value
// back; the probes' own setting commands go out in short windows.
//
// Query, plan, apply: the probe sequence (ProbeSequence.h) gathers the replies, the
// layout plan (LayoutPlan.h) and the settings plan (SettingsPlan.h) decide from them,
// and LayoutApply and SettingsApply carry the plans out on the window. A pass that an
// unreadable reply ends part-way lays the window out and fills it as far as the replies
// reach, then reports the error, naming the setting; commands are allowed again and the
// status timer runs, so the panel never stays mute.

#include <functional>
#include <string>
#include <utility>

#include "subsystems/SettingsApply.h"

class QMainWindow;

namespace tarvix {

struct PanelContext;

class SettingsLoad {
 public:
  SettingsLoad(PanelContext& context, QMainWindow& window, SettingsHooks hooks = {})
      : context_(context), window_(window), hooks_(std::move(hooks)) {}

  // Posts the pass to the link worker; the window is laid out and filled when its
  // replies come back, and then `finished` runs (also after an error).
  void Initialize(std::function<void()> finished = {});

  // What a pass cut short by a stop says.
  static constexpr const char* kCutShort =
      "The unit's settings were read only in part: a stop went first. "
      "Tools > Refresh reads them again.";

 private:
  struct PassResult;
  void Apply(PassResult& pass);

  PanelContext& context_;
  QMainWindow& window_;
  SettingsHooks hooks_;
};

}  // namespace tarvix
