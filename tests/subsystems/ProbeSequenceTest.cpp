// The probe sequence of a configuration pass against simulated units: the lines that go
// out per model, the replies it hands back, and where a reply that does not convert
// ends it, with the replies gathered before.

#include "subsystems/ProbeSequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "decide/ModelProfile.h"
#include "link/CVComPort.h"
#include "link/CommLog.h"
#include "link/Communication.h"
#include "support/ComFolder.h"

namespace tarvix::test {
namespace {

using Lines = std::vector<std::string>;

// Splices the parts in the order given. An empty part adds nothing, so an expected transcript can
// be assembled from shared blocks with a model's own lines in between.
Lines Join(const std::vector<Lines>& parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each expected transcript starts with these three lines, even for a model without a profile. The
// one exception is an identity that cannot be read: that pass stops after the first line.
const Lines kHead = {";LC:ID?", ";LC:SEC?", ";LC:XL 1"};
// Stands in for the RV-20's auto-focus and Z settings reload: its ten queries.
const Lines kAutoFocus = {";LC:AAS?", ";LC:AHS?", ";LC:ALS?", ";LC:AFT?", ";LC:AFR?",
                          ";LC:ADR?", ";LC:ACL?", ";LC:ZCO?", ";LC:AEN?", ";LC:ZPH?"};
// Built from kAutoFocus at start-up. Objects in one source file are initialised in the order of
// their definitions, so kAutoFocus has to stay above this line or the joined list would read an
// unconstructed vector.
const Lines kRv20Steps = Join({kAutoFocus, {";LC:ZHS?", ";LC:BL 0,0"}});
// The unit's energy mode and polarization are 2 and 15: the trial "EM 1" is followed by
// the mode the unit had, and the polarization is written back as it was read.
const Lines kEdProbes = {";LC:EM?", ";LC:EM 1", ";LC:EM 2", ";LC:ED?", ";LC:PA?", ";LC:PA 15", ";LC:SW?"};
// Expected of the RV-20 and the RV-30, and of an RV-30 whose turret status is refused as well: the
// refusal does not skip these two queries.
const Lines kTurret = {";LC:TNO?", ";LC:TOP?"};
// The order matters to the failure cases: a reply that stops the sequence at "IL?" leaves the
// pulse mode filled in and the cut size and angle unset.
const Lines kCommon = {";LC:RR?", ";LC:RR:MAX?", ";LC:EN?", ";LC:BC?", ";LC:PM?", ";LC:IL?", ";LC:SP?", ";LC:SA?"};
// An RV-10 is not asked for its rate limit.
const Lines kRv10Common = {";LC:RR?", ";LC:EN?", ";LC:BC?", ";LC:PM?", ";LC:IL?", ";LC:SP?", ";LC:SA?"};

// Starts from the model's own configuration and then applies the change. An empty std::function
// tests false, so leaving the argument out keeps the configuration untouched.
sim::SimConfig Unit(const std::string& model, const std::function<void(sim::SimConfig&)>& change = {}) {
  sim::SimConfig config = sim::SimConfig::forModel(model);
  if (change) change(config);
  return config;
}

// One simulated unit on COM1, the port open on it, commands inhibited as in a pass.
struct Bench {
  // The unit is added in the initialiser list, so it already exists when the body hands the port
  // map to the port. The map, baud rate and terminator are set before Open.
  explicit Bench(const sim::SimConfig& config) : unit(units.AddUnit(1, config)) {
    port.SetPortMap(units.Ports());
    port.SetShowErrors(false);
    port.SetBaud(57600);
    port.SetEndOfResponse("\r");
    port.SetResponseTime(2000);
    port.SetPort(1);
    EXPECT_TRUE(port.Open());
    comm.CommandsInhibited = true;
  }

  // The callback takes the place of the auto-focus reload. It sends its queries through the same
  // comm, so they land in the unit's transcript at the point where the sequence calls it, and it
  // counts its calls.
  ProbeReplies Query() {
    return QueryUnit(comm, identity, traits, [this] {
      ++reloads;
      // Cuts the bare command out of a full line: ";LC:AAS?" has 8 characters, so substr(4, 3)
      // gives "AAS". QueryInteger puts the prefix and the question mark back, as the transcript
      // comparison confirms.
      for (const std::string& line : kAutoFocus) comm.QueryInteger(line.substr(4, line.size() - 5));
    });
  }

  // Members are initialised in this order whatever the constructor lists. The folder must come
  // before the unit it creates, and port and log before comm, which is built from both.
  ComFolder units;
  sim::PtyServer& unit;
  TCVComPort port;
  CommLog log;
  Communication comm{port, log};
  DeviceIdentity identity;
  ModelTraits traits;
  int reloads = 0;
};

// An exception_ptr cannot be read directly, so the failure is rethrown and caught to get its text
// for the test output. A null pointer must be filtered out first, because rethrowing it is
// undefined.
std::string Message(const std::exception_ptr& failure) {
  if (!failure) return "(none)";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  }
}

// Runs a whole pass per model on a fresh bench and compares the complete transcript, so a missing,
// extra or swapped line fails the case. The checks common to the models follow, then those of the
// case.
TEST(ProbeSequenceTest, EachModelGetsItsLinesInOrder) {
  struct Case {
    std::string name;
    sim::SimConfig unit;
    std::string model;  // as the identity names it
    Lines lines;
    std::function<void(const ProbeReplies&)> more;
  };
  const std::vector<Case> cases = {
      {"RV-20", Unit("RV-20"), "RV-20", Join({kHead, kRv20Steps, kTurret, kCommon}),
       [](const ProbeReplies& r) {
         // The optionals are tested for presence, not for their content: a reading of 0 would
         // count as present here. Unset stands for a query this model's sequence does not make.
         EXPECT_FALSE(r.EnergyMode || r.Energy || r.Polarization || r.WavelengthCode || r.TurretStatus || r.Unlock);
         EXPECT_TRUE(r.AutoFocusReloaded);
         EXPECT_EQ(r.ZHomeSpeed, 1000);
         EXPECT_TRUE(r.LevelsReset);
         EXPECT_EQ(r.Objectives, 4);
         EXPECT_EQ(r.SelectedObjective, 1);
         EXPECT_EQ(r.RepRateLimit, 50);
       }},
      {"RV-10", Unit("RV-10"), "RV-10", Join({kHead, {";LC:PA?", ";LC:BL 0,0"}, kRv10Common}),
       [](const ProbeReplies& r) {
         // A failed ASSERT leaves only this lambda, which keeps the dereferences below from
         // touching an empty optional. The loop over the cases goes on.
         ASSERT_TRUE(r.Polarization.has_value());
         EXPECT_EQ(r.Polarization->Reply, "15");
         EXPECT_EQ(r.Polarization->Value, 15);
         EXPECT_EQ(r.Polarization->Restore, "") << "the RV-10 does not write it back";
         EXPECT_TRUE(r.LevelsReset);
         EXPECT_EQ(r.RepRateLimit, 100) << "not asked";
         EXPECT_FALSE(r.EnergyMode || r.Objectives || r.SelectedObjective || r.AutoFocusReloaded);
       }},
      {"RV-10 with three wavelengths, without polarization",
       Unit("RV-10", [](auto& c) { c.polarization = false; c.wavelengths = "IR/GRN/DUV"; }), "RV-10",
       Join({kHead, {";LC:PA?", ";LC:BL 0,0,0"}, kRv10Common}),
       [](const ProbeReplies& r) { EXPECT_TRUE(LacksCommand(r.Polarization->Reply)); }},
      {"RV-10 with a set outside the reset table", Unit("RV-10", [](auto& c) { c.wavelengths = "IR"; }), "RV-10",
       Join({kHead, {";LC:PA?"}, kRv10Common}), [](const ProbeReplies& r) { EXPECT_TRUE(r.LevelsReset); }},
      {"RV-30", Unit("RV-30"), "RV-30", Join({kHead, kEdProbes, {";LC:TSS?"}, kTurret, kCommon}),
       [](const ProbeReplies& r) {
         ASSERT_TRUE(r.EnergyMode.has_value());
         EXPECT_EQ(r.EnergyMode->Reply, "2");
         EXPECT_EQ(r.EnergyMode->Mode, 2);
         EXPECT_FALSE(LacksCommand(r.EnergyMode->Trial));
         EXPECT_EQ(r.Energy, (EnergyReading{1, 0, 500}));
         ASSERT_TRUE(r.Polarization.has_value());
         EXPECT_EQ(r.Polarization->Reply, "15");
         EXPECT_FALSE(LacksCommand(r.Polarization->Restore));
         EXPECT_EQ(r.WavelengthCode, 1);
         ASSERT_TRUE(r.TurretStatus.has_value());
         EXPECT_FALSE(LacksCommand(*r.TurretStatus));
         EXPECT_TRUE(r.Objectives.has_value());
         EXPECT_FALSE(r.LevelsReset || r.AutoFocusReloaded);
       }},
      {"RV-30 without turret", Unit("RV-30", [](auto& c) { c.turretStatus = false; }), "RV-30",
       Join({kHead, kEdProbes, {";LC:TSS?"}, kTurret, kCommon}),
       [](const ProbeReplies& r) { EXPECT_TRUE(LacksCommand(*r.TurretStatus)); }},
      {"RV-40", Unit("RV-40"), "RV-40", Join({kHead, kEdProbes, kCommon}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.TurretStatus || r.Objectives || r.Unlock); }},
      {"RV-40 without energy mode, polarization or rate limit",
       Unit("RV-40",
            [](auto& c) {
              c.energyMode = false;
              c.polarization = false;
              c.repRateMaxQuery = false;
            }),
       "RV-40", Join({kHead, {";LC:EM?", ";LC:ED?", ";LC:PA?", ";LC:SW?"}, kCommon}),
       [](const ProbeReplies& r) {
         EXPECT_TRUE(LacksCommand(r.EnergyMode->Reply));
         // When "EM?" is refused, neither the trial "EM 1" nor the restoring command goes out, and
         // the empty text records that. "ED?" is still asked, so the four probes left are EM, ED,
         // PA and SW.
         EXPECT_EQ(r.EnergyMode->Trial, "") << "not sent";
         EXPECT_EQ(r.Polarization->Restore, "") << "not sent";
         // "RR:MAX?" is still among the expected lines although the unit does not know it. The
         // refusal does not end the pass; the limit comes out as 50.
         EXPECT_EQ(r.RepRateLimit, 50);
       }},
      {"RV-40B by its code", Unit("R40"), "RV-40B", Join({kHead, kEdProbes, kCommon}), [](const ProbeReplies&) {}},
      {"KTZ with a lock", Unit("KTZ-100", [](auto& c) { c.password = "pw"; }), "KTZ-100",
       Join({kHead, kEdProbes, kCommon, {";LC:PW?"}}),
       [](const ProbeReplies& r) {
         ASSERT_TRUE(r.Unlock.has_value());
         EXPECT_EQ(UnlockedFromPwReply(*r.Unlock), false);
       }},
      {"KTZ blend without a lock", Unit("KTZ-100BL"), "KTZ-100BL", Join({kHead, kEdProbes, kCommon, {";LC:PW?"}}),
       [](const ProbeReplies& r) {
         EXPECT_EQ(UnlockedFromPwReply(*r.Unlock), true);
         EXPECT_EQ(r.Energy, (EnergyReading{500, 2, 500})) << "blend percent, energy mode (restored to 2), level";
       }},
      {"a model without profile", Unit("RV-99"), "RV-99", Join({kHead, kCommon}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.EnergyMode || r.Polarization || r.Objectives || r.LevelsReset); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(c.unit);
    // Fixes the replies that kEdProbes spells out as "EM 2" and "PA 15". A unit configured without
    // the feature gets no override, since that would make it answer a command it is meant to
    // refuse.
    if (c.unit.energyMode) bench.unit.setReplyOverride("EM?", "2");
    if (c.unit.polarization) bench.unit.setReplyOverride("PA?", "15");

    const ProbeReplies replies = bench.Query();
    EXPECT_EQ(bench.unit.transcript(), c.lines);
    EXPECT_FALSE(replies.Failure) << Message(replies.Failure);
    EXPECT_TRUE(replies.IdentityRead);
    EXPECT_EQ(bench.identity.Model, c.model);
    EXPECT_EQ(bench.traits, TraitsOf(c.model));
    // The callback has to run exactly once for the RV-20 family and not at all for the others. The
    // transcript alone would not tell a skipped callback from one that sent nothing.
    EXPECT_EQ(bench.reloads, bench.traits.Family == ModelFamily::Rv20 ? 1 : 0);
    EXPECT_EQ(replies.ServiceAccess, 0);
    EXPECT_TRUE(replies.UseLimitSent);
    // The settings every unit reports: the simulated unit's factory values.
    EXPECT_EQ(replies.RepRate, 10);
    EXPECT_EQ(replies.LaserEnable, 0);
    EXPECT_EQ(replies.BurstCount, 1);
    EXPECT_EQ(replies.PulseMode, 0);
    EXPECT_EQ(replies.Illumination, (IlluminationReading{500, 500}));
    EXPECT_EQ(replies.CutSize, (CutSizeReading{100, 100}));
    EXPECT_EQ(replies.Angle, "0");
    EXPECT_EQ(replies.AngleValue, 0);
    EXPECT_TRUE(bench.comm.CommandsInhibited) << "inhibited again after each setting command";
    c.more(replies);
  }
}

// The exchanges of a pass: 26 on an RV-20 and 13 on an RV-10 with the closing "FL 0",
// which the pass adds after the sequence, and 16 to 22 on the ED family.
TEST(ProbeSequenceTest, ThePassCountsItsExchangesPerModel) {
  struct Case {
    std::string name;
    sim::SimConfig unit;
    // Sum of the blocks plus one. RV-20: 3 head, 12 steps, 2 turret and 8 common lines make 25, so
    // 26. RV-10: 3 + 2 + 7 = 12, so 13. RV-30: 3 + 7 + 1 + 2 + 8 = 21, so 22.
    std::size_t exchanges;  // with the closing "FL 0"
  };
  const std::vector<Case> cases = {
      {"RV-20", Unit("RV-20"), 26},
      {"RV-10", Unit("RV-10"), 13},
      {"ED family at its fewest", Unit("RV-40", [](auto& c) { c.energyMode = false; c.polarization = false; }), 16},
      {"KTZ with everything", Unit("KTZ-100", [](auto& c) { c.password = "pw"; }), 20},
      {"RV-30 with everything", Unit("RV-30"), 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(c.unit);
    EXPECT_FALSE(bench.Query().Failure);
    // QueryUnit does not send the closing command itself, so one is added to the transcript's size
    // to get the count for the whole pass.
    EXPECT_EQ(bench.unit.transcript().size() + 1, c.exchanges);
  }
}

// A reply that must read as a number (or numbers) and does not ends the sequence at its
// exchange, with an error naming the setting and the stages before it.
TEST(ProbeSequenceTest, AReplyThatDoesNotConvertEndsTheSequenceThere) {
  struct Case {
    std::string name;
    std::string model;
    // The key carries the question mark, as the simulated unit matches it. The query below is the
    // bare name that the error reports, so "EM?" pairs with "EM".
    std::string key;
    std::optional<std::string> reply;  // nothing: the unit stays silent
    std::string query;
    std::string setting;
    Lines lines;
    std::function<void(const ProbeReplies&)> more;
  };
  // The first five lines of kEdProbes. A polarization that does not convert stops the sequence at
  // "PA?", so nothing is written back to the unit.
  const Lines edUpToPa = {";LC:EM?", ";LC:EM 1", ";LC:EM 2", ";LC:ED?", ";LC:PA?"};
  const std::vector<Case> cases = {
      {"EM garbage", "RV-40", "EM?", "zz", "EM", "energy mode", Join({kHead, {";LC:EM?"}}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.EnergyMode || r.Energy || r.Polarization); }},
      {"EM silent", "RV-40", "EM?", std::nullopt, "EM", "energy mode", Join({kHead, {";LC:EM?"}}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.EnergyMode); }},
      {"ED without a comma", "RV-40", "ED?", "650", "ED", "energy setting",
       Join({kHead, {";LC:EM?", ";LC:EM 1", ";LC:EM 2", ";LC:ED?"}}),
       [](const ProbeReplies& r) {
         // By the time "ED?" fails, the transcript already holds "EM 1" and "EM 2": the unit is
         // back in its own energy mode before the failing query, and the reading made earlier is
         // kept.
         EXPECT_TRUE(r.EnergyMode.has_value());
         EXPECT_FALSE(r.Energy || r.Polarization || r.WavelengthCode);
       }},
      {"PA garbage", "RV-40", "PA?", "zz", "PA", "polarization", Join({kHead, edUpToPa}),
       [](const ProbeReplies& r) {
         EXPECT_TRUE(r.Energy.has_value());
         EXPECT_FALSE(r.Polarization || r.WavelengthCode);
       }},
      {"PA with decimals", "RV-30", "PA?", "1.5", "PA", "polarization", Join({kHead, edUpToPa}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.Polarization || r.TurretStatus || r.Objectives); }},
      {"PA garbage on an RV-10", "RV-10", "PA?", "zz", "PA", "polarization", Join({kHead, {";LC:PA?"}}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.Polarization || r.LevelsReset); }},
      {"RR:MAX garbage", "RV-20", "RR:MAX?", "fast", "RR:MAX", "repetition rate limit",
       Join({kHead, kRv20Steps, kTurret, {";LC:RR?", ";LC:RR:MAX?"}}),
       [](const ProbeReplies& r) {
         EXPECT_EQ(r.RepRate, 10);
         EXPECT_FALSE(r.RepRateLimit || r.LaserEnable);
       }},
      {"IL without a comma", "RV-40", "IL?", "500", "IL", "illumination levels",
       Join({kHead, kEdProbes, {";LC:RR?", ";LC:RR:MAX?", ";LC:EN?", ";LC:BC?", ";LC:PM?", ";LC:IL?"}}),
       [](const ProbeReplies& r) {
         EXPECT_EQ(r.PulseMode, 0);
         EXPECT_FALSE(r.Illumination || r.CutSize || r.Angle);
       }},
      {"IL empty", "RV-10", "IL?", std::nullopt, "IL", "illumination levels",
       Join({kHead, {";LC:PA?", ";LC:BL 0,0", ";LC:RR?", ";LC:EN?", ";LC:BC?", ";LC:PM?", ";LC:IL?"}}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.Illumination); }},
      {"SP with a decimal comma", "RV-20", "SP?", "12,5;7,0", "SP", "cut size",
       Join({kHead, kRv20Steps, kTurret, {";LC:RR?", ";LC:RR:MAX?", ";LC:EN?", ";LC:BC?", ";LC:PM?", ";LC:IL?", ";LC:SP?"}}),
       [](const ProbeReplies& r) {
         EXPECT_TRUE(r.Illumination.has_value());
         EXPECT_FALSE(r.CutSize || r.Angle);
       }},
      {"SA garbage", "KTZ-100", "SA?", "tilted", "SA", "cut angle", Join({kHead, kEdProbes, kCommon}),
       [](const ProbeReplies& r) {
         EXPECT_TRUE(r.CutSize.has_value());
         // Neither the text of the angle nor its number is kept when the conversion fails, and the
         // lock query that would follow on this model is not sent.
         EXPECT_FALSE(r.Angle || r.AngleValue || r.Unlock);
       }},
      {"PW locked", "KTZ-100", "PW?", "locked", "PW", "laser lock state", Join({kHead, kEdProbes, kCommon, {";LC:PW?"}}),
       [](const ProbeReplies& r) {
         EXPECT_TRUE(r.Angle.has_value());
         EXPECT_FALSE(r.Unlock);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(Unit(c.model));
    // Sets the replies the expected lines are written for. The case's own reply or silence comes
    // afterwards and has to win when its key is "EM?" too, so this line must stay ahead of it.
    bench.unit.setReplyOverride("EM?", "2");
    if (c.key != "PA?") bench.unit.setReplyOverride("PA?", "15");
    if (c.reply) {
      bench.unit.setReplyOverride(c.key, *c.reply);
    } else {
      bench.unit.setSilentFor(c.key);
    }
    const ProbeReplies replies = bench.Query();
    // Fatal on purpose: a null failure must not reach the rethrow below.
    ASSERT_TRUE(replies.Failure);
    try {
      // Handlers are tried in order, so the specific error is caught first. The general handler
      // turns any other standard exception into a failure of this case, and the remaining cases
      // still run.
      std::rethrow_exception(replies.Failure);
    } catch (const SettingReadError& e) {
      EXPECT_EQ(e.Query(), c.query);
      EXPECT_EQ(e.Setting(), c.setting);
      const std::string shown = c.reply ? "'" + *c.reply + "'" : "nothing";
      // A garbage reply to "EM?" must appear as "EM" with 'zz', in quotes, and a silent unit as
      // "EM" with nothing, without them. An empty quoted text would hide which of the two
      // happened.
      EXPECT_NE(std::string(e.what()).find("\"" + c.query + "\" with " + shown), std::string::npos) << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a setting read error: " << e.what();
    }
    EXPECT_EQ(bench.unit.transcript(), c.lines);
    EXPECT_TRUE(replies.IdentityRead);
    EXPECT_EQ(replies.ServiceAccess, 0);
    EXPECT_TRUE(replies.UseLimitSent);
    c.more(replies);
  }
}

TEST(ProbeSequenceTest, AnIdentityThatNamesNoModelEndsThePassWithOneMessage) {
  struct Case {
    std::string name;
    std::optional<std::string> reply;  // nothing: the unit stays silent
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"garbage", "zz", "'zz'"},
      {"silent", std::nullopt, "nothing"},
      {"long but without fields", "unreadable identity", "'unreadable identity'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(Unit("RV-20"));
    if (c.reply) bench.unit.setReplyOverride("ID?", *c.reply);
    else bench.unit.setSilentFor("ID?");
    const ProbeReplies replies = bench.Query();
    ASSERT_TRUE(replies.Failure);
    // There is no general handler here. An exception of another type leaves the test body, and
    // GoogleTest reports that as a failure.
    try {
      std::rethrow_exception(replies.Failure);
    } catch (const SettingReadError& e) {
      EXPECT_EQ(e.Query(), "ID");
      EXPECT_NE(std::string(e.what()).find("the identity could not be read"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("\"ID\" with " + c.shown), std::string::npos) << e.what();
    }
    // Nothing is read on from a unit of no known model.
    EXPECT_EQ(bench.unit.transcript(), (Lines{";LC:ID?"}));
    EXPECT_FALSE(replies.IdentityRead);
    EXPECT_FALSE(bench.traits.Supported);
  }
}

TEST(ProbeSequenceTest, AReplyCutForItsLengthIsNoSettingWhateverItStartsWith) {
  // Beyond the cap only blanks and a stray byte: the kept part alone would read.
  const std::string flood = std::string(5000, ' ') + "x";
  struct Case {
    std::string key;
    std::string reply;
    std::string query;
  };
  // Each reply opens with a valid value for its setting, such as 15 for the angle. If the cut
  // reply were parsed without regard to the cut, the pass would accept it and Failure would stay
  // empty.
  for (const Case& c : {Case{"IL?", "500,500" + flood, "IL"}, Case{"SP?", "1.5,2.5" + flood, "SP"},
                        Case{"SA?", "15" + flood, "SA"}}) {
    SCOPED_TRACE(c.query);
    Bench bench(Unit("RV-40"));
    bench.unit.setReplyOverride("EM?", "2");
    bench.unit.setReplyOverride("PA?", "15");
    bench.unit.setReplyOverride(c.key, c.reply);
    const ProbeReplies replies = bench.Query();
    ASSERT_TRUE(replies.Failure);
    try {
      std::rethrow_exception(replies.Failure);
    } catch (const SettingReadError& e) {
      EXPECT_EQ(e.Query(), c.query);
      EXPECT_NE(std::string(e.what()).find("...'"), std::string::npos) << e.what();
      // The reply is over 5000 characters long. The bound shows that the message quotes a
      // shortened form, which the trailing dots before the closing quote mark as cut.
      EXPECT_LT(std::string(e.what()).size(), 600u);
    }
  }
}

TEST(ProbeSequenceTest, IntegerRepliesConvertOrThrow) {
  EXPECT_EQ(StrToInt("15"), 15);
  EXPECT_EQ(StrToInt("-45"), -45);
  // Covers empty text, text without digits and a decimal number. "1.5" must throw and not be
  // truncated to 1, and the empty reply gives the message with an empty pair of quotes.
  for (const std::string& reply : {std::string(), std::string("zz"), std::string("1.5")}) {
    try {
      StrToInt(reply);
      ADD_FAILURE() << "no error for '" << reply << "'";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "'" + reply + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace tarvix::test
