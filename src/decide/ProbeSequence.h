#pragma once
// The exchanges of a configuration pass, in the order they go out, and the replies they
// bring. Plain C++ over the exchange routines; the layout plan (LayoutPlan.h) and the
// settings plan (SettingsPlan.h) decide from the replies.
//
//   every unit    "ID?" (the identity), "SEC?", "XL 1"
//   RV-20         the auto-focus and Z settings reload (ten queries, injected); "ZHS?";
//                 "BL 0,0" (the IR and green levels reset)
//   ED family     "EM?"; unless it lacks the command: the trial "EM 1" and, unless
//                 that is refused, "EM " + the mode read; "ED?"; "PA?"; unless it lacks
//                 the command: "PA " + the value read; "SW?"
//     RV-30       "TSS?"
//   RV-10         "PA?"; the levels reset by wavelength set ("BL 0,0" or "BL 0,0,0";
//                 nothing for a set outside the table)
//   RV-20, RV-30  "TNO?", "TOP?"
//   every unit    "RR?"; "RR:MAX?" except on an RV-10 (limit 100, not asked)
//                 "EN?", "BC?", "PM?", "IL?", "SP?", "SA?"
//   KTZ models    "PW?"
//
// That makes 25 exchanges on an RV-20 (26 with the closing "FL 0"), 12 on an RV-10, and
// 15 to 21 on the ED family.
//
// Integer queries read a reply that is no number as 0. The "EM", "ED", "PA", "RR:MAX",
// "IL", "SP" and "SA" replies (unless they lack the command) and the "PW" reply must
// read as their layout says: one that does not ends the sequence right there with a
// SettingReadError (SettingReplies.h) naming the setting. Setting commands ("XL 1",
// "EM ...", "PA ...", "BL ...") go out although commands are inhibited for the pass.

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "decide/SettingReplies.h"

#include "link/DeviceIdentity.h"
#include "link/ModelTraits.h"

namespace tarvix {

class Communication;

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

// The integer of a reply that must be a number; anything else throws
// std::invalid_argument ("'<reply>' is not a valid integer value").
int StrToInt(const std::string& reply);

// Queries "ID" into the identity (fields the reply does not reach keep their values)
// and sets the traits of its model.
void ReadIdentity(Communication& comm, DeviceIdentity& identity, ModelTraits& traits);

// The RV-20's auto-focus and Z settings reload: it queries and shows those settings
// itself, in its place in the sequence.
using AutoFocusReload = std::function<void()>;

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

// Runs the sequence above: the identity and its traits are refreshed first, and the
// traits choose the rest. Errors do not propagate: the sequence stops at the exchange
// that failed and the error comes back in Failure, with the replies gathered before it.
ProbeReplies QueryUnit(Communication& comm, DeviceIdentity& identity, ModelTraits& traits,
                       const AutoFocusReload& reloadAutoFocus = {});

}  // namespace tarvix
