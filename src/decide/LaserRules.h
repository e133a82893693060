#pragma once
// What the laser controls send and show, as plain functions: the command texts of the
// pulse pattern and the rules by which the Fire button and the Laser Enable box follow
// the unit's status word.

#include <cstdint>
#include <optional>
#include <string>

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

LaserPollStep PlanLaserPoll(std::uint32_t word, const StatusMasks& masks,
                            bool enableTogglePending, bool ticked);

}  // namespace tarvix
