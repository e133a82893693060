#pragma once
// What every fuzz target shares: a check that stops the run with the broken rule, so
// that libFuzzer keeps the input that broke it, and readers of fuzzed bytes.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

namespace tarvix::fuzz {

[[noreturn]] inline void Broken(const char* rule, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "\n*** broken rule: %s\n*** at %s:%d\n", rule, file, line);
  if (!detail.empty()) std::fprintf(stderr, "*** %s\n", detail.c_str());
  std::abort();
}

// The bytes of a text as C-style escapes, for the report of a broken rule.
inline std::string Escaped(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out + "\"";
}

}  // namespace tarvix::fuzz

// FUZZ_CHECK(rule) or FUZZ_CHECK(rule, detail): stops the run when the rule does not hold.
#define FUZZ_CHECK(rule, ...) \
  do { \
    if (!(rule)) ::tarvix::fuzz::Broken(#rule, __FILE__, __LINE__, std::string{__VA_ARGS__}); \
  } while (false)
