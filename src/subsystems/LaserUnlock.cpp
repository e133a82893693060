#include "subsystems/LaserUnlock.h"

#include <QAction>
#include <memory>
#include <stdexcept>

#include "decide/ModelProfile.h"
#include "subsystems/PanelContext.h"
#include "link/Communication.h"
#include "link/DialogService.h"
#include "link/LinkWorker.h"
#include "link/SecretText.h"

namespace tarvix {

LaserUnlock::LaserUnlock(PanelContext& context, QAction* menuItem)
    : context_(context), menuItem_(menuItem) {}

void LaserUnlock::SetUnlocked(bool unlocked) {
  context_.State.Capabilities.LaserUnlocked = unlocked;
  menuItem_->setVisible(!unlocked);
}

void LaserUnlock::UnlockSystem(std::function<void(bool)> done) {
  context_.Link.PostFor([](Communication& comm) { return comm.QueryDevice("PW"); },
                        [this, done = std::move(done)](const std::string& reply) mutable {
                          const std::optional<bool> unlocked = UnlockedFromPwReply(reply);
                          if (!unlocked) {
                            throw std::invalid_argument("'" + reply + "' is not a valid floating point value");
                          }
                          SetUnlocked(*unlocked);
                          if (!*unlocked) return AskPassword(std::move(done));
                          if (done) done(true);
                        });
}

void LaserUnlock::AskPassword(std::function<void(bool)> done) {
  // Cancel gives an empty password, which is still sent. The password lives in the job
  // only until its line has gone out.
  auto command = std::make_shared<SecretText>("PW ");
  {
    std::optional<std::string> entry = context_.Dialogs.MaskedInput("Password Entry", "Enter Password:");
    if (entry) {
      command->Append(*entry);
      Wipe(*entry);
    }
  }
  context_.Link.PostFor(
      [command](Communication& comm) {
        const std::string answer = comm.SendCommand(command->Text());
        command->Clear();
        return answer.find("Unsecured") != std::string::npos;
      },
      [this, done = std::move(done)](bool accepted) {
        context_.Dialogs.Show(accepted ? "Laser Unlocked" : "Incorrect Password");
        SetUnlocked(accepted);
        if (done) done(accepted);
      });
}

void LaserUnlock::UnlockSystemMenuClick() { UnlockSystem(); }

}  // namespace tarvix
