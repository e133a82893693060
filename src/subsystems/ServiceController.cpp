#include "subsystems/ServiceController.h"

#include <QAction>
#include <QLabel>

#include "subsystems/PanelContext.h"
#include "link/Communication.h"
#include "link/DialogService.h"
#include "link/SecretText.h"
#include "widgets/CheckListBox.h"
#include "decide/ServiceRules.h"
#include "widgets/TServiceForm.h"

namespace tarvix {

ServiceController::ServiceController(PanelContext& context, TServiceForm& form,
                                     QAction* serviceWindowMenu,
                                     std::optional<std::string> accessCode,
                                     std::function<bool()> statusTimerRunning)
    : context_(context),
      form_(form),
      menuItem_(serviceWindowMenu),
      accessCode_(std::move(accessCode)),
      statusTimerRunning_(std::move(statusTimerRunning)) {}

void ServiceController::Service1Click() {
  // Cancel gives an empty entry, which matches no code.
  bool matches = false;
  {
    std::optional<std::string> entry = context_.Dialogs.MaskedInput("Unsecure Form", "Enter Code:");
    matches = AccessCodeMatches(accessCode_, entry ? std::string_view(*entry) : std::string_view());
    if (entry) Wipe(*entry);
  }
  if (!matches) {
    context_.Dialogs.Show("Incorrect Code");
    menuItem_->setVisible(false);
    form_.close();
    return;
  }
  // The log and the terminal show this line as ";LC:SEC" only.
  SecretText command("SEC ");
  command.Append(*accessCode_);
  context_.Comm.SendCommand(command.Text());
  command.Clear();
  context_.Dialogs.Show("System Unsecured");
  ShowServiceWindowPending = statusTimerRunning_ && statusTimerRunning_();
}

void ServiceController::ServiceWindowMenuClick() {
  form_.show();
  form_.raise();
  form_.activateWindow();
}

void ServiceController::RefreshIfVisible() {
  if (form_.isVisible()) Refresh();
}

void ServiceController::Refresh() {
  Communication& comm = context_.Comm;
  const std::array<CheckListBox*, 4> axisLists{form_.XApertureStatusList, form_.YApertureStatusList,
                                               form_.ThetaStatusList, form_.FilterWheelStatusList};
  for (std::size_t i = 0; i < kAxisStatusQueries.size(); ++i) {
    Readings.Axes[i] = comm.QueryInteger(kAxisStatusQueries[i]);
    axisLists[i]->ApplyWord(static_cast<std::uint32_t>(Readings.Axes[i]));
  }
  if (const auto word = AttenuatorWordFromReply(comm.QueryDevice(kAttenuatorStatusQuery))) {
    Readings.Attenuator = *word;
  }
  form_.AttenuatorStatusList->ApplyWord(Readings.Attenuator);

  for (std::size_t i = 0; i < kTemperatureQueries.size(); ++i) {
    const TemperatureQuery& query = kTemperatureQueries[i];
    Readings.Temperatures[i] = comm.QueryFloat(query.command);
    QLabel* label = nullptr;
    switch (query.label) {
      case TemperatureLabel::HeaterTemp: label = form_.HeaterTemplbl; break;
      case TemperatureLabel::HeaterTarget: label = form_.HeaterTargetlbl; break;
      case TemperatureLabel::DiodeTemp: label = form_.LaserTATemplbl; break;
      case TemperatureLabel::ResonatorTemp: label = form_.LaserTBTemplbl; break;
    }
    label->setText(QString::fromStdString(TemperatureCaption(query.caption, Readings.Temperatures[i])));
  }
}

void ServiceController::AfterStatusTick() {
  if (!ShowServiceWindowNow(ShowServiceWindowPending, context_.State.Traits)) return;
  menuItem_->setVisible(true);
  form_.show();
  ShowServiceWindowPending = false;
}

}  // namespace tarvix
