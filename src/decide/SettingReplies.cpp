/*
 * Takes comma-separated replies apart and builds the error for one that does not read. Each reader
 * splits at the first comma, converts every part, and returns a reading only when all parts
 * convert, so a caller never gets a half-filled one. The readers themselves do not throw; the
 * caller turns an empty result into a SettingReadError, whose text comes from SettingReadMessage.
 */
#include "decide/SettingReplies.h"

#include "link/LineFormat.h"

namespace tarvix {
namespace {

// The reply cut at its first comma: the part before it (right-trimmed) and the rest.
struct Split {
  std::string Head;
  std::string Rest;
};

// Only Head is trimmed; Rest goes on as it came, further commas included, so it can be split
// again. A reply without a comma gives nothing, while "7," gives Head "7" and an empty Rest.
std::optional<Split> AtFirstComma(const std::string& reply) {
  const auto comma = reply.find(',');
  if (comma == std::string::npos) return std::nullopt;
  return Split{TrimRight(reply.substr(0, comma)), reply.substr(comma + 1)};
}

}  // namespace

std::optional<EnergyReading> ReadEnergyReply(const std::string& reply) {
  const auto first = AtFirstComma(reply);
  if (!first) return std::nullopt;
  // The second split works on what the first left: "5 ,20,3" gives "5" and "20,3", then "20" and
  // "3", so the reading is {5, 20, 3}. A fourth part would stay in the last text, which must
  // convert as one integer.
  const auto second = AtFirstComma(first->Rest);
  if (!second) return std::nullopt;
  const auto a = ToInt32(first->Head);
  const auto b = ToInt32(second->Head);
  const auto c = ToInt32(second->Rest);
  if (!a || !b || !c) return std::nullopt;
  return EnergyReading{*a, *b, *c};
}

std::optional<IlluminationReading> ReadIlluminationReply(const std::string& reply) {
  const auto parts = AtFirstComma(reply);
  if (!parts) return std::nullopt;
  const auto coax = ToInt32(parts->Head);
  const auto backlight = ToInt32(parts->Rest);
  if (!coax || !backlight) return std::nullopt;
  return IlluminationReading{*coax, *backlight};
}

std::optional<CutSizeReading> ReadCutSizeReply(const std::string& reply) {
  const auto parts = AtFirstComma(reply);
  if (!parts) return std::nullopt;
  const auto x = ToDouble(parts->Head);
  const auto y = ToDouble(parts->Rest);
  if (!x || !y) return std::nullopt;
  return CutSizeReading{*x, *y};
}

std::string SettingReadMessage(const std::string& query, const std::string& setting,
                               const std::string& reply, const std::string& expected) {
  // A box stays readable whatever came: a long reply (a flooded line) is elided.
  constexpr std::size_t kShownReplyMax = 40;
  // The cut is made before Printable, so the limit counts bytes of the reply and not the
  // characters they are shown as. A reply of exactly 40 bytes is shown whole.
  const std::string printable = reply.size() > kShownReplyMax
                                    ? Printable(reply.substr(0, kShownReplyMax)) + "..."
                                    : Printable(reply);
  const std::string shown = reply.empty() ? "nothing" : "'" + printable + "'";
  return "The unit's settings were not all loaded: the " + setting + " could not be read. The unit answered \"" +
         query + "\" with " + shown + ", where " + expected +
         " was expected.\n\nThe panel shows the settings read before it and goes on polling; Tools > Refresh "
         "loads them again.";
}

SettingReadError::SettingReadError(const std::string& query, const std::string& setting,
                                   const std::string& reply, const std::string& expected)
    : std::runtime_error(SettingReadMessage(query, setting, reply, expected)), query_(query), setting_(setting) {}

}  // namespace tarvix
