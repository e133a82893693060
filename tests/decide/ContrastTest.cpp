/*
 * Checks the contrast ratio between two colours and the choices built on it: the first readable
 * colour of a list, a softened text that stays readable, and the plain mix of two colours.
 */
#include <gtest/gtest.h>

#include "decide/Contrast.h"

namespace tarvix {
namespace {

TEST(Contrast, RatiosOfKnownPairs) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({255, 255, 255}, {0, 0, 0}), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio({0, 128, 0}, {255, 255, 255}), 5.14, 0.01);
  EXPECT_NEAR(ContrastRatio({118, 118, 118}, {255, 255, 255}), 4.54, 0.01);
  EXPECT_DOUBLE_EQ(ContrastRatio({90, 30, 200}, {90, 30, 200}), 1.0);
  EXPECT_TRUE(IsDark({30, 30, 30}));
  EXPECT_FALSE(IsDark({240, 240, 240}));
}

TEST(Contrast, ChoicesKeepTheirRatioOnLightAndDarkBases) {
  const std::vector<Rgb> greens = {{0, 128, 0}, {110, 220, 110}};
  const Rgb white{255, 255, 255}, dark{30, 30, 30};
  EXPECT_EQ(FirstReadable(greens, {white}), (Rgb{0, 128, 0}));
  // The dark green reaches only about 3.2 on this base, so the search moves on to the light one.
  EXPECT_EQ(FirstReadable(greens, {dark}), (Rgb{110, 220, 110}));
  // None reaches the ratio: the strongest is taken.
  EXPECT_EQ(FirstReadable({{120, 120, 120}, {90, 90, 90}}, {dark}), (Rgb{120, 120, 120}));
  for (const auto& [text, base] : {std::pair{Rgb{0, 0, 0}, white}, std::pair{Rgb{230, 230, 230}, dark}}) {
    const Rgb soft = SoftenedText(text, base, {base}, 0.6);
    // Without this check, returning the text unchanged would satisfy the ratio below.
    EXPECT_NE(soft, text);  // softer than the text
    EXPECT_GE(ContrastRatio(soft, base), kReadableContrast);
  }
  // Text that is itself too faint stays as it is.
  EXPECT_EQ(SoftenedText({60, 60, 60}, dark, {dark}, 0.6), (Rgb{60, 60, 60}));
  // Half of 255 is 127.5, which must round up to 128; truncation would give 127.
  EXPECT_EQ(Mix({0, 0, 0}, {255, 255, 255}, 0.5), (Rgb{128, 128, 128}));
}

}  // namespace
}  // namespace tarvix
