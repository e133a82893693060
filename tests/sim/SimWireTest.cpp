// The pure pieces around the simulated station: taking lines apart, naming them in
// faults, deciding what goes on the wire, and the command line of tarvix-sim.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimCommandLine.h"
#include "SimLine.h"
#include "WireFaults.h"

namespace tarvix::sim {
namespace {

// Checks the simulator's pure functions through tables of inputs and expected results, with no
// port, server or clock involved. Received bytes become lines in LineSplitter, ParseSimLine takes
// a line apart, LineKeys lists the names it can go by, and AnswerLine weighs a line against
// WireFaults before it settles the bytes. ParseSimCommandLine fills the station's config and those
// same WireFaults from the program's arguments. The tests share no state: each case gets its own
// splitter, probe or parse result. Most checks are EXPECTs labelled with their input, so one bad
// row does not hide the rows after it.
TEST(SimLineParse, PrefixWordArgumentsAndQuery) {
  struct Case {
    std::string line;
    // A line without a prefix goes to "LC", so the target alone can't tell "ID?" from ";LC:ID?";
    // prefixed does that.
    std::string target;
    bool prefixed;
    // The word is upper-cased ("zhs?" gives "ZHS"), keeps its inner colons ("H0:TP") and loses the
    // query mark.
    std::string word;
    std::string args;
    // Separates a space with nothing after it from no space at all: ";LC:PW " has arguments that
    // are empty, ";LC:ZHM" has none.
    bool hasArgs;
    // A final "?" makes a query only when the line has no arguments. In ";LC:PW my pass?" it
    // belongs to the argument and stays there.
    bool query;
  };
  const std::vector<Case> cases = {
      {";LC:ID?", "LC", true, "ID", "", false, true},
      {"ID?", "LC", false, "ID", "", false, true},
      {";LA:H0:TP?", "LA", true, "H0:TP", "", false, true},
      {";AT:SS?", "AT", true, "SS", "", false, true},
      {";LC:RR:MAX?", "LC", true, "RR:MAX", "", false, true},
      {";LC:RR 50.0", "LC", true, "RR", "50.0", true, false},
      {";LC:IL 0 300", "LC", true, "IL", "0 300", true, false},
      {";LC:PW my pass?", "LC", true, "PW", "my pass?", true, false},  // a "?" inside a password
      {";LC:PW ", "LC", true, "PW", "", true, false},
      {";LC:ZHM", "LC", true, "ZHM", "", false, false},
      {"zhs?", "LC", false, "ZHS", "", false, true},
      {"", "LC", false, "", "", false, false},
      {";LC:", "LC", true, "", "", false, false},
      {"LC:ID?", "LC", false, "LC:ID", "", false, true},  // no leading ";": no prefix
  };
  for (const auto& c : cases) {
    const SimLine p = ParseSimLine(c.line);
    EXPECT_EQ(p.target, c.target) << c.line;
    EXPECT_EQ(p.prefixed, c.prefixed) << c.line;
    EXPECT_EQ(p.word, c.word) << c.line;
    EXPECT_EQ(p.args, c.args) << c.line;
    EXPECT_EQ(p.hasArgs, c.hasArgs) << c.line;
    EXPECT_EQ(p.query, c.query) << c.line;
  }
}

TEST(SimLineParse, KeysNameALineFromExactToWord) {
  using Keys = std::vector<std::string>;
  // The order is part of the contract: full text before bare word, so that a fault set for "ZSC?"
  // can win over one set for "ZSC".
  EXPECT_EQ(LineKeys(";LC:ZSC?"), (Keys{";LC:ZSC?", "ZSC?", ";LC:ZSC", "ZSC"}));
  // Without a prefix the line as received comes first and its prefixed spelling second, so a fault
  // written either way finds it.
  EXPECT_EQ(LineKeys("ZSC -"), (Keys{"ZSC -", ";LC:ZSC -", ";LC:ZSC", "ZSC"}));
  // Other targets are only named with their prefix: "SS" is never the attenuator.
  EXPECT_EQ(LineKeys(";AT:SS?"), (Keys{";AT:SS?", ";AT:SS"}));
  // The word is the whole "H0:TP", so dropping the query mark leaves ";LA:H0:TP" and the key is
  // not cut at the inner colon.
  EXPECT_EQ(LineKeys(";LA:H0:TP?"), (Keys{";LA:H0:TP?", ";LA:H0:TP"}));
}

TEST(SimLineSplit, LineEndsInEveryForm) {
  struct Case {
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    // Text after the last line end, held until its own end arrives: "AB" then "C\r\nDE" yields the
    // line "ABC" and leaves "DE".
    std::string pending;
  };
  const std::vector<Case> cases = {
      {{"A\r\nB\r\n"}, {"A", "B"}, ""},
      {{"A\r", "\nB\r\n"}, {"A", "B"}, ""},  // CR LF split between two reads is one end
      {{"A\rB\nC\r\n\r\n"}, {"A", "B", "C", ""}, ""},
      {{"\r\n", "\r\n"}, {"", ""}, ""},
      {{"\n\n"}, {"", ""}, ""},
      {{"A\n\r"}, {"A", ""}, ""},  // LF then CR are two ends
      {{";LC:", "ID", "?\r", "\n"}, {";LC:ID?"}, ""},
      {{"AB", "C\r\nDE"}, {"ABC"}, "DE"},
  };
  for (const auto& c : cases) {
    // One splitter must see all chunks of a case, because it has to remember a CR that ended the
    // previous chunk. Otherwise "A\r" then "\nB\r\n" would give an empty line between "A" and "B".
    LineSplitter s;
    std::vector<std::string> got;
    for (const auto& chunk : c.chunks)
      for (auto& line : s.feed(chunk)) got.push_back(line);
    EXPECT_EQ(got, c.lines) << c.chunks.front();
    EXPECT_EQ(s.pending(), c.pending) << c.chunks.front();
  }
}

// ---------------------------------------------------------------------------------------

struct UnitProbe {
  // Tells a reply that was replaced after the unit handled the line (1) from a line the unit never
  // saw (0).
  int calls = 0;
  // Has no CR of its own; the "7\r" expected below shows that AnswerLine adds it.
  std::string reply = "7";
  // The returned function holds a pointer to this probe, so the probe must outlive it.
  std::function<std::string(const std::string&)> fn() {
    return [this](const std::string&) {
      ++calls;
      return reply;
    };
  }
};

TEST(SimWireAnswer, FaultsShapeTheBytes) {
  using Kind = WireAnswer::Kind;
  struct Case {
    std::string name;
    WireFaults faults;
    std::string line;
    Kind kind;
    std::string bytes;
    // Garbage and overrides change only the reply, so the unit still acts on the line once.
    // Silence and hanging up keep the line from the unit.
    int unitCalls;
  };
  // Starts from default faults and changes only what a row names, so each row shows just the fault
  // it is about.
  const auto with = [](auto change) {
    WireFaults f;
    change(f);
    return f;
  };
  const std::vector<Case> cases = {
      {"plain", {}, ";LC:SS?", Kind::Reply, "7\r", 1},
      {"silent", with([](WireFaults& f) { f.silent = true; }), ";LC:SS?", Kind::Silence, "", 0},
      {"silent for SS, SS", with([](WireFaults& f) { f.silentFor = {"SS"}; }), ";LC:SS?", Kind::Silence, "", 0},
      {"silent for SS, ID", with([](WireFaults& f) { f.silentFor = {"SS"}; }), ";LC:ID?", Kind::Reply, "7\r", 1},
      {"garbage all", with([](WireFaults& f) { f.garbageAll = true; }), ";LC:ID?", Kind::Reply, "zz\r", 1},
      {"garbage for SS", with([](WireFaults& f) { f.garbageFor = {"SS"}; }), ";LC:SS?", Kind::Reply, "zz\r", 1},
      {"garbage for SS, ID", with([](WireFaults& f) { f.garbageFor = {"SS"}; }), ";LC:ID?", Kind::Reply, "7\r", 1},
      {"garbage text", with([](WireFaults& f) {
         // garbageText replaces the default "zz", and the CR is still added after it.
         f.garbageAll = true;
         f.garbageText = "1.2.3";
       }),
       ";LC:SS?", Kind::Reply, "1.2.3\r", 1},
      {"override", with([](WireFaults& f) { f.overrides = {{"ZSC", "-15"}}; }), ";LC:ZSC?", Kind::Reply, "-15\r", 1},
      {"override beats garbage", with([](WireFaults& f) {
         // Both faults match this line, and the override decides: "-15" goes out, not "zz".
         f.garbageAll = true;
         f.overrides = {{"ZSC", "-15"}};
       }),
       ";LC:ZSC?", Kind::Reply, "-15\r", 1},
      {"most specific override", with([](WireFaults& f) { f.overrides = {{"ZSC", "1"}, {"ZSC?", "2"}}; }),
       ";LC:ZSC?", Kind::Reply, "2\r", 1},
      {"word override on setting", with([](WireFaults& f) { f.overrides = {{"ZSC", "1"}, {"ZSC?", "2"}}; }),
       ";LC:ZSC -", Kind::Reply, "1\r", 1},
      {"SS is not ;AT:SS", with([](WireFaults& f) { f.overrides = {{"SS", "zz"}}; }), ";AT:SS?", Kind::Reply,
       "7\r", 1},
      {";AT:SS override", with([](WireFaults& f) { f.overrides = {{";AT:SS", "zz"}}; }), ";AT:SS?", Kind::Reply,
       "zz\r", 1},
      {"extra after CR", with([](WireFaults& f) { f.extraAfterCr = "junk"; }), ";LC:SS?", Kind::Reply, "7\rjunk", 1},
      {"hang up on SS", with([](WireFaults& f) { f.hangUpOn = {"SS"}; }), ";LC:SS?", Kind::HangUp, "", 0},
      {"hang up beats silence", with([](WireFaults& f) {
         // With both set, the connection is dropped rather than left quiet. The key here is the
         // full line, where the row above names it by its word.
         f.silent = true;
         f.hangUpOn = {";LC:SS?"};
       }),
       ";LC:SS?", Kind::HangUp, "", 0},
  };
  for (const auto& c : cases) {
    // A new probe for each row starts the call count at zero.
    UnitProbe unit;
    const WireAnswer a = AnswerLine(c.line, c.faults, unit.fn());
    EXPECT_EQ(a.kind, c.kind) << c.name;
    EXPECT_EQ(a.bytes, c.bytes) << c.name;
    EXPECT_EQ(unit.calls, c.unitCalls) << c.name;
  }
}

// ---------------------------------------------------------------------------------------

SimCommandLine Parse(std::vector<std::string> args) { return ParseSimCommandLine(args); }

TEST(SimCommandLineParse, DefaultsAndIdentity) {
  const auto none = Parse({});
  // Stops here on a refused command line, so that one error is not reported as a string of wrong
  // fields.
  ASSERT_EQ(none.error, "");
  EXPECT_EQ(none.config.model, "RV-20");
  EXPECT_EQ(none.config.serial, "1234");
  EXPECT_EQ(none.config.firmware, "1.07");
  EXPECT_EQ(none.config.fpga, "2.10");
  EXPECT_EQ(none.config.wavelengths, "IR/GRN");
  EXPECT_EQ(none.config.slit, "2.5");
  EXPECT_EQ(none.config.objectiveCount, 4);
  // Asks whether a password is present at all, which differs from having an empty one.
  EXPECT_FALSE(none.config.password);
  EXPECT_FALSE(none.config.serviceCode);
  // Compares the whole struct, so a fault switched on by default shows up without being listed
  // here.
  EXPECT_EQ(none.wire, WireFaults{});

  // Mixes "--name value" with "--name=value", since both forms must work in one command line.
  const auto c = Parse({"--serial", "42", "--model=RV-30", "--firmware", "9.9", "--fpga=3.3", "--wavelengths",
                        "GRN/UV", "--slit", "1.5", "--system-type", "ZZ", "--objectives", "-5", "--link", "/tmp/x"});
  ASSERT_EQ(c.error, "");
  EXPECT_EQ(c.config.model, "RV-30");
  EXPECT_EQ(c.config.serial, "42");
  EXPECT_EQ(c.config.firmware, "9.9");
  EXPECT_EQ(c.config.fpga, "3.3");
  EXPECT_EQ(c.config.wavelengths, "GRN/UV");
  EXPECT_EQ(c.config.slit, "1.5");
  EXPECT_EQ(c.config.systemType, "ZZ");
  // "-5" is taken as the value of --objectives although it begins with a dash, and a negative
  // count is not refused.
  EXPECT_EQ(c.config.objectiveCount, -5);
  EXPECT_EQ(c.link, "/tmp/x");
}

TEST(SimCommandLineParse, ModelDefaultsApplyBeforeOtherOptions) {
  EXPECT_EQ(Parse({"--model", "RV-10"}).config.repRateMax, 100);
  // The model's own limit is 100, yet 80 stands even though --model comes later. Applying options
  // strictly from left to right would overwrite it.
  EXPECT_EQ(Parse({"--rrmax", "80", "--model", "RV-10"}).config.repRateMax, 80);
  EXPECT_EQ(Parse({"--model", "RV-40"}).config.repRateMax, 50);
}

TEST(SimCommandLineParse, FeaturesLockAndFaults) {
  const auto c = Parse({"--no-em", "--no-pa", "--no-sa", "--no-tss", "--no-rrmax", "--password", "a b",
                        "--unlocked", "--service-code", "1234567", "--fault", "overtemp,interlock", "--fault",
                        "uselimit"});
  ASSERT_EQ(c.error, "");
  EXPECT_FALSE(c.config.energyMode);
  EXPECT_FALSE(c.config.polarization);
  EXPECT_FALSE(c.config.angle);
  EXPECT_FALSE(c.config.turretStatus);
  EXPECT_FALSE(c.config.repRateMaxQuery);
  EXPECT_EQ(c.config.password, "a b");
  // --unlocked is accepted here beside a password and a service code; on its own it is refused, as
  // the table of bad command lines shows.
  EXPECT_TRUE(c.config.startUnlocked);
  EXPECT_EQ(c.config.serviceCode, "1234567");
  SimFaults f;
  f.overTemp = f.remoteInterlock = f.useLimit = true;
  // Comma lists and repeated --fault options add up to three faults, and comparing whole structs
  // also proves the others stayed off.
  EXPECT_EQ(c.config.faults, f);

  const auto more = Parse({"--fault", "commerror", "--fault", "cover,laserfault"});
  EXPECT_TRUE(more.config.faults.commError && more.config.faults.coverInterlock && more.config.faults.laserFault);
}

TEST(SimCommandLineParse, StatusWordAndWireFaults) {
  EXPECT_EQ(Parse({"--status", "0x80000000"}).forcedStatus, 0x80000000u);
  // A negative decimal is read as the 32-bit pattern of a signed number, so -2147483648 is the
  // same word as 0x80000000.
  EXPECT_EQ(Parse({"--status", "-2147483648"}).forcedStatus, 0x80000000u);
  EXPECT_EQ(Parse({"--status", "128"}).forcedStatus, 128u);

  const auto c = Parse({"--silent", "--slow", "250", "--split", "3", "--garbage", "SS", "--garbage", "all",
                        "--override", "ZSC=-15", "--override", ";AT:SS=zz", "--extra", "junk", "--pace", "--verbose"});
  ASSERT_EQ(c.error, "");
  EXPECT_TRUE(c.wire.silent);
  EXPECT_EQ(c.wire.replyDelay, std::chrono::milliseconds(250));
  EXPECT_EQ(c.wire.splitChunk, 3u);
  EXPECT_TRUE(c.wire.garbageAll);
  // "all" sets its own flag and does not join the set, and the earlier "SS" is kept beside it.
  EXPECT_EQ(c.wire.garbageFor, (std::set<std::string>{"SS"}));
  EXPECT_EQ(c.wire.overrides, (std::map<std::string, std::string>{{"ZSC", "-15"}, {";AT:SS", "zz"}}));
  EXPECT_EQ(c.wire.extraAfterCr, "junk");
  EXPECT_TRUE(c.wire.pace);
  EXPECT_TRUE(c.verbose);
  // Empty means no transcript was asked for. "--transcript=" is refused, so an empty name can't
  // come from the command line.
  EXPECT_EQ(c.transcript, "");
  EXPECT_EQ(Parse({"--transcript", "a b.txt"}).transcript, "a b.txt");
  EXPECT_EQ(Parse({"--transcript=t"}).transcript, "t");
  EXPECT_FALSE(c.timestamps);
  EXPECT_TRUE(Parse({"--timestamps"}).timestamps);
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"-h"}).help);
}

TEST(SimCommandLineParse, HangUpOnNamedLines) {
  struct Case {
    std::vector<std::string> args;
    // Repeated options collect into one set, and a key may contain a space, as in ";LC:EN 1".
    std::set<std::string> keys;
  };
  const std::vector<Case> cases = {
      {{}, {}},
      {{"--hang-up-on", "ID"}, {"ID"}},
      {{"--hang-up-on=SS?"}, {"SS?"}},
      {{"--hang-up-on", ";AT:SS", "--hang-up-on", ";LC:EN 1"}, {";AT:SS", ";LC:EN 1"}},
  };
  for (const auto& c : cases) {
    const auto parsed = Parse(c.args);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.wire.hangUpOn, c.keys) << c.args.size();
  }
  // Keeps the help text in step with the parser, at least as far as naming the option.
  EXPECT_NE(SimUsage().find("--hang-up-on"), std::string::npos);
}

TEST(SimCommandLineParse, AFloodNamesItsLineAndItsLength) {
  const auto parsed = Parse({"--flood", "SS?=60"});
  EXPECT_EQ(parsed.error, "");
  // The part before "=" is the line's key, query mark included; the part after it is a length in
  // seconds.
  EXPECT_EQ(parsed.wire.floodOn, "SS?");
  EXPECT_EQ(parsed.wire.floodFor, std::chrono::seconds(60));
  // Zero stands for no flood, which is why "SS?=0" is refused when given explicitly.
  EXPECT_EQ(Parse({}).wire.floodFor, std::chrono::milliseconds(0));
  EXPECT_NE(SimUsage().find("--flood"), std::string::npos);
}

TEST(SimCommandLineParse, BadCommandLinesAreRefused) {
  // Rows cover unknown names, absent or empty values, numbers out of range, and flags given a
  // value, such as "--pace=1". 0x1FFFFFFFF needs 33 bits and so does not fit the status word.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},          {"--model"},          {"--fault", "fire"},      {"--objectives", "x"},
      {"--slow", "-1"},     {"--split", "0"},     {"--status", "word"},     {"--status", "0x1FFFFFFFF"},
      {"--unlocked"},       {"--override", "SS"}, {"--override", "=1"},     {"--pace=1"},
      {"RV-20"},            {"--hang-up-on"},     {"--hang-up-on="},
      {"--flood", "SS?"},   {"--flood", "SS?=0"}, {"--flood", "=5"},      {"--flood", "SS?=x"},
      {"--transcript"},     {"--transcript="},    {"--timestamps=1"},
  };
  // Only the presence of an error is checked, not its wording. Each row needs at least one
  // argument, because front() on an empty vector is undefined.
  for (const auto& args : bad) EXPECT_NE(Parse(args).error, "") << args.front();
}

}  // namespace
}  // namespace tarvix::sim
