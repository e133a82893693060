#include "link/LineFormat.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "link/platform/LocalTime.h"

namespace tarvix {
namespace {

bool IsTrimmed(unsigned char c) { return c <= ' '; }

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// ";XX:" at the position.
bool IsTargetAt(const std::string& line, std::size_t at) {
  return at + 3 < line.size() && line[at] == ';' && line[at + 3] == ':';
}

// A further target part "XX:" after a target, as "H0:" in ";LA:H0:". "PW:" is taken
// as the password command with its argument, never as a target part, so that a
// password written after a colon is still cut.
bool IsSubTargetAt(const std::string& line, std::size_t at) {
  return at + 2 < line.size() && line[at + 2] == ':' && IsWordCharacter(line[at]) &&
         IsWordCharacter(line[at + 1]) && Upper(line.substr(at, 2)) != "PW";
}

bool HasOwnTarget(const std::string& command) {
  return command.find(';') != std::string::npos;
}

std::tm LocalTime(std::chrono::system_clock::time_point when) {
  return platform::LocalTime(std::chrono::system_clock::to_time_t(when));
}

}  // namespace

std::string BuildQueryLine(const std::string& command) {
  return (HasOwnTarget(command) ? "" : kDefaultTarget) + command + "?";
}

std::string BuildSettingLine(const std::string& command) {
  return (HasOwnTarget(command) ? "" : kDefaultTarget) + command;
}

namespace {

// Where the command word of one line (no CR or LF in it) starts: after leading blanks or
// control characters (a vertical tab, say) and the target, ";XX:" possibly followed by
// further "XX:" or ";XX:" parts, as in ";LA:H0:".
std::size_t CommandWordAt(const std::string& line) {
  std::size_t word = 0;
  while (word < line.size() && IsTrimmed(static_cast<unsigned char>(line[word]))) ++word;
  if (!IsTargetAt(line, word)) return word;
  word += 4;
  for (;;) {
    if (IsTargetAt(line, word)) {
      word += 4;
    } else if (IsSubTargetAt(line, word)) {
      word += 3;
    } else {
      break;
    }
  }
  while (word < line.size() && IsTrimmed(static_cast<unsigned char>(line[word]))) ++word;
  return word;
}

std::string ShownSegment(const std::string& line) {
  const std::size_t word = CommandWordAt(line);
  // "PW" and "SEC" are the only command words that begin so, and the unit may read
  // "PWsecret" as "PW secret": any word that begins with them carries a secret.
  std::size_t keep = word;
  if (Upper(line.substr(word, 3)) == "SEC") keep += 3;
  else if (Upper(line.substr(word, 2)) == "PW") keep += 2;
  else return line;
  // The bare word, or its query ("PW?"), carries no secret and is shown whole; any
  // other non-blank character after the word starts an argument.
  std::size_t rest = keep;
  if (rest < line.size() && line[rest] == '?') ++rest;
  if (TrimRight(line.substr(rest)).empty()) return line;
  return line.substr(0, keep);
}

}  // namespace

std::string ShownForm(const std::string& line) {
  // The unit takes every CR- or LF-ended part of a pasted line as a line of its own.
  std::string shown;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t brk = line.find_first_of("\r\n", begin);
    if (brk == std::string::npos) return shown + ShownSegment(line.substr(begin));
    shown += ShownSegment(line.substr(begin, brk - begin)) + line[brk];
    begin = brk + 1;
  }
}

std::string Printable(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
    const bool ambiguousBackslash = c == '\\' && i + 1 < text.size() && text[i + 1] == 'x';
    if (control || ambiguousBackslash) {
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0x0F];
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string TrimRight(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsTrimmed(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(0, end);
}

std::optional<std::int32_t> ToInt32(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return std::nullopt;
  std::uint64_t magnitude = 0;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, magnitude, base);
  if (ec != std::errc() || ptr != last) return std::nullopt;
  if (base == 16) {
    if (magnitude > 0xFFFFFFFFull) return std::nullopt;
    auto word = static_cast<std::uint32_t>(magnitude);
    if (negative) word = ~word + 1u;
    return static_cast<std::int32_t>(word);
  }
  if (negative) {
    if (magnitude > 2147483648ull) return std::nullopt;
    return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude > 2147483647ull) return std::nullopt;
  return static_cast<std::int32_t>(magnitude);
}

std::optional<double> ToDouble(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  // One sign at most: "+5" and "-5" read, "+-5", "-+5", "--5" and "++5" do not.
  std::size_t number = begin;
  if (number < end && (text[number] == '+' || text[number] == '-')) ++number;
  if (number >= end || text[number] == '+' || text[number] == '-') return std::nullopt;
  if (text[begin] == '+') ++begin;  // from_chars reads a "-" but no "+"
  double value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string TimeStamp(std::chrono::system_clock::time_point when) {
  const std::tm local = LocalTime(when);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      when.time_since_epoch()).count() % 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<int>(ms));
  return text;
}

std::string FormatGeneral(double value) {
  if (value == 0) return "0";
  // std::to_chars never looks at the C library's locale, so the point stays a point
  // whatever LC_NUMERIC the desktop hands the process.
  char text[64];
  char* const end = text + sizeof text;
  // The fewest significant digits (at most 15) that read back as the same value. Next
  // to the largest double the 15-digit text reads as beyond the range: there more
  // digits are taken, up to the 17 that always read back.
  int digits = 1;
  std::to_chars_result written{};
  for (;; ++digits) {
    written = std::to_chars(text, end, value, std::chars_format::scientific, digits - 1);
    double back = 0;
    const auto read = std::from_chars(text, written.ptr, back);
    if (back == value || digits >= 17 || (digits == 15 && read.ec == std::errc())) break;
  }
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e-5 && magnitude < 1e15) {
    // Plain notation with exactly those significant digits.
    const std::string_view scientific(text, static_cast<std::size_t>(written.ptr - text));
    int exponent = 0;
    const std::string_view power = scientific.substr(scientific.find('e') + 1);
    std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent);
    const int decimals = std::max(0, digits - 1 - exponent);
    written = std::to_chars(text, end, value, std::chars_format::fixed, decimals);
    std::string s(text, written.ptr);
    if (s.find('.') != std::string::npos) {
      while (s.back() == '0') s.pop_back();
      if (s.back() == '.') s.pop_back();
    }
    return s;
  }
  written = std::to_chars(text, end, value, std::chars_format::general, digits);
  return std::string(text, written.ptr);
}

}  // namespace tarvix
