// Numbers on the line keep the point under a Windows locale with a decimal comma.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>

#include "link/LineFormat.h"

namespace tarvix {
namespace {

TEST(WindowsNumberLocale, NumbersKeepThePointUnderAGermanLocale) {
  ASSERT_NE(std::setlocale(LC_NUMERIC, "German_Germany.1252"), nullptr);
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale is in force
  EXPECT_EQ(FormatGeneral(12345 * 0.1), "1234.5");
  EXPECT_EQ(FormatGeneral(-0.25), "-0.25");
  EXPECT_EQ(ToDouble("1234.5"), 1234.5);
  EXPECT_EQ(ToDouble("1234,5"), std::nullopt);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace tarvix
