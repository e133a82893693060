/*
 * Holds stateless rules: lists whose positions are bit numbers, a strict reading of a hexadecimal
 * word, and the test an entry must pass to open service access. AccessCodeMatches runs
 * UsableAccessCode itself, so a caller need not check the configured code first.
 */
#include "decide/ServiceRules.h"

#include <charconv>

#include "link/LineFormat.h"

namespace tarvix {

const std::vector<std::string>& AxisStatusItems() {
  // The three Spare entries in a row hold bits 5 to 7, which keeps Motor Installed at bit 8;
  // dropping one would shift every later label.
  static const std::vector<std::string> items = {
      "Stepping", "Limit A",         "Limit B", "Direction",  "In Range",     "Spare",
      "Spare",    "Spare",           "Motor Installed", "Homing", "Calibrated", "Backlash Move"};
  return items;
}

const std::vector<std::string>& AttenuatorStatusItems() {
  static const std::vector<std::string> items = {"Bus Active",      "Motor Active", "Motor Homing",
                                                 "Motor Installed", "Motor Fault",  "Limit A",
                                                 "Shutter Closed",  "Limit B"};
  return items;
}

std::optional<std::uint32_t> AttenuatorWordFromReply(std::string_view reply) {
  if (reply.empty()) return std::nullopt;
  for (char c : reply) {
    const bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hexDigit) return std::nullopt;
  }
  std::uint32_t word = 0;
  // With only hex digits left, size alone can fail: "FFFFFFFF" fits, "100000000" is out of range.
  const auto [end, error] = std::from_chars(reply.data(), reply.data() + reply.size(), word, 16);
  if (error != std::errc{} || end != reply.data() + reply.size()) return std::nullopt;
  return word;
}

std::string TemperatureCaption(const char* caption, double value) {
  return caption + FormatGeneral(value) + " C";
}

bool UsableAccessCode(const std::optional<std::string>& configured) {
  if (!configured || configured->empty()) return false;
  // Read as unsigned, so that bytes from 0x80 up pass; as negative chars they would count as below
  // 0x20.
  for (unsigned char c : *configured) {
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool AccessCodeMatches(const std::optional<std::string>& configured, std::string_view entry) {
  // Has to come before the dereference below, and keeps an empty entry from equalling an empty
  // code.
  if (!UsableAccessCode(configured)) return false;
  const std::string& code = *configured;
  // Every byte of the longer text is looked at, whatever differs first.
  const std::size_t length = std::max(code.size(), entry.size());
  // Unequal lengths count as a difference from the start: the shorter text is padded with zero
  // bytes, so a trailing zero byte in the entry would otherwise match.
  unsigned difference = code.size() == entry.size() ? 0u : 1u;
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char a = i < code.size() ? static_cast<unsigned char>(code[i]) : 0;
    const unsigned char b = i < entry.size() ? static_cast<unsigned char>(entry[i]) : 0;
    difference |= static_cast<unsigned>(a ^ b);
  }
  return difference == 0;
}

bool ShowServiceWindowNow(bool pending, const ModelTraits& traits) {
  return pending && traits.ServiceWindowOpensItself;
}

}  // namespace tarvix
