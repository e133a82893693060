#pragma once
// The protocol's line format and the conversions of replies, as pure functions.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tarvix {

// The default target prefix that lines without their own ";" get.
inline constexpr const char* kDefaultTarget = ";LC:";

// ";LC:" + command + "?" for a query, ";LC:" + command for a setting; a command that
// holds ";" anywhere keeps its own target and gets no prefix. Without CR LF.
std::string BuildQueryLine(const std::string& command);
std::string BuildSettingLine(const std::string& command);

// The form of a line that the log and the terminal show. Each part of the line between
// CRs and LFs counts as a line of its own (the unit reads it so). A part whose command
// word (after any leading blanks or control characters and any ";XX:" targets,
// repeated or not) begins with "PW" or "SEC" in any letter case and that carries an
// argument (anything non-blank after those letters but a lone "?") is cut after those
// letters, so passwords and access codes are never shown, "PWsecret" and "SEC1234567"
// included. The bare word and its query are shown whole.
std::string ShownForm(const std::string& line);

// The form in which bytes from the wire or typed by the operator are shown in the log
// and the terminal: control characters (0x00-0x1F, 0x7F) and the bytes 0x80-0x9F, which
// have no printable Latin-1 character, become "\xHH" with two upper-case hex digits,
// so that no byte can start a new line, cut the line short or hide. A backslash stays
// as it is, except where an "x" follows it: there it becomes "\x5C", so that a
// received "\x0D" (four characters) never reads like an escaped CR. Every other byte
// stays as it is.
std::string Printable(const std::string& text);

// A reply without its trailing spaces and control characters (CR, LF and the like);
// leading characters stay.
std::string TrimRight(const std::string& text);

// Integer conversion of a reply: leading spaces skipped, one sign accepted ("+-5"
// fails), hexadecimal with "$", "0x" or "0X" and digits in either letter case; anything
// else fails. Hexadecimal covers the whole 32-bit word, a sign in front negating it.
std::optional<std::int32_t> ToInt32(const std::string& text);

// Number with a point as decimal separator and an optional exponent; one sign at most
// ("+-5" fails); leading and trailing spaces allowed; infinities and NaN fail.
std::optional<double> ToDouble(const std::string& text);

// "hh:nn:ss.zzz" of the given local time.
std::string TimeStamp(std::chrono::system_clock::time_point when);

// The shortest text that reads back as the same double, at most 15 significant
// digits, no exponent for ordinary values (12345 x 0.1 shows 1234.5). Next to the
// largest double, where the 15-digit text would read as beyond the range, up to 17.
std::string FormatGeneral(double value);

}  // namespace tarvix
