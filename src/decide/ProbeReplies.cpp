#include "decide/ProbeReplies.h"

#include <stdexcept>

#include "decide/EnergyRules.h"
#include "decide/ModelProfile.h"
#include "link/LineFormat.h"
#include "link/ModelTraits.h"

namespace tarvix {

int ReadSettingInteger(const std::string& query, const std::string& setting, const std::string& reply) {
  if (const auto value = ToInt32(reply)) return *value;
  throw SettingReadError(query, setting, reply, kExpectWholeNumber);
}

int StrToInt(const std::string& reply) {
  if (const auto value = ToInt32(reply)) return *value;
  throw std::invalid_argument("'" + reply + "' is not a valid integer value");
}

int RepRateLimitFromReply(const std::string& reply) {
  if (LacksCommand(reply)) return kRepRateLimitUnknown;
  return ReadSettingInteger("RR:MAX", "repetition rate limit", reply);
}

std::optional<std::string> Rv10LevelReset(const std::string& wavelengths) {
  // The energy rules' own command for these levels: every level 0 goes out as the
  // wavelength set lists them.
  EnergySettings zero;
  ModelTraits rv10;
  rv10.Family = ModelFamily::Rv10;
  return SetEnergyLevel(zero, 0, rv10, false, wavelengths).Command;
}

}  // namespace tarvix
