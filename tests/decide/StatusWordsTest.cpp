/*
 * Checks, by literal tables, how a laser's model designation and raw status words become the
 * states and item texts to display. The designation selects a family and an item list, and the
 * family fixes the bit masks; a status word is then either tested against a mask or spread over a
 * list, bit i for item i. Masks and lists must agree on bit positions, and separate tables pin
 * both. The focus reading takes a path of its own, through an arithmetic conversion without masks.
 */
#include "decide/StatusWords.h"
#include "subsystems/StatusPoll.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tarvix {
namespace {

// The near misses show that nothing is trimmed or matched by prefix: RV-40 and RV-40B select the
// ED family, yet RV-40C selects none, and one trailing blank is enough to lose RV-20.
TEST(StatusFamilyTest, DesignationsSelectFamiliesInOrder) {
  struct Case {
    std::string model;
    ModelFamily family;
  };
  const std::vector<Case> cases = {
      {"RV-20", ModelFamily::Rv20},
      {"RV-40", ModelFamily::EdFamily},
      {"RV-40B", ModelFamily::EdFamily},
      {"RV-30", ModelFamily::EdFamily},
      {"KTZ-355", ModelFamily::EdFamily},
      {"XKTZBL", ModelFamily::EdFamily},
      {"RV-10", ModelFamily::Rv10},
      // Exact, case-sensitive comparisons.
      {"rv-20", ModelFamily::None},
      {"RV-20 ", ModelFamily::None},
      {"RV-40C", ModelFamily::None},
      {"RV-30B", ModelFamily::None},
      {"ktz", ModelFamily::None},
      {"RV-100", ModelFamily::None},
      {"", ModelFamily::None},
  };
  for (const Case& c : cases) EXPECT_EQ(TraitsOf(c.model).Family, c.family) << c.model;
}

// The masks mirror the item lists: 65536 is bit 16 and 131072 is bit 17, where the RV-20 list has
// "Ok to Fire" and "Ok to Enable". The ED family has them at bits 2 and 3, hence 4 and 8. Changing
// a mask without its list makes the two disagree.
TEST(StatusMasksTest, EachFamilyGetsItsSingleBitMasks) {
  struct Case {
    ModelFamily family;
    std::uint32_t okToFire;
    std::uint32_t okToEnable;
  };
  const std::vector<Case> cases = {
      {ModelFamily::Rv20, 65536, 131072},
      {ModelFamily::Rv10, 65536, 131072},
      {ModelFamily::EdFamily, 4, 8},
  };
  for (const Case& c : cases) {
    // A fresh object for each row, so that a mask left unset cannot pass on the value of the
    // family before it.
    StatusMasks masks;
    ApplyFamilyMasks(masks, c.family);
    EXPECT_EQ(masks.OkToFire, c.okToFire);
    EXPECT_EQ(masks.OkToEnable, c.okToEnable);
    EXPECT_EQ(masks.LaserEnabled, 64u);
    EXPECT_EQ(masks.LaserActive, 128u);
    EXPECT_EQ(masks.LaserCommError, 512u);
    EXPECT_EQ(masks.LaserOverTemp, 2048u);
    EXPECT_EQ(masks.RemoteInterlock, 16384u);
    EXPECT_EQ(masks.UseLimit, 0u) << "UseLimit is set apart from the family";
  }
  EXPECT_EQ(kUseLimitMask, 2147483648u);
}

// No family means no change, not a reset: apart from UseLimit, the masks must still equal a
// default-built StatusMasks.
TEST(StatusMasksTest, UnitWithoutFamilyKeepsItsMasks) {
  StatusMasks masks;
  masks.UseLimit = kUseLimitMask;
  ApplyFamilyMasks(masks, ModelFamily::None);
  StatusMasks expected;
  expected.UseLimit = kUseLimitMask;
  EXPECT_EQ(masks, expected);

  // A later unit of another family keeps the UseLimit bit it was given.
  ApplyFamilyMasks(masks, ModelFamily::EdFamily);
  EXPECT_EQ(masks.UseLimit, kUseLimitMask);
}

// The rule is (word & mask) == mask, not a test for non-zero. For 65535 and 65536 the AND gives 0,
// which is not the mask, so the bit is absent; with a zero mask 0 == 0 holds. UseLimit, zero until
// it is set, would therefore read as present in any word.
TEST(HasBitTest, AllBitsOfTheMaskMustBeSet) {
  struct Case {
    std::uint32_t word;
    std::uint32_t mask;
    bool has;
  };
  const std::vector<Case> cases = {
      {128, 128, true},
      {0xFFFFFFFFu, 65536, true},
      {65535, 65536, false},
      {0, 4, false},
      {0x80000000u, kUseLimitMask, true},
      {0x7FFFFFFFu, kUseLimitMask, false},
      {0, 0, true},  // a zero mask holds for every word
      {12345, 0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasBit(c.word, c.mask), c.has) << c.word << " & " << c.mask;
}

TEST(SystemStatusItemsTest, ListsPerModel) {
  const auto rv20 = SystemStatusItems(TraitsOf("RV-20"));
  const auto rv10 = SystemStatusItems(TraitsOf("RV-10"));
  const auto rv30 = SystemStatusItems(TraitsOf("RV-30"));
  const auto ktz = SystemStatusItems(TraitsOf("KTZ-532"));
  // Asserted before anything else because the loop below indexes with [], which does not check
  // bounds. 18 items reach up to bit 17; 16 items stop at bit 15.
  ASSERT_EQ(rv20.size(), 18u);
  ASSERT_EQ(rv10.size(), 18u);
  ASSERT_EQ(rv30.size(), 16u);
  ASSERT_EQ(ktz.size(), 16u);
  EXPECT_TRUE(SystemStatusItems(TraitsOf("RV-99")).empty());

  struct Case {
    const std::vector<std::string>* list;
    std::size_t bit;
    std::string text;
  };
  const std::vector<Case> cases = {
      {&rv20, 0, "BL Shutter State"}, {&rv20, 1, "Reserved"},        {&rv20, 5, "Shutter Mode Enabled"},
      {&rv20, 7, "Laser Active"},     {&rv20, 15, "EMO Switch"},      {&rv20, 16, "Ok to Fire"},
      {&rv20, 17, "Ok to Enable"},    {&rv10, 1, "BL Shutter Sense"}, {&rv10, 2, "LD Ext Trigger"},
      {&rv10, 3, "QSW Ext Trigger"},  {&rv10, 5, "Reserved"},         {&rv10, 15, "Reserved"},
      {&rv30, 0, "Reserved"},         {&rv30, 2, "Ok to Fire"},       {&rv30, 3, "Ok to Enable"},
      {&rv30, 4, "Q-SW Enabled"},     {&rv30, 15, "EMO Switch"},      {&ktz, 4, "Reserved"},
      {&ktz, 15, "Reserved"},         {&ktz, 14, "Remote Interlock"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.list->at(c.bit), c.text) << "bit " << c.bit;

  // The KTZ list differs from the other ED-family models only at bits 4 and 15.
  for (std::size_t bit = 0; bit < 16; ++bit) {
    if (bit != 4 && bit != 15) {
      EXPECT_EQ(ktz[bit], rv30[bit]) << "bit " << bit;
    }
  }
  EXPECT_EQ(SystemStatusItems(TraitsOf("RV-40")), rv30);
  EXPECT_EQ(SystemStatusItems(TraitsOf("RV-40B")), rv30);
}

// The position in the list is the bit number, so the order counts as much as the texts.
TEST(SystemStatusItemsTest, AxisAndFocusLists) {
  EXPECT_EQ(ZAxisStatusItems(), (std::vector<std::string>{"Limit A", "Limit B", "Motor Enabled",
                                                           "Direction", "Moving", "Homing"}));
  EXPECT_EQ(AutoFocusStatusItems(),
            (std::vector<std::string>{"In Focus", "In Focus Range", "In Docking Range", "AF Enabled",
                                      "Invalid Data", "Auto Z-Axis"}));
}

// The result has exactly `count` entries whatever the word holds. 128 is 2^7 and ticks item 7;
// bits at or above the count are dropped, so a count of 0 gives an empty vector even for a word of
// all ones.
TEST(TicksFromWordTest, BitIOfTheWordTicksItemI) {
  struct Case {
    std::uint32_t word;
    std::size_t count;
    std::vector<bool> ticks;
  };
  const std::vector<Case> cases = {
      {128, 18, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Bit 16 has no item on a 16-item list; bit 2 ticks "Ok to Fire" there.
      {65536 | 4, 16, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Bit 31 (use limit) ticks nothing.
      {0x80000000u, 18, std::vector<bool>(18, false)},
      {0x3F, 6, std::vector<bool>(6, true)},
      {0xFFFFFFFFu, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TicksFromWord(c.word, c.count), c.ticks) << c.word;
}

// The rows fit 2047 - reading up to 2047 and 2046 - reading above it, so the level steps from 0 at
// 2047 to -2 at 2048 and skips -1. The subtraction needs 64 bits: INT32_MIN gives 2147485695, and
// signed overflow in 32 bits would be undefined.
TEST(FocusLevelTest, EveryReadingGivesItsLevelWithoutOverflow) {
  struct Case {
    std::int32_t reading;
    std::int64_t level;
  };
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  const std::vector<Case> cases = {
      {0, 2047},
      {2047, 0},
      {2048, -2},
      {4095, -2049},
      {-1, 2048},
      // "$80000000" reads as INT32_MIN: 2047 + 2^31 does not fit in 32 bits.
      {kMin, 2047 + 2147483648LL},
      {kMax, 2046 - 2147483647LL},
  };
  for (const Case& c : cases) EXPECT_EQ(FocusLevelFromReading(c.reading), c.level) << c.reading;
}

}  // namespace
}  // namespace tarvix
