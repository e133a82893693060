#include "subsystems/SettingsLoad.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "subsystems/LayoutApply.h"
#include "subsystems/PanelContext.h"
#include "subsystems/ProbeSequence.h"
#include "decide/SettingsPlan.h"
#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/LinkWorker.h"
#include "link/ScopeExit.h"
#include "tarvix_version.h"

namespace tarvix {

// What the pass brought back from the link worker.
struct SettingsLoad::PassResult {
  DeviceIdentity Identity;
  ModelTraits Traits;
  ProbeReplies Replies;
  std::optional<AFReplies> AutoFocus;
  int PortNumber = 0;
  bool Cut = false;       // a stop went first
  bool Stopping = false;  // a termination signal ended it
  bool Closed = false;    // the closing "FL 0" went out
  bool PortGone = false;  // the port's device went away during the pass
};

void SettingsLoad::Initialize(std::function<void()> finished) {
  ShellActions& shell = context_.Shell;
  if (context_.State.Flags.DemoMode) {
    // Nothing is sent: only the demo identity shows, and the poll waits for start-up.
    shell.SetStatusTimerEnabled(false);
    LayOutForDemo(window_, context_.State, TARVIX_FILE_VERSION);
    if (finished) finished();
    return;
  }
  shell.SetStatusTimerEnabled(false);
  if (hooks_.LoadRunning) hooks_.LoadRunning(true);
  PassResult start;
  start.Identity = context_.State.Identity;
  start.Traits = context_.State.Traits;
  context_.Link.PostFor(
      [pass = std::move(start), query = hooks_.QueryAFSettings](Communication& comm) mutable {
        // From the pass's first line on: what a job before it sends (a recall's "LR")
        // still goes out.
        comm.CommandsInhibited = true;
        pass.Replies = QueryUnit(comm, pass.Identity, pass.Traits, [&pass, &query, &comm] {
          if (query) pass.AutoFocus = query(comm);
        });
        pass.PortNumber = comm.Port().Port();
        // An unplug mid-load is no fault of the unit's replies: the next poll tells it.
        pass.PortGone = comm.Port().Opened() && !comm.Port().Alive();
        pass.Cut = comm.Cutting();
        pass.Stopping = comm.Stopping();
        if (!pass.Replies.Failure && !pass.Cut && !pass.Stopping) {
          comm.CommandsInhibited = false;
          comm.SendCommand("FL 0");
          pass.Closed = true;
        } else if (pass.Replies.Failure && !pass.Cut && !pass.Stopping && !pass.PortGone) {
          // A pass that fails part-way leaves the laser stopped, as the exit does.
          comm.SendStopCommand("FL 0");
          comm.SendStopCommand("EN 0");
        }
        // However it ended, the jobs after it send again.
        comm.CommandsInhibited = false;
        return pass;
      },
      [this, finished = std::move(finished)](PassResult& pass) {
        // A pass that an error ends part-way still leaves the panel able to send and poll.
        ScopeExit end([this, &finished] {
          context_.Comm.CommandsInhibited = false;
          if (!context_.Shell.Ending()) context_.Shell.SetStatusTimerEnabled(true);
          if (finished) finished();
        });
        if (hooks_.LoadRunning) hooks_.LoadRunning(false);
        Apply(pass);
      });
}

void SettingsLoad::Apply(PassResult& pass) {
  PanelState& state = context_.State;
  state.Identity = pass.Identity;
  state.Traits = pass.Traits;
  if (pass.AutoFocus && hooks_.ShowAFSettings) hooks_.ShowAFSettings(*pass.AutoFocus);
  // What the replies before an error decide is laid out and filled all the same.
  LayOutForUnit(window_, state, pass.Replies, TARVIX_FILE_VERSION, pass.PortNumber);
  ApplySettingsPlan(window_, state, PlanSettings(state.Identity, state.Traits, pass.Replies, state.Energy), hooks_);
  // A pass that a termination signal cut short is no error to tell: the panel ends.
  if (pass.Stopping || pass.PortGone) return;
  if (pass.Cut) throw std::runtime_error(kCutShort);
  if (pass.Replies.Failure) std::rethrow_exception(pass.Replies.Failure);
  if (pass.Closed) context_.Shell.ClearTerminal();
}

}  // namespace tarvix
