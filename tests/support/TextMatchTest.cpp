// The text matchers the tests use for time stamps and file names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TextMatch.h"

namespace tarvix::test {
namespace {

// Each row gives a text, a pattern and the expected result. The rows cover empty input, both edges
// of the digit range, literals shorter and longer than the text, and "*" in different places,
// where the matcher has to go back and lengthen the run.
TEST(TextMatch, PatternsOfDigitsAndRuns) {
  struct Case {
    std::string text;
    std::string pattern;
    bool matches;
  };
  // In the last row, "aXb" against "*X*X*", the first run takes "a", X matches, and the second run
  // takes "b" without meeting another X. The text is used up with "X*" left in the pattern, so the
  // result is false.
  const std::vector<Case> cases = {
      {"", "", true},
      {"", "*", true},
      {"", "#", false},
      {"a", "", false},
      {"7", "#", true},
      {"x", "#", false},
      {"/", "#", false},  // the characters just below and above the digits
      {":", "#", false},
      {"12", "#", false},
      {"abc", "abc", true},
      {"abc", "abd", false},
      {"abc", "ab", false},
      {"ab", "abc", false},
      {"abc", "a*", true},
      {"abc", "*c", true},
      {"abc", "*b*", true},
      {"abc", "*d*", false},
      {"a*c", "a*c", true},
      {"CV,RV-20,1234,1.07", "CV,RV-20,*", true},
      {"CV,RV-2,1234", "CV,RV-20,*", false},
      {"TarvixLogFile_ann_12-31-26_23-59-58.txt", "TarvixLogFile_*_##-##-##_##-##-##.txt", true},
      // The run takes as much as it needs, underscores included.
      {"TarvixLogFile_a_b_12-31-26_23-59-58.txt", "TarvixLogFile_*_##-##-##_##-##-##.txt", true},
      {"TarvixLogFile__12-31-26_23-59-58.txt", "TarvixLogFile_*_##-##-##_##-##-##.txt", true},
      {"TarvixLogFile_ann_12-31-26_23-59-5.txt", "TarvixLogFile_*_##-##-##_##-##-##.txt", false},
      {"TarvixLogFile_ann_12-31-26_23-59-58.txt.bak", "TarvixLogFile_*_##-##-##_##-##-##.txt", false},
      {"TarvixLogFile_ann_12-31-26_23-59-58xtxt", "TarvixLogFile_*_##-##-##_##-##-##.txt", false},
      {"xTarvixLogFile_ann_12-31-26_23-59-58.txt", "TarvixLogFile_*_##-##-##_##-##-##.txt", false},
      {"aXbXc", "*X*X*", true},
      {"aXb", "*X*X*", false},
  };
  // The text and pattern are printed because all rows share this one source line.
  for (const auto& c : cases) EXPECT_EQ(MatchesPattern(c.text, c.pattern), c.matches) << c.text << " / " << c.pattern;
}

// MatchesStamp checks digits and separators only, not the range of hours or minutes.
TEST(TextMatch, TimeStamps) {
  EXPECT_TRUE(MatchesStamp("00:00:00.000"));
  EXPECT_TRUE(MatchesStamp("23:59:59.999"));
  for (const std::string bad : {"", "0:00:00.000", "00:00:00.00", "00:00:00.0000", "00:00:00,000", "00-00-00.000",
                                "0a:00:00.000", "00:00:00.00x", " 00:00:00.000", "00:00:00.000 "}) {
    EXPECT_FALSE(MatchesStamp(bad)) << bad;
  }
}

// The total length is compared first: "(12:34:56.789) OK" must be 1 + 12 + 4 = 17 characters. Only
// then are the three pieces cut out and compared.
TEST(TextMatch, StampedLines) {
  EXPECT_TRUE(IsStamped("(12:34:56.789) OK", "(", ") OK"));
  EXPECT_TRUE(IsStamped("Sent    (12:34:56.789): ;LC:EN?", "Sent    (", "): ;LC:EN?"));
  EXPECT_TRUE(IsStamped("Exception Error (12:34:56.789", "Exception Error (", ""));
  // Before and after are literal: "*" and "#" there stand for themselves.
  EXPECT_TRUE(IsStamped("#(12:34:56.789) *", "#(", ") *"));
  // As patterns, "*" would accept the "x" here and "#" the "1" on the next line; as literals they
  // must not.
  EXPECT_FALSE(IsStamped("#(12:34:56.789) x", "#(", ") *"));
  EXPECT_FALSE(IsStamped("1(12:34:56.789) OK", "#(", ") OK"));

  EXPECT_FALSE(IsStamped("(12:34:56.789) OK ", "(", ") OK"));   // more after
  EXPECT_FALSE(IsStamped("(12:34:56.789) O", "(", ") OK"));     // less after
  EXPECT_FALSE(IsStamped(" (12:34:56.789) OK", "(", ") OK"));   // more before
  EXPECT_FALSE(IsStamped("(12:34:56.78) OK", "(", ") OK"));     // a short stamp
  EXPECT_FALSE(IsStamped("(12:34:56.7890) OK", "(", ") OK"));   // a long stamp
  EXPECT_FALSE(IsStamped("(12:34:5x.789) OK", "(", ") OK"));
  EXPECT_FALSE(IsStamped("[12:34:56.789) OK", "(", ") OK"));
  EXPECT_FALSE(IsStamped("(12:34:56.789] OK", "(", ") OK"));
  // With nothing before or after, the 12 characters of the stamp are still required.
  EXPECT_FALSE(IsStamped("", "", ""));
  EXPECT_TRUE(IsStamped("12:34:56.789", "", ""));
}

}  // namespace
}  // namespace tarvix::test
