/*
 * Turns the replies of one pass into a plan of what the panel shows and which energy state it
 * keeps, without talking to the unit. The planner starts from the energy state before the pass and
 * overwrites only what a recorded reply supports, so a pass that ended early leaves the rest as it
 * was. Run applies the model family's part first, then the objective, then the settings common to
 * all models, and fields are listed in that order.
 */
#include "decide/SettingsPlan.h"

#include "decide/ModelProfile.h"
#include "link/LineFormat.h"

namespace tarvix {
namespace {

class Planner {
 public:
  // Identity, traits and replies are held by reference and must outlive the planner; the energy
  // state is copied into the plan, so the caller's own is not changed.
  Planner(const DeviceIdentity& identity, const ModelTraits& traits, const ProbeReplies& replies,
          const EnergySettings& before)
      : identity_(identity), traits_(traits), r_(replies) {
    plan_.Energy = before;
  }

  SettingsPlan Run() {
    // Without an identity the traits choose nothing reliable, so the plan goes back with the
    // earlier energy state and no fields.
    if (!r_.IdentityRead) return plan_;
    Field("MagnificationEdit", 1);
    switch (traits_.Family) {
      case ModelFamily::Rv20: Rv20(); break;
      case ModelFamily::EdFamily: EdFamily(); break;
      case ModelFamily::Rv10: Rv10(); break;
      case ModelFamily::None: break;
    }
    if (r_.SelectedObjective) {
      // The reply is stored as it came, while the index counts from 0: a reply of 3 stores 3 and
      // selects index 2.
      plan_.StoredObjective = *r_.SelectedObjective;
      // Any 32-bit reply, the most negative included, without overflow: below 1 is
      // no objective, and selects none.
      plan_.ObjectiveIndex = *r_.SelectedObjective >= 1 ? *r_.SelectedObjective - 1 : -1;
    }
    Common();
    return plan_;
  }

 private:
  // The field shows the integer and falls back to it.
  void Field(const std::string& name, int value) { plan_.Fields.push_back({name, std::to_string(value), value}); }
  // An energy field: its value lives in the energy state.
  void EnergyField(const std::string& name, int value) {
    // No fallback value is given here, unlike in Field, so the number is not held in two places.
    plan_.Fields.push_back({name, std::to_string(value), std::nullopt});
  }

  void Rv20() {
    if (r_.ZHomeSpeed) {
      Field("ZAxisHomeSpeedEdit", *r_.ZHomeSpeed);
      // No text is planned for this field, only the fallback value 1.
      plan_.Fields.push_back({"ZAxisStepAmountEdit", std::nullopt, 1});
    }
    // If the pass stopped before the reset was through, the levels keep their earlier values and
    // their fields are left out, though the home speed above may already be planned.
    if (!r_.LevelsReset) return;
    plan_.Energy.IrLevel = 0;
    plan_.Energy.GreenLevel = 0;
    EnergyField("IRLevelAdj", 0);
    EnergyField("GreenLevelAdj", 0);
  }

  void EdFamily() {
    EnergySettings& e = plan_.Energy;
    if (r_.EnergyMode && !LacksCommand(r_.EnergyMode->Reply)) e.EnergyMode = r_.EnergyMode->Mode;
    if (r_.Energy) {
      // The same three numbers mean different things by model. For "30,1,80" a blend model takes
      // 30 as blend percentage and 1 as energy mode, replacing the mode from "EM"; any other takes
      // 30 as wavelength code and 1 as level step. The general level is 80 for both.
      if (traits_.Blend) {
        e.BlendPercent = r_.Energy->First;
        e.EnergyMode = r_.Energy->Second;
        plan_.EnergyModeIndex = e.EnergyMode;
        EnergyField("BlendPercentKTZadj", e.BlendPercent);
      } else {
        e.WavelengthCode = r_.Energy->First;
        e.LevelIndex = r_.Energy->Second;
        plan_.LevelStepIndex = e.LevelIndex;
      }
      e.GeneralLevel = r_.Energy->Level;
      EnergyField("GeneralEnergyAdj", e.GeneralLevel);
    }
    if (r_.Polarization && !LacksCommand(r_.Polarization->Reply)) {
      // Shown only while polarization stays available: the restoring command was taken.
      const bool available = !LacksCommand(r_.Polarization->Restore);
      // The value stays as the fallback even when the restoring command was refused and the field
      // gets no text.
      const int value = r_.Polarization->Value;
      plan_.Fields.push_back(
          {"PolarizationAdj", available ? std::optional<std::string>(std::to_string(value)) : std::nullopt, value});
    }
    // Must follow the energy reading: on a model without blend this code replaces the one just
    // taken from "ED", and the index is worked out from the final code.
    if (r_.WavelengthCode) {
      e.WavelengthCode = *r_.WavelengthCode;
      plan_.WavelengthIndex = WavelengthIndexFromCode(e.WavelengthCode, identity_.Wavelengths);
    }
  }

  void Rv10() {
    if (r_.Polarization && !LacksCommand(r_.Polarization->Reply)) Field("PolarizationAdj", r_.Polarization->Value);
    if (!r_.LevelsReset) return;
    EnergySettings& e = plan_.Energy;
    e.IrLevel = e.GreenLevel = e.UvLevel = e.DuvLevel = 0;
    // The fields of the set's reset command show 0: the energy rules' own table.
    EnergySettings zero = e;
    const EnergyChange reset = SetEnergyLevel(zero, 0, traits_, false, identity_.Wavelengths);
    if (reset.ShowIr) EnergyField("IRLevelAdj", 0);
    if (reset.ShowGreen) EnergyField("GreenLevelAdj", 0);
    if (reset.ShowUv) EnergyField("UVLevelAdj", 0);
  }

  void Common() {
    if (r_.RepRate) plan_.RepRate = *r_.RepRate;
    if (r_.RepRateLimit) plan_.RepRateLimit = *r_.RepRateLimit;
    // Only a reply of exactly 1 counts as enabled; any other number gives false.
    if (r_.LaserEnable) plan_.LaserEnabled = *r_.LaserEnable == 1;
    if (r_.BurstCount) plan_.BurstCount = *r_.BurstCount;
    if (r_.PulseMode) plan_.PulseMode = *r_.PulseMode;
    if (r_.Illumination) {
      Field("CoaxIllumAdj", r_.Illumination->Coax);
      Field("BacklightIllumAdj", r_.Illumination->Backlight);
    }
    if (r_.CutSize) {
      plan_.Fields.push_back({"XSizeEdit", FormatGeneral(r_.CutSize->XSize), r_.CutSize->XSize});
      plan_.Fields.push_back({"YSizeEdit", FormatGeneral(r_.CutSize->YSize), r_.CutSize->YSize});
    }
    if (r_.AngleValue) Field("AngleEdit", *r_.AngleValue);
  }

  const DeviceIdentity& identity_;
  const ModelTraits& traits_;
  const ProbeReplies& r_;
  SettingsPlan plan_;
};

}  // namespace

// The index is a place within the wavelength pair, so code 2 depends on the set: it is second in
// "IR/GRN" (1) but first in "GRN/UV" (0). Codes 1, 3 and 4 give the same index whatever the set.
// The set names must match exactly, and code 2 with another set, or an unlisted code, gives
// nothing.
std::optional<int> WavelengthIndexFromCode(int code, const std::string& wavelengths) {
  switch (code) {
    case 1: return 0;
    case 2:
      if (wavelengths == "IR/GRN") return 1;
      if (wavelengths == "GRN/UV" || wavelengths == "GRN/DUV") return 0;
      return std::nullopt;
    case 3:
    case 4: return 1;
    default: return std::nullopt;
  }
}

SettingsPlan PlanSettings(const DeviceIdentity& identity, const ModelTraits& traits,
                          const ProbeReplies& replies, const EnergySettings& before) {
  return Planner(identity, traits, replies, before).Run();
}

}  // namespace tarvix
