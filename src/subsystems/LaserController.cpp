#include "subsystems/LaserController.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "subsystems/PanelContext.h"
#include "widgets/LaserGroup.h"
#include "decide/LaserRules.h"
#include "link/Communication.h"
#include "link/ErrorGuard.h"
#include "link/LinkWorker.h"
#include "subsystems/LaserUnlock.h"
#include "widgets/TPlusSpinEdit.h"

namespace tarvix {
namespace {

constexpr int kSingleShotPauseMs = 100;

}  // namespace

LaserController::LaserController(PanelContext& context, LaserGroup& group, LaserUnlock& unlock)
    : context_(context), group_(group), unlock_(unlock) {
  ErrorGuard& guard = context_.Guard;
  connect(group_.SystemModeSel, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this, &guard] { guard.Run([this] { SystemModeSelChange(); }); });
  connect(group_.RepRateAdj, &TPlusSpinEdit::OnChange, this,
          [this, &guard] { guard.Run([this] { RepRateAdjChange(); }); });
  connect(group_.BurstCountAdj, &TPlusSpinEdit::OnChange, this,
          [this, &guard] { guard.Run([this] { BurstCountAdjChange(); }); });
  // Every change of the tick, the operator's or the program's, runs the click handler.
  connect(group_.LaserEnableBtn, &QCheckBox::toggled, this,
          [this, &guard] { guard.Run([this] { LaserEnableBtnClick(); }); });
  connect(group_.FireStopbtn, &QPushButton::clicked, this,
          [this, &guard] { guard.Run([this] { FireStopbtnClick(); }); });
}

void LaserController::SystemModeSelChange() {
  // Kept because LaserFire later chooses between the single shot and the continuing look by it.
  StoredPulseMode = group_.SystemModeSel->currentIndex();
  context_.Commands.QueuedCommandToPort(PulseModeCommand(StoredPulseMode));
}

void LaserController::RepRateAdjChange() {
  context_.Commands.QueuedCommandToPort(RepRateCommand(group_.RepRateAdj->Value()));
}

void LaserController::BurstCountAdjChange() {
  context_.Commands.QueuedCommandToPort(BurstCountCommand(group_.BurstCountAdj->Value()));
}

void LaserController::LaserEnableBtnClick() { LaserEnable(group_.LaserEnableBtn->isChecked()); }

void LaserController::LaserEnable(bool state) {
  EnableTogglePending = true;
  if (IgnoreEnableClick) {
    IgnoreEnableClick = false;
  } else if (state) {
    unlock_.UnlockSystem([this](bool unlocked) {
      if (unlocked) {
        context_.Commands.QueuedCommandToPort("EN 1");
        if (!group_.LaserEnableBtn->isChecked()) SetTickQuietly(true);
      }
      CheckFireEnableState();
    });
    return;
  } else {
    SendStop("EN 0", EnableStopUnconfirmed);
  }
  CheckFireEnableState();
}

void LaserController::FireStopbtnClick() { LaserFire(!FiringActive); }

bool LaserController::LaserFire(bool state) {
  ShellActions& shell = context_.Shell;
  shell.SetStatusTimerEnabled(false);
  if (state) {
    if (StoredPulseMode == kSingleShot) {
      // The line holds still for the shot's pause before "FL 2" goes out; the window
      // does not wait.
      context_.Link.Post([](Communication& comm) { comm.PauseUnlessStopped(kSingleShotPauseMs); });
      context_.Commands.QueuedCommandToPort("FL 2");
      ShowFiring(false);
    } else {
      context_.Commands.QueuedCommandToPort("FL 2");
      ShowFiring(true);
    }
  } else {
    SendStop("FL 0", FireStopUnconfirmed);
    ShowFiring(false);
  }
  shell.SetStatusTimerEnabled(true);
  return true;
}

void LaserController::CheckFireEnableState() {
  const PanelState& state = context_.State;
  if (!state.StatusKnown) {
    // Nothing new is known of the unit: Stop stays while it fired, nothing else opens.
    group_.FireStopbtn->setEnabled(FiringActive);
    return;
  }
  const std::uint32_t word = state.SystemStatus;
  // FiringActive overrides the status word, so a word that forbids firing cannot grey the button
  // while it serves as Stop.
  group_.FireStopbtn->setEnabled(FireAllowed(word, state.Masks) || FiringActive);
  if (!EnableTogglePending) group_.LaserEnableBtn->setEnabled(EnableAllowed(word, state.Masks));
}

void LaserController::RefreshFromStatus(std::optional<std::uint32_t> word) {
  const bool ticked = group_.LaserEnableBtn->isChecked();
  if (!word) {
    const LaserPollStep step = PlanLaserPollUnknown(FiringActive, ticked);
    group_.FireStopbtn->setEnabled(step.FireEnabled);
    group_.LaserEnableBtn->setEnabled(step.EnableBoxEnabled);
    return;  // a pending click waits for a poll that reads the unit
  }
  RepeatUntakenStops(*word);
  const StatusMasks& masks = context_.State.Masks;
  const LaserPollStep step = PlanLaserPoll(*word, masks, EnableTogglePending, ticked);
  ArmedByUnit = Reports(*word, masks.LaserEnabled);
  group_.FireStopbtn->setEnabled(step.FireEnabled);
  ShowFiring(step.FiringActive);
  if (step.NewTick) SetTickQuietly(*step.NewTick);
  group_.LaserEnableBtn->setEnabled(step.EnableBoxEnabled);
  EnableTogglePending = false;
}

void LaserController::SendStop(const std::string& command, bool& unconfirmed) {
  // To an answering unit, what the operator queued before the stop goes out first, in
  // order (a few milliseconds each); to a unit of unknown state the stop goes first, and
  // a fire or arm command queued before it is not sent at all.
  QueuedCommands before;
  if (context_.State.StatusKnown) before = context_.Commands.TakeQueuedCommands();
  else context_.Commands.DropSupersededByStop();
  context_.Link.PostStopFor(
      [command, before = std::move(before)](Communication& comm) {
        for (const std::string& line : before.Commands) {
          if (before.Raw) comm.SendRawCommand(line);
          else comm.SendCommand(line);
        }
        bool answered = false;
        comm.SendStopCommand(command, &answered);
        return answered;
      },
      [&unconfirmed](bool answered) { unconfirmed = !answered; });
}

std::string LaserController::StopRepeatedNotice(const std::string& command) {
  return "The unit did not take the first \"" + command + "\": sent again.";
}

void LaserController::RepeatUntakenStops(std::uint32_t word) {
  const StatusMasks& masks = context_.State.Masks;
  const auto repeat = [this](const char* command, bool& unconfirmed) {
    context_.Shell.Tell(StopRepeatedNotice(command));
    SendStop(command, unconfirmed);
  };
  if (FireStopUnconfirmed) {
    if (Reports(word, masks.LaserActive)) repeat("FL 0", FireStopUnconfirmed);
    else FireStopUnconfirmed = false;
  }
  if (EnableStopUnconfirmed) {
    if (Reports(word, masks.LaserEnabled)) repeat("EN 0", EnableStopUnconfirmed);
    else EnableStopUnconfirmed = false;
  }
}

void LaserController::EscapePressed() {
  // FiringActive is true here, so the shared click handler can only ask for a stop, never start
  // the laser.
  if (FiringActive) FireStopbtnClick();
}

void LaserController::ShowFiring(bool active) {
  FiringActive = active;
  group_.FireStopbtn->setText(active ? QStringLiteral("Stop") : QStringLiteral("Fire"));
  group_.FireStopbtn->setAccessibleName(active ? QStringLiteral("Laser Stop") : QStringLiteral("Laser Fire"));
  group_.ShowLaserLook(LookOfLaser(active, ArmedByUnit));
  // Stop is never left greyed while the laser fires; with the unit's state unknown,
  // nothing offers to fire it.
  if (active) group_.FireStopbtn->setEnabled(true);
  else if (!context_.State.StatusKnown) group_.FireStopbtn->setEnabled(false);
}

void LaserController::SetTickQuietly(bool ticked) {
  // The toggled handler runs inside setChecked, so the flag has to be up before the call.
  IgnoreEnableClick = true;
  group_.LaserEnableBtn->setChecked(ticked);
  // A change to a box that already showed it raises no click: nothing consumes the flag.
  IgnoreEnableClick = false;
}

}  // namespace tarvix
