#pragma once
// The replies of a configuration pass (gathered by the probe sequence on the link
// worker, subsystems/ProbeSequence.h) and the plain rules that read some of them. The
// layout plan (LayoutPlan.h) and the settings plan (SettingsPlan.h) decide from them.

#include <exception>
#include <optional>
#include <string>

#include "decide/SettingReplies.h"

namespace tarvix {

// "EM?" and what follows it.
struct EnergyModeReplies {
  std::string Reply;  // "EM?"
  int Mode = 0;       // the unit's mode, read from Reply (0 when it lacks the command)
  std::string Trial;  // the trial "EM 1"; empty when it was not sent
};

// "PA?" and, on the ED family, the "PA " + value that writes the value back.
struct PolarizationReplies {
  std::string Reply;    // "PA?"
  std::string Restore;  // "PA " + value; empty when it was not sent
  int Value = 0;        // read from Reply (0 when it lacks the command)
};

// The replies of one pass. A stage is recorded once all of its exchanges are through;
// a sequence that an error ends keeps the stages before it and the error.
struct ProbeReplies {
  bool IdentityRead = false;                       // "ID?"
  std::optional<int> ServiceAccess;                // "SEC?", as an integer
  bool UseLimitSent = false;                       // "XL 1"
  bool AutoFocusReloaded = false;                  // RV-20: the reload ran
  std::optional<int> ZHomeSpeed;                   // "ZHS?" (RV-20)
  bool LevelsReset = false;                        // RV-20 and RV-10: the "BL" reset is through
  std::optional<EnergyModeReplies> EnergyMode;     // ED family
  std::optional<EnergyReading> Energy;             // "ED?" (ED family)
  std::optional<PolarizationReplies> Polarization; // ED family and RV-10
  std::optional<int> WavelengthCode;               // "SW?" (ED family)
  std::optional<std::string> TurretStatus;         // "TSS?" (RV-30)
  std::optional<int> Objectives;                   // "TNO?", as an integer (RV-20, RV-30)
  std::optional<int> SelectedObjective;            // "TOP?", 1-based (RV-20, RV-30)
  std::optional<int> RepRate;                      // "RR?"
  std::optional<int> RepRateLimit;                 // "RR:MAX?", 50 for "?"; 100 unasked on an RV-10
  std::optional<int> LaserEnable;                  // "EN?"
  std::optional<int> BurstCount;                   // "BC?"
  std::optional<int> PulseMode;                    // "PM?"
  std::optional<IlluminationReading> Illumination; // "IL?"
  std::optional<CutSizeReading> CutSize;           // "SP?"
  std::optional<std::string> Angle;                // "SA?"
  std::optional<int> AngleValue;                   // read from Angle, unless it lacks the command
  std::optional<std::string> Unlock;               // "PW?" (KTZ models), a number or "?"
  // The error that ended the sequence early; null when it ran to its end.
  std::exception_ptr Failure;
};

// The integer of a setting's reply; anything else is a SettingReadError naming the
// query and the setting.
int ReadSettingInteger(const std::string& query, const std::string& setting, const std::string& reply);

// The integer of a reply that must be a number; anything else throws
// std::invalid_argument ("'<reply>' is not a valid integer value").
int StrToInt(const std::string& reply);

// The upper limit of the repetition rate for a "RR:MAX" reply: 50 when the unit lacks
// the command, else the reply as an integer (a SettingReadError when it is none).
int RepRateLimitFromReply(const std::string& reply);
inline constexpr int kRv10RepRateLimit = 100;
inline constexpr int kRepRateLimitUnknown = 50;

// The RV-20's reset of its IR and green levels, whatever its wavelength set.
inline constexpr const char* kRv20LevelReset = "BL 0,0";
// The RV-10's reset: every level of its wavelength set at 0; nothing for a set outside
// the table.
std::optional<std::string> Rv10LevelReset(const std::string& wavelengths);

}  // namespace tarvix
