#pragma once
// Small text matchers for checks of time stamps and file names, in place of <regex>,
// which costs seconds of compile time in every file that includes it.

#include <cstddef>
#include <string_view>

namespace tarvix::test {

// True when the whole text matches the pattern: "#" stands for one decimal digit, "*"
// for any run of characters (an empty one too), every other character for itself.
inline bool MatchesPattern(std::string_view text, std::string_view pattern) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t t = 0, p = 0;
  std::size_t starAt = kNone, starText = 0;  // the last "*" seen, and where its run ends now
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++;
      starText = t;
    } else if (p < pattern.size() &&
               (pattern[p] == '#' ? text[t] >= '0' && text[t] <= '9' : pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (starAt != kNone) {
      // The last "*" takes one character more, and the rest is tried again.
      p = starAt + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// True when the text is a time stamp of the log and the terminal: "hh:mm:ss.zzz".
inline bool MatchesStamp(std::string_view text) { return MatchesPattern(text, "##:##:##.###"); }

// True when the text is exactly `before`, a time stamp and `after`; both are taken
// character for character ("#" and "*" included).
inline bool IsStamped(std::string_view text, std::string_view before, std::string_view after) {
  constexpr std::size_t kStampSize = 12;
  return text.size() == before.size() + kStampSize + after.size() && text.substr(0, before.size()) == before &&
         MatchesStamp(text.substr(before.size(), kStampSize)) && text.substr(before.size() + kStampSize) == after;
}

}  // namespace tarvix::test
