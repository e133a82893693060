// The simulated station's state machine: identity, settings, recipes, status word, lock,
// motion and the answers of a unit that lacks a feature.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "SimStation.h"

namespace tarvix::sim {
namespace {

using namespace std::chrono_literals;

// A clock the test moves by hand.
struct ManualClock {
  // Starting one hour past the clock's epoch keeps the first reading distinct from a
  // default-constructed time_point, which is zero.
  std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
  // The callable holds a pointer to this object and reads now at each call, so a later change to
  // now is seen by a station already built. The ManualClock must therefore outlive the station and
  // stay where it is; the tests declare it before the unit, so it is destroyed after it.
  SimStation::Clock fn() {
    return [this] { return now; };
  }
};

// Returns a fresh configuration by value, so a test can change fields freely before it builds a
// station from it.
SimConfig Model(const std::string& model) { return SimConfig::forModel(model); }

// ---------------------------------------------------------------------------------------
// Identity

TEST(SimStationIdentity, ReplyLayoutFollowsModel) {
  struct Case {
    std::string model;
    std::string reply;
  };
  // Two things vary: the long layout has one more field, 2.10, between 1.07 and the wavelengths,
  // and R40 starts with its model name where the others put CV first.
  const std::vector<Case> cases = {
      {"RV-10", "CV,RV-10,1234,1.07,IR/GRN,2.5"},
      {"RV-20", "CV,RV-20,1234,1.07,IR/GRN,2.5"},
      {"RV-30", "CV,RV-30,1234,1.07,2.10,IR/GRN,2.5"},
      {"RV-40", "CV,RV-40,1234,1.07,2.10,IR/GRN,2.5"},
      {"RV-40B", "CV,RV-40B,1234,1.07,2.10,IR/GRN,2.5"},
      {"R40", "R40,1234,1.07,2.10,IR/GRN,2.5"},
      {"KTZ-100", "CV,KTZ-100,1234,1.07,IR/GRN,2.5"},
      {"KTZ-100BL", "CV,KTZ-100BL,1234,1.07,IR/GRN,2.5"},
      {"XR-9", "CV,XR-9,1234,1.07,2.10,IR/GRN,2.5"},  // unknown models take the long layout
  };
  for (const auto& c : cases) {
    SimStation unit(Model(c.model));
    EXPECT_EQ(unit.handleLine(";LC:ID?"), c.reply) << c.model;
  }
}

// RV-40 is used because its long layout has room for the fpga field; with a short-layout model the
// 4.2 set here would have no place in the reply.
TEST(SimStationIdentity, CarriesConfiguredFields) {
  SimConfig c = Model("RV-40");
  c.systemType = "XX";
  c.serial = "98765";
  c.firmware = "3.01";
  c.fpga = "4.2";
  c.wavelengths = "GRN/DUV";
  c.slit = "1.5 mm";
  SimStation unit(c);
  EXPECT_EQ(unit.handleLine(";LC:ID?"), "XX,RV-40,98765,3.01,4.2,GRN/DUV,1.5 mm");
  // Typed in the terminal without prefix or "?", it answers the same.
  EXPECT_EQ(unit.handleLine("ID"), unit.handleLine(";LC:ID?"));
}

// ---------------------------------------------------------------------------------------
// Settings written and read back

TEST(SimStationSettings, EverySettingReadsBack) {
  // The writes are sent in order to one station and must each answer OK; only then is the query
  // sent and its reply compared whole.
  struct Case {
    std::vector<std::string> writes;
    std::string query;
    std::string reply;
  };
  // The text read back is the stored value, not an echo. AFT 0100 returns 100, RR 12.6 is rounded
  // to 13, and SP 10,12.5,7 returns 12.5,7.0 without its first field. IL writes one of two values
  // chosen by its first argument, so IL 0 300 gives 300,500 with the second still at its starting
  // 500.
  const std::vector<Case> cases = {
      {{";LC:ZHS 2500"}, ";LC:ZHS?", "2500"},
      {{";LC:AAS 40"}, ";LC:AAS?", "40"},
      {{";LC:AHS 5000"}, ";LC:AHS?", "5000"},
      {{";LC:ALS 41"}, ";LC:ALS?", "41"},
      {{";LC:AFT 0100"}, ";LC:AFT?", "100"},
      {{";LC:AFR 4999"}, ";LC:AFR?", "4999"},
      {{";LC:ADR 1"}, ";LC:ADR?", "1"},
      {{";LC:ZCO -32767"}, ";LC:ZCO?", "-32767"},
      {{";LC:ZPH 250"}, ";LC:ZPH?", "250"},
      {{";LC:AEN 3"}, ";LC:AEN?", "3"},
      {{";LC:ACL 1500"}, ";LC:ACL?", "1500"},
      {{";LC:EM 2"}, ";LC:EM?", "2"},
      {{";LC:PA -900"}, ";LC:PA?", "-900"},
      {{";LC:SA 450"}, ";LC:SA?", "450"},
      {{";LC:SW 3"}, ";LC:SW?", "3"},
      {{";LC:ED 2,1,300"}, ";LC:ED?", "2,1,300"},
      {{";LC:ED 4,0,700"}, ";LC:SW?", "4"},  // the first ED field is the wavelength
      {{";LC:BL 600,400"}, ";LC:BL?", "600,400"},
      {{";LC:BL 1,2,3"}, ";LC:BL?", "1,2,3"},
      {{";LC:IL 0 300"}, ";LC:IL?", "300,500"},
      {{";LC:IL 1 750"}, ";LC:IL?", "500,750"},
      {{";LC:IL 0 0", ";LC:IL 1 1000"}, ";LC:IL?", "0,1000"},
      {{";LC:SP 10,12.5,7"}, ";LC:SP?", "12.5,7.0"},
      {{";LC:SP 1,1500,0.25"}, ";LC:SP?", "1500.0,0.25"},
      {{";LC:RR 50.0"}, ";LC:RR?", "50"},
      {{";LC:RR 1.0"}, ";LC:RR?", "1"},
      {{";LC:RR 12.6"}, ";LC:RR?", "13"},
      {{";LC:BC 1000000"}, ";LC:BC?", "1000000"},
      {{";LC:PM 2"}, ";LC:PM?", "2"},
      {{";LC:XL 1"}, ";LC:XL?", "1"},
      {{";LC:TOP 3"}, ";LC:TOP?", "3"},
      {{";LC:EN 1"}, ";LC:EN?", "1"},
      {{"ZHS 77"}, ";LC:ZHS?", "77"},   // a line typed without prefix goes to ;LC:
      {{";LC:ZHS 78"}, "ZHS?", "78"},
      {{";lc:zhs 79"}, ";LC:ZHS?", "79"},  // letter case of prefix and word does not matter
  };
  for (const auto& c : cases) {
    // A new station for each row keeps one row's writes out of the next. The row for IL 1 750
    // needs this: it expects the other value still at 500, which the row before it changed to 300.
    SimStation unit(Model("RV-20"));
    for (const auto& w : c.writes) EXPECT_EQ(unit.handleLine(w), "OK") << w;
    EXPECT_EQ(unit.handleLine(c.query), c.reply) << c.writes.front();
  }
}

// On this model the first ED field runs past the codes 1 to 4 that RV-20 takes, and the second
// field is the same value that EM reads and writes. So ED 250,2,800 makes EM answer 2, and EM 1
// then turns the ED reply into 250,1,800.
TEST(SimStationSettings, BlendModelCarriesPercentAndEnergyModeInEd) {
  SimStation unit(Model("KTZ-100BL"));
  EXPECT_EQ(unit.handleLine(";LC:ED 250,2,800"), "OK");
  EXPECT_EQ(unit.handleLine(";LC:ED?"), "250,2,800");
  EXPECT_EQ(unit.handleLine(";LC:EM?"), "2");
  EXPECT_EQ(unit.handleLine(";LC:EM 1"), "OK");
  EXPECT_EQ(unit.handleLine(";LC:ED?"), "250,1,800");
  // A blend percentage is no wavelength code; the energy mode must be one of three.
  EXPECT_EQ(unit.handleLine(";LC:ED 900,3,100"), "ERR");
  // A refused ED must be dropped whole. The 900 and the 100 would have been acceptable on their
  // own, yet neither may be stored when the mode between them is bad.
  EXPECT_EQ(unit.handleLine(";LC:ED?"), "250,1,800");
}

TEST(SimStationSettings, FactorySettingsFollowWavelengthSet) {
  struct Case {
    std::string wavelengths;
    std::string sw;
    std::string bl;
  };
  // SW starts at 1 when the set begins with IR, at 2 when it begins with GRN and at 3 for UV
  // alone. BL has one zero for each wavelength but not fewer than two, so UV alone still reads
  // 0,0.
  const std::vector<Case> cases = {
      {"IR/GRN", "1", "0,0"},   {"GRN/UV", "2", "0,0"},     {"GRN/DUV", "2", "0,0"},
      {"IR/GRN/UV", "1", "0,0,0"}, {"UV", "3", "0,0"},
  };
  for (const auto& c : cases) {
    SimConfig cfg = Model("RV-30");
    cfg.wavelengths = c.wavelengths;
    SimStation unit(cfg);
    EXPECT_EQ(unit.handleLine(";LC:SW?"), c.sw) << c.wavelengths;
    EXPECT_EQ(unit.handleLine(";LC:BL?"), c.bl) << c.wavelengths;
  }
}

TEST(SimStationSettings, RefusedSettingsChangeNothing) {
  // Many rows sit just outside an accepted range: SW 0 and 5 around 1 to 4, RR 50.1 above 50, TOP
  // 0 and 7. Others have the wrong form: ZCM wants a bare sign, ZRM a sign with a number, and ZSC
  // takes no plain number. ED 1,2,300 fails here although energy mode 2 is accepted on KTZ-100BL.
  // The last three write to words that can only be read, which answers ERR and not a question
  // mark.
  const std::vector<std::string> refused = {
      ";LC:ZHS abc", ";LC:ZHS ",     ";LC:ZHS 12.5",  ";LC:AEN 5",     ";LC:AEN -1",   ";LC:PM 3",
      ";LC:EM 3",    ";LC:SW 0",     ";LC:SW 5",      ";LC:RR 0",      ";LC:RR 50.1",  ";LC:RR fast",
      ";LC:BC 0",    ";LC:IL 2 5",   ";LC:IL 0",      ";LC:IL 0 x",    ";LC:SP 1,2",   ";LC:SP 1,a,2",
      ";LC:ED 1,2",  ";LC:ED 0,1,300", ";LC:ED 1,2,300", ";LC:BL 1,2,3,4,5", ";LC:BL 1,,2", ";LC:TOP 0",
      ";LC:TOP 7",   ";LC:TSC 7,10", ";LC:TSC 1",     ";LC:SR 0",      ";LC:SR 7",     ";LC:LR 7",
      ";LC:FL 1",    ";LC:EN 2",     ";LC:ZCM +5",    ";LC:ZCM x",     ";LC:ZRM +",    ";LC:ZSC 5",
      ";LC:TRM -",   ";LC:ACL 5000", ";LC:ID 5",      ";LC:SS 0",      ";LC:TNO 3",
  };
  for (const auto& line : refused) {
    SimStation unit(Model("RV-20"));
    // This has to be a copy. A reference into the station could follow a wrong change, and the
    // comparison below would then hold no matter what the line did.
    const SimSettings before = unit.settings();
    EXPECT_EQ(unit.handleLine(line), "ERR") << line;
    EXPECT_EQ(unit.settings(), before) << line;
  }
}

// ---------------------------------------------------------------------------------------
// Unknown commands and missing features

TEST(SimStationUnknown, UnknownLinesAnswerQuestionMark) {
  // The rows cover an unknown word, an unknown prefix and a known word under the wrong prefix. SS
  // is answered as a query under ;AT: elsewhere in these tests, but writing it there is unknown.
  const std::vector<std::string> lines = {
      ";LC:FOO?", ";LC:FOO 1", "FOO", "", ";LC:", ";XY:ID?", ";LA:FOO?", ";LA:TA 5", ";AT:XX?", ";AT:SS 1",
      ";LC:ZHM?",  // an action has nothing to read
  };
  for (const auto& line : lines) {
    SimStation unit(Model("RV-20"));
    // Only the presence of a question mark is required here, so the reply may carry other text as
    // well. The test for missing features below is stricter and wants exactly one "?".
    EXPECT_NE(unit.handleLine(line).find('?'), std::string::npos) << "line: '" << line << "'";
  }
}

TEST(SimStationUnknown, MissingFeaturesAnswerQuestionMarkInEveryForm) {
  struct Case {
    // A pointer to member lets each row name the flag it switches off, so one loop serves all the
    // features.
    bool SimConfig::*feature;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {&SimConfig::energyMode, {";LC:EM?", ";LC:EM 1"}},
      {&SimConfig::polarization, {";LC:PA?", ";LC:PA 0"}},
      {&SimConfig::angle, {";LC:SA?", ";LC:SA 10"}},
      {&SimConfig::turretStatus, {";LC:TSS?"}},
      {&SimConfig::repRateMaxQuery, {";LC:RR:MAX?"}},
  };
  for (const auto& c : cases) {
    // The model must have every listed feature switched on by default, or the first expectation in
    // the loop fails. The two configurations then differ in a single flag, so a difference in the
    // replies can come only from that flag.
    SimConfig with = Model("RV-30");
    SimConfig without = with;
    without.*c.feature = false;
    SimStation has(with), lacks(without);
    for (const auto& line : c.lines) {
      EXPECT_EQ(has.handleLine(line).find('?'), std::string::npos) << line;
      EXPECT_EQ(lacks.handleLine(line), "?") << line;
    }
  }
}

// The limit depends on the model and is itself allowed: RV-10 reports 100 and accepts RR 100.0,
// while RV-20 reports 50 and refuses 51.0.
TEST(SimStationUnknown, RepRateMaxAnswersTheLimitItEnforces) {
  SimStation rv20(Model("RV-20"));
  EXPECT_EQ(rv20.handleLine(";LC:RR:MAX?"), "50");
  EXPECT_EQ(rv20.handleLine(";LC:RR 51.0"), "ERR");
  SimStation rv10(Model("RV-10"));
  EXPECT_EQ(rv10.handleLine(";LC:RR:MAX?"), "100");
  EXPECT_EQ(rv10.handleLine(";LC:RR 100.0"), "OK");
}

TEST(SimStationUnknown, ObjectiveCountIsAnsweredAsConfigured) {
  // Zero and negative counts are included on purpose of range: the configured number is passed on
  // as it is, neither clamped nor turned into an error.
  for (const int n : {4, 6, 7, 0, -1, -5}) {
    SimConfig c = Model("RV-20");
    c.objectiveCount = n;
    SimStation unit(c);
    EXPECT_EQ(unit.handleLine(";LC:TNO?"), std::to_string(n));
  }
}

// ---------------------------------------------------------------------------------------
// Recipes

TEST(SimStationRecipes, SaveAndRecallSnapshots) {
  // One station is used throughout, because each recall has to be seen to replace what the steps
  // before it left behind.
  SimStation unit(Model("RV-20"));
  const SimSettings factory = unit.settings();

  for (const auto* line : {";LC:ZHS 2500", ";LC:RR 20.0", ";LC:IL 0 10", ";LC:SP 5,1.5,2.5", ";LC:TOP 2"})
    ASSERT_EQ(unit.handleLine(line), "OK");
  ASSERT_EQ(unit.handleLine(";LC:SR 3"), "OK");
  // Taken after the save, so it is the state that a later recall of recipe 3 must restore in full,
  // not just the five values set above.
  const SimSettings three = unit.settings();

  // These overwrite some of the values stored in recipe 3 and also set PM, which recipe 3 was
  // saved without changing. Recalling 3 must therefore undo all of them.
  for (const auto* line : {";LC:ZHS 100", ";LC:RR 30.0", ";LC:PM 2", ";LC:TOP 5"}) ASSERT_EQ(unit.handleLine(line), "OK");
  ASSERT_EQ(unit.handleLine(";LC:SR 6"), "OK");
  const SimSettings six = unit.settings();

  EXPECT_EQ(unit.handleLine(";LC:LR 3"), "OK");
  EXPECT_EQ(unit.settings(), three);
  EXPECT_EQ(unit.handleLine(";LC:ZHS?"), "2500");
  EXPECT_EQ(unit.handleLine(";LC:SP?"), "1.5,2.5");
  // Objective 2 sits at 1000. TOP 5 was the last selection before the recall, so this reading
  // shows that the recall moved the turret as well as restoring the number.
  EXPECT_EQ(unit.handleLine(";LC:TCT?"), "1000");  // the turret goes to the recalled objective

  EXPECT_EQ(unit.handleLine(";LC:LR 6"), "OK");
  EXPECT_EQ(unit.settings(), six);

  // Recipe 0 gives back the factory settings and can only be recalled: SR 0 is among the refused
  // lines above.
  EXPECT_EQ(unit.handleLine(";LC:LR 0"), "OK");
  EXPECT_EQ(unit.settings(), factory);

  // A recipe never saved holds the factory settings; saving recipe 3 left 4 alone.
  ASSERT_EQ(unit.handleLine(";LC:LR 3"), "OK");
  // Recipe 3 was loaded just before so that the settings differ from the factory ones; otherwise a
  // recall of 4 that did nothing would pass too.
  EXPECT_EQ(unit.handleLine(";LC:LR 4"), "OK");
  EXPECT_EQ(unit.settings(), factory);
}

// The enable state is not part of a recipe. Loading the factory settings on an enabled unit must
// leave EN at 1, although a new station starts with it at 0.
TEST(SimStationRecipes, RecallLeavesLaserStateAlone) {
  SimStation unit(Model("RV-30"));
  ASSERT_EQ(unit.handleLine(";LC:EN 1"), "OK");
  ASSERT_EQ(unit.handleLine(";LC:LR 0"), "OK");
  EXPECT_EQ(unit.handleLine(";LC:EN?"), "1");
}

// ---------------------------------------------------------------------------------------
// System status word

struct LayoutCase {
  std::string model;
  // Both fields are masks ready to be combined with |, not bit numbers.
  std::uint32_t okToFire;
  std::uint32_t okToEnable;
};

// RV-10 and RV-20 carry the two Ok bits at 16 and 17, the other models at 2 and 3. The order
// matters: the fault test takes entries 1 and 2 as one example of each layout.
const std::vector<LayoutCase> kLayouts = {
    {"RV-10", 1u << 16, 1u << 17},  {"RV-20", 1u << 16, 1u << 17}, {"RV-30", 1u << 2, 1u << 3},
    {"RV-40", 1u << 2, 1u << 3},    {"RV-40B", 1u << 2, 1u << 3},  {"R40", 1u << 2, 1u << 3},
    {"KTZ-100", 1u << 2, 1u << 3},  {"KTZ-100BL", 1u << 2, 1u << 3},
};

// Unlike the Ok bits, the enabled and active bits are in the same place for all the models listed
// above.
constexpr std::uint32_t kEnabled = 1u << 6;
constexpr std::uint32_t kActive = 1u << 7;

// The unit prints its status word as a signed 32-bit decimal, so a word with bit 31 set reads as
// negative. Expected values go through the same conversion: 1u << 31 becomes -2147483648.
std::string Word(std::uint32_t w) { return std::to_string(static_cast<std::int32_t>(w)); }

// Each step compares the whole word, so a stray bit fails the test as surely as a missing one. Ok
// to Enable stays set throughout, while Ok to Fire comes and goes with the enable.
TEST(SimStationStatus, FollowsEnableAndContinuousFirePerModel) {
  for (const auto& m : kLayouts) {
    SimStation unit(Model(m.model));
    SCOPED_TRACE(m.model);
    EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(m.okToEnable));
    EXPECT_EQ(unit.handleLine(";LC:FL 2"), "ERR");  // not enabled: nothing fires
    EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(m.okToEnable));
    ASSERT_EQ(unit.handleLine(";LC:EN 1"), "OK");
    EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(m.okToEnable | m.okToFire | kEnabled));
    // No PM is sent first, so this relies on the station starting in continuous mode. In
    // single-shot mode FL 2 would not leave the active bit set.
    ASSERT_EQ(unit.handleLine(";LC:FL 2"), "OK");
    EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(m.okToEnable | m.okToFire | kEnabled | kActive));
    ASSERT_EQ(unit.handleLine(";LC:FL 0"), "OK");
    EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(m.okToEnable | m.okToFire | kEnabled));
    ASSERT_EQ(unit.handleLine(";LC:FL 2"), "OK");
    ASSERT_EQ(unit.handleLine(";LC:EN 0"), "OK");  // disabling also stops emission
    EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(m.okToEnable));
    EXPECT_EQ(unit.handleLine(";LC:FL?"), "0");
  }
}

TEST(SimStationStatus, FaultsSetTheirBitAndBlockTheLaser) {
  struct Case {
    // Names the one flag to raise, so each fault is checked alone against its own bit.
    bool SimFaults::*fault;
    std::uint32_t bit;
  };
  const std::vector<Case> cases = {
      {&SimFaults::overTemp, 1u << 11},       {&SimFaults::commError, 1u << 9},
      {&SimFaults::useLimit, 1u << 31},       {&SimFaults::remoteInterlock, 1u << 14},
      {&SimFaults::coverInterlock, 1u << 8},  {&SimFaults::laserFault, 1u << 10},
  };
  // One model from each layout is enough to show that the fault bits do not move with the Ok bits.
  for (const auto& m : {kLayouts[1], kLayouts[2]}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(m.model + " bit " + std::to_string(c.bit));
      SimStation unit(Model(m.model));
      ASSERT_EQ(unit.handleLine(";LC:EN 1"), "OK");
      ASSERT_EQ(unit.handleLine(";LC:FL 2"), "OK");
      // All the other flags stay clear. The set handed to setFaults replaces the earlier one as a
      // whole, which is why passing an empty set further down removes the fault.
      SimFaults f;
      f.*c.fault = true;
      unit.setFaults(f);
      // Enable dropped, emission stopped, neither Ok bit.
      EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(c.bit));
      EXPECT_EQ(unit.handleLine(";LC:EN 1"), "ERR");
      EXPECT_EQ(unit.handleLine(";LC:EN?"), "0");
      // Clearing the fault brings back Ok to Enable but not the enable or the emission it ended.
      // The word is okToEnable alone until EN 1 is sent again.
      unit.setFaults({});
      EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(m.okToEnable));
      EXPECT_EQ(unit.handleLine(";LC:EN 1"), "OK");
    }
  }
}

TEST(SimStationStatus, UseLimitReadsAsNegativeWord) {
  SimConfig c = Model("RV-20");
  // Here the fault is part of the configuration, so it is present from the first query without a
  // call to setFaults.
  c.faults.useLimit = true;
  SimStation unit(c);
  EXPECT_EQ(unit.handleLine(";LC:SS?"), "-2147483648");
}

TEST(SimStationStatus, ForcedWordIsReportedVerbatim) {
  SimStation unit(Model("RV-30"));
  // The forced word replaces the computed one entirely, even with bits that contradict the unit's
  // state. 0xC0004004 is 3221241860, and less 4294967296 that gives -1073725436.
  unit.forceStatusWord(0xC0004004u);
  EXPECT_EQ(unit.handleLine(";LC:SS?"), "-1073725436");
  unit.forceStatusWord(128);
  EXPECT_EQ(unit.handleLine(";LC:SS?"), "128");
  // An empty optional ends the forcing, and the computed word returns: 8 is bit 3, Ok to Enable in
  // the RV-30 layout.
  unit.forceStatusWord(std::nullopt);
  EXPECT_EQ(unit.handleLine(";LC:SS?"), "8");
}

// The clock is never moved, so the active bit is absent because a single shot does not set it, not
// because time ran out. Each FL 2 still counts as a shot, which makes two.
TEST(SimStationStatus, SingleShotIsNeverLatchedActive) {
  ManualClock clock;
  SimStation unit(Model("RV-20"), clock.fn());
  for (const auto* line : {";LC:PM 1", ";LC:EN 1", ";LC:FL 2", ";LC:FL 2"}) ASSERT_EQ(unit.handleLine(line), "OK");
  EXPECT_FALSE(unit.laserActive());
  EXPECT_EQ(unit.handleLine(";LC:SS?"), Word((1u << 16) | (1u << 17) | kEnabled));
  EXPECT_EQ(unit.shotsFired(), 2);
}

// The end of a burst follows from the count and the rate, and is noticed when the station is asked
// after the clock has moved; no command is needed to finish it.
TEST(SimStationStatus, BurstIsActiveForItsPulsesAtTheRate) {
  ManualClock clock;
  SimStation unit(Model("RV-30"), clock.fn());
  for (const auto* line : {";LC:PM 2", ";LC:BC 10", ";LC:RR 5.0", ";LC:EN 1", ";LC:FL 2"})
    ASSERT_EQ(unit.handleLine(line), "OK");
  EXPECT_TRUE(unit.laserActive());
  clock.now += 1999ms;  // 10 pulses at 5 Hz: two seconds
  EXPECT_TRUE(unit.laserActive());
  EXPECT_EQ(unit.handleLine(";LC:FL?"), "2");
  // This reaches exactly 2000 ms, and the burst is already over: the end point itself does not
  // count as active. The enable outlasts the burst, as the word checked below shows.
  clock.now += 1ms;
  EXPECT_FALSE(unit.laserActive());
  EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(4 | 8 | kEnabled));

  // A burst stopped early ends at once.
  ASSERT_EQ(unit.handleLine(";LC:FL 2"), "OK");
  EXPECT_TRUE(unit.laserActive());
  // The clock has not moved since the second FL 2, so only this command can have ended the burst.
  ASSERT_EQ(unit.handleLine(";LC:FL 0"), "OK");
  EXPECT_FALSE(unit.laserActive());
}

TEST(SimStationStatus, ContinuousFireLastsUntilStopped) {
  ManualClock clock;
  SimStation unit(Model("RV-40"), clock.fn());
  for (const auto* line : {";LC:PM 0", ";LC:EN 1", ";LC:FL 2"}) ASSERT_EQ(unit.handleLine(line), "OK");
  // Far longer than any burst in these tests; in mode 0 the passing of time does not end the
  // emission.
  clock.now += 10h;
  EXPECT_TRUE(unit.laserActive());
  ASSERT_EQ(unit.handleLine(";LC:FL 0"), "OK");
  EXPECT_FALSE(unit.laserActive());
}

// ---------------------------------------------------------------------------------------
// Lock and service access

TEST(SimStationLock, PasswordUnlocksTheLaser) {
  SimConfig c = Model("KTZ-100");
  // The space inside the password matters: the argument has to be taken up to the end of the line,
  // not up to the next blank.
  c.password = "fir tree";
  SimStation unit(c);
  EXPECT_EQ(unit.handleLine(";LC:PW?"), "0");
  EXPECT_EQ(unit.handleLine(";LC:EN 1"), "ERR");
  EXPECT_EQ(unit.handleLine(";LC:EN?"), "0");

  // The comparison is exact. A leading part, a trailing space and a change of letter case are all
  // refused, although case is ignored in the command words themselves. Four wrong tries in a row
  // do not keep the right one from working afterwards.
  for (const auto* wrong : {";LC:PW ", ";LC:PW fir", ";LC:PW fir tree ", ";LC:PW FIR TREE"}) {
    EXPECT_EQ(unit.handleLine(wrong).find("Unsecured"), std::string::npos) << wrong;
    EXPECT_EQ(unit.handleLine(";LC:PW?"), "0");
  }
  EXPECT_NE(unit.handleLine(";LC:PW fir tree").find("Unsecured"), std::string::npos);
  EXPECT_EQ(unit.handleLine(";LC:PW?"), "1");
  EXPECT_EQ(unit.handleLine(";LC:EN 1"), "OK");
  // Locked or not, the unit keeps Ok to Enable, so the panel lets the operator try.
  EXPECT_EQ(unit.handleLine(";LC:SS?"), Word(4 | 8 | kEnabled));
}

TEST(SimStationLock, LockStatesOfTheUnit) {
  // Without a configured password the lock does not exist as a feature: PW answers like any
  // missing feature, in both forms, and the laser can be enabled at once.
  SimStation open(Model("KTZ-100"));
  EXPECT_EQ(open.handleLine(";LC:PW?"), "?");
  EXPECT_EQ(open.handleLine(";LC:PW anything"), "?");
  EXPECT_EQ(open.handleLine(";LC:EN 1"), "OK");

  SimConfig c = Model("KTZ-100");
  c.password = "pw";
  // This sets only the state at the start. The password still exists, so PW? answers 1 and not
  // "?", and setLocked can lock the unit again.
  c.startUnlocked = true;
  SimStation unlocked(c);
  EXPECT_EQ(unlocked.handleLine(";LC:PW?"), "1");
  unlocked.setLocked(true);
  EXPECT_EQ(unlocked.handleLine(";LC:PW?"), "0");
  EXPECT_EQ(unlocked.handleLine(";LC:EN 1"), "ERR");
}

TEST(SimStationLock, ServiceCodeOpensServiceAccess) {
  // With no service code configured, access stays closed: the code offered is refused and SEC?
  // goes on answering 0.
  SimStation none(Model("RV-40B"));
  EXPECT_EQ(none.handleLine(";LC:SEC?"), "0");
  EXPECT_EQ(none.handleLine(";LC:SEC 1234567").find("Unsecured"), std::string::npos);
  EXPECT_EQ(none.handleLine(";LC:SEC?"), "0");

  SimConfig c = Model("RV-40B");
  c.serviceCode = "7654321";
  SimStation unit(c);
  // Differs from the configured code in the last digit only, so a comparison of just the first
  // digits would be caught.
  EXPECT_EQ(unit.handleLine(";LC:SEC 7654320").find("Unsecured"), std::string::npos);
  EXPECT_EQ(unit.handleLine(";LC:SEC?"), "0");
  EXPECT_EQ(unit.handleLine(";LC:SEC 7654321"), "Unsecured");
  EXPECT_EQ(unit.handleLine(";LC:SEC?"), "1");
}

// ---------------------------------------------------------------------------------------
// Z axis, turret, auto focus

TEST(SimStationMotion, ZAxisMovesWithItsCommands) {
  // The clock stands still until the jog, so homing and the relative steps are seen to finish at
  // once. The jog is the part that needs time to pass.
  ManualClock clock;
  SimStation unit(Model("RV-20"), clock.fn());
  const auto ask = [&](const char* line) { return unit.handleLine(line); };
  ASSERT_EQ(ask(";LC:ZPH 250"), "OK");
  ASSERT_EQ(ask(";LC:ZHM"), "OK");
  EXPECT_EQ(ask(";LC:ZSC?"), "250");  // home ends at the post-home position
  ASSERT_EQ(ask(";LC:ZRM +10"), "OK");  // steps are micrometres, counts 0.1 um
  EXPECT_EQ(ask(";LC:ZSC?"), "350");
  ASSERT_EQ(ask(";LC:ZRM -5"), "OK");
  EXPECT_EQ(ask(";LC:ZSC?"), "300");
  ASSERT_EQ(ask(";LC:ZSC -"), "OK");
  EXPECT_EQ(ask(";LC:ZSC?"), "0");
  EXPECT_EQ(ask(";LC:ZSS?"), "4");  // motor enabled, still

  // AAS gives the jog speed in micrometres per second. At 100, with ten counts to the micrometre,
  // two seconds from count 0 give 2000, and the half second backwards later takes off 500 to leave
  // 1500.
  ASSERT_EQ(ask(";LC:AAS 100"), "OK");
  ASSERT_EQ(ask(";LC:ZCM +"), "OK");
  clock.now += 2s;
  EXPECT_EQ(ask(";LC:ZSC?"), "2000");
  EXPECT_EQ(ask(";LC:ZSS?"), std::to_string(4 | 8 | 16));  // moving in the + direction
  ASSERT_EQ(ask(";LC:ZST"), "OK");
  // Time passes after the stop to show that the jog has really ended; had it gone on, the count
  // would have reached 7000.
  clock.now += 5s;
  EXPECT_EQ(ask(";LC:ZSC?"), "2000");
  ASSERT_EQ(ask(";LC:ZCM -"), "OK");
  clock.now += 500ms;
  EXPECT_EQ(ask(";LC:ZSC?"), "1500");
  // Bit 16 says the axis is moving and bit 8 that it moves in the + direction, so a jog the other
  // way shows 16 without 8.
  EXPECT_EQ(ask(";LC:ZSS?"), std::to_string(4 | 16));
  ASSERT_EQ(ask(";LC:ZHM"), "OK");  // homing ends a jog
  // If homing left the jog running, this second would take the count from 250 to -750.
  clock.now += 1s;
  EXPECT_EQ(ask(";LC:ZSC?"), "250");
}

// Objectives are 1000 counts apart starting from 0, so objective 3 is at 2000. Turret steps are
// added one for one, unlike the Z steps: 2000 + 25 - 5 is 2020.
TEST(SimStationMotion, TurretFollowsSelectionStepsAndCalibration) {
  SimStation unit(Model("RV-30"));
  const auto ask = [&](const char* line) { return unit.handleLine(line); };
  EXPECT_EQ(ask(";LC:TCT?"), "0");
  ASSERT_EQ(ask(";LC:TOP 3"), "OK");
  EXPECT_EQ(ask(";LC:TCT?"), "2000");
  ASSERT_EQ(ask(";LC:TRM +25"), "OK");
  ASSERT_EQ(ask(";LC:TRM -5"), "OK");
  EXPECT_EQ(ask(";LC:TCT?"), "2020");
  ASSERT_EQ(ask(";LC:TSC 3,20"), "OK");  // objective 3 now sits where the turret is
  // Leaving objective 3 and coming back makes the turret work out its position anew. Reading 2020
  // again shows that the offset of 20 was stored with the objective and is not just left over from
  // the steps.
  ASSERT_EQ(ask(";LC:TOP 1"), "OK");
  EXPECT_EQ(ask(";LC:TCT?"), "0");
  ASSERT_EQ(ask(";LC:TOP 3"), "OK");
  EXPECT_EQ(ask(";LC:TCT?"), "2020");
  ASSERT_EQ(ask(";LC:TST"), "OK");
  // Homing also resets the selection: objective 3 was chosen before it, and TOP? answers 1
  // afterwards.
  ASSERT_EQ(ask(";LC:THM"), "OK");
  EXPECT_EQ(ask(";LC:TCT?"), "0");
  EXPECT_EQ(ask(";LC:TOP?"), "1");
}

TEST(SimStationMotion, AutoFocusCalibrationAndStatus) {
  SimStation unit(Model("RV-20"));
  // readings() gives access to the station's own values, so an assignment here changes what the
  // next query reports.
  unit.readings().focusReading = 1800;
  EXPECT_EQ(unit.handleLine(";LC:AFL?"), "1800");
  // The "!" form stores the current focus reading as the calibration point, in place of a number
  // given in the command.
  ASSERT_EQ(unit.handleLine(";LC:ACL !"), "OK");
  EXPECT_EQ(unit.handleLine(";LC:ACL?"), "1800");

  EXPECT_EQ(unit.handleLine(";LC:ASS?"), "0");  // mode 0: auto focus off
  ASSERT_EQ(unit.handleLine(";LC:AEN 2"), "OK");
  // Enabled, Auto Z, and the reading sits on the calibration point: in every window.
  EXPECT_EQ(unit.handleLine(";LC:ASS?"), std::to_string(1 | 2 | 4 | 8 | 32));
  // The reading is now 200 away from the calibration point, so bits 1 and 2, for the two narrower
  // windows, drop out while 4 and 8 stay.
  unit.readings().focusReading = 1800 + 200;  // outside target (10) and focus (100) ranges
  EXPECT_EQ(unit.handleLine(";LC:ASS?"), std::to_string(4 | 8 | 32));
  // Mode 1 loses bit 32 with the reading unchanged, so that bit belongs to the Auto Z of mode 2.
  ASSERT_EQ(unit.handleLine(";LC:AEN 1"), "OK");
  EXPECT_EQ(unit.handleLine(";LC:ASS?"), std::to_string(4 | 8));
}

// ---------------------------------------------------------------------------------------
// Service values and the other targets

TEST(SimStationService, ServiceQueriesAndTargets) {
  SimConfig c = Model("RV-40B");
  // The four values are for X, Y, T and F in that order. They print as signed decimals, so
  // 0xFFFFFFFF comes back as -1.
  c.readings.axisStatus = {2305, 0, 1024, 0xFFFFFFFFu};
  // The attenuator status is answered in hexadecimal with capital letters and no prefix, so 0x1A
  // reads 1A and not 26.
  c.readings.attenuatorStatus = 0x1A;
  c.readings.heaterTemp = 45.0;
  c.readings.heaterSetpoint = 44.25;
  c.readings.diodeTemp = -3.5;
  c.readings.resonatorTemp = 30.1;
  SimStation unit(c);
  struct Case {
    std::string line;
    std::string reply;
  };
  const std::vector<Case> cases = {
      {";LC:XSX?", "2305"},     {";LC:XSY?", "0"},        {";LC:XST?", "1024"},     {";LC:XSF?", "-1"},
      {";AT:SS?", "1A"},        {";LA:H0:TP?", "45.0"},   {";LA:H0:SP?", "44.25"},  {";LA:TA?", "-3.5"},
      {";LA:TB?", "30.1"},
  };
  for (const auto& k : cases) EXPECT_EQ(unit.handleLine(k.line), k.reply) << k.line;
  // ";AT:SS" is the attenuator, not the system status word.
  EXPECT_NE(unit.handleLine(";AT:SS?"), unit.handleLine(";LC:SS?"));
}

TEST(SimStationService, TemperaturesDriftAndTheXApertureSteps) {
  ManualClock clock;
  SimStation unit(Model("RV-40B"), clock.fn());
  // Turns the reply into a number so that a drifting temperature can be checked against a
  // tolerance; the sets below keep the reply texts instead.
  const auto reading = [&](const char* line) { return std::stod(unit.handleLine(line)); };
  // The first second reads the configured values.
  EXPECT_EQ(unit.handleLine(";LA:H0:TP?"), "45.3");
  EXPECT_EQ(unit.handleLine(";LC:XSX?"), "1280");
  std::set<std::string> heater, diode, resonator;
  std::vector<std::uint32_t> xAperture;
  for (int second = 0; second < 80; ++second) {
    // Nothing is added on the first pass, so the loop index equals the seconds elapsed and
    // xAperture[n] is the reading n seconds after the start.
    clock.now += std::chrono::seconds(second == 0 ? 0 : 1);
    heater.insert(unit.handleLine(";LA:H0:TP?"));
    diode.insert(unit.handleLine(";LA:TA?"));
    resonator.insert(unit.handleLine(";LA:TB?"));
    EXPECT_NEAR(reading(";LA:H0:TP?"), 45.3, 0.41);
    EXPECT_NEAR(reading(";LA:TA?"), 25.4, 0.31);
    EXPECT_NEAR(reading(";LA:TB?"), 30.1, 0.21);
    EXPECT_EQ(unit.handleLine(";LA:H0:SP?"), "45.0");  // the setpoint holds
    // The reply is a signed decimal, so the cast brings back the bit pattern for the hexadecimal
    // comparisons below.
    xAperture.push_back(static_cast<std::uint32_t>(std::stol(unit.handleLine(";LC:XSX?"))));
    EXPECT_EQ(unit.handleLine(";LC:XSY?"), "1280");  // the other axes rest
  }
  // A set drops repeated texts, so this asks for more than ten different replies in 80 seconds:
  // the drift has to be large enough to show in the printed digits.
  EXPECT_GT(heater.size(), 10u);
  EXPECT_GT(diode.size(), 10u);
  EXPECT_GT(resonator.size(), 10u);
  // Eight-second cycles: at rest for six, stepping for two, every other move backwards.
  for (int second : {0, 5, 8, 13}) EXPECT_EQ(xAperture[second], 0x500u) << second;
  // Seconds 6 and 7 close the first cycle, and 22 and 23, which are 2 * 8 + 6 and 7, close the
  // third. Moving forwards adds bit 0 to the 0x500 shown at rest.
  for (int second : {6, 7, 22, 23}) EXPECT_EQ(xAperture[second], 0x501u) << second;
  // These close the second and fourth cycles, the backward ones, where bit 3 is set along with bit
  // 0.
  for (int second : {14, 15, 30, 31}) EXPECT_EQ(xAperture[second], 0x509u) << second;
}

TEST(SimStationService, SteadyReadingsHoldStill) {
  ManualClock clock;
  SimConfig c = Model("RV-40B");
  // Switches off both the temperature drift and the stepping of the X aperture. The 20 seconds
  // below include 6, 7, 14 and 15, at which a live unit would report 1281 or 1289 in place of
  // 1280.
  c.readings.live = false;
  SimStation unit(c, clock.fn());
  for (int second = 0; second < 20; ++second) {
    clock.now += std::chrono::seconds(1);
    EXPECT_EQ(unit.handleLine(";LA:H0:TP?"), "45.3");
    EXPECT_EQ(unit.handleLine(";LA:TA?"), "25.4");
    EXPECT_EQ(unit.handleLine(";LC:XSX?"), "1280");
  }
}

TEST(SimStationService, DecimalTextsAlwaysCarryAPoint) {
  struct Case {
    double value;
    std::string text;
  };
  // Whole numbers gain ".0", other values keep just the digits they need, and a large value is
  // written out in full: 1e6 gives 1000000.0, not an exponent.
  for (const auto& c : std::vector<Case>{{0, "0.0"}, {45, "45.0"}, {12.5, "12.5"}, {-0.25, "-0.25"}, {1e6, "1000000.0"}})
    EXPECT_EQ(FormatDecimal(c.value), c.text);
}

}  // namespace
}  // namespace tarvix::sim
