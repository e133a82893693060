// Integer conversion of replies: ToInt32 against a plain reading of its rules, and
// round trips of the texts the panel itself produces.
#include <cinttypes>
#include <optional>

#include "FuzzCheck.h"
#include "link/LineFormat.h"

using tarvix::fuzz::Escaped;

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The rules, read one character at a time: leading spaces, at most one sign, then
// "$", "0x" or "0X" and hexadecimal digits (the 32-bit word, a sign negating it), or
// decimal digits within the 32-bit range; nothing after the digits.
std::optional<std::int32_t> Reference(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = hex ? HexDigit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
  }
  if (hex) {
    const auto word = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - word : word);
  }
  if (negative) {
    if (magnitude > 2147483648ull) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude > 2147483647ull) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

std::string Show(const std::optional<std::int32_t>& v) { return v ? std::to_string(*v) : "none"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto value = tarvix::ToInt32(text);
  const auto expected = Reference(text);
  FUZZ_CHECK(value == expected, Escaped(text) + " gave " + Show(value) + ", rules say " + Show(expected));
  // Decimal text of the value reads back as the same value.
  if (value) FUZZ_CHECK(tarvix::ToInt32(std::to_string(*value)) == value, Escaped(text));

  // Any 32-bit number, as decimal and in the three hexadecimal notations.
  if (size >= 4) {
    std::uint32_t word = 0;
    for (int k = 0; k < 4; ++k) word = (word << 8) | data[k];
    const auto number = static_cast<std::int32_t>(word);
    char hex[16];
    FUZZ_CHECK(tarvix::ToInt32(std::to_string(number)) == number, std::to_string(number));
    std::snprintf(hex, sizeof hex, "$%" PRIX32, word);
    FUZZ_CHECK(tarvix::ToInt32(hex) == number, hex);
    std::snprintf(hex, sizeof hex, "0x%" PRIx32, word);
    FUZZ_CHECK(tarvix::ToInt32(hex) == number, hex);
    std::snprintf(hex, sizeof hex, "0X%" PRIX32, word);
    FUZZ_CHECK(tarvix::ToInt32(hex) == number, hex);
  }
  return 0;
}
