#pragma once
// The panel's energy state and the one routine that turns it into the unit's energy
// command: "BL" with a level per wavelength on the RV-20 and RV-10, "ED" on the ED
// family (with the blend percentage and energy mode on blend models). Plain C++.

#include <optional>
#include <string>

#include "link/ModelTraits.h"

namespace tarvix {

struct EnergySettings {
  int IrLevel = 0;       // 1064 nm
  int GreenLevel = 0;    // 532 nm
  int UvLevel = 0;       // 355 nm, on "GRN/UV" and "IR/GRN/UV" units
  int DuvLevel = 0;      // 266 nm, on "GRN/DUV" and "IR/GRN/DUV" units
  bool BlendModeOn = false;
  int GeneralLevel = 0;  // ED family
  int LevelIndex = 0;    // 0 "Low", 1 "High"
  int WavelengthCode = 0;  // ED family: 1 IR, 2 green, 3 UV, 4 deep UV
  int EnergyMode = 0;    // "Normal", "High", "Weld"
  int BlendPercent = 0;  // blend models

  friend bool operator==(const EnergySettings&, const EnergySettings&) = default;
};

// The wavelength argument of the level just entered on an RV-20 or RV-10.
inline constexpr int kIr = 1064;
inline constexpr int kGreen = 532;
inline constexpr int kUv = 355;
inline constexpr int kDeepUv = 266;

// What a change leads to: at most one command, and the level fields to show again.
struct EnergyChange {
  std::optional<std::string> Command;
  bool ShowIr = false;
  bool ShowGreen = false;
  bool ShowUv = false;  // the UV field, which shows the deep-UV level on deep-UV units
};

// The family decides the command: the RV-20 and RV-10 take "BL", every other unit "ED".
// `blendModel` is the capability the layout found; `wavelengths` the unit's set.
EnergyChange SetEnergyLevel(EnergySettings& energy, int wavelength, const ModelTraits& traits,
                            bool blendModel, const std::string& wavelengths);

// The energy mode changed: blend models send their three-field "ED"; other ED-family
// units send "EM " + mode, the command that sets the mode.
EnergyChange EnergyModeChanged(EnergySettings& energy, int mode, const ModelTraits& traits,
                               bool blendModel, const std::string& wavelengths);

// Blend Mode ticked or unticked: IR and green back to 0, then the levels go out.
EnergyChange BlendModeChanged(EnergySettings& energy, bool on, const ModelTraits& traits,
                              bool blendModel, const std::string& wavelengths);

// The ED-family wavelength code of a wavelength button, by wavelength set; nothing for a
// set outside the table (the code stays as it is).
std::optional<int> WavelengthCodeOf(int buttonIndex, const std::string& wavelengths);

// The UV field edits the deep-UV level except on "GRN/UV" and "IR/GRN/UV" units.
bool UvFieldEditsUv(const std::string& wavelengths);

}  // namespace tarvix
