/*
 * Decides what a numeric entry leads to, from a table with one row per field. On Return,
 * DecideReturn converts the text, tests the range and builds the command of the actions it can
 * complete alone; for the energy, cut-size and store-only actions Command stays empty and the
 * caller acts on the row's Action. RestoredText gives the text for a refused entry, and
 * DecideLeave reads a field that is left, without a range test. The caller keeps the last accepted
 * values and supplies the slit size.
 */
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
