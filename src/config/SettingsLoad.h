#pragma once
// The configuration pass: re-reads the unit's identity, probes its capabilities, lays
// the window out for the model from what came back, and ends the pass on the unit.
// Commands are inhibited while it runs, so that filling a control never sends its value
// back; the probes' own setting commands go out in short windows.
//
// Query, plan, apply: the probe sequence (ProbeSequence.h) gathers the replies, the
// layout plan (LayoutPlan.h) decides from them, and LayoutApply carries the plan out on
// the window. A pass that an error ends part-way lays the window out as far as the
// replies reach, then reports the error.

#include <string>

class QMainWindow;

namespace tarvix {

struct PanelContext;

// Queries the unit's identity into the shared state, with the traits of its model.
void ReadIdentity(PanelContext& context);

class SettingsLoad {
 public:
  SettingsLoad(PanelContext& context, QMainWindow& window) : context_(context), window_(window) {}

  void Initialize();

 private:
  void Pass();

  PanelContext& context_;
  QMainWindow& window_;
};

}  // namespace tarvix
