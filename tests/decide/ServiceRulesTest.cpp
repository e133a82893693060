// The service window's decisions: list items, how the attenuator's reply reads, the
// temperature captions, the access-code rule and when the window opens by itself.

#include <gtest/gtest.h>

#include "decide/ServiceRules.h"
#include "decide/StatusWords.h"

namespace tarvix {
namespace {

// Exercises the service window's rules as plain function calls, with literal inputs and whole
// results compared, so an item added, lost or moved fails as surely as a wrong value. Status words
// go through the helper here, which asks for one tick per list item and keeps the names of the
// ticked ones in list order. The reply, caption, access-code and opening rules each take their
// inputs directly and share no state, so the tests can run in any order.
std::vector<std::string> Ticked(const std::vector<std::string>& items, std::uint32_t word) {
  std::vector<std::string> ticked;
  const std::vector<bool> ticks = TicksFromWord(word, items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (ticks[i]) ticked.push_back(items[i]);
  }
  return ticked;
}

// An item's position is its bit number. The three "Spare" entries therefore hold bits 5 to 7;
// without them "Motor Installed" would slide from bit 8 to bit 5.
TEST(ServiceRules, AxisAndAttenuatorItemsInBitOrder) {
  EXPECT_EQ(AxisStatusItems(),
            (std::vector<std::string>{"Stepping", "Limit A", "Limit B", "Direction", "In Range",
                                      "Spare", "Spare", "Spare", "Motor Installed", "Homing",
                                      "Calibrated", "Backlash Move"}));
  EXPECT_EQ(AttenuatorStatusItems(),
            (std::vector<std::string>{"Bus Active", "Motor Active", "Motor Homing", "Motor Installed",
                                      "Motor Fault", "Limit A", "Shutter Closed", "Limit B"}));
}

TEST(ServiceRules, WordsTickTheirItems) {
  // 2305 is bits 0, 8 and 11; bits beyond the list's items tick nothing.
  EXPECT_EQ(Ticked(AxisStatusItems(), 2305),
            (std::vector<std::string>{"Stepping", "Motor Installed", "Backlash Move"}));
  // 0xFFFFF000 sets bits 12 to 31, while the twelve axis items use bits 0 to 11.
  EXPECT_EQ(Ticked(AxisStatusItems(), 0xFFFFF000u), std::vector<std::string>{});
  // 0xC1 is 128 + 64 + 1, so bits 7, 6 and 0 are set.
  EXPECT_EQ(Ticked(AttenuatorStatusItems(), 0xC1),
            (std::vector<std::string>{"Bus Active", "Shutter Closed", "Limit B"}));
}

TEST(ServiceRules, AttenuatorReplyReadsAsHexadecimal) {
  struct Case {
    std::string reply;
    std::optional<std::uint32_t> word;
  };
  // The value is bounded, not the length: "00000000C1" has ten digits and still reads as 193,
  // while "100000000" is 2^32, one more than the word can hold. Signs, prefixes and inner blanks
  // are refused, so a reply is digits and nothing else.
  const std::vector<Case> cases = {
      {"C1", 0xC1u},           {"c1", 0xC1u},           {"1A", 26u},
      {"0", 0u},               {"FFFFFFFF", 0xFFFFFFFFu}, {"00000000C1", 0xC1u},
      {"", std::nullopt},      {"zz", std::nullopt},    {"1G", std::nullopt},
      {"-1", std::nullopt},    {"+1", std::nullopt},    {"0x1A", std::nullopt},
      {"$1A", std::nullopt},   {"1 A", std::nullopt},   {"100000000", std::nullopt},
      {"?", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(AttenuatorWordFromReply(c.reply), c.word) << "'" << c.reply << "'";
}

TEST(ServiceRules, TemperatureCaptionsUseTheGeneralFormat) {
  EXPECT_EQ(TemperatureCaption("Heater Temp: ", 45.3), "Heater Temp: 45.3 C");
  EXPECT_EQ(TemperatureCaption("Heater Setpoint: ", 45.0), "Heater Setpoint: 45 C");
  EXPECT_EQ(TemperatureCaption("Diode Temp: ", -3.25), "Diode Temp: -3.25 C");
  EXPECT_EQ(TemperatureCaption("Resonator Temp: ", 0.0), "Resonator Temp: 0 C");
}

// Both lists are compared as sequences, so swapping two queries fails. Joining command and caption
// also catches a caption paired with the wrong query.
TEST(ServiceRules, TheRefreshQueriesInTheirOrder) {
  EXPECT_EQ(std::vector<std::string>(kAxisStatusQueries.begin(), kAxisStatusQueries.end()),
            (std::vector<std::string>{"XSX", "XSY", "XST", "XSF"}));
  std::vector<std::string> temperatures;
  for (const auto& q : kTemperatureQueries) temperatures.push_back(std::string(q.command) + " " + q.caption);
  EXPECT_EQ(temperatures, (std::vector<std::string>{";LA:H0:TP Heater Temp: ", ";LA:H0:SP Heater Setpoint: ",
                                                    ";LA:TA Diode Temp: ", ";LA:TB Resonator Temp: "}));
}

TEST(ServiceRules, OnlyTheConfiguredCodeExactlyOpensAccess) {
  struct Case {
    std::optional<std::string> configured;
    std::string entry;
    bool matches;
  };
  // A missing or empty configured code must not match an empty entry, although the two would
  // compare as equal text. The same holds for codes containing a line break, which fail even
  // against an identical entry.
  const std::vector<Case> cases = {
      {"3914068", "3914068", true},
      {"3914068", "3914069", false},
      {"3914068", "391406", false},     // a prefix
      {"3914068", "39140680", false},   // longer
      {"3914068", " 3914068", false},   // not trimmed
      {"3914068", "", false},
      {"Ab12cD3", "Ab12cD3", true},
      {"Ab12cD3", "ab12cd3", false},    // letter case counts
      {std::nullopt, "", false},        // no code configured: nothing matches
      {std::nullopt, "3914068", false},
      {"", "", false},                  // an empty code is no code
      {"39140\r8", "39140\r8", false},  // a code that would split the line is unusable
      {"3914068\n;LC:EN 1", "3914068\n;LC:EN 1", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AccessCodeMatches(c.configured, c.entry), c.matches)
        << (c.configured ? *c.configured : "(none)") << " / " << c.entry;
  }
}

// Both conditions are needed: the flag must be true and the model must be exactly "RV-40B". The
// lower-case "RV-40b" and the empty model stay closed.
TEST(ServiceRules, OnlyTheRv40BOpensTheWindowItself) {
  for (const char* model : {"RV-40B", "RV-40", "RV-30", "RV-20", "RV-10", "KTZ-100", "RV-40b", ""}) {
    const bool rv40b = std::string(model) == "RV-40B";
    EXPECT_EQ(ShowServiceWindowNow(true, TraitsOf(model)), rv40b) << model;
    EXPECT_FALSE(ShowServiceWindowNow(false, TraitsOf(model))) << model;
  }
}

}  // namespace
}  // namespace tarvix
