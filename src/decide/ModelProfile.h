#pragma once
// Model profiles: the per-wavelength-set choices, the capability rules and the texts of
// the caption and the System Information box. Which layout a unit gets follows from its
// ModelTraits (link/ModelTraits.h). Plain C++; the layout plan (LayoutPlan.h) is made
// of these decisions.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/DeviceIdentity.h"

namespace tarvix {

// A reply containing "?" means the unit does not know the command.
bool LacksCommand(const std::string& reply);

// Capability flags, each set from the reply to one query while the panel is laid out.
struct CapabilityFlags {
  bool PolarizationAvailable = false;  // "PA" (RV-10, ED family)
  bool EnergyModeAvailable = false;    // "EM" and the trial "EM 1" (ED family)
  bool TurretFitted = false;           // always on the RV-20, "TSS" on the RV-30
  bool AngleAvailable = true;          // "SA" (all models)
  bool LaserUnlocked = false;          // "PW" (KTZ models); also set by the unlock check
  int ObjectiveCount = 6;              // "TNO" (RV-20, RV-30); the form is designed with six
  bool BlendModel = false;             // the designation contains "BL" (ED family)

  friend bool operator==(const CapabilityFlags&, const CapabilityFlags&) = default;
};

// The number of objectives offered for a "TNO" reply: 0, -1 and anything above 6
// become 4; other values are taken as they are (a negative count offers none).
int ObjectiveCountFromReply(int reply);

// How one RV-10 level field changes for a wavelength set.
enum class FieldChange { Unchanged, Show, Hide };

struct LevelFieldPlan {
  FieldChange Ir = FieldChange::Unchanged;
  FieldChange Green = FieldChange::Unchanged;
  FieldChange Uv = FieldChange::Unchanged;
  bool DeepUvLabel = false;  // the UV field edits the deep-UV level: label "DUV Level"
};

// The RV-10 level fields by wavelength set ("IR/GRN", "GRN/UV", "GRN/DUV",
// "IR/GRN/UV", "IR/GRN/DUV"); any other set changes nothing.
LevelFieldPlan Rv10LevelFields(const std::string& wavelengths);

inline constexpr const char* kDeepUvLevelLabel = "DUV Level";

// The ED family's wavelength selector: its items and whether it is visible.
struct WavelengthSelectorPlan {
  std::vector<std::string> Items;
  bool Visible = true;
};

WavelengthSelectorPlan EdWavelengthSelector(const std::string& wavelengths, bool blendModel);

// The laser-unlock rule for a "PW" reply: true (unlocked) when it contains "?" or reads
// as the decimal number 1, false for any other number, nothing when the reply is not a
// number at all.
std::optional<bool> UnlockedFromPwReply(const std::string& reply);

// "Corvane" for the maker code "CV", else empty.
std::string MakerName(const std::string& systemType);

// The window caption of an identified unit: maker + " Model " + model + "  SW Ver: " +
// version + " ComPort: " + port; the R40 code form (system type "ORBA") reads
// "R40  SW Ver: " + version + " ComPort: " + port.
std::string WindowCaption(const DeviceIdentity& identity, const std::string& fileVersion,
                          int portNumber);

// The caption in demo mode.
std::string DemoWindowCaption(const std::string& fileVersion);

// Texts of the System Information labels.
struct SystemInfoTexts {
  std::string SerialNumber;
  std::string FirmwareVersion;
  std::string Wavelengths;
  std::string SlitSize;
};

SystemInfoTexts SystemInfoLabelTexts(const DeviceIdentity& identity);
std::string FpgaVersionText(const DeviceIdentity& identity);

inline constexpr const char* kDemoSerialNumberText = "Serial Number: 1234";
inline constexpr const char* kDemoFirmwareText = "Firmware Ver: 1.00";

// Left edge that centres a field in a box: round(box / 2) - round(field / 2), halves
// rounded to the even neighbour.
int CentredLeft(int boxWidth, int fieldWidth);

}  // namespace tarvix
