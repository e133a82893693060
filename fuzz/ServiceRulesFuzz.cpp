// The service window's readings of the wire and of the operator: the attenuator's
// hexadecimal reply, and the access-code entry against a configured code.
#include "FuzzCheck.h"
#include "decide/ServiceRules.h"

#include <cctype>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string reply = in.ConsumeRandomLengthString(64);
  const std::string detail = tarvix::fuzz::Escaped(reply);
  const auto word = tarvix::AttenuatorWordFromReply(reply);
  bool allHex = !reply.empty();
  for (char c : reply) allHex = allHex && std::isxdigit(static_cast<unsigned char>(c));
  if (!allHex) FUZZ_CHECK(!word, detail);
  // A word that reads back: its own hexadecimal text gives the same word.
  if (word) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", *word);
    FUZZ_CHECK(tarvix::AttenuatorWordFromReply(text) == word, detail);
  }

  const std::string code = in.ConsumeRandomLengthString(16);
  const std::string entry = in.ConsumeRemainingBytesAsString();
  const bool configured = in.ConsumeBool();
  const std::optional<std::string> setting = configured ? std::optional<std::string>(code) : std::nullopt;
  const bool matches = tarvix::AccessCodeMatches(setting, entry);
  const std::string codeDetail = tarvix::fuzz::Escaped(code) + " / " + tarvix::fuzz::Escaped(entry);
  // Only the configured, usable code itself opens access.
  FUZZ_CHECK(matches == (configured && tarvix::UsableAccessCode(setting) && entry == code), codeDetail);
  if (matches) {
    for (char c : entry) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, codeDetail);
  }
  return 0;
}
