// The general number format: any double, from its eight bytes.
#include <charconv>
#include <cmath>
#include <cstring>

#include "FuzzCheck.h"
#include "link/LineFormat.h"

namespace {

// Count of significant digits in a plain or exponent text.
int SignificantDigits(const std::string& text) {
  std::string digits;
  for (const char c : text) {
    if (c == 'e') break;
    if (c >= '0' && c <= '9') digits += c;
  }
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const auto last = digits.find_last_not_of('0');
  // Trailing zeros of a whole number in plain notation are places, not digits.
  return static_cast<int>(last - first + 1);
}

std::string Scientific(double value, int decimals) {
  char text[40];
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, decimals);
  return std::string(text, r.ptr);
}

double Read(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  const std::string shown = tarvix::FormatGeneral(value);
  const std::string detail = Scientific(value, 16) + " shown as " + shown;
  if (!std::isfinite(value)) return 0;

  // Short, and made of digits, a point, an exponent and signs only.
  FUZZ_CHECK(!shown.empty() && shown.size() <= 24, detail);
  for (const char c : shown) FUZZ_CHECK(std::strchr("0123456789.e+-", c) != nullptr && c != '\0', detail);

  // Reads back as the value rounded to 15 significant digits: the value itself
  // whenever 15 digits are enough for it, and where that rounding would leave the
  // range of a double (next to the largest one), the value itself too.
  const auto back = tarvix::ToDouble(shown);
  FUZZ_CHECK(back.has_value(), detail);
  const auto rounded = tarvix::ToDouble(Scientific(value, 14));
  FUZZ_CHECK(rounded ? *back == *rounded : *back == value, detail);

  // The fewest digits that do so.
  const int digits = SignificantDigits(shown);
  FUZZ_CHECK(digits <= (rounded ? 15 : 17), detail);
  if (digits > 1 && *back == value) FUZZ_CHECK(Read(Scientific(value, digits - 2)) != value, detail);
  return 0;
}
