#include "subsystems/SettingsLoad.h"

#include <exception>

#include "subsystems/LayoutApply.h"
#include "subsystems/PanelContext.h"
#include "decide/ProbeSequence.h"
#include "decide/SettingsPlan.h"
#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/ScopeExit.h"
#include "tarvix_version.h"

namespace tarvix {

void ReadIdentity(PanelContext& context) {
  ReadIdentity(context.Comm, context.State.Identity, context.State.Traits);
}

void SettingsLoad::Initialize() {
  ShellActions& shell = context_.Shell;
  if (context_.State.Flags.DemoMode) {
    // Nothing is sent: only the demo identity shows, and the poll waits for start-up.
    shell.SetStatusTimerEnabled(false);
    LayOutForDemo(window_, context_.State, TARVIX_FILE_VERSION);
    return;
  }
  shell.SetStatusTimerEnabled(false);
  context_.Comm.CommandsInhibited = true;
  // A pass that an error ends part-way still leaves the panel able to send and poll.
  ScopeExit end([this, &shell] {
    context_.Comm.CommandsInhibited = false;
    if (!shell.Ending()) shell.SetStatusTimerEnabled(true);
  });
  Pass();
}

void SettingsLoad::Pass() {
  Communication& comm = context_.Comm;
  PanelState& state = context_.State;
  const ProbeReplies replies = QueryUnit(comm, state.Identity, state.Traits, hooks_.RecallAFSettings);
  // What the replies before an error decide is laid out and filled all the same.
  LayOutForUnit(window_, state, replies, TARVIX_FILE_VERSION, context_.Port.Port());
  ApplySettingsPlan(window_, state, PlanSettings(state.Identity, state.Traits, replies, state.Energy), hooks_);
  // A pass that a termination signal cut short is no error to tell: the panel ends.
  if (replies.Failure && !comm.Stopping()) std::rethrow_exception(replies.Failure);

  comm.CommandsInhibited = false;
  comm.SendCommand("FL 0");
  context_.Shell.ClearTerminal();
}

}  // namespace tarvix
