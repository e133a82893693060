/*
 * Carries out one poll of the unit and passes its outcome on. UpdateStatus checks the port, lets
 * PollValues read and show the values, then serves the laser controls, the fault boxes, the
 * service window and the outage log in that order. Queries made here go through Ask, which sets
 * timedOut_ and from then on returns empty readings without sending. PollValues notes in polled_
 * what it tries to read and in refreshed_ what arrived, and the difference is marked stale. The
 * fault latches and outage_ carry over from one poll to the next.
 */
#include "subsystems/StatusPoll.h"

#include <QLabel>
#include <algorithm>
#include <chrono>

#include "subsystems/PanelContext.h"
#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/DialogService.h"
#include "link/LineFormat.h"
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

void StatusPoll::UpdateStatus() {
  // Either answer ends this poll before PollInProgress is set, and the displays keep what they
  // show.
  if (!context_.Port.Open()) {
    const DialogButton answer = context_.Dialogs.Message(
        DialogKind::Warning, "Port no longer available, restart?",
        {DialogButton::Yes, DialogButton::No});
    if (answer == DialogButton::Yes) context_.Shell.RestartApp();
    else context_.Shell.ExitApp();
    return;
  }
  PanelFlags& flags = context_.State.Flags;
  // Stays set through the fault boxes and the service window's queries too, and is cleared on
  // every way out, an exception included.
  flags.PollInProgress = true;
  ScopeExit end([&flags] { flags.PollInProgress = false; });

  PollValues();
  const PanelState& state = context_.State;
  if (RefreshLaserControls) {
    RefreshLaserControls(state.StatusKnown ? std::optional(state.SystemStatus) : std::nullopt);
  }
  // Faults are announced from a word the unit sent, never from a stale one.
  if (state.StatusKnown) AnnounceFaults();
  // A time-out during the service queries does not touch timedOut_, so the outage log below judges
  // the poll's own queries alone.
  if (!timedOut_ && RefreshServiceWindow) RefreshServiceWindow();
  ReportOutage();
}

// Callers test the result for ReplyState::Value before using it, so a query that was skipped is
// handled like one that brought no value.
PollReading StatusPoll::Ask(const char* command) {
  if (timedOut_) return {};
  const std::string reply = context_.Comm.QueryDevice(command);
  const PollReading reading =
      ReadPollReply(reply, context_.Port.TimedOut(), context_.Comm.LastReplyCut());
  timedOut_ = reading.EndsPoll;
  if (reading.State == ReplyState::Unreadable) context_.Comm.LogConversionError();
  return reading;
}

void StatusPoll::PollValues() {
  const StatusDisplays& view = displays_;
  const ModelTraits& traits = context_.State.Traits;
  timedOut_ = false;
  refreshed_.clear();
  // The status word is asked of every model, so its list is always tracked. The SystemStatus
  // caption needs no tracking because each poll rewrites it.
  polled_ = {view.SystemStatusList};
  const auto has = [](const PollReading& r) { return r.State == ReplyState::Value; };
  if (traits.ZAxisFitted) {
    polled_.insert(polled_.end(),
                   {view.ZAxisPosition, view.FocusLevel, view.ZAxisStatus, view.AutoFocusStatus});
    // Each reading is judged separately: if ZSS answers and ASS times out, the Z status list is
    // still refreshed, while position, focus level and auto-focus status go stale.
    const PollReading zss = Ask("ZSS");
    const PollReading ass = Ask("ASS");
    const PollReading zsc = Ask("ZSC");
    if (has(zsc)) {
      ZPositionCount = zsc.Value;
      // The count is in tenths of a micrometre: 1234 stands for 123.4.
      view.ZAxisPosition->setText(
          QString::fromStdString("Z-Axis Position(um): " + FormatGeneral(ZPositionCount * 0.1)));
      Refreshed(view.ZAxisPosition);
    }
    const PollReading afl = Ask("AFL");
    if (has(afl)) {
      // A reading of 2046 gives 1, 2047 gives 0 and 2048 gives -2.
      FocusLevel = FocusLevelFromReading(afl.Value);
      view.FocusLevel->setText(QString("Focus Level: %1").arg(FocusLevel));
      Refreshed(view.FocusLevel);
    }
    if (has(zss)) {
      ZAxisStatus = zss.Value;
      view.ZAxisStatus->ApplyWord(static_cast<std::uint32_t>(ZAxisStatus));
      Refreshed(view.ZAxisStatus);
    }
    if (has(ass)) {
      AutoFocusStatus = ass.Value;
      view.AutoFocusStatus->ApplyWord(static_cast<std::uint32_t>(AutoFocusStatus));
      Refreshed(view.AutoFocusStatus);
    }
  }
  if (traits.TurretQuery && context_.State.Capabilities.TurretFitted) {
    polled_.push_back(view.TurretPosition);
    const PollReading tct = Ask("TCT");
    if (has(tct)) {
      TurretPosition = tct.Value;
      view.TurretPosition->setText(QString("Position: %1").arg(TurretPosition));
      Refreshed(view.TurretPosition);
    }
  }
  // Asked last, so a time-out in any query before it leaves the status unknown for this poll.
  const PollReading ss = Ask("SS");
  PanelState& state = context_.State;
  // When false, SystemStatus still holds the older word, so readers must check this flag first.
  state.StatusKnown = has(ss);
  view.SystemStatus->setText(QString::fromStdString(StatusCaption(ss)));
  if (state.StatusKnown) {
    state.SystemStatus = static_cast<std::uint32_t>(ss.Value);
    view.SystemStatusList->ApplyWord(state.SystemStatus);
    Refreshed(view.SystemStatusList);
  }
  MarkWhatWasNotRefreshed();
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

void StatusPoll::ReportOutage() {
  const OutageWatch::Event event = outage_.Step(!timedOut_);
  if (event == OutageWatch::Event::None) return;
  const char* text = event == OutageWatch::Event::Began ? kOutageBeganLog : kOutageEndedLog;
  context_.Comm.Log().Append(std::string(text) + " (" +
                             TimeStamp(std::chrono::system_clock::now()) + ")");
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
