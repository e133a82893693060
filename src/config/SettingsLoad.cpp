/*
 * Fits the panel to the connected unit by alternating exchanges with layout steps: each query's
 * reply reaches the step that needs it before the next query goes out, so an error leaves the
 * window laid out up to that point. Initialize brackets the work, with the status timer off and
 * commands inhibited, and Pass does it, lifting the inhibition for its setting commands. Identity,
 * traits, masks and capability flags sit in the shared PanelState, where later steps read what
 * earlier ones set.
 */
#include "config/SettingsLoad.h"

#include <QAction>
#include <QLabel>
#include <stdexcept>

#include "app/MainFormView.h"
#include "config/ModelProfile.h"
#include "config/PanelContext.h"
#include "config/ProfileLayout.h"
#include "control/LabeledEdit.h"
#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/LineFormat.h"
#include "link/ScopeExit.h"
#include "status/StatusWords.h"
#include "tarvix_version.h"

namespace tarvix {

namespace {

// The integer of a reply that must be a number; anything else ends the pass with the
// conversion error the operator sees.
int StrToInt(const std::string& reply) {
  if (const auto value = ToInt32(reply)) return *value;
  throw std::invalid_argument("'" + reply + "' is not a valid integer value");
}

}  // namespace

void ReadIdentity(PanelContext& context) {
  ParseIDN(context.Comm, context.State.Identity);
  context.State.Traits = TraitsOf(context.State.Identity.Model);
}

void SettingsLoad::Initialize() {
  ShellActions& shell = context_.Shell;
  if (context_.State.Flags.DemoMode) {
    // Nothing is sent: only the demo identity shows, and the poll waits for start-up.
    shell.SetStatusTimerEnabled(false);
    ApplyDemoIdentityDisplay(view_, TARVIX_FILE_VERSION);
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

std::string SettingsLoad::SendUninhibited(const std::string& command) {
  context_.Comm.CommandsInhibited = false;
  const std::string reply = context_.Comm.SendCommand(command);
  context_.Comm.CommandsInhibited = true;
  return reply;
}

void SettingsLoad::Pass() {
  Communication& comm = context_.Comm;
  MainFormView& view = view_;
  PanelState& state = context_.State;
  // A reference, not a copy: ReadIdentity fills the identity in below, and the steps after it must
  // see the new values.
  const DeviceIdentity& id = state.Identity;
  CapabilityFlags& flags = state.Capabilities;

  ReadIdentity(context_);
  const ModelTraits& traits = state.Traits;
  ApplyIdentityDisplay(view, id, TARVIX_FILE_VERSION, context_.Port.Port());
  view.MagnificationEdit->setText("1");
  ApplyServiceMenu(view, comm.QueryInteger("SEC"));
  SendUninhibited("XL 1");
  state.Masks.UseLimit = kUseLimitMask;

  switch (traits.Family) {
    case ModelFamily::Rv20:
      ApplyRv20Layout(view, state.Masks, flags);
      break;
    case ModelFamily::EdFamily: {
      ApplyEdFamilyLayout(view, id, state.Masks, flags);
      const std::string em = comm.QueryDevice("EM");
      std::string trial;
      int mode = 0;
      if (!LacksCommand(em)) {
        mode = StrToInt(em);
        trial = SendUninhibited("EM 1");
        if (!LacksCommand(trial)) SendUninhibited("EM " + std::to_string(mode));
      }
      // When the unit lacks "EM", trial is still empty and mode 0, but the step returns on em
      // before using either.
      ApplyEnergyModeCapability(view, em, trial, mode, flags);
      const std::string pa = comm.QueryDevice("PA");
      std::string paCommand;
      // The value just read is sent back, so "45" gives "PA 45"; a reply that lacks the command
      // marks polarization as unavailable.
      if (!LacksCommand(pa)) paCommand = SendUninhibited("PA " + std::to_string(StrToInt(pa)));
      ApplyEdLevelSelector(view, flags);
      // Reads the energy-mode and blend flags set by the steps above, and sets the polarization
      // flag that the finish step needs to place the energy-mode box.
      ApplyEdPolarization(view, pa, paCommand, flags);
      ApplyEdFamilyLayoutFinish(view, id, flags);
      // Has to follow the finish step: with a turret it moves the status and information boxes
      // placed there, then places the energy-mode box again.
      if (traits.Rv30) ApplyTurretCapability(view, comm.QueryDevice("TSS"), flags);
      break;
    }
    case ModelFamily::Rv10:
      ApplyRv10Layout(view, state.Masks, flags);
      // Must come after the layout step, which hides the energy box that this one shows again when
      // the unit knows "PA".
      ApplyRv10Polarization(view, comm.QueryDevice("PA"), flags);
      ApplyRv10LevelFields(view, id.Wavelengths);
      break;
    case ModelFamily::None:
      break;
  }
  if (traits.TurretQuery) {
    ApplyObjectiveCount(view, comm.QueryInteger("TNO"), flags);
  }
  ApplyAngleCapability(view, comm.QueryDevice("SA"), flags);
  if (traits.Ktz) ApplyUnlockCapability(view, comm.QueryDevice("PW"), flags);

  comm.CommandsInhibited = false;
  comm.SendCommand("FL 0");
  context_.Shell.ClearTerminal();
}

}  // namespace tarvix
