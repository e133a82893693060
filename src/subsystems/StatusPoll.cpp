#include "subsystems/StatusPoll.h"

#include <QLabel>
#include <algorithm>
#include <chrono>

#include "subsystems/PanelContext.h"
#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/DialogService.h"
#include "decide/PortMessages.h"
#include "link/Discovery.h"
#include "link/LineFormat.h"
#include "link/ModelTraits.h"
#include "subsystems/ProbeSequence.h"
#include "link/LinkWorker.h"
#include "link/ScopeExit.h"
#include "widgets/CheckListBox.h"
#include "widgets/StaleMark.h"

namespace tarvix {

// UseLimitShown is left alone, so a use limit already announced is not announced again until its
// bit has cleared.
void StatusPoll::ClearFaultLatches() {
  TemperatureFaultShown = false;
  CommErrorShown = false;
}

void StatusPoll::UpdateStatus(std::function<void()> finished) {
  PanelState& state = context_.State;
  PollPlan plan;
  plan.Reconnect = LinkLost;
  plan.ZAxis = state.Traits.ZAxisFitted;
  plan.Turret = state.Traits.TurretQuery && state.Capabilities.TurretFitted;
  plan.Service = ServiceWindowVisible && ServiceWindowVisible();
  // The deferred queue waits for the poll's end: nothing goes out inside a poll.
  state.Flags.PollInProgress = true;
  context_.Link.PostFor(
      [this, plan](Communication& comm) { return RunExchanges(comm, plan); },
      [this, finished = std::move(finished)](const PollExchange& poll) {
        ScopeExit end([this, &finished] {
          context_.State.Flags.PollInProgress = false;
          if (finished) finished();
        });
        Apply(poll);
      });
}

PollExchange StatusPoll::RunExchanges(Communication& comm, const PollPlan& plan) {
  PollExchange poll;
  TCVComPort& port = comm.Port();
  if (plan.Reconnect) {
    // The unit is back when its device opens and it says who it is; its laser is made
    // safe before anything else.
    if (port.Open()) {
      const DeviceIdentity unit = IdentifyAndMakeSafe(comm);
      if (!unit.Model.empty()) poll.Back = unit;
      else port.Close();
    }
    return poll;
  }
  // The port stays open from connect to exit: the poll asks the device whether it is
  // still there instead of closing and reopening it (which would let go of the lock
  // and pulse the modem lines of a real adapter).
  if (!port.Opened()) {
    poll.PortOpen = port.Open();
    if (!poll.PortOpen) return poll;
  } else if (!port.Alive()) {
    port.Close();
    poll.PortLost = true;
    return poll;
  }
  const auto ask = [&comm, &poll](const char* command) -> PollReading {
    if (poll.TimedOut || poll.Cut) return {};
    const std::string reply = comm.QueryDevice(command);
    poll.Cut = comm.Cutting();
    const PollReading reading = ReadPollReply(reply, comm.Port().TimedOut(), comm.LastReplyCut());
    poll.TimedOut = reading.EndsPoll;
    if (reading.State == ReplyState::Unreadable && !poll.Cut) comm.LogConversionError();
    return reading;
  };
  if (plan.ZAxis) {
    poll.Zss = ask("ZSS");
    poll.Ass = ask("ASS");
    poll.Zsc = ask("ZSC");
    poll.Afl = ask("AFL");
  }
  if (plan.Turret) poll.Tct = ask("TCT");
  poll.Ss = ask("SS");
  if (poll.Cut) return poll;
  if (plan.Service && !poll.TimedOut) poll.Service = QueryServiceReadings(comm);
  if (comm.Cutting()) {
    poll.Cut = true;
    return poll;
  }
  ReportOutage(comm, !poll.TimedOut);
  return poll;
}

void StatusPoll::Apply(const PollExchange& poll) {
  if (!poll.PortOpen) {
    // The port as the panel names it, and what each answer does.
    const int number = context_.Port.Port();
    const std::string device = context_.Port.DevicePath(number);
    const DialogButton answer = context_.Dialogs.Message(
        DialogKind::Warning,
        "Port no longer available, restart?\n\n" + PortLabel(number, device) +
            " is gone: a USB adapter pulled out, or the unit switched off.\n\n"
            "Yes: start the panel again and look for the unit anew.\n"
            "No: close the panel.",
        {DialogButton::Yes, DialogButton::No});
    if (answer == DialogButton::Yes) context_.Shell.RestartApp();
    else context_.Shell.ExitApp();
    return;
  }
  if (poll.PortLost) return ShowLinkLost();
  if (LinkLost) {
    if (poll.Back) LinkBack(*poll.Back);
    return;
  }
  // A stop went ahead of the rest of this poll: the next poll reads the unit anew.
  if (poll.Cut) return;
  ShowValues(poll);
  const PanelState& state = context_.State;
  if (RefreshLaserControls) {
    RefreshLaserControls(state.StatusKnown ? std::optional(state.SystemStatus) : std::nullopt);
  }
  // Faults are announced from a word the unit sent, never from a stale one.
  if (state.StatusKnown) AnnounceFaults();
  if (poll.Service && ShowServiceRefresh) ShowServiceRefresh(*poll.Service);
}

void StatusPoll::ShowValues(const PollExchange& poll) {
  const StatusDisplays& view = displays_;
  refreshed_.clear();
  polled_ = {view.SystemStatusList};
  const auto has = [](const std::optional<PollReading>& r) { return r && r->State == ReplyState::Value; };
  if (poll.Zss) {
    polled_.insert(polled_.end(),
                   {view.ZAxisPosition, view.FocusLevel, view.ZAxisStatus, view.AutoFocusStatus});
    if (has(poll.Zsc)) {
      ZPositionCount = poll.Zsc->Value;
      view.ZAxisPosition->setText(
          QString::fromStdString("Z-Axis Position(um): " + FormatGeneral(ZPositionCount * 0.1)));
      Refreshed(view.ZAxisPosition);
    }
    if (has(poll.Afl)) {
      FocusLevel = FocusLevelFromReading(poll.Afl->Value);
      view.FocusLevel->setText(QString("Focus Level: %1").arg(FocusLevel));
      Refreshed(view.FocusLevel);
    }
    if (has(poll.Zss)) {
      ZAxisStatus = poll.Zss->Value;
      view.ZAxisStatus->ApplyWord(static_cast<std::uint32_t>(ZAxisStatus));
      Refreshed(view.ZAxisStatus);
    }
    if (has(poll.Ass)) {
      AutoFocusStatus = poll.Ass->Value;
      view.AutoFocusStatus->ApplyWord(static_cast<std::uint32_t>(AutoFocusStatus));
      Refreshed(view.AutoFocusStatus);
    }
  }
  if (poll.Tct) {
    polled_.push_back(view.TurretPosition);
    if (has(poll.Tct)) {
      TurretPosition = poll.Tct->Value;
      view.TurretPosition->setText(QString("Position: %1").arg(TurretPosition));
      Refreshed(view.TurretPosition);
    }
  }
  PanelState& state = context_.State;
  state.StatusKnown = poll.Ss.State == ReplyState::Value;
  view.SystemStatus->setText(QString::fromStdString(StatusCaption(poll.Ss)));
  if (state.StatusKnown) {
    state.SystemStatus = static_cast<std::uint32_t>(poll.Ss.Value);
    view.SystemStatusList->ApplyWord(state.SystemStatus);
    Refreshed(view.SystemStatusList);
  }
  MarkWhatWasNotRefreshed();
}

std::string StatusPoll::PortName() const {
  const int n = context_.Port.Port();
  return PortLabel(n, context_.Port.DeviceName(n));
}

void StatusPoll::ShowLinkLost() {
  LinkLost = true;
  const std::string text = PortName() + ": link lost at " + TimeStamp(std::chrono::system_clock::now()).substr(0, 8);
  displays_.SystemStatus->setText(QString::fromStdString(text));
  context_.Comm.Log().Append(text);
  // Nothing now is known of the unit: every reading is stale, only the stops stay.
  PanelState& state = context_.State;
  state.StatusKnown = false;
  refreshed_.clear();
  MarkWhatWasNotRefreshed();
  if (RefreshLaserControls) RefreshLaserControls(std::nullopt);
}

void StatusPoll::LinkBack(const DeviceIdentity& unit) {
  PanelState& state = context_.State;
  const bool same = unit.Model == state.Identity.Model && unit.SerialNumber == state.Identity.SerialNumber;
  if (!same) {
    const DialogButton answer = context_.Dialogs.Message(
        DialogKind::Warning,
        "A different unit answers on " + PortName() + ": " + unit.Model + ", serial " +
            std::to_string(unit.SerialNumber) + " (the panel was showing " + state.Identity.Model +
            ", serial " + std::to_string(state.Identity.SerialNumber) +
            ").\n\nYes reads the new unit's settings; No ends the panel.",
        {DialogButton::Yes, DialogButton::No});
    if (answer != DialogButton::Yes) {
      context_.Shell.ExitApp();
      return;
    }
  }
  LinkLost = false;
  const std::string text = PortName() + ": link back at " + TimeStamp(std::chrono::system_clock::now()).substr(0, 8);
  displays_.SystemStatus->setText(QString::fromStdString(text));
  context_.Comm.Log().Append(text);
  state.Identity = unit;
  // A fresh settings load, as at start: the unit may have been changed meanwhile.
  context_.Shell.Initialize();
}

void StatusPoll::MarkWhatWasNotRefreshed() {
  const StatusDisplays& v = displays_;
  // Goes through all six displays, not just the polled ones, so that a mark is also removed from a
  // display the current model no longer reads.
  for (QWidget* display : std::initializer_list<QWidget*>{
           v.ZAxisPosition, v.FocusLevel, v.ZAxisStatus, v.AutoFocusStatus, v.TurretPosition,
           v.SystemStatusList}) {
    const auto among = [display](const std::vector<QWidget*>& list) {
      return std::find(list.begin(), list.end(), display) != list.end();
    };
    // Only what this model's poll reads can go stale.
    ShowStale(display, among(polled_) && !among(refreshed_));
  }
}

void StatusPoll::ReportOutage(Communication& comm, bool answered) {
  const OutageWatch::Event event = outage_.Step(answered);
  if (event == OutageWatch::Event::None) return;
  const char* text = event == OutageWatch::Event::Began ? kOutageBeganLog : kOutageEndedLog;
  comm.Log().Append(std::string(text) + " (" + TimeStamp(std::chrono::system_clock::now()) + ")");
}

void StatusPoll::AnnounceFaults() {
  const StatusMasks& masks = context_.State.Masks;
  Announce(masks.LaserOverTemp, TemperatureFaultShown, "Temperature Fault", "Temperature Fault");
  Announce(masks.LaserCommError, CommErrorShown, "Laser comm error", "Laser comm error");
  Announce(masks.UseLimit, UseLimitShown, "Use limit reached. Contact service.",
           "Use limit reached.");
}

void StatusPoll::Announce(std::uint32_t mask, bool& shown, const char* boxText,
                          const char* logText) {
  // A mask that no model assigned (demo mode, a unit without profile) announces
  // nothing: a fault box every second would tell the operator nothing true.
  if (mask == 0) return;
  // The latch is released only here: a bit seen as set, set, clear, set over four polls is
  // announced at the first and the fourth.
  if (!HasBit(context_.State.SystemStatus, mask)) {
    shown = false;
    return;
  }
  if (shown) return;
  // Latched before the box opens, so a poll that ran meanwhile would not announce the same fault
  // twice.
  shown = true;
  context_.Dialogs.Show(boxText);
  context_.Comm.Log().Append(logText);
}

}  // namespace tarvix
