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

class QLabel;
class QWidget;

namespace tarvix {

struct PanelContext;
class CheckListBox;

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

  void UpdateStatus();
  // Start-up clears the temperature and communication latches.
  void ClearFaultLatches();

  // Values kept between polls.
  std::int32_t ZAxisStatus = 0;
  std::int32_t AutoFocusStatus = 0;
  std::int32_t ZPositionCount = 0;
  std::int64_t FocusLevel = 0;
  std::int32_t TurretPosition = 0;

  bool TemperatureFaultShown = false;
  bool CommErrorShown = false;
  bool UseLimitShown = false;

  // Filled by the laser controls: they follow every new status word, and keep what
  // they last knew (nothing) when the poll could not read it.
  std::function<void(std::optional<std::uint32_t>)> RefreshLaserControls;
  // Filled by the service window: its queries close every poll while it is visible.
  std::function<void()> RefreshServiceWindow;

 private:
  void PollValues();
  // One query of the poll; asks nothing once a query of this poll has timed out.
  PollReading Ask(const char* command);
  void Refreshed(QWidget* display) { refreshed_.push_back(display); }
  void MarkWhatWasNotRefreshed();
  void ReportOutage();
  void AnnounceFaults();
  void Announce(std::uint32_t mask, bool& shown, const char* boxText, const char* logText);

  PanelContext& context_;
  StatusDisplays displays_;
  bool timedOut_ = false;  // a query of this poll waited out its response time
  std::vector<QWidget*> polled_;     // the displays this poll reads
  std::vector<QWidget*> refreshed_;  // those it read
  OutageWatch outage_;
};

// The focus level shown for an "AFL" reading: 2047 - r up to 2047, 2046 - r above it.
// Wide enough for every 32-bit reading the unit may send.
constexpr std::int64_t FocusLevelFromReading(std::int32_t r) {
  const std::int64_t reading = r;
  return reading <= 2047 ? 2047 - reading : 2046 - reading;
}

}  // namespace tarvix
