/*
 * Runs one poll of the unit: checks the port, queries the status values, puts them on the labels
 * and lists, refreshes the laser controls and announces new faults. The order matters, because the
 * last two steps work from the SystemStatus that PollValues has just stored. Each fault has a
 * latch that limits it to one announcement for as long as its bit stays set.
 */
#include "status/StatusPoll.h"

#include <QLabel>

#include "app/MainFormView.h"
#include "app/TMainForm.h"
#include "link/LineFormat.h"
#include "link/ScopeExit.h"
#include "status/CheckListBox.h"

namespace tarvix {

// After this, a temperature or communication fault that is still present is announced again at the
// next poll. UseLimitShown keeps its value.
void StatusPoll::ClearFaultLatches() {
  TemperatureFaultShown = false;
  CommErrorShown = false;
}

void StatusPoll::UpdateStatus() {
  if (!form_.ComPort.Open()) {
    const DialogButton answer = form_.Dialogs().Message(
        DialogKind::Warning, "Port no longer available, restart?",
        {DialogButton::Yes, DialogButton::No});
    if (answer == DialogButton::Yes) form_.RestartApp();
    else form_.ExitApp();
    // Leaves before the flag is raised and before any query goes to the closed port.
    return;
  }
  form_.Flags.PollInProgress = true;
  // Lowers the flag however the function is left, by an exception too.
  ScopeExit end([this] { form_.Flags.PollInProgress = false; });

  PollValues();
  // The callback is optional; an empty one is skipped.
  if (RefreshLaserControls) RefreshLaserControls(SystemStatus);
  AnnounceFaults();
}

void StatusPoll::PollValues() {
  Communication& comm = form_.Comm;
  MainFormView& view = form_.View();
  const std::string& model = form_.Identity.Model;
  if (model == "RV-20") {
    ZAxisStatus = comm.QueryInteger("ZSS");
    AutoFocusStatus = comm.QueryInteger("ASS");
    ZPositionCount = comm.QueryInteger("ZSC");
    // The count is in tenths of a micrometre: 25 shows as 2.5.
    view.ZAxisPositionlbl->setText(
        QString::fromStdString("Z-Axis Position(um): " + FormatGeneral(ZPositionCount * 0.1)));
    FocusLevel = FocusLevelFromReading(comm.QueryInteger("AFL"));
    view.FocusLevellbl->setText(QString("Focus Level: %1").arg(FocusLevel));
    view.ZAxisStatusList->ApplyWord(static_cast<std::uint32_t>(ZAxisStatus));
    view.AFStatusList->ApplyWord(static_cast<std::uint32_t>(AutoFocusStatus));
  }
  if ((model == "RV-20" || model == "RV-30") && form_.Capabilities.TurretFitted) {
    TurretPosition = comm.QueryInteger("TCT");
    view.TurretPositionlbl->setText(QString("Position: %1").arg(TurretPosition));
  }
  // Held unsigned, so that bit 31, the use limit, is tested like the other bits.
  SystemStatus = static_cast<std::uint32_t>(comm.QueryInteger("SS"));
  view.SystemStatuslbl->setText(QString("Status: %1").arg(SystemStatus));
  view.SystemStatusList->ApplyWord(SystemStatus);
}

void StatusPoll::AnnounceFaults() {
  const StatusMasks& masks = form_.Masks;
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
  // A cleared bit rearms the latch. With the bit set, set, clear, set over four polls, the first
  // and the fourth announce.
  if (!HasBit(SystemStatus, mask)) {
    shown = false;
    return;
  }
  if (shown) return;
  shown = true;
  form_.Dialogs().Show(boxText);
  form_.Log.Append(logText);
}

}  // namespace tarvix
