#include "config/SettingsLoad.h"

#include <QAction>
#include <QLabel>
#include <stdexcept>

#include "app/MainFormView.h"
#include "app/TMainForm.h"
#include "config/ModelProfile.h"
#include "config/ProfileLayout.h"
#include "control/LabeledEdit.h"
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

void SettingsLoad::Initialize() {
  if (form_.Flags.DemoMode) {
    // Nothing is sent: only the demo identity shows, and the poll waits for start-up.
    form_.StatusTimer.stop();
    ApplyDemoIdentityDisplay(form_.View(), TARVIX_FILE_VERSION);
    return;
  }
  form_.StatusTimer.stop();
  form_.Comm.CommandsInhibited = true;
  // A pass that an error ends part-way still leaves the panel able to send and poll.
  ScopeExit end([this] {
    form_.Comm.CommandsInhibited = false;
    if (!form_.Ending()) form_.StatusTimer.start();
  });
  Pass();
}

std::string SettingsLoad::SendUninhibited(const std::string& command) {
  form_.Comm.CommandsInhibited = false;
  const std::string reply = form_.Comm.SendCommand(command);
  form_.Comm.CommandsInhibited = true;
  return reply;
}

void SettingsLoad::Pass() {
  Communication& comm = form_.Comm;
  MainFormView& view = form_.View();
  const DeviceIdentity& id = form_.Identity;
  CapabilityFlags& flags = form_.Capabilities;

  form_.ParseIDN();
  ApplyIdentityDisplay(view, id, TARVIX_FILE_VERSION, form_.ComPort.Port());
  view.MagnificationEdit->setText("1");
  ApplyServiceMenu(view, comm.QueryInteger("SEC"));
  SendUninhibited("XL 1");
  form_.Masks.UseLimit = kUseLimitMask;

  const Profile profile = SelectProfile(id.Model);
  switch (profile) {
    case Profile::Rv20:
      ApplyRv20Layout(view, form_.Masks, flags);
      break;
    case Profile::EdFamily: {
      ApplyEdFamilyLayout(view, id, form_.Masks, flags);
      const std::string em = comm.QueryDevice("EM");
      std::string trial;
      int mode = 0;
      if (!LacksCommand(em)) {
        mode = StrToInt(em);
        trial = SendUninhibited("EM 1");
        if (!LacksCommand(trial)) SendUninhibited("EM " + std::to_string(mode));
      }
      ApplyEnergyModeCapability(view, em, trial, mode, flags);
      const std::string pa = comm.QueryDevice("PA");
      std::string paCommand;
      if (!LacksCommand(pa)) paCommand = SendUninhibited("PA " + std::to_string(StrToInt(pa)));
      ApplyEdLevelSelector(view, flags);
      ApplyEdPolarization(view, pa, paCommand, flags);
      ApplyEdFamilyLayoutFinish(view, id, flags);
      if (IsRv30(id.Model)) ApplyTurretCapability(view, comm.QueryDevice("TSS"), flags);
      break;
    }
    case Profile::Rv10:
      ApplyRv10Layout(view, form_.Masks, flags);
      ApplyRv10Polarization(view, comm.QueryDevice("PA"), flags);
      ApplyRv10LevelFields(view, id.Wavelengths);
      break;
    case Profile::None:
      break;
  }
  if (id.Model == "RV-20" || id.Model == "RV-30") {
    ApplyObjectiveCount(view, comm.QueryInteger("TNO"), flags);
  }
  ApplyAngleCapability(view, comm.QueryDevice("SA"), flags);
  if (IsKtzModel(id.Model)) ApplyUnlockCapability(view, comm.QueryDevice("PW"), flags);

  comm.CommandsInhibited = false;
  comm.SendCommand("FL 0");
  form_.ClearTerminal();
}

}  // namespace tarvix
