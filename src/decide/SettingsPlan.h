#pragma once
// The unit's settings as the panel shows them, decided without the window: from the
// replies of a configuration pass (ProbeReplies.h), the plan says what each control
// shows, which last accepted values the entry fields fall back to, and the energy state
// after the pass. Plain C++; SettingsApply fills the window from it.
//
// Stages whose replies did not come (a pass that an unreadable reply ended) leave their
// controls as they are.
//
//   every unit    Magnification "1" (the unit is not asked)
//   RV-20         Home Speed from "ZHS"; the Relative Step falls back to 1 (its text
//                 stays); IR and green levels 0 (the UV level keeps the panel's value)
//   ED family     energy mode from "EM"; from "ED" the wavelength code and level step,
//                 or on blend models the blend percentage and energy mode; the general
//                 level; polarization from "PA" when it stays available; the wavelength
//                 button from "SW"
//   RV-10         polarization from "PA"; every level 0, the set's fields showing it
//   RV-20, RV-30  the objective from "TOP"
//   every unit    rate and its limit, enable, burst count, pulse mode, illumination
//                 levels, X and Y size, and the angle unless the unit lacks it

#include <optional>
#include <string>
#include <vector>

#include "decide/EnergyRules.h"
#include "decide/ProbeReplies.h"
#include "link/DeviceIdentity.h"
#include "link/ModelTraits.h"

namespace tarvix {

// One entry field: the text it shows and the value it falls back to. The energy fields
// keep theirs in the energy state (SettingsPlan::Energy) and have no LastAccepted here.
struct FieldFill {
  std::string Name;
  std::optional<std::string> Text;  // nothing: the text stays
  std::optional<double> LastAccepted;

  friend bool operator==(const FieldFill&, const FieldFill&) = default;
};

struct SettingsPlan {
  std::vector<FieldFill> Fields;  // in the order of the pass
  EnergySettings Energy;          // the energy state after the pass
  std::optional<int> EnergyModeIndex;  // EnergyModeSel (a blend model's "ED")
  std::optional<int> LevelStepIndex;   // EnergyLvlSel
  std::optional<int> WavelengthIndex;  // WavelengthSel
  std::optional<int> ObjectiveIndex;   // ObjSelect: "TOP" - 1; out of range selects none
  std::optional<int> StoredObjective;  // "TOP", 1-based
  std::optional<double> RepRate;       // RepRateAdj, assigned before its limit
  std::optional<double> RepRateLimit;
  std::optional<bool> LaserEnabled;    // LaserEnableBtn
  std::optional<int> BurstCount;       // BurstCountAdj
  std::optional<int> PulseMode;        // the stored pulse mode and SystemModeSel's index
};

// The wavelength button that an "SW" code selects: 1 → first; 2 → second on "IR/GRN",
// first on "GRN/UV" and "GRN/DUV"; 3 and 4 → second; anything else selects nothing new.
std::optional<int> WavelengthIndexFromCode(int code, const std::string& wavelengths);

// `before` is the energy state as the pass found it.
SettingsPlan PlanSettings(const DeviceIdentity& identity, const ModelTraits& traits,
                          const ProbeReplies& replies, const EnergySettings& before);

}  // namespace tarvix
