#include "subsystems/StatusPoll.h"

#include <QLabel>

#include "subsystems/PanelContext.h"
#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/DialogService.h"
#include "link/LineFormat.h"
#include "link/ScopeExit.h"
#include "widgets/CheckListBox.h"

namespace tarvix {

void StatusPoll::ClearFaultLatches() {
  TemperatureFaultShown = false;
  CommErrorShown = false;
}

void StatusPoll::UpdateStatus() {
  if (!context_.Port.Open()) {
    const DialogButton answer = context_.Dialogs.Message(
        DialogKind::Warning, "Port no longer available, restart?",
        {DialogButton::Yes, DialogButton::No});
    if (answer == DialogButton::Yes) context_.Shell.RestartApp();
    else context_.Shell.ExitApp();
    return;
  }
  PanelFlags& flags = context_.State.Flags;
  flags.PollInProgress = true;
  ScopeExit end([&flags] { flags.PollInProgress = false; });

  PollValues();
  if (RefreshLaserControls) RefreshLaserControls(context_.State.SystemStatus);
  AnnounceFaults();
  if (RefreshServiceWindow) RefreshServiceWindow();
}

void StatusPoll::PollValues() {
  Communication& comm = context_.Comm;
  const StatusDisplays& view = displays_;
  const ModelTraits& traits = context_.State.Traits;
  if (traits.ZAxisFitted) {
    ZAxisStatus = comm.QueryInteger("ZSS");
    AutoFocusStatus = comm.QueryInteger("ASS");
    ZPositionCount = comm.QueryInteger("ZSC");
    view.ZAxisPosition->setText(
        QString::fromStdString("Z-Axis Position(um): " + FormatGeneral(ZPositionCount * 0.1)));
    FocusLevel = FocusLevelFromReading(comm.QueryInteger("AFL"));
    view.FocusLevel->setText(QString("Focus Level: %1").arg(FocusLevel));
    view.ZAxisStatus->ApplyWord(static_cast<std::uint32_t>(ZAxisStatus));
    view.AutoFocusStatus->ApplyWord(static_cast<std::uint32_t>(AutoFocusStatus));
  }
  if (traits.TurretQuery && context_.State.Capabilities.TurretFitted) {
    TurretPosition = comm.QueryInteger("TCT");
    view.TurretPosition->setText(QString("Position: %1").arg(TurretPosition));
  }
  std::uint32_t& word = context_.State.SystemStatus;
  word = static_cast<std::uint32_t>(comm.QueryInteger("SS"));
  view.SystemStatus->setText(QString("Status: %1").arg(word));
  view.SystemStatusList->ApplyWord(word);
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
  if (!HasBit(context_.State.SystemStatus, mask)) {
    shown = false;
    return;
  }
  if (shown) return;
  shown = true;
  context_.Dialogs.Show(boxText);
  context_.Comm.Log().Append(logText);
}

}  // namespace tarvix
