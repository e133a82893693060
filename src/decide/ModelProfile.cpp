/*
 * Turns a unit's replies, codes and identity into plain decisions: counts, field and selector
 * plans, captions and label texts. Results depend on the arguments alone, and no state is kept
 * between calls. Codes are matched as exact, case-sensitive text, and a wavelength set or maker
 * code that matches nothing falls through to a default instead of an error. A reply is first
 * tested for "?" where a refused command has its own meaning, and only then read as a number.
 */
#include "decide/ModelProfile.h"

#include <charconv>

namespace tarvix {

namespace {

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

std::string TrimSpaces(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Half of n, rounded to the nearest integer with halves to the even neighbour.
int HalfRoundedEven(int n) {
  const int half = n / 2;
  if (n % 2 == 0) return half;
  // n / 2 lies exactly between half and half + 1 (or half - 1 for a negative n).
  const int other = n > 0 ? half + 1 : half - 1;
  // Picks the even one of the two candidates: 5 gives 2 and 7 gives 4.
  return half % 2 == 0 ? half : other;
}

}  // namespace

bool LacksCommand(const std::string& reply) { return Contains(reply, "?"); }

int ObjectiveCountFromReply(int reply) {
  if (reply == 0 || reply == -1 || reply > 6) return 4;
  return reply;
}

LevelFieldPlan Rv10LevelFields(const std::string& wavelengths) {
  using F = FieldChange;
  if (wavelengths == "IR/GRN") return {F::Show, F::Show, F::Hide, false};
  if (wavelengths == "GRN/UV") return {F::Hide, F::Show, F::Show, false};
  if (wavelengths == "GRN/DUV") return {F::Hide, F::Show, F::Show, true};
  if (wavelengths == "IR/GRN/UV") return {F::Show, F::Show, F::Show, false};
  if (wavelengths == "IR/GRN/DUV") return {F::Show, F::Show, F::Show, true};
  // An unknown set yields the member defaults, so the three fields stay unchanged and the label
  // flag is false.
  return {};
}

WavelengthSelectorPlan EdWavelengthSelector(const std::string& wavelengths, bool blendModel) {
  if (!blendModel) {
    if (wavelengths == "IR/GRN") return {{"IR", "Green"}, true};
    if (wavelengths == "GRN/UV") return {{"Green", "UV"}, true};
    if (wavelengths == "GRN/DUV") return {{"Green", "DUV"}, true};
  }
  // A blend model skips the pair tests above, so its selector is hidden even for "IR/GRN".
  if (blendModel || wavelengths == "IR" || wavelengths == "GRN" || wavelengths == "UV" ||
      wavelengths == "DUV")
    return {{}, false};
  // Any other set (three wavelengths, or an unknown text) leaves an empty selector shown.
  return {{}, true};
}

std::optional<bool> UnlockedFromPwReply(const std::string& reply) {
  // This must come before the parse, because "?" is no number and would end as nullopt.
  if (LacksCommand(reply)) return true;
  const std::string text = TrimSpaces(reply);
  double value = 0.0;
  const char* const end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so ptr must reach the end: "1.0"
  // unlocks, while "1 x" gives nullopt.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value == 1.0;
}

std::string MakerName(const std::string& systemType) {
  return systemType == "CV" ? "Corvane" : "";
}

std::string WindowCaption(const DeviceIdentity& identity, const std::string& fileVersion,
                          int portNumber) {
  const std::string tail = "  SW Ver: " + fileVersion + " ComPort: " + std::to_string(portNumber);
  if (identity.SystemType == "ORBA") return "R40" + tail;
  return MakerName(identity.SystemType) + " Model " + identity.Model + tail;
}

std::string DemoWindowCaption(const std::string& fileVersion) {
  return " Software Ver: " + fileVersion + " ComPort: Demo";
}

SystemInfoTexts SystemInfoLabelTexts(const DeviceIdentity& identity) {
  return {"Serial Number: " + std::to_string(identity.SerialNumber),
          "Firmware Ver: " + identity.FirmwareVersion, "Wavelengths: " + identity.Wavelengths,
          "Slit Size: " + identity.SlitText};
}

std::string FpgaVersionText(const DeviceIdentity& identity) {
  return "FPGA Ver: " + identity.FpgaVersion;
}

int CentredLeft(int boxWidth, int fieldWidth) {
  // The halves are rounded separately: box 103 and field 50 give 52 - 25 = 27. A field wider than
  // the box gives a negative edge.
  return HalfRoundedEven(boxWidth) - HalfRoundedEven(fieldWidth);
}

}  // namespace tarvix
