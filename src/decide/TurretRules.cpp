/*
 * Builds the turret's command texts and carries the widths from before calibration from Enable to
 * the next Disable.
 */
#include "decide/TurretRules.h"

namespace tarvix {

std::string ObjectiveCommand(int objective) { return "TOP " + std::to_string(objective); }

std::string TurretStepCommand(bool positive, const std::string& stepText) {
  return std::string("TRM ") + (positive ? "+" : "-") + stepText;
}

std::string SetObjectivePositionCommand(int k, double magnification) {
  // The cast drops the fraction, so 2.5 is sent as 2.
  return "TSC " + std::to_string(k) + "," + std::to_string(static_cast<long long>(magnification));
}

TurretWidths CalibrationWidths::Enable(TurretWidths current, int calibrationWidth) {
  former_ = current;
  return {current.Group + calibrationWidth, current.Form + calibrationWidth};
}

TurretWidths CalibrationWidths::Disable(TurretWidths current, int calibrationWidth) {
  const TurretWidths restored =
      former_.value_or(TurretWidths{current.Group - calibrationWidth, current.Form - calibrationWidth});
  // Forgotten once used, so a further Disable narrows the current widths instead of restoring old
  // ones.
  former_.reset();
  return restored;
}

}  // namespace tarvix
