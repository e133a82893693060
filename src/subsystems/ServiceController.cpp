#include "subsystems/ServiceController.h"

#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <memory>

#include "subsystems/PanelContext.h"
#include "link/CVComPort.h"
#include "link/Communication.h"
#include "link/DialogService.h"
#include "link/LinkWorker.h"
#include "link/SecretText.h"
#include "widgets/CheckListBox.h"
#include "decide/ServiceRules.h"
#include "subsystems/SecondaryWindow.h"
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
    // With no code configured no entry can match: the technician learns why.
    context_.Dialogs.Show(accessCode_ ? std::string("Incorrect Code") : NoCodeMessage());
    menuItem_->setVisible(false);
    form_.close();
    return;
  }
  // The log and the terminal show this line as ";LC:SEC" only; the code lives in the
  // job only until its line has gone out.
  auto command = std::make_shared<SecretText>("SEC ");
  command->Append(*accessCode_);
  context_.Link.PostFor(
      [command](Communication& comm) {
        comm.SendCommand(command->Text());
        command->Clear();
        return 0;
      },
      [this](int) {
        context_.Dialogs.Show("System Unsecured");
        ShowServiceWindowPending = statusTimerRunning_ && statusTimerRunning_();
      });
}

std::string ServiceController::NoCodeMessage() const {
  return "No service access code is configured, so no code can open service access.\n\n"
         "Set ServiceAccessCode to the unit's seven-digit code in the configuration file" +
         (configPath_.empty() ? std::string() : " " + configPath_) + ", then start the panel again.";
}

void ServiceController::ServiceWindowMenuClick() { ShowForm(); }

void ServiceController::OpenBeside(QWidget* mainWindow, std::vector<QWidget*> keepClear) {
  mainWindow_ = mainWindow;
  keepClear_ = std::move(keepClear);
}

void ServiceController::ShowForm() {
  // A window already visible keeps the position the operator gave it.
  if (!form_.isVisible() && mainWindow_ != nullptr) Place();
  form_.show();
  form_.raise();
  form_.activateWindow();
}

void ServiceController::Place() { PlaceSecondaryWindow(form_, *mainWindow_, keepClear_); }

ServiceRefresh QueryServiceReadings(Communication& comm) {
  // A silent unit costs one response time: after a time-out the poll asks nothing more.
  const TCVComPort& port = comm.Port();
  ServiceRefresh refresh;
  for (const char* query : kAxisStatusQueries) {
    const std::int32_t word = comm.QueryInteger(query);
    if (port.TimedOut() || comm.Cutting()) return refresh;
    refresh.Axes.push_back(word);
  }
  const std::string attenuator = comm.QueryDevice(kAttenuatorStatusQuery);
  if (port.TimedOut() || comm.Cutting()) return refresh;
  refresh.AttenuatorRead = true;
  refresh.Attenuator = AttenuatorWordFromReply(attenuator);
  for (const TemperatureQuery& query : kTemperatureQueries) {
    const double value = comm.QueryFloat(query.command);
    if (port.TimedOut() || comm.Cutting()) return refresh;
    refresh.Temperatures.push_back(value);
  }
  return refresh;
}

bool ServiceController::Visible() const { return form_.isVisible(); }

void ServiceController::ShowRefresh(const ServiceRefresh& refresh) {
  const std::array<CheckListBox*, 4> axisLists{form_.XApertureStatusList, form_.YApertureStatusList,
                                               form_.ThetaStatusList, form_.FilterWheelStatusList};
  for (std::size_t i = 0; i < refresh.Axes.size(); ++i) {
    Readings.Axes[i] = refresh.Axes[i];
    axisLists[i]->ApplyWord(static_cast<std::uint32_t>(Readings.Axes[i]));
  }
  if (!refresh.AttenuatorRead) return;
  if (refresh.Attenuator) Readings.Attenuator = *refresh.Attenuator;
  form_.AttenuatorStatusList->ApplyWord(Readings.Attenuator);
  for (std::size_t i = 0; i < refresh.Temperatures.size(); ++i) {
    const TemperatureQuery& query = kTemperatureQueries[i];
    Readings.Temperatures[i] = refresh.Temperatures[i];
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
  // A request refused here stays pending and is examined again at the next tick.
  if (!ShowServiceWindowNow(ShowServiceWindowPending, context_.State.Traits)) return;
  menuItem_->setVisible(true);
  ShowForm();
  ShowServiceWindowPending = false;
}

}  // namespace tarvix
