// Decimal conversion of replies: ToDouble on any bytes, and the round trip of what it
// accepts through FormatGeneral.
#include <charconv>
#include <cmath>
#include <cstring>

#include "FuzzCheck.h"
#include "link/LineFormat.h"

using tarvix::fuzz::Escaped;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto value = tarvix::ToDouble(text);
  if (!value) return 0;
  FUZZ_CHECK(std::isfinite(*value), Escaped(text));

  // What is accepted is a plain decimal number between spaces: digits, a point, an
  // exponent, and at most one sign in front.
  std::size_t begin = text.find_first_not_of(' ');
  const std::size_t end = text.find_last_not_of(' ') + 1;
  FUZZ_CHECK(begin != std::string::npos && begin < end, Escaped(text));
  for (std::size_t i = begin; i < end; ++i)
    FUZZ_CHECK(std::strchr("0123456789.eE+-", text[i]) != nullptr && text[i] != '\0', Escaped(text));
  if (text[begin] == '+' || text[begin] == '-') ++begin;
  FUZZ_CHECK(begin < end && text[begin] != '+' && text[begin] != '-', "two signs in " + Escaped(text));

  // The shown form reads back as the value rounded to 15 significant digits, or as the
  // value itself where that rounding is beyond the range of a double.
  const std::string shown = tarvix::FormatGeneral(*value);
  const auto back = tarvix::ToDouble(shown);
  FUZZ_CHECK(back.has_value(), Escaped(text) + " shown as " + shown);
  char digits15[40];
  const auto r = std::to_chars(digits15, digits15 + sizeof digits15, *value, std::chars_format::scientific, 14);
  const auto rounded = tarvix::ToDouble(std::string(digits15, r.ptr));
  FUZZ_CHECK(*back == (rounded ? *rounded : *value), Escaped(text) + " shown as " + shown);
  return 0;
}
