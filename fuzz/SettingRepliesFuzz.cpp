// The replies of the configuration pass that carry several numbers ("ED", "IL", "SP"),
// the rate-limit rule and the message of a reply the pass cannot read.
#include <algorithm>
#include <cmath>
#include <string>

#include "FuzzCheck.h"
#include "decide/ModelProfile.h"
#include "decide/ProbeReplies.h"
#include "decide/SettingReplies.h"
#include "decide/SettingsPlan.h"
#include "link/LineFormat.h"

using tarvix::fuzz::Escaped;

namespace {

std::size_t Commas(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')); }

void CheckReadings(const std::string& reply) {
  using namespace tarvix;
  const std::string detail = Escaped(reply);
  // Whatever reads comes back the same when written the unit's way.
  if (const auto e = ReadEnergyReply(reply)) {
    FUZZ_CHECK(Commas(reply) >= 2, detail);
    const std::string again = std::to_string(e->First) + "," + std::to_string(e->Second) + "," + std::to_string(e->Level);
    FUZZ_CHECK(ReadEnergyReply(again) == e, detail);
  }
  if (const auto il = ReadIlluminationReply(reply)) {
    FUZZ_CHECK(Commas(reply) >= 1, detail);
    FUZZ_CHECK(ReadIlluminationReply(std::to_string(il->Coax) + "," + std::to_string(il->Backlight)) == il, detail);
  }
  if (const auto sp = ReadCutSizeReply(reply)) {
    FUZZ_CHECK(Commas(reply) >= 1, detail);
    FUZZ_CHECK(std::isfinite(sp->XSize) && std::isfinite(sp->YSize), detail);
    // The sizes show in the general format, which reads back.
    FUZZ_CHECK(ReadCutSizeReply(FormatGeneral(sp->XSize) + "," + FormatGeneral(sp->YSize)).has_value(), detail);
  }
  // No comma, no reading.
  if (Commas(reply) == 0) {
    FUZZ_CHECK(!ReadEnergyReply(reply) && !ReadIlluminationReply(reply) && !ReadCutSizeReply(reply), detail);
  }
}

void CheckRateLimit(const std::string& reply) {
  using namespace tarvix;
  const std::string detail = Escaped(reply);
  try {
    const int limit = RepRateLimitFromReply(reply);
    if (LacksCommand(reply)) FUZZ_CHECK(limit == 50, detail);
    else FUZZ_CHECK(ToInt32(reply) == limit, detail);
  } catch (const SettingReadError& e) {
    FUZZ_CHECK(!LacksCommand(reply) && !ToInt32(reply), detail);
    FUZZ_CHECK(e.Query() == "RR:MAX", detail);
  }
}

// The reply shows in the box as printable text: none of its bytes can start a line.
void CheckMessage(const std::string& reply) {
  using namespace tarvix;
  const std::string message = SettingReadMessage("IL", "illumination levels", reply, kExpectTwoWholeNumbers);
  const std::string detail = Escaped(reply);
  const auto firstBreak = message.find('\n');
  FUZZ_CHECK(firstBreak != std::string::npos, detail);
  const std::string head = message.substr(0, firstBreak);
  FUZZ_CHECK(std::none_of(head.begin(), head.end(), [](char c) { return c == '\r' || c == '\0'; }), detail);
  FUZZ_CHECK(head.find("the illumination levels could not be read") != std::string::npos, detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckReadings(text);
  CheckRateLimit(text);
  CheckMessage(text);

  FuzzedDataProvider in(data, size);
  const int code = in.ConsumeIntegral<int>();
  const std::string set = in.ConsumeRemainingBytesAsString();
  const auto index = tarvix::WavelengthIndexFromCode(code, set);
  FUZZ_CHECK(!index || *index == 0 || *index == 1, Escaped(set));
  FUZZ_CHECK(index.has_value() == (code == 1 || code == 3 || code == 4 ||
                                   (code == 2 && (set == "IR/GRN" || set == "GRN/UV" || set == "GRN/DUV"))),
             Escaped(set));
  return 0;
}
