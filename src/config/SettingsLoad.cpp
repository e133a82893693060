#include "config/SettingsLoad.h"

#include <QAction>
#include <QLabel>

#include "app/MainFormView.h"
#include "app/TMainForm.h"
#include "config/ModelProfile.h"
#include "tarvix_version.h"

namespace tarvix {

void SettingsLoad::Initialize() {
  if (form_.Flags.DemoMode) {
    // Nothing is sent: only the demo identity shows, and the poll waits for start-up.
    form_.StatusTimer.stop();
    form_.setWindowTitle(QString::fromStdString(DemoWindowCaption(TARVIX_FILE_VERSION)));
    form_.View().SerialNumberlbl->setText(kDemoSerialNumberText);
    form_.View().FWVersionlbl->setText(kDemoFirmwareText);
    return;
  }
  form_.StatusTimer.stop();
  form_.Comm.CommandsInhibited = true;
  // A pass that an error ends part-way still leaves the panel able to send and poll.
  struct EndOfPass {
    TMainForm& form;
    ~EndOfPass() {
      form.Comm.CommandsInhibited = false;
      if (!form.Ending()) form.StatusTimer.start();
    }
  } end{form_};
  Pass();
}

std::string SettingsLoad::SendUninhibited(const std::string& command) {
  form_.Comm.CommandsInhibited = false;
  const std::string reply = form_.Comm.SendCommand(command);
  form_.Comm.CommandsInhibited = true;
  return reply;
}

void SettingsLoad::IdentityDisplay() {
  const DeviceIdentity& id = form_.Identity;
  MainFormView& view = form_.View();
  form_.setWindowTitle(QString::fromLatin1(
      WindowCaption(id, TARVIX_FILE_VERSION, form_.ComPort.Port()).c_str()));
  const SystemInfoTexts texts = SystemInfoLabelTexts(id);
  view.SerialNumberlbl->setText(QString::fromLatin1(texts.SerialNumber.c_str()));
  view.FWVersionlbl->setText(QString::fromLatin1(texts.FirmwareVersion.c_str()));
  view.Wavelengthslbl->setText(QString::fromLatin1(texts.Wavelengths.c_str()));
  view.SlitSizelbl->setText(QString::fromLatin1(texts.SlitSize.c_str()));
}

void SettingsLoad::Pass() {
  Communication& comm = form_.Comm;
  MainFormView& view = form_.View();
  form_.ParseIDN();
  IdentityDisplay();
  view.ServiceWindowMenu->setVisible(comm.QueryInteger("SEC") == 1);
  SendUninhibited("XL 1");
  form_.Masks.UseLimit = kUseLimitMask;

  comm.CommandsInhibited = false;
  comm.SendCommand("FL 0");
  form_.ClearTerminal();
}

}  // namespace tarvix
