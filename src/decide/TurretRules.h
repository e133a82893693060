#pragma once
// What the turret buttons queue, as plain functions, and the widths the calibration
// switch gives the turret box and the window on the RV-30, whose compacted turret box
// holds the calibration group only while calibration is enabled.

#include <optional>
#include <string>

namespace tarvix {

inline constexpr const char* kTurretHomeCommand = "THM";
inline constexpr const char* kTurretStopCommand = "TST";
inline constexpr const char* kCalibrationWarning = "Warning, this will reset the objective positions";

// "TOP n" for the objective n (1-based).
std::string ObjectiveCommand(int objective);
// "TRM -" / "TRM +" followed directly by the step text as typed (empty is sent empty).
std::string TurretStepCommand(bool positive, const std::string& stepText);
// "TSC k," followed directly by the magnification in plain decimal.
std::string SetObjectivePositionCommand(int k, double magnification);

// The outer widths the calibration switch changes.
struct TurretWidths {
  int Group = 0;  // the turret box
  int Form = 0;   // the window's designed outer width

  friend bool operator==(const TurretWidths&, const TurretWidths&) = default;
};

class CalibrationWidths {
 public:
  // Checked: both widen by the calibration group's width; the widths before are kept.
  TurretWidths Enable(TurretWidths current, int calibrationWidth);
  // Unchecked: the widths from before the check, whatever happened meanwhile (a
  // configuration pass lays the box out afresh); narrowed by the calibration group's
  // width when no check came before.
  TurretWidths Disable(TurretWidths current, int calibrationWidth);

 private:
  std::optional<TurretWidths> former_;
};

}  // namespace tarvix
