#include "decide/EntryFields.h"

#include <cfenv>
#include <cmath>

#include "link/LineFormat.h"

namespace tarvix {
namespace {

using A = FieldAction;

// Cuts the fraction off toward zero, so 2.9 becomes "2", and avoids the six decimals
// std::to_string writes for a double. The value must fit a long long.
std::string Integer(double value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

const std::vector<EntryField>& EntryFields() {
  // The three flags after the bounds are, in order, HighFromSlit, Decimal and BoundsOnInteger. A
  // prefix carries its own trailing space, since the value is appended directly. The table is
  // static, so pointers into it stay valid while the program runs.
  static const std::vector<EntryField> fields = {
      {"IRLevelAdj", "IR Level", true, 0, 1000, false, false, false, A::EnergyIr},
      {"GreenLevelAdj", "Green Level", true, 0, 1000, false, false, false, A::EnergyGreen},
      {"UVLevelAdj", "UV Level", true, 0, 1000, false, false, false, A::EnergyUv},
      {"GeneralEnergyAdj", "Level", true, 0, 1000, false, false, false, A::EnergyGeneral},
      {"PolarizationAdj", "Polarization", false, -900, 900, false, false, false, A::QueueInteger, "PA "},
      {"BlendPercentKTZadj", "Blend %", true, 0, 1000, false, false, false, A::EnergyBlend},
      {"CoaxIllumAdj", "Coax Level", true, 0, 1000, false, false, false, A::QueueText, "IL 0 "},
      {"BacklightIllumAdj", "Backlight Level", true, 0, 1000, false, false, false, A::QueueText, "IL 1 "},
      {"ZAxisActiveSpeedEdit", "Active Speed", true, 40, 5000, false, false, false, A::QueueText, "AAS "},
      {"ZAxisHomeSpeedEdit", "Home Speed", true, 40, 5000, false, false, false, A::QueueText, "ZHS "},
      {"ZAxisStepAmountEdit", "Relative Step", true, 1, 1000000, false, false, false, A::StoreOnly},
      {"PostHomePosEdit", "Post Home Position(um)", true, 10, 50000, false, true, true, A::QueuePostHome},
      {"AFTargetRangeEdit", "Target Range", true, 1, 5000, false, false, false, A::QueueText, "AFT "},
      {"AFFocusRangeEdit", "Focus Range", true, 1, 5000, false, false, false, A::QueueText, "AFR "},
      {"AFDockingRangeEdit", "Docking Range", true, 1, 5000, false, false, false, A::QueueText, "ADR "},
      {"AFHighSpeedEdit", "High Speed", true, 40, 5000, false, false, false, A::QueueText, "AHS "},
      {"AFLowSpeedEdit", "Low Speed", true, 40, 5000, false, false, false, A::QueueText, "ALS "},
      {"StepOffsetEdit", "Step Offset", false, -32767, 32767, false, false, false, A::QueueText, "ZCO "},
      {"MagnificationEdit", "Magnification", true, 1, 100, false, false, false, A::QueueCutSize, "", true},
      {"XSizeEdit", "X Size", false, 0, 0, true, true, false, A::QueueCutSize, "", true},
      {"YSizeEdit", "Y Size", false, 0, 0, true, true, false, A::QueueCutSize, "", true},
      {"AngleEdit", "Angle", false, -450, 450, false, false, false, A::QueueInteger, "SA "},
  };
  return fields;
}

// Returns null for an unknown name; the match is exact, including case.
const EntryField* FindEntryField(const std::string& name) {
  for (const EntryField& f : EntryFields()) {
    if (name == f.Name) return &f;
  }
  return nullptr;
}

namespace {

struct FieldWords {
  const char* Name;
  const char* Unit;  // empty where the unit's scale has no unit of its own
  const char* Sets;
};

// The units the panel shows or sends (um/sec beside the speeds, um in the post-home
// position's caption); where the unit takes a plain number, the hint says so.
const FieldWords kWords[] = {
    {"IRLevelAdj", "", "the IR (1064 nm) energy level"},
    {"GreenLevelAdj", "", "the green (532 nm) energy level"},
    {"UVLevelAdj", "", "the UV (355 nm) or deep-UV (266 nm) energy level"},
    {"GeneralEnergyAdj", "", "the energy level of the selected wavelength"},
    {"PolarizationAdj", "", "the polarization angle"},
    {"BlendPercentKTZadj", "", "the blend share of the two wavelengths"},
    {"CoaxIllumAdj", "", "the coaxial illumination level"},
    {"BacklightIllumAdj", "", "the back-light illumination level"},
    {"ZAxisActiveSpeedEdit", "um/sec", "the speed of the Z axis's jogs and steps"},
    {"ZAxisHomeSpeedEdit", "um/sec", "the speed at which the Z axis homes"},
    {"ZAxisStepAmountEdit", "", "how far the Z axis's Step buttons move it"},
    {"PostHomePosEdit", "um", "where the Z axis goes after homing"},
    {"AFTargetRangeEdit", "", "the auto focus's target window"},
    {"AFFocusRangeEdit", "", "the auto focus's focus window"},
    {"AFDockingRangeEdit", "", "the auto focus's docking window"},
    {"AFHighSpeedEdit", "um/sec", "the auto focus's high speed"},
    {"AFLowSpeedEdit", "um/sec", "the auto focus's low speed"},
    {"StepOffsetEdit", "", "the turret's step offset"},
    {"MagnificationEdit", "", "the magnification of the cut size"},
    {"XSizeEdit", "", "the cut's X size"},
    {"YSizeEdit", "", "the cut's Y size"},
    {"AngleEdit", "", "the cut's angle"},
};

const FieldWords* WordsOf(const EntryField& field) {
  for (const FieldWords& w : kWords) {
    if (std::string(w.Name) == field.Name) return &w;
  }
  return nullptr;
}

std::string Bound(const EntryField& field, double value) {
  return field.Decimal ? FormatGeneral(value) : Integer(value);
}

}  // namespace

std::string RangeText(const EntryField& field, double slitSize) {
  const double high = field.HighFromSlit ? 1000 * slitSize : field.High;
  std::string text = Bound(field, field.Low) + " to " + Bound(field, high);
  const FieldWords* words = WordsOf(field);
  if (words != nullptr && *words->Unit != '\0') text += std::string(" ") + words->Unit;
  return text;
}

std::string WhatItSets(const EntryField& field) {
  const FieldWords* words = WordsOf(field);
  return words != nullptr ? words->Sets : field.Caption;
}

std::string FieldHint(const EntryField& field, double slitSize) {
  std::string hint = std::string(field.Caption) + ": " + WhatItSets(field) + ".\nRange " +
                     RangeText(field, slitSize);
  if (field.HighFromSlit) hint += " (up to 1000 times the slit size)";
  hint += ".\n";
  if (field.Action == FieldAction::StoreOnly) {
    hint += "Return keeps it for the Step buttons; Escape puts back the value kept before.";
  } else if (field.LeaveStores) {
    hint += "Return sends the cut size; a value left with Tab goes with the next one. Escape "
            "puts back the value last sent.";
  } else {
    hint += "Return sends it; Escape puts back the value last sent.";
  }
  return hint;
}

std::string RefusalNote(const EntryField& field, const std::string& typed, double slitSize,
                        const std::string& putBack) {
  return typed + " is out of range (" + RangeText(field, slitSize) + "): " + putBack + " put back";
}

std::string NotAnInteger(const std::string& text) { return "'" + text + "' is not a valid integer value"; }

std::string NotAFloat(const std::string& text) {
  return "'" + text + "' is not a valid floating point value";
}

ReturnDecision DecideReturn(const EntryField& field, const std::string& text, double slitSize) {
  ReturnDecision d;
  double value = 0;
  // A decimal field whose bounds are tested on an integer takes the other branch, so text that
  // does not read as an integer gives the integer error.
  if (field.Decimal && !field.BoundsOnInteger) {
    const auto number = ToDouble(text);
    if (!number) {
      d.Outcome = ReturnDecision::Kind::ConversionError;
      d.Error = NotAFloat(text);
      return d;
    }
    value = *number;
  } else {
    const auto number = ToInt32(text);
    if (!number) {
      d.Outcome = ReturnDecision::Kind::ConversionError;
      d.Error = NotAnInteger(text);
      return d;
    }
    value = *number;
  }
  // A slit size of 2.5 allows up to 2500. With a slit size of 0 the upper bound is 0 as well, and
  // since Low is 0 in those rows, no other number is accepted.
  const double high = field.HighFromSlit ? 1000 * slitSize : field.High;
  if (value > high || value < field.Low) {
    d.Outcome = ReturnDecision::Kind::Refused;
    return d;
  }
  if (field.BoundsOnInteger) {
    // Accepted as a whole number, stored as the decimal number the text reads as.
    value = ToDouble(text).value_or(value);
  }
  d.Outcome = ReturnDecision::Kind::Accepted;
  d.Value = value;
  switch (field.Action) {
    case FieldAction::QueueText:
      // The text goes out exactly as typed, in whatever form the conversion accepted; QueueInteger
      // writes the number anew.
      d.Command = field.Prefix + text;
      break;
    case FieldAction::QueueInteger:
      d.Command = field.Prefix + Integer(value);
      break;
    case FieldAction::QueuePostHome: {
      // Tenths, the nearest integer with halves to the even neighbour.
      const int mode = std::fegetround();
      // nearbyint follows the current rounding mode, so the mode is set for this one call and then
      // put back; left changed, it would affect later floating-point work.
      std::fesetround(FE_TONEAREST);
      const double tenths = std::nearbyint(value / 0.1);
      std::fesetround(mode);
      // An entry of 25 gives 25 / 0.1 = 250 and so "ZPH 250", the reverse of the reload, which
      // shows a reply of 250 as 25.
      d.Command = "ZPH " + Integer(tenths);
      break;
    }
    default:
      break;
  }
  return d;
}

std::string RestoredText(const EntryField& field, double lastAccepted) {
  return field.Decimal ? FormatGeneral(lastAccepted) : Integer(lastAccepted);
}

LeaveDecision DecideLeave(const EntryField& field, const std::string& text) {
  LeaveDecision d;
  // Only Decimal counts here, so a field with BoundsOnInteger is read as a decimal number, unlike
  // on Return. Either Value or Error is filled, not both.
  if (field.Decimal) {
    d.Value = ToDouble(text);
    if (!d.Value) d.Error = NotAFloat(text);
  } else if (const auto n = ToInt32(text)) {
    d.Value = *n;
  } else {
    d.Error = NotAnInteger(text);
  }
  return d;
}

// The magnification loses any fraction while the sizes keep theirs: 5, 12.5 and 20 give "SP
// 5,12.5,20".
std::string CutSizeCommand(double magnification, double xSize, double ySize) {
  return "SP " + Integer(magnification) + "," + FormatGeneral(xSize) + "," + FormatGeneral(ySize);
}

}  // namespace tarvix
