#include "decide/LaserRules.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tarvix {

std::string PulseModeCommand(int itemIndex) { return "PM " + std::to_string(itemIndex); }

std::string RepRateCommand(double rate) {
  char text[64];
  // A rate of 9.96 gives "RR 10.0". to_chars writes no terminating zero, so the string is built up
  // to the returned end.
  const auto written = std::to_chars(text, text + sizeof text, rate, std::chars_format::fixed, 1);
  return "RR " + std::string(text, written.ptr);
}

std::string BurstCountCommand(double count) {
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  // NaN and infinity become 0, and the clamp below comes before the cast, which is undefined out
  // of range: 3e9 gives "BC 2147483647".
  const double rounded = std::isfinite(count) ? std::round(count) : 0.0;
  const auto n = static_cast<std::int32_t>(std::fmin(std::fmax(rounded, kLow), kHigh));
  return "BC " + std::to_string(n);
}

bool FireAllowed(std::uint32_t word, const StatusMasks& masks) {
  return Reports(word, masks.OkToFire) && !HasBit(word, masks.RemoteInterlock);
}

bool EnableAllowed(std::uint32_t word, const StatusMasks& masks) {
  return Reports(word, masks.OkToEnable);
}

LaserPollStep PlanLaserPoll(std::uint32_t word, const StatusMasks& masks,
                            bool enableTogglePending, bool ticked) {
  LaserPollStep step;
  step.FiringActive = Reports(word, masks.LaserActive);
  step.FireEnabled = FireAllowed(word, masks) || step.FiringActive;
  step.EnableBoxEnabled = EnableAllowed(word, masks);
  // A pending click is newer than the polled word; following the word now would undo it.
  if (!enableTogglePending) {
    const bool enabled = Reports(word, masks.LaserEnabled);
    if (enabled != ticked) {
      step.NewTick = enabled;
      step.EnableBoxEnabled = true;  // the box is enabled after it follows the unit
    }
  }
  return step;
}

// NewTick stays empty, so the box keeps its tick.
LaserPollStep PlanLaserPollUnknown(bool firingActive, bool ticked) {
  LaserPollStep step;
  step.FiringActive = firingActive;
  step.FireEnabled = firingActive;
  step.EnableBoxEnabled = ticked;
  return step;
}

LaserLook LookOfLaser(bool firingActive, bool armedByUnit) {
  if (firingActive) return LaserLook::Firing;
  return armedByUnit ? LaserLook::Armed : LaserLook::Idle;
}

bool SupersededByStop(const std::string& command) { return command == "FL 2" || command == "EN 1"; }

bool LaserMustStopAtConnect(const PollReading& status, ModelFamily family) {
  if (status.State != ReplyState::Value) return true;
  StatusMasks masks;
  ApplyFamilyMasks(masks, family);
  const auto word = static_cast<std::uint32_t>(status.Value);
  return Reports(word, masks.LaserActive) || Reports(word, masks.LaserEnabled);
}

}  // namespace tarvix
