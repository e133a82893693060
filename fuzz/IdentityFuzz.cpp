// Identity parsing: any "ID" reply, and replies laid out from known fields.
#include <cmath>
#include <vector>

#include "FuzzCheck.h"
#include "link/DeviceIdentity.h"
#include "link/LineFormat.h"
#include "link/ModelTraits.h"

using tarvix::DeviceIdentity;
using tarvix::fuzz::Escaped;

namespace {

DeviceIdentity Filled() {
  DeviceIdentity id;
  id.SystemType = "old-type";
  id.Model = "old-model";
  id.SerialText = "old-serial";
  id.SerialNumber = 77;
  id.FirmwareVersion = "old-fw";
  id.FpgaVersion = "old-fpga";
  id.Wavelengths = "old-wl";
  id.SlitText = "old-slit";
  id.SlitSize = 2.5;
  return id;
}

// Equality that also accepts NaN on both sides, which == would report as a difference.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// A field of the reply: no "," in it, nothing trimmable at its end.
bool IsField(const std::string& field) {
  // The cast to unsigned matters where char is signed: a byte such as 0xE9 would otherwise be
  // negative and count as trimmable.
  return field.find(',') == std::string::npos &&
         (field.empty() || static_cast<unsigned char>(field.back()) > ' ');
}

// Makes up to 12 fuzzed bytes into something that survives the parser unchanged. A comma would
// split the field in two, and blanks at the end would be trimmed on reading, so both are removed
// beforehand.
std::string Field(FuzzedDataProvider& in) {
  std::string f = in.ConsumeRandomLengthString(12);
  for (char& c : f)
    if (c == ',') c = ';';
  return tarvix::TrimRight(f);
}

bool Equal(const DeviceIdentity& a, const DeviceIdentity& b) {
  return a.SystemType == b.SystemType && a.Model == b.Model && a.SerialText == b.SerialText &&
         a.SerialNumber == b.SerialNumber && a.FirmwareVersion == b.FirmwareVersion &&
         a.FpgaVersion == b.FpgaVersion && a.Wavelengths == b.Wavelengths && a.SlitText == b.SlitText &&
         Same(a.SlitSize, b.SlitSize);
}

// Any reply.
void CheckAnyReply(const std::string& reply) {
  // The same starting values are kept aside, as the checks below compare against them wherever the
  // parser must not write.
  const DeviceIdentity before = Filled();
  DeviceIdentity id = before;
  tarvix::ParseIdentityReply(reply, id);
  const std::string detail = Escaped(reply);
  if (reply.size() <= 10) {
    // Too short for an identity: everything is cleared but the slit size.
    DeviceIdentity cleared;
    cleared.SlitSize = before.SlitSize;
    FUZZ_CHECK(Equal(id, cleared), detail);
    return;
  }
  // Every field is a piece of the reply (the R40 code form names itself).
  const bool r40 = id.SystemType == "ORBA" && id.Model == "RV-40B";
  // In the R40 form the type and model need not occur in the reply, so the search is waived for
  // all three fields; the shape of a field is still required.
  for (const std::string* f : {&id.SystemType, &id.Model, &id.SerialText}) {
    FUZZ_CHECK(r40 || reply.find(*f) != std::string::npos, detail);
    FUZZ_CHECK(IsField(*f), detail);
  }
  // The serial number is the gate of the parse. For "CV,RV-20,abc,1.0" the type, model and serial
  // text are taken, but the firmware version must still read "old-fw".
  const auto serial = tarvix::ToInt32(id.SerialText);
  if (!serial) {
    // A serial that is not an integer: everything after it keeps its value.
    FUZZ_CHECK(id.SerialNumber == before.SerialNumber && id.FirmwareVersion == before.FirmwareVersion &&
                   id.FpgaVersion == before.FpgaVersion && id.Wavelengths == before.Wavelengths &&
                   id.SlitText == before.SlitText && Same(id.SlitSize, before.SlitSize),
               detail);
    return;
  }
  FUZZ_CHECK(id.SerialNumber == *serial, detail);
  for (const std::string* f : {&id.FirmwareVersion, &id.Wavelengths, &id.SlitText})
    FUZZ_CHECK(reply.find(*f) != std::string::npos, detail);
  // The slit text is left out here: it is the rest of the reply, and may itself contain commas or
  // end in blanks.
  FUZZ_CHECK(IsField(id.FirmwareVersion) && IsField(id.Wavelengths), detail);
  // The short layout has no FPGA field, so the earlier value has to survive the parse.
  if (tarvix::TraitsOf(id.Model).ShortLayout) {
    FUZZ_CHECK(id.FpgaVersion == before.FpgaVersion, detail);
  } else {
    FUZZ_CHECK(IsField(id.FpgaVersion) && reply.find(id.FpgaVersion) != std::string::npos, detail);
  }
  // Whatever the slit text says, an infinity or NaN must not reach the slit size.
  FUZZ_CHECK(std::isfinite(id.SlitSize), detail);
}

}  // namespace

// Uses each input twice: first as a raw reply, then as the source of fields for a well-formed one.
// The first finds bad handling of odd text, the second checks that each field lands in its own
// place.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckAnyReply(std::string(reinterpret_cast<const char*>(data), size));

  // A reply laid out from fields: the identity holds those fields.
  FuzzedDataProvider in(data, size);
  static const std::vector<std::string> kModels = {"RV-10",  "RV-20",   "RV-30",     "RV-40",
                                                   "RV-40B", "KTZ-100", "KTZ-100BL", "XY-1"};
  DeviceIdentity sent;
  // A coin toss picks a known value or fuzzed text, here and for the model; random bytes alone
  // would hardly ever spell a designation that selects a layout.
  sent.SystemType = in.ConsumeBool() ? "CV" : Field(in);
  // "R40" announces the code form, in which the parser sets type and model itself, so the fields
  // would not come back as sent.
  if (sent.SystemType == "R40") sent.SystemType = "CV";
  sent.Model = in.ConsumeBool() ? kModels[in.ConsumeIntegralInRange<std::size_t>(0, kModels.size() - 1)] : Field(in);
  sent.SerialNumber = in.ConsumeIntegral<std::int32_t>();
  // The text is made from the number, so the two always agree and negative serials are covered.
  sent.SerialText = std::to_string(sent.SerialNumber);
  sent.FirmwareVersion = Field(in);
  // The layout follows from the model alone, as in the parser. A short reply has six fields and a
  // long one seven, with the FPGA version after the firmware.
  const bool shortLayout = tarvix::TraitsOf(sent.Model).ShortLayout;
  if (!shortLayout) sent.FpgaVersion = Field(in);
  sent.Wavelengths = Field(in);
  // Has to be the last read from the provider, since it takes everything that is left.
  sent.SlitText = in.ConsumeRemainingBytesAsString();
  std::string reply =
      sent.SystemType + "," + sent.Model + "," + sent.SerialText + "," + sent.FirmwareVersion + ",";
  if (!shortLayout) reply += sent.FpgaVersion + ",";
  reply += sent.Wavelengths + "," + sent.SlitText;
  // Replies this short are cleared rather than parsed, which CheckAnyReply has already covered.
  if (reply.size() <= 10) return 0;
  DeviceIdentity id = Filled();
  tarvix::ParseIdentityReply(reply, id);
  const std::string detail = Escaped(reply);
  FUZZ_CHECK(id.SystemType == sent.SystemType && id.Model == sent.Model, detail);
  FUZZ_CHECK(id.SerialText == sent.SerialText && id.SerialNumber == sent.SerialNumber, detail);
  FUZZ_CHECK(id.FirmwareVersion == sent.FirmwareVersion && id.Wavelengths == sent.Wavelengths, detail);
  FUZZ_CHECK(id.FpgaVersion == (shortLayout ? "old-fpga" : sent.FpgaVersion), detail);
  FUZZ_CHECK(id.SlitText == sent.SlitText, detail);
  // The size comes from the first three characters of the slit text: "4.75" gives 4.7. When they
  // are not a number, the earlier 2.5 stays.
  const auto slit = tarvix::ToDouble(sent.SlitText.substr(0, 3));
  FUZZ_CHECK(Same(id.SlitSize, slit ? *slit : 2.5), detail);
  return 0;
}
