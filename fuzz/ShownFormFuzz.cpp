// The shown form of lines: whatever the line, the log and the terminal never show the
// argument of a password ("PW") or access-code ("SEC") line.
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
  // Any line: the shown form is the line, or the line cut right after a PW or SEC word.
  {
    const std::string line(reinterpret_cast<const char*>(data), size);
    const std::string shown = tarvix::ShownForm(line);
    FUZZ_CHECK(line.compare(0, shown.size(), shown) == 0, Escaped(line));
    if (shown != line) {
      std::string word;
      for (std::size_t i = shown.size(); i > 0 && IsWordCharacter(shown[i - 1]); --i)
        word.insert(word.begin(), static_cast<char>(shown[i - 1] & ~0x20));
      FUZZ_CHECK(word == "PW" || word == "SEC", Escaped(line) + " shown as " + Escaped(shown));
      FUZZ_CHECK(!IsWordCharacter(line[shown.size()]), Escaped(line));
    }
    FUZZ_CHECK(tarvix::ShownForm(shown) == shown, Escaped(line));
  }

  // A password or access-code line built from the fuzzed bytes: leading blanks, any
  // targets (";XX:" with any two characters, "XX:" with letters and digits), blanks,
  // the word in any letter case, one character that is not a letter or digit, any
  // bytes, and the secret.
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
  char separator = in.ConsumeIntegral<char>();
  if (IsWordCharacter(separator)) separator = ' ';
  line += separator;
  line += in.ConsumeRandomLengthString(64);
  line += kSecret;
  line += in.ConsumeRemainingBytesAsString();
  const std::string shown = tarvix::ShownForm(line);
  FUZZ_CHECK(shown.find(kSecret) == std::string::npos, Escaped(line) + " shown as " + Escaped(shown));
  return 0;
}
