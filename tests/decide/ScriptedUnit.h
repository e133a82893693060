#pragma once
// A scripted unit for the layout tests: its identity and the replies of the probe
// sequence, as a pass would gather them.

#include <functional>
#include <string>

#include "decide/ProbeReplies.h"
#include "link/DeviceIdentity.h"
#include "link/ModelTraits.h"

namespace tarvix::testing {

// A unit: its identity and what it answers. MakeUnit answers every probe of its model:
// no energy mode, polarization or turret ("?"), four objectives, an angle, no lock.
struct Unit {
  DeviceIdentity identity;
  ProbeReplies replies;
};

inline Unit MakeUnit(const std::string& model, const std::string& wavelengths = "IR/GRN",
                     const std::string& systemType = "CV") {
  Unit unit;
  unit.identity.SystemType = systemType;
  unit.identity.Model = model;
  unit.identity.SerialNumber = 20417;
  unit.identity.FirmwareVersion = "3.12";
  unit.identity.FpgaVersion = "A7";
  unit.identity.Wavelengths = wavelengths;
  unit.identity.SlitText = "1.5 mm";
  unit.identity.SlitSize = 1.5;
  const ModelTraits traits = TraitsOf(model);
  ProbeReplies& r = unit.replies;
  r.IdentityRead = true;
  r.ServiceAccess = 0;
  r.UseLimitSent = true;
  if (traits.Family == ModelFamily::EdFamily) {
    r.EnergyMode = EnergyModeReplies{"?", 0, ""};
    r.Polarization = PolarizationReplies{"?", ""};
    if (traits.Rv30) r.TurretStatus = "?";
  }
  if (traits.Family == ModelFamily::Rv10) r.Polarization = PolarizationReplies{"?", ""};
  if (traits.TurretQuery) r.Objectives = 4;
  r.Angle = "0";
  if (traits.Ktz) r.Unlock = "?";
  return unit;
}

inline Unit With(Unit unit, const std::function<void(ProbeReplies&)>& change) {
  change(unit.replies);
  return unit;
}

// Energy mode read as `mode`, the trial "EM 1" answered with `trial`.
inline std::function<void(ProbeReplies&)> EnergyMode(int mode, const std::string& trial = "OK") {
  return [=](ProbeReplies& r) { r.EnergyMode = EnergyModeReplies{std::to_string(mode), mode, trial}; };
}
inline std::function<void(ProbeReplies&)> Polarization(const std::string& reply,
                                                       const std::string& restore = "OK") {
  return [=](ProbeReplies& r) { r.Polarization = PolarizationReplies{reply, restore}; };
}

}  // namespace tarvix::testing
