#pragma once
// The numeric entry fields as one table, and what Return, leaving a field and a refused
// entry decide for each: plain C++, applied to the edits by the entry-field controller.

#include <optional>
#include <string>
#include <vector>

namespace tarvix {

// What an accepted entry leads to.
enum class FieldAction {
  QueueText,      // prefix + the text as typed
  QueueInteger,   // prefix + the converted integer in plain decimal
  QueuePostHome,  // "ZPH " + the value in tenths, halves to the even neighbour
  QueueCutSize,   // the "SP" command with all three current cut-size values
  EnergyIr,       // the energy routine, for the IR level
  EnergyGreen,
  EnergyUv,       // the UV or deep-UV level, by the unit's wavelength set
  EnergyGeneral,  // the ED family's level, with the selected wavelength
  EnergyBlend,    // a blend model's blend percentage
  StoreOnly,      // kept for the Z-axis step
};

struct EntryField {
  const char* Name;
  const char* Caption;
  bool DigitsOnly;
  double Low;
  double High;
  bool HighFromSlit = false;    // the bound is 1000 x the slit size instead
  bool Decimal = false;         // its last accepted value is a decimal number
  bool BoundsOnInteger = false; // bounds tested on the text read as an integer first
  FieldAction Action = FieldAction::QueueText;
  const char* Prefix = "";
  bool LeaveStores = false;     // leaving it stores the text without a range test
};

// The 22 fields that commit on Return (the turret's relative step has no Return rule).
const std::vector<EntryField>& EntryFields();
const EntryField* FindEntryField(const std::string& name);

struct ReturnDecision {
  enum class Kind { ConversionError, Refused, Accepted };
  Kind Outcome = Kind::Refused;
  std::string Error;                   // the conversion error's text
  double Value = 0;                    // the new last accepted value
  std::optional<std::string> Command;  // for the queue actions other than "SP"
};

// Return in a field: convert, test the upper bound first, then the lower (inclusive).
ReturnDecision DecideReturn(const EntryField& field, const std::string& text, double slitSize);

// The text a refused entry brings back: plain decimal, or the general number format for
// the decimal fields.
std::string RestoredText(const EntryField& field, double lastAccepted);

// Leaving a cut-size field: its text read as the field's kind, or the conversion error.
struct LeaveDecision {
  std::optional<double> Value;
  std::string Error;
};
LeaveDecision DecideLeave(const EntryField& field, const std::string& text);

// "SP m,x,y": the magnification in plain decimal, the sizes in the general format.
std::string CutSizeCommand(double magnification, double xSize, double ySize);

// What the operator is told about a field: its range as text ("40 to 5000 um/sec"), with
// the bound of the cut sizes worked out from the slit size; what the field sets; and the
// whole hint (what it sets, the range, how it is sent).
std::string RangeText(const EntryField& field, double slitSize);
std::string WhatItSets(const EntryField& field);
std::string FieldHint(const EntryField& field, double slitSize);

// The note shown beside a field whose entry was put back for being out of range.
std::string RefusalNote(const EntryField& field, const std::string& typed, double slitSize,
                        const std::string& putBack);

// The conversion errors, in the wording the operator knows.
std::string NotAnInteger(const std::string& text);
std::string NotAFloat(const std::string& text);

}  // namespace tarvix
