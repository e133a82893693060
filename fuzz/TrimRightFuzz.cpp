// Reply trimming: TrimRight on any bytes from the wire.
#include "FuzzCheck.h"
#include "link/LineFormat.h"

using tarvix::fuzz::Escaped;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);
  const std::string trimmed = tarvix::TrimRight(reply);
  // A prefix of the reply: leading characters stay.
  FUZZ_CHECK(trimmed.size() <= reply.size(), Escaped(reply));
  FUZZ_CHECK(reply.compare(0, trimmed.size(), trimmed) == 0, Escaped(reply));
  // Nothing at its end is a space or a control character.
  FUZZ_CHECK(trimmed.empty() || static_cast<unsigned char>(trimmed.back()) > ' ', Escaped(reply));
  // Only spaces and control characters were cut.
  for (std::size_t i = trimmed.size(); i < reply.size(); ++i)
    FUZZ_CHECK(static_cast<unsigned char>(reply[i]) <= ' ', Escaped(reply));
  // Trimming twice changes nothing more.
  FUZZ_CHECK(tarvix::TrimRight(trimmed) == trimmed, Escaped(reply));
  return 0;
}
