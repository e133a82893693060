// The shown form of lines: whatever the line, and whatever is pasted into it, the log and
// the terminal never show the argument of a password ("PW") or access-code ("SEC") line.
#include <algorithm>

#include "FuzzCheck.h"
#include "link/LineFormat.h"

using tarvix::fuzz::Escaped;

namespace {

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

char AnyCase(FuzzedDataProvider& in, char c) {
  return in.ConsumeBool() ? static_cast<char>(c - 'A' + 'a') : c;
}

// A secret that cannot be made of the line's other parts: longer than any of them,
// and without the ";" and ":" that every target part carries.
constexpr const char* kSecret = "#Zq81-wWs#";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Any line: each of its CR- or LF-ended parts is shown whole, or cut right after a
  // command word's first letters "PW" or "SEC"; the breaks themselves stay.
  {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string shown = tarvix::ShownForm(line);
    std::size_t from = 0;
    std::size_t at = 0;
    for (;;) {
      const std::size_t lineEnd = std::min(line.find_first_of("\r\n", from), line.size());
      const std::size_t shownEnd = std::min(shown.find_first_of("\r\n", at), shown.size());
      const std::string part = line.substr(from, lineEnd - from);
      const std::string shownPart = shown.substr(at, shownEnd - at);
      FUZZ_CHECK(part.compare(0, shownPart.size(), shownPart) == 0, Escaped(line));
      if (shownPart != part) {
        std::string word;
        for (std::size_t i = shownPart.size(); i > 0 && IsWordCharacter(shownPart[i - 1]); --i)
          word.insert(word.begin(), static_cast<char>(shownPart[i - 1] & ~0x20));
        FUZZ_CHECK(word == "PW" || word == "SEC", Escaped(line) + " shown as " + Escaped(shown));
      }
      FUZZ_CHECK((lineEnd == line.size()) == (shownEnd == shown.size()), Escaped(line));
      if (lineEnd == line.size()) break;
      FUZZ_CHECK(line[lineEnd] == shown[shownEnd], Escaped(line));
      from = lineEnd + 1;
      at = shownEnd + 1;
    }
    FUZZ_CHECK(tarvix::ShownForm(shown) == shown, Escaped(line));
  }

  // A password or access-code line built from the fuzzed bytes: leading blanks, any
  // targets (";XX:" with any two characters, "XX:" with letters and digits), blanks,
  // the word in any letter case, one character that is not a letter or digit, any
  // bytes but a line break, and the secret.
  FuzzedDataProvider in(data, size);
  std::string line(in.ConsumeIntegralInRange<int>(0, 3), in.ConsumeBool() ? ' ' : '\t');
  const int parts = in.ConsumeIntegralInRange<int>(0, 4);
  for (int p = 0; p < parts; ++p) {
    const char a = in.ConsumeIntegral<char>();
    const char b = in.ConsumeIntegral<char>();
    if (p == 0 || in.ConsumeBool()) {
      line += std::string{';', a, b, ':'};
    } else {
      line += std::string{IsWordCharacter(a) ? a : 'H', IsWordCharacter(b) ? b : '0', ':'};
    }
  }
  if (parts > 0) line += std::string(in.ConsumeIntegralInRange<int>(0, 2), ' ');
  if (in.ConsumeBool()) {
    line += {AnyCase(in, 'P'), AnyCase(in, 'W')};
  } else {
    line += {AnyCase(in, 'S'), AnyCase(in, 'E'), AnyCase(in, 'C')};
  }
  // No line break before the secret: after one, it is a line of its own, not an argument.
  const auto sameLine = [](char c) { return c == '\r' || c == '\n' ? ' ' : c; };
  char separator = in.ConsumeIntegral<char>();
  if (IsWordCharacter(separator)) separator = ' ';
  line += separator;
  line += in.ConsumeRandomLengthString(64);
  std::transform(line.begin(), line.end(), line.begin(), sameLine);
  line += kSecret;
  line += in.ConsumeRemainingBytesAsString();
  // The remaining bytes may start lines of their own, which are shown as they are.
  const std::string shown = tarvix::ShownForm(line);
  const std::string firstLine = shown.substr(0, shown.find_first_of("\r\n"));
  FUZZ_CHECK(firstLine.find(kSecret) == std::string::npos, Escaped(line) + " shown as " + Escaped(shown));
  return 0;
}
