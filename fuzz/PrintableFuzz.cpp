// The printable form of bytes from the wire or typed by the operator: no control
// character survives, and the bytes read back from it unambiguously.
#include "FuzzCheck.h"
#include "link/LineFormat.h"

using tarvix::fuzz::Escaped;

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the printable form back: every "\xHH" is the byte HH.
std::string Unescape(const std::string& shown) {
  std::string bytes;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == '\\' && i + 3 < shown.size() && shown[i + 1] == 'x') {
      const int high = HexValue(shown[i + 2]);
      const int low = HexValue(shown[i + 3]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 3;
        continue;
      }
    }
    bytes += shown[i];
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string shown = tarvix::Printable(text);
  // Only printable characters: ASCII from the space to "~" and the Latin-1 letters
  // and signs from 0xA0 on; at most four characters for every byte.
  for (const char c : shown) FUZZ_CHECK(!IsControl(static_cast<unsigned char>(c)), Escaped(text));
  FUZZ_CHECK(shown.size() <= 4 * text.size(), Escaped(text));
  // Printable text stays as it is.
  bool plain = true;
  for (std::size_t i = 0; i < text.size(); ++i)
    plain = plain && !IsControl(static_cast<unsigned char>(text[i])) &&
            !(text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'x');
  if (plain) FUZZ_CHECK(shown == text, Escaped(text));
  // The bytes read back.
  FUZZ_CHECK(Unescape(shown) == text, Escaped(text) + " shown as " + Escaped(shown));
  return 0;
}
