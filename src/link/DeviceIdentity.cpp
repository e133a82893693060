#include "link/DeviceIdentity.h"

#include "link/LineFormat.h"
#include "link/ModelTraits.h"

namespace tarvix {
namespace {

// Takes the next field off the front of the remaining reply. Without a "," left the
// field is empty and the remainder stays as it is.
std::string TakeField(std::string& rest) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string::npos) return {};
  std::string field = TrimRight(rest.substr(0, comma));
  rest.erase(0, comma + 1);
  return field;
}

}  // namespace

bool IsSupportedModel(const std::string& model) { return TraitsOf(model).Supported; }

void ParseIdentityReply(const std::string& reply, DeviceIdentity& id) {
  if (reply.size() <= 10) {
    const double slitSize = id.SlitSize;
    id = DeviceIdentity{};
    id.SlitSize = slitSize;
    return;
  }
  std::string rest = reply;
  id.SystemType = TakeField(rest);
  if (id.SystemType == "R40") {
    id.Model = "RV-40B";
    id.SystemType = "ORBA";
  } else {
    id.Model = TakeField(rest);
  }
  id.SerialText = TakeField(rest);
  const auto serial = ToInt32(id.SerialText);
  if (!serial) return;
  id.SerialNumber = *serial;
  id.FirmwareVersion = TakeField(rest);
  if (!TraitsOf(id.Model).ShortLayout) id.FpgaVersion = TakeField(rest);
  id.Wavelengths = TakeField(rest);
  id.SlitText = rest;
  // A slit text that does not start with a number leaves the slit size as it was;
  // the rest of the identity stands.
  if (const auto size = ToDouble(id.SlitText.substr(0, 3))) id.SlitSize = *size;
}

}  // namespace tarvix
