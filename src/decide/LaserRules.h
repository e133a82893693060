#pragma once
// What the laser controls send and show, as plain functions: the command texts of the
// pulse pattern and the rules by which the Fire button and the Laser Enable box follow
// the unit's status word.

#include <cstdint>
#include <optional>
#include <string>

#include "decide/PollRules.h"
#include "decide/StatusWords.h"

namespace tarvix {

// The pulse modes by item index of the selector, also the argument of "PM".
enum PulseMode : int { kContinuous = 0, kSingleShot = 1, kBurst = 2 };

// "PM n".
std::string PulseModeCommand(int itemIndex);
// "RR r" with r in the pattern "0.0": at least one digit before the point, exactly one
// after, rounded; the point whatever the locale.
std::string RepRateCommand(double rate);
// "BC n" with the count rounded to the nearest 32-bit integer.
std::string BurstCountCommand(double count);

// Fire is allowed while the unit reports "Ok to Fire" and no remote interlock.
bool FireAllowed(std::uint32_t word, const StatusMasks& masks);
// Enabling is allowed while the unit reports "Ok to Enable".
bool EnableAllowed(std::uint32_t word, const StatusMasks& masks);

// What a status poll does to the laser controls, decided from the new word.
struct LaserPollStep {
  bool FireEnabled = false;
  bool FiringActive = false;  // "Stop" when true, "Fire" otherwise
  bool EnableBoxEnabled = false;
  // The tick the box must take to follow the unit (the change sends nothing); nothing
  // when it already agrees or a click since the last poll is still pending.
  std::optional<bool> NewTick;
};

// The Fire/Stop button stays enabled while the laser fires, whatever else the word
// says: the operator can always stop it. "Laser Active" and "Laser Enabled" count only
// when the model assigns them a bit, so a panel without masks (demo mode, a unit
// without profile) shows an idle, unarmed laser.
LaserPollStep PlanLaserPoll(std::uint32_t word, const StatusMasks& masks,
                            bool enableTogglePending, bool ticked);

// The same step when the poll could not read the status word: the panel keeps what it
// last knew. Stop stays usable while the laser was last known to fire, and the Laser
// Enable box while it is ticked (unticking it sends "EN 0"); nothing offers to fire or
// arm a unit whose state is unknown.
LaserPollStep PlanLaserPollUnknown(bool firingActive, bool ticked);

// How the Fire/Stop button shows the laser's state. Each look differs from the others
// in brightness and border as well as in colour, so that it reads without colour vision.
enum class LaserLook { Idle, Armed, Firing };
LaserLook LookOfLaser(bool firingActive, bool armedByUnit);

// The unit reports the named bit; a mask the model left unassigned reports nothing.
constexpr bool Reports(std::uint32_t word, std::uint32_t mask) {
  return mask != 0 && HasBit(word, mask);
}

// A command queued before a stop that fires or arms the laser ("FL 2", "EN 1") is not
// sent after the stop: the operator's last word was to stop.
bool SupersededByStop(const std::string& command);

// At every connect, once the unit is identified: its laser, left enabled or firing by
// whatever ran it before, is stopped ("FL 0", then "EN 0") before anything else goes
// out. A word that cannot be read counts as a laser that may be firing.
bool LaserMustStopAtConnect(const PollReading& status, ModelFamily family);

}  // namespace tarvix
