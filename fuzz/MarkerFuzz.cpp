// The end-of-response marker notation ("#13#10"): any text an operator or a
// configuration gives, and the round trip of any bytes written in the notation.
#include "FuzzCheck.h"
#include "link/CVComPort.h"

using tarvix::fuzz::Escaped;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string raw = tarvix::DecodeMarker(text);
  // Never longer than the notation; a text without "#" is taken as it is.
  FUZZ_CHECK(raw.size() <= text.size(), Escaped(text));
  if (text.find('#') == std::string::npos) FUZZ_CHECK(raw == text, Escaped(text));
  // Text before the first "#" comes first.
  const std::string head = text.substr(0, text.find('#'));
  FUZZ_CHECK(raw.compare(0, head.size(), head) == 0, Escaped(text));

  // The bytes, each written as "#" and its decimal code, with or without leading
  // zeros, read back as the bytes.
  std::string notation;
  for (std::size_t i = 0; i < size; ++i) {
    notation += '#';
    if (i % 3 == 1) notation += "00";
    notation += std::to_string(static_cast<unsigned>(data[i]));
  }
  FUZZ_CHECK(tarvix::DecodeMarker(notation) == text, Escaped(notation));
  return 0;
}
