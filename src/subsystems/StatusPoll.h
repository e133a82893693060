#pragma once
// The status poll: once a second the panel reopens the port, reads the unit's status
// words and positions, shows them, refreshes the laser controls and announces three
// faults, each once until it clears. A value that does not come keeps its last reading,
// marked stale; a silent unit costs one response time per poll, and its outage is
// written to the communication log when it begins and when it ends.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "decide/PollRules.h"
#include "link/DeviceIdentity.h"
#include "subsystems/ServiceController.h"

class QLabel;
class QWidget;

namespace tarvix {

struct PanelContext;
class CheckListBox;
class Communication;

// What one poll asks, decided on the window's thread from the model and the window.
struct PollPlan {
  bool Reconnect = false;  // the link is lost: look for the unit's return instead
  bool ZAxis = false;    // "ZSS", "ASS", "ZSC", "AFL"
  bool Turret = false;   // "TCT"
  bool Service = false;  // the service window's queries close the poll
};

// What one poll's exchanges brought, on the link worker. Once a query has timed out
// the poll asks nothing more; a poll that a stop cut short is applied not at all.
struct PollExchange {
  bool PortOpen = true;
  bool PortLost = false;                 // the open port's device has gone
  std::optional<DeviceIdentity> Back;    // a unit answers again on the lost port
  bool Cut = false;
  bool TimedOut = false;
  std::optional<PollReading> Zss, Ass, Zsc, Afl, Tct;
  PollReading Ss;
  std::optional<ServiceRefresh> Service;
};

// Where the poll shows what it read.
struct StatusDisplays {
  QLabel* ZAxisPosition;
  QLabel* FocusLevel;
  CheckListBox* ZAxisStatus;
  CheckListBox* AutoFocusStatus;
  QLabel* TurretPosition;
  QLabel* SystemStatus;
  CheckListBox* SystemStatusList;
};

class StatusPoll {
 public:
  StatusPoll(PanelContext& context, StatusDisplays displays)
      : context_(context), displays_(displays) {}

  // Posts the poll to the link worker; its readings are shown when they come back, and
  // then `finished` runs (also when the port is gone or a stop cut the poll short).
  void UpdateStatus(std::function<void()> finished = {});
  // Start-up clears the temperature and communication latches.
  void ClearFaultLatches();

  // Values kept between polls.
  std::int32_t ZAxisStatus = 0;
  std::int32_t AutoFocusStatus = 0;
  std::int32_t ZPositionCount = 0;
  std::int64_t FocusLevel = 0;
  std::int32_t TurretPosition = 0;

  // The port's device went away; each poll looks for it to come back.
  bool LinkLost = false;

  bool TemperatureFaultShown = false;
  bool CommErrorShown = false;
  bool UseLimitShown = false;

  // Filled by the laser controls: they follow every new status word, and keep what
  // they last knew (nothing) when the poll could not read it.
  std::function<void(std::optional<std::uint32_t>)> RefreshLaserControls;
  // Filled by the service window: its queries close every poll while it is visible.
  std::function<bool()> ServiceWindowVisible;
  std::function<void(const ServiceRefresh&)> ShowServiceRefresh;

 private:
  PollExchange RunExchanges(Communication& comm, const PollPlan& plan);
  void Apply(const PollExchange& poll);
  void ShowValues(const PollExchange& poll);
  void Refreshed(QWidget* display) { refreshed_.push_back(display); }
  void MarkWhatWasNotRefreshed();
  void ReportOutage(Communication& comm, bool answered);
  // The port's device went: told in the window and the log, the readings stale.
  void ShowLinkLost();
  // A unit answers again on the lost port: the same unit loads afresh, another is asked
  // about first.
  void LinkBack(const DeviceIdentity& unit);
  std::string PortName() const;
  void AnnounceFaults();
  void Announce(std::uint32_t mask, bool& shown, const char* boxText, const char* logText);

  PanelContext& context_;
  StatusDisplays displays_;
  std::vector<QWidget*> polled_;     // the displays this poll reads
  std::vector<QWidget*> refreshed_;  // those it read
  OutageWatch outage_;  // the link worker's: only the poll's job steps it
};

// The focus level shown for an "AFL" reading: 2047 - r up to 2047, 2046 - r above it.
// Wide enough for every 32-bit reading the unit may send.
constexpr std::int64_t FocusLevelFromReading(std::int32_t r) {
  const std::int64_t reading = r;
  return reading <= 2047 ? 2047 - reading : 2046 - reading;
}

}  // namespace tarvix
