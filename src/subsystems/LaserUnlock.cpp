/*
 * Asks the unit with "PW" whether its laser is locked and, if so, sends the password the operator
 * types. Both answers go through SetUnlocked, which keeps the shared capability flag and the menu
 * item in step.
 */
#include "subsystems/LaserUnlock.h"

#include <QAction>
#include <stdexcept>

#include "decide/ModelProfile.h"
#include "subsystems/PanelContext.h"
#include "link/Communication.h"
#include "link/DialogService.h"
#include "link/SecretText.h"

namespace tarvix {

LaserUnlock::LaserUnlock(PanelContext& context, QAction* menuItem)
    : context_(context), menuItem_(menuItem) {}

void LaserUnlock::SetUnlocked(bool unlocked) {
  context_.State.Capabilities.LaserUnlocked = unlocked;
  menuItem_->setVisible(!unlocked);
}

bool LaserUnlock::UnlockSystem() {
  const std::string reply = context_.Comm.QueryDevice("PW");
  const std::optional<bool> unlocked = UnlockedFromPwReply(reply);
  // Thrown before SetUnlocked, so the flag and the menu item keep their earlier state.
  if (!unlocked) throw std::invalid_argument("'" + reply + "' is not a valid floating point value");
  SetUnlocked(*unlocked);
  if (*unlocked) return true;

  // Cancel gives an empty password, which is still sent.
  SecretText command("PW ");
  {
    std::optional<std::string> entry = context_.Dialogs.MaskedInput("Password Entry", "Enter Password:");
    if (entry) {
      command.Append(*entry);
      // The dialog's copy is wiped as soon as the command holds the password.
      Wipe(*entry);
    }
  }
  const std::string answer = context_.Comm.SendCommand(command.Text());
  command.Clear();
  // Only an answer containing this exact word, case included, unlocks; an empty answer counts as
  // refused.
  const bool accepted = answer.find("Unsecured") != std::string::npos;
  context_.Dialogs.Show(accepted ? "Laser Unlocked" : "Incorrect Password");
  SetUnlocked(accepted);
  return accepted;
}

void LaserUnlock::UnlockSystemMenuClick() { UnlockSystem(); }

}  // namespace tarvix
