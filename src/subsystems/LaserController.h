#pragma once
// The laser controls: pulse mode, repetition rate and burst count become queued
// commands; the Laser Enable box and the Fire button arm and fire the laser and follow
// the unit's status word at every poll. A change the poll makes to the box never sends
// a command. A stop (Stop, Escape, unticking the box) goes through the link worker's
// stop lane, ahead of every queued job; a stop the unit did not answer is sent again
// when the unit, answering again, still reports the laser active or enabled.

#include <QObject>
#include <cstdint>
#include <optional>
#include <string>

class TPlusSpinEdit;

namespace tarvix {

class LaserGroup;
class LaserUnlock;
struct PanelContext;

class LaserController : public QObject {
  Q_OBJECT
 public:
  LaserController(PanelContext& context, LaserGroup& group, LaserUnlock& unlock);

  void SystemModeSelChange();
  void RepRateAdjChange();
  void BurstCountAdjChange();
  void LaserEnableBtnClick();
  void LaserEnable(bool state);
  void FireStopbtnClick();
  bool LaserFire(bool state);
  void CheckFireEnableState();
  // The poll's laser-control step, with the new system status word, or nothing when
  // the poll could not read it: then the controls keep what they last knew, and only
  // the ways to stop the laser stay usable.
  void RefreshFromStatus(std::optional<std::uint32_t> word);
  // Escape in the main window: while the laser fires, what its Stop does; otherwise
  // nothing.
  void EscapePressed();

  // The item index last sent with "PM" or loaded from the unit.
  int StoredPulseMode = 0;
  bool FiringActive = false;
  bool EnableTogglePending = false;
  bool IgnoreEnableClick = false;
  // The unit's "Laser Enabled" bit at the last poll that read the word.
  bool ArmedByUnit = false;
  // Stops sent that got no reply: the next word that reads the unit decides.
  bool FireStopUnconfirmed = false;
  bool EnableStopUnconfirmed = false;

  // What the window says when a stop is sent again.
  static std::string StopRepeatedNotice(const std::string& command);

 private:
  void ShowFiring(bool active);
  // The poll changes the tick; the click this sets off sends nothing.
  void SetTickQuietly(bool ticked);
  // "FL 0" or "EN 0" through the stop lane; `unconfirmed` records whether it got no reply.
  void SendStop(const std::string& command, bool& unconfirmed);
  // A stop that got no reply, while the word shows it did not take: sent again.
  void RepeatUntakenStops(std::uint32_t word);

  PanelContext& context_;
  LaserGroup& group_;
  LaserUnlock& unlock_;
};

}  // namespace tarvix
