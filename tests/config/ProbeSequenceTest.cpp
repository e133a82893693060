// The probe sequence of a configuration pass against simulated units: the lines that go
// out per model, the replies it hands back, and where a reply that does not convert
// ends it, with the replies gathered before.

#include "config/ProbeSequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/ModelProfile.h"
#include "link/CVComPort.h"
#include "link/CommLog.h"
#include "link/Communication.h"
#include "support/ComFolder.h"

namespace tarvix::test {
namespace {

using Lines = std::vector<std::string>;

// Joins the parts in the order given, so a case can spell its expected transcript as head, shared
// probes and tail. An empty part adds nothing.
Lines Join(const std::vector<Lines>& parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each expected transcript here starts with these three lines, also for a model without a profile
// and for a sequence that ends early.
const Lines kHead = {";LC:ID?", ";LC:SEC?", ";LC:XL 1"};
// The unit's energy mode and polarization are 2 and 15: the trial "EM 1" is followed by
// the mode the unit had, and the polarization is written back as it was read.
const Lines kEdProbes = {";LC:EM?", ";LC:EM 1", ";LC:EM 2", ";LC:PA?", ";LC:PA 15"};

// The change runs after the model's defaults are in place, so it overrides them. An empty
// std::function must not be called, since that throws std::bad_function_call, hence the check.
sim::SimConfig Unit(const std::string& model, const std::function<void(sim::SimConfig&)>& change = {}) {
  sim::SimConfig config = sim::SimConfig::forModel(model);
  if (change) change(config);
  return config;
}

// One simulated unit on COM1, the port open on it, commands inhibited as in a pass.
struct Bench {
  // The unit reference is bound to what AddUnit returns from the units member, so units has to be
  // constructed first. The port map is handed over before SetPort and Open, which work on COM1 of
  // that map.
  explicit Bench(const sim::SimConfig& config) : unit(units.AddUnit(1, config)) {
    port.SetPortMap(units.Ports());
    port.SetShowErrors(false);
    port.SetBaud(57600);
    port.SetEndOfResponse("\r");
    port.SetResponseTime(2000);
    port.SetPort(1);
    // EXPECT and not ASSERT: an ASSERT returns from the enclosing function, which GoogleTest does
    // not support in a constructor.
    EXPECT_TRUE(port.Open());
    comm.CommandsInhibited = true;
  }

  // The replies come back as the result, while the identity and the traits are filled into the
  // bench, where the tests read them after the call.
  ProbeReplies Query() { return QueryUnit(comm, identity, traits); }

  // The declaration order matters. The unit refers into units, and comm is built from port and
  // log. Members are destroyed in reverse, so comm goes before the port and log, and the port
  // before the simulated units.
  ComFolder units;
  sim::PtyServer& unit;
  TCVComPort port;
  CommLog log;
  Communication comm{port, log};
  DeviceIdentity identity;
  ModelTraits traits;
};

// An exception_ptr gives no access to its text, so the exception is thrown again and caught. A
// null pointer is answered first because rethrowing it is undefined. An exception not derived from
// std::exception leaves this function.
std::string Message(const std::exception_ptr& failure) {
  if (!failure) return "(none)";
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(ProbeSequenceTest, EachModelGetsItsLinesInOrder) {
  struct Case {
    std::string name;
    sim::SimConfig unit;
    std::string model;  // as the identity names it
    Lines lines;
    std::function<void(const ProbeReplies&)> more;
  };
  const std::vector<Case> cases = {
      {"RV-20", Unit("RV-20"), "RV-20", Join({kHead, {";LC:TNO?", ";LC:SA?"}}),
       [](const ProbeReplies& r) {
         // Each optional counts as true when it holds a value, so one EXPECT_FALSE over the whole
         // "or" shows that none of these stages was recorded.
         EXPECT_FALSE(r.EnergyMode || r.Polarization || r.TurretStatus || r.Unlock);
         EXPECT_TRUE(r.Objectives.has_value());
       }},
      {"RV-10", Unit("RV-10"), "RV-10", Join({kHead, {";LC:PA?", ";LC:SA?"}}),
       [](const ProbeReplies& r) {
         // A failing ASSERT leaves this lambda only. It keeps the dereferences below from touching
         // an empty optional, and the loop over the cases goes on.
         ASSERT_TRUE(r.Polarization.has_value());
         EXPECT_EQ(r.Polarization->Reply, "15");
         EXPECT_EQ(r.Polarization->Restore, "") << "the RV-10 does not write it back";
         EXPECT_FALSE(r.EnergyMode || r.Objectives);
       }},
      {"RV-10 without polarization", Unit("RV-10", [](auto& c) { c.polarization = false; }), "RV-10",
       Join({kHead, {";LC:PA?", ";LC:SA?"}}),
       [](const ProbeReplies& r) { EXPECT_TRUE(LacksCommand(r.Polarization->Reply)); }},
      {"RV-30", Unit("RV-30"), "RV-30", Join({kHead, kEdProbes, {";LC:TSS?", ";LC:TNO?", ";LC:SA?"}}),
       [](const ProbeReplies& r) {
         ASSERT_TRUE(r.EnergyMode.has_value());
         EXPECT_EQ(r.EnergyMode->Reply, "2");
         EXPECT_EQ(r.EnergyMode->Mode, 2);
         EXPECT_FALSE(LacksCommand(r.EnergyMode->Trial));
         ASSERT_TRUE(r.Polarization.has_value());
         EXPECT_EQ(r.Polarization->Reply, "15");
         EXPECT_FALSE(LacksCommand(r.Polarization->Restore));
         ASSERT_TRUE(r.TurretStatus.has_value());
         EXPECT_FALSE(LacksCommand(*r.TurretStatus));
         EXPECT_TRUE(r.Objectives.has_value());
       }},
      {"RV-30 without turret", Unit("RV-30", [](auto& c) { c.turretStatus = false; }), "RV-30",
       Join({kHead, kEdProbes, {";LC:TSS?", ";LC:TNO?", ";LC:SA?"}}),
       [](const ProbeReplies& r) { EXPECT_TRUE(LacksCommand(*r.TurretStatus)); }},
      {"RV-40", Unit("RV-40"), "RV-40", Join({kHead, kEdProbes, {";LC:SA?"}}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.TurretStatus || r.Objectives || r.Unlock); }},
      {"RV-40 without energy mode or polarization",
       Unit("RV-40",
            [](auto& c) {
              c.energyMode = false;
              c.polarization = false;
            }),
       "RV-40", Join({kHead, {";LC:EM?", ";LC:PA?", ";LC:SA?"}}),
       [](const ProbeReplies& r) {
         // The query itself was sent and its refusal is kept as the reply. That refusal is what
         // stops the two setting lines, so the transcript has ";LC:EM?" followed directly by
         // ";LC:PA?".
         EXPECT_TRUE(LacksCommand(r.EnergyMode->Reply));
         EXPECT_EQ(r.EnergyMode->Trial, "") << "not sent";
         EXPECT_EQ(r.Polarization->Restore, "") << "not sent";
       }},
      {"RV-40B by its code", Unit("R40"), "RV-40B", Join({kHead, kEdProbes, {";LC:SA?"}}),
       [](const ProbeReplies&) {}},
      {"KTZ with a lock", Unit("KTZ-100", [](auto& c) { c.password = "pw"; }), "KTZ-100",
       Join({kHead, kEdProbes, {";LC:SA?", ";LC:PW?"}}),
       [](const ProbeReplies& r) {
         ASSERT_TRUE(r.Unlock.has_value());
         EXPECT_EQ(UnlockedFromPwReply(*r.Unlock), false);
       }},
      {"KTZ without a lock", Unit("KTZ-100BL"), "KTZ-100BL", Join({kHead, kEdProbes, {";LC:SA?", ";LC:PW?"}}),
       [](const ProbeReplies& r) { EXPECT_EQ(UnlockedFromPwReply(*r.Unlock), true); }},
      {"a model without profile", Unit("RV-99"), "RV-99", Join({kHead, {";LC:SA?"}}),
       [](const ProbeReplies& r) { EXPECT_FALSE(r.EnergyMode || r.Polarization || r.Objectives); }},
  };
  // Each case gets a fresh bench, so its transcript holds the lines of one pass only and no reply
  // override carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(c.unit);
    // The fixed answers 2 and 15 are the values that return in "EM 2" and "PA 15". They are set
    // only where the unit has the feature, because an override would otherwise answer a query that
    // the case expects to be refused.
    if (c.unit.energyMode) bench.unit.setReplyOverride("EM?", "2");
    if (c.unit.polarization) bench.unit.setReplyOverride("PA?", "15");

    const ProbeReplies replies = bench.Query();
    // The whole list is compared, so a missing, additional or swapped line fails the case as much
    // as a wrong one.
    EXPECT_EQ(bench.unit.transcript(), c.lines);
    EXPECT_FALSE(replies.Failure) << Message(replies.Failure);
    EXPECT_TRUE(replies.IdentityRead);
    EXPECT_EQ(bench.identity.Model, c.model);
    EXPECT_EQ(bench.traits, TraitsOf(c.model));
    EXPECT_EQ(replies.ServiceAccess, 0);
    EXPECT_TRUE(replies.UseLimitSent);
    EXPECT_EQ(replies.Angle.has_value(), true);
    EXPECT_TRUE(bench.comm.CommandsInhibited) << "inhibited again after each setting command";
    c.more(replies);
  }
}

// A reply that must be a number and is not ends the sequence at its exchange, with the
// error the operator sees and the stages before it.
TEST(ProbeSequenceTest, AReplyThatDoesNotConvertEndsTheSequenceThere) {
  struct Case {
    std::string name;
    std::string model;
    std::string key;
    std::optional<std::string> reply;  // nothing: the unit stays silent
    std::string message;
    Lines lines;
    // True for a stage that was completed before the failure. With "PA garbage" the energy mode is
    // finished and kept, while the polarization stays empty although its query went out.
    bool energyMode, polarization, angle;
  };
  const std::vector<Case> cases = {
      {"EM garbage", "RV-40", "EM?", "zz", "'zz' is not a valid integer value", Join({kHead, {";LC:EM?"}}), false,
       false, false},
      {"EM silent", "RV-40", "EM?", std::nullopt, "'' is not a valid integer value", Join({kHead, {";LC:EM?"}}),
       false, false, false},
      {"PA garbage", "RV-40", "PA?", "zz", "'zz' is not a valid integer value",
       Join({kHead, {";LC:EM?", ";LC:EM 1", ";LC:EM 2", ";LC:PA?"}}), true, false, false},
      {"PA with decimals", "RV-30", "PA?", "1.5", "'1.5' is not a valid integer value",
       Join({kHead, {";LC:EM?", ";LC:EM 1", ";LC:EM 2", ";LC:PA?"}}), true, false, false},
      {"PW locked", "KTZ-100", "PW?", "locked", "'locked' is not a valid floating point value",
       Join({kHead, kEdProbes, {";LC:SA?", ";LC:PW?"}}), true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench(Unit(c.model));
    // A case for "EM?" replaces this answer below. The other cases need it to get past the energy
    // mode and reach their own query.
    bench.unit.setReplyOverride("EM?", "2");
    if (c.key != "PA?") bench.unit.setReplyOverride("PA?", "15");
    if (c.reply) {
      bench.unit.setReplyOverride(c.key, *c.reply);
    } else {
      // The override "2" for "EM?" is still set at this point, so silence has to win over it. The
      // expected message quotes an empty reply, not the 2.
      bench.unit.setSilentFor(c.key);
    }
    const ProbeReplies replies = bench.Query();
    // The error is stored in the replies and not thrown out of the query, which is why the earlier
    // stages can still be inspected after it.
    EXPECT_EQ(Message(replies.Failure), c.message);
    EXPECT_EQ(bench.unit.transcript(), c.lines);
    EXPECT_TRUE(replies.IdentityRead);
    EXPECT_EQ(replies.ServiceAccess, 0);
    EXPECT_TRUE(replies.UseLimitSent);
    EXPECT_EQ(replies.EnergyMode.has_value(), c.energyMode);
    EXPECT_EQ(replies.Polarization.has_value(), c.polarization);
    // Empty for different reasons: the RV-30 case fails at "PA?", before its turret and objective
    // queries, and the RV-40 and KTZ-100 are not asked for either.
    EXPECT_FALSE(replies.TurretStatus.has_value());
    EXPECT_FALSE(replies.Objectives.has_value());
    EXPECT_EQ(replies.Angle.has_value(), c.angle);
    // Also empty in the "PW locked" case: the query is in the transcript, but its reply is not a
    // number and is therefore not recorded.
    EXPECT_FALSE(replies.Unlock.has_value());
  }
}

// A number must fill the whole reply. "1.5" is refused and not cut to 1, and an empty reply is an
// error and not 0.
TEST(ProbeSequenceTest, IntegerRepliesConvertOrThrow) {
  EXPECT_EQ(StrToInt("15"), 15);
  EXPECT_EQ(StrToInt("-45"), -45);
  for (const std::string& reply : {std::string(), std::string("zz"), std::string("1.5")}) {
    try {
      StrToInt(reply);
      // Reached only when nothing was thrown. ADD_FAILURE does not throw, so the remaining replies
      // are still tried.
      ADD_FAILURE() << "no error for '" << reply << "'";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), "'" + reply + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace tarvix::test
