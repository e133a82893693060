/*
 * Turns a changed energy value or mode into at most one command plus the level fields to show
 * again. The caller stores an entered value in EnergySettings first; SetEnergyLevel then either
 * sends the stored values as "ED" or adjusts the levels in place and sends them as "BL". Mode
 * changes that need the full command go through the same routine with wavelength 0, which matches
 * none of the wavelength constants.
 */
#include "decide/EnergyRules.h"

#include <algorithm>

namespace tarvix {
namespace {

bool TakesBlendLevels(const ModelTraits& traits) {
  return traits.Family == ModelFamily::Rv20 || traits.Family == ModelFamily::Rv10;
}

// Lowers two levels by `excess` in all, as evenly as integers allow; a level stops at 0
// and the other gives the rest.
void LowerTwo(int& a, int& b, int excess) {
  // With a = 100, b = 500 and an excess of 300 the halves are 150 each; a can give only 100, so b
  // gives 200 and the levels end at 0 and 300.
  int fromA = excess / 2;
  int fromB = excess - fromA;
  if (fromA > a) {
    fromB += fromA - a;
    fromA = a;
  }
  if (fromB > b) {
    // The min keeps a from going negative when both levels together hold less than the excess;
    // both then end at 0.
    fromA = std::min(a, fromA + (fromB - b));
    fromB = b;
  }
  a -= fromA;
  b -= fromB;
}

// Blend Mode on and more than 1000 in all: the levels not entered give way.
void KeepTotal(EnergySettings& e, int wavelength, const std::string& w) {
  // A total of exactly 1000 is left alone. Above it, a wavelength that matches no branch, such as
  // the 0 of a mode change, reaches the last else and clears all four levels.
  const int total = e.IrLevel + e.GreenLevel + e.UvLevel + e.DuvLevel;
  if (total <= 1000) return;
  const int excess = total - 1000;
  // In a two-wavelength set the other level takes what the entry leaves: IR 700 with green 500
  // makes 1200, so green becomes 300.
  if (w == "IR/GRN" && wavelength == kIr) e.GreenLevel = 1000 - e.IrLevel;
  else if (w == "IR/GRN" && wavelength == kGreen) e.IrLevel = 1000 - e.GreenLevel;
  else if (w == "GRN/UV" && wavelength == kUv) e.GreenLevel = 1000 - e.UvLevel;
  else if (w == "GRN/UV" && wavelength == kGreen) e.UvLevel = 1000 - e.GreenLevel;
  else if (w == "GRN/DUV" && wavelength == kDeepUv) e.GreenLevel = 1000 - e.DuvLevel;
  else if (w == "GRN/DUV" && wavelength == kGreen) e.DuvLevel = 1000 - e.GreenLevel;
  else if (w == "IR/GRN/UV" && wavelength == kIr) LowerTwo(e.GreenLevel, e.UvLevel, excess);
  else if (w == "IR/GRN/UV" && wavelength == kGreen) LowerTwo(e.IrLevel, e.UvLevel, excess);
  else if (w == "IR/GRN/UV" && wavelength == kUv) LowerTwo(e.IrLevel, e.GreenLevel, excess);
  else if (w == "IR/GRN/DUV" && wavelength == kIr) LowerTwo(e.GreenLevel, e.DuvLevel, excess);
  else if (w == "IR/GRN/DUV" && wavelength == kGreen) LowerTwo(e.IrLevel, e.DuvLevel, excess);
  else if (w == "IR/GRN/DUV" && wavelength == kDeepUv) LowerTwo(e.IrLevel, e.GreenLevel, excess);
  else e.IrLevel = e.GreenLevel = e.UvLevel = e.DuvLevel = 0;
}

// Blend Mode off: the level entered stays, the others go to 0.
void KeepOnlyEntered(EnergySettings& e, int wavelength) {
  // Wavelength 0 matches none of these, so a mode change with Blend Mode off clears all four
  // levels.
  if (wavelength != kIr) e.IrLevel = 0;
  if (wavelength != kGreen) e.GreenLevel = 0;
  if (wavelength != kUv) e.UvLevel = 0;
  if (wavelength != kDeepUv) e.DuvLevel = 0;
}

std::string Join(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
  return text;
}

// The levels go out in the order of the set's name: "IR/GRN" at 700 and 300 gives "BL 700,300". A
// set outside these five gives no command and no field to show.
EnergyChange BlendLevelsCommand(const EnergySettings& e, const std::string& w) {
  EnergyChange c;
  if (w == "IR/GRN") {
    c.Command = "BL " + Join({e.IrLevel, e.GreenLevel});
    c.ShowIr = c.ShowGreen = true;
  } else if (w == "GRN/UV") {
    c.Command = "BL " + Join({e.GreenLevel, e.UvLevel});
    c.ShowGreen = c.ShowUv = true;
  } else if (w == "GRN/DUV") {
    c.Command = "BL " + Join({e.GreenLevel, e.DuvLevel});
    c.ShowGreen = c.ShowUv = true;
  } else if (w == "IR/GRN/UV") {
    c.Command = "BL " + Join({e.IrLevel, e.GreenLevel, e.UvLevel});
    c.ShowIr = c.ShowGreen = c.ShowUv = true;
  } else if (w == "IR/GRN/DUV") {
    c.Command = "BL " + Join({e.IrLevel, e.GreenLevel, e.DuvLevel});
    c.ShowIr = c.ShowGreen = c.ShowUv = true;
  }
  return c;
}

}  // namespace

EnergyChange SetEnergyLevel(EnergySettings& e, int wavelength, const ModelTraits& traits,
                            bool blendModel, const std::string& wavelengths) {
  // Without blending, `wavelength` goes into the "ED" text as given, so it must be the unit's code
  // and not nanometres: code 2, level index 1 and level 500 give "ED 2,1,500".
  if (!TakesBlendLevels(traits)) {
    EnergyChange c;
    c.Command = blendModel ? "ED " + Join({e.BlendPercent, e.EnergyMode, e.GeneralLevel})
                           : "ED " + Join({wavelength, e.LevelIndex, e.GeneralLevel});
    return c;
  }
  if (e.BlendModeOn) KeepTotal(e, wavelength, wavelengths);
  else KeepOnlyEntered(e, wavelength);
  return BlendLevelsCommand(e, wavelengths);
}

EnergyChange EnergyModeChanged(EnergySettings& e, int mode, const ModelTraits& traits,
                               bool blendModel, const std::string& wavelengths) {
  // Stored before the command is built, because a blend model's "ED" carries the mode from the
  // settings.
  e.EnergyMode = mode;
  // Returning here also keeps the placeholder wavelength 0 out of the "ED" text of a unit without
  // blending.
  if (!TakesBlendLevels(traits) && !blendModel) {
    EnergyChange c;
    c.Command = "EM " + std::to_string(mode);
    return c;
  }
  return SetEnergyLevel(e, 0, traits, blendModel, wavelengths);
}

EnergyChange BlendModeChanged(EnergySettings& e, bool on, const ModelTraits& traits,
                              bool blendModel, const std::string& wavelengths) {
  // UV and deep UV are left to SetEnergyLevel. On a "GRN/UV" unit that takes "BL", with UV at 400,
  // ticking sends "BL 0,400" and unticking sends "BL 0,0".
  e.IrLevel = 0;
  e.GreenLevel = 0;
  e.BlendModeOn = on;
  return SetEnergyLevel(e, 0, traits, blendModel, wavelengths);
}

// Index 0 is the first wavelength in the set's name and any other index the second. Sets of three
// have no entry.
std::optional<int> WavelengthCodeOf(int buttonIndex, const std::string& w) {
  if (w == "IR/GRN") return buttonIndex == 0 ? 1 : 2;
  if (w == "GRN/UV") return buttonIndex == 0 ? 2 : 3;
  if (w == "GRN/DUV") return buttonIndex == 0 ? 2 : 4;
  return std::nullopt;
}

bool UvFieldEditsUv(const std::string& w) { return w == "GRN/UV" || w == "IR/GRN/UV"; }

}  // namespace tarvix
