#pragma once
// Service access and the service window: Tools > "Service" asks for the access code and
// opens service access on the unit, Tools > "Service Window" shows the window, every
// status poll refreshes it while it is visible, and the end of a status tick opens it on
// the models whose window opens by itself.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QWidget;

namespace tarvix {

class Communication;
struct PanelContext;
class TServiceForm;

// The values of the last service refresh.
struct ServiceReadings {
  std::array<std::int32_t, 4> Axes{};  // X aperture, Y aperture, theta, filter wheel
  std::uint32_t Attenuator = 0;        // kept when a reply cannot be read
  std::array<double, 4> Temperatures{};  // in the order of kTemperatureQueries
};

// What one service refresh read, in the order asked; it stops at the first time-out,
// and what was not read keeps its last value.
struct ServiceRefresh {
  std::vector<std::int32_t> Axes;
  bool AttenuatorRead = false;
  std::optional<std::uint32_t> Attenuator;  // empty when its reply cannot be read
  std::vector<double> Temperatures;
};

// The nine service queries, on the link worker.
ServiceRefresh QueryServiceReadings(Communication& comm);

class ServiceController {
 public:
  // accessCode: the configured service access code, if any. statusTimerRunning tells
  // whether the status timer runs at this moment.
  ServiceController(PanelContext& context, TServiceForm& form, QAction* serviceWindowMenu,
                    std::optional<std::string> accessCode, std::function<bool()> statusTimerRunning);

  // Tools > "Service".
  void Service1Click();
  // The configuration file the code would be set in, named when none is.
  void SetConfigPath(std::string path) { configPath_ = std::move(path); }
  // What the technician is told when no code is configured.
  std::string NoCodeMessage() const;
  // Tools > "Service Window": shown non-modal, brought to the front when already open.
  void ServiceWindowMenuClick();
  // The status poll's last step: the nine service queries, only while the window shows.
  bool Visible() const;
  void ShowRefresh(const ServiceRefresh& refresh);
  // The end of a status tick: a pending request opens the window where the model does so.
  void AfterStatusTick();
  // Where the window opens: beside `mainWindow` and on its screen, never over the
  // controls in `keepClear`.
  void OpenBeside(QWidget* mainWindow, std::vector<QWidget*> keepClear);

  bool ShowServiceWindowPending = false;
  ServiceReadings Readings;

 private:
  // Shows the window, placed anew when it was hidden.
  void ShowForm();
  void Place();

  PanelContext& context_;
  TServiceForm& form_;
  QAction* menuItem_;
  std::optional<std::string> accessCode_;
  std::string configPath_;
  std::function<bool()> statusTimerRunning_;
  QWidget* mainWindow_ = nullptr;
  std::vector<QWidget*> keepClear_;
};

}  // namespace tarvix
