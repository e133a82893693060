#include "subsystems/ProbeSequence.h"

#include "decide/LaserRules.h"
#include "decide/PollRules.h"
#include "link/CVComPort.h"

#include <stdexcept>


#include "decide/ModelProfile.h"
#include "link/Communication.h"
#include "link/Discovery.h"
#include "link/LineFormat.h"

namespace tarvix {

namespace {

// A setting command in one of the short windows of the pass where commands may go out.
std::string SendUninhibited(Communication& comm, const std::string& command) {
  comm.CommandsInhibited = false;
  const std::string reply = comm.SendCommand(command);
  comm.CommandsInhibited = true;
  return reply;
}

// A query whose reply is read as text. A reply the port cut for its length keeps an
// elision mark, so that it reads as no setting at all (whatever its first bytes say)
// and the message shows it elided.
std::string QueryText(Communication& comm, const std::string& command) {
  const std::string reply = comm.QueryDevice(command);
  return comm.LastReplyCut() ? reply + "..." : reply;
}

void QueryEnergyMode(Communication& comm, ProbeReplies& replies) {
  EnergyModeReplies energy;
  energy.Reply = QueryText(comm, "EM");
  if (!LacksCommand(energy.Reply)) {
    energy.Mode = ReadSettingInteger("EM", "energy mode", energy.Reply);
    energy.Trial = SendUninhibited(comm, "EM 1");
    if (!LacksCommand(energy.Trial)) SendUninhibited(comm, "EM " + std::to_string(energy.Mode));
  }
  replies.EnergyMode = energy;
}

void QueryEnergy(Communication& comm, ProbeReplies& replies) {
  const std::string reply = QueryText(comm, "ED");
  const auto energy = ReadEnergyReply(reply);
  if (!energy) throw SettingReadError("ED", "energy setting", reply, kExpectThreeWholeNumbers);
  replies.Energy = *energy;
}

PolarizationReplies QueryPolarization(Communication& comm) {
  PolarizationReplies polarization;
  polarization.Reply = QueryText(comm, "PA");
  if (!LacksCommand(polarization.Reply))
    polarization.Value = ReadSettingInteger("PA", "polarization", polarization.Reply);
  return polarization;
}

void QueryEdPolarization(Communication& comm, ProbeReplies& replies) {
  PolarizationReplies polarization = QueryPolarization(comm);
  if (!LacksCommand(polarization.Reply))
    polarization.Restore = SendUninhibited(comm, "PA " + std::to_string(polarization.Value));
  replies.Polarization = polarization;
}

void RunRv20Steps(Communication& comm, ProbeReplies& replies, const AutoFocusReload& reloadAutoFocus) {
  if (reloadAutoFocus) reloadAutoFocus();
  replies.AutoFocusReloaded = true;
  replies.ZHomeSpeed = comm.QueryInteger("ZHS");
  SendUninhibited(comm, kRv20LevelReset);
  replies.LevelsReset = true;
}

void RunEdSteps(Communication& comm, const ModelTraits& traits, ProbeReplies& replies) {
  QueryEnergyMode(comm, replies);
  QueryEnergy(comm, replies);
  QueryEdPolarization(comm, replies);
  replies.WavelengthCode = comm.QueryInteger("SW");
  if (traits.Rv30) replies.TurretStatus = QueryText(comm, "TSS");
}

void RunRv10Steps(Communication& comm, const DeviceIdentity& identity, ProbeReplies& replies) {
  replies.Polarization = QueryPolarization(comm);
  if (const auto reset = Rv10LevelReset(identity.Wavelengths)) SendUninhibited(comm, *reset);
  replies.LevelsReset = true;
}

// The settings every unit reports, after the profile's steps.
void QueryCommonSettings(Communication& comm, const ModelTraits& traits, ProbeReplies& replies) {
  replies.RepRate = comm.QueryInteger("RR");
  replies.RepRateLimit = traits.Family == ModelFamily::Rv10 ? kRv10RepRateLimit
                                                            : RepRateLimitFromReply(QueryText(comm, "RR:MAX"));
  replies.LaserEnable = comm.QueryInteger("EN");
  replies.BurstCount = comm.QueryInteger("BC");
  replies.PulseMode = comm.QueryInteger("PM");

  const std::string il = QueryText(comm, "IL");
  const auto illumination = ReadIlluminationReply(il);
  if (!illumination) throw SettingReadError("IL", "illumination levels", il, kExpectTwoWholeNumbers);
  replies.Illumination = *illumination;

  const std::string sp = QueryText(comm, "SP");
  const auto cutSize = ReadCutSizeReply(sp);
  if (!cutSize) throw SettingReadError("SP", "cut size", sp, kExpectTwoDecimals);
  replies.CutSize = *cutSize;

  const std::string sa = QueryText(comm, "SA");
  if (!LacksCommand(sa)) replies.AngleValue = ReadSettingInteger("SA", "cut angle", sa);
  replies.Angle = sa;
}

void RunSequence(Communication& comm, DeviceIdentity& identity, ModelTraits& traits,
                 const AutoFocusReload& reloadAutoFocus, ProbeReplies& replies) {
  const std::string id = QueryText(comm, "ID");
  ParseIdentityReply(id, identity);
  traits = TraitsOf(identity.Model);
  // A reply that names no model at all ends the pass with one message; with no model
  // known, no group, mask or setting is taken from it. (A model without a profile of
  // its own is read on, the common settings only.)
  if (identity.Model.empty()) throw SettingReadError("ID", "identity", id, kExpectIdentity);
  replies.IdentityRead = true;
  replies.ServiceAccess = comm.QueryInteger("SEC");
  SendUninhibited(comm, "XL 1");
  replies.UseLimitSent = true;

  switch (traits.Family) {
    case ModelFamily::Rv20:
      RunRv20Steps(comm, replies, reloadAutoFocus);
      break;
    case ModelFamily::EdFamily:
      RunEdSteps(comm, traits, replies);
      break;
    case ModelFamily::Rv10:
      RunRv10Steps(comm, identity, replies);
      break;
    case ModelFamily::None:
      break;
  }
  if (traits.TurretQuery) {
    replies.Objectives = comm.QueryInteger("TNO");
    replies.SelectedObjective = comm.QueryInteger("TOP");
  }
  QueryCommonSettings(comm, traits, replies);
  if (traits.Ktz) {
    const std::string pw = QueryText(comm, "PW");
    if (!UnlockedFromPwReply(pw)) throw SettingReadError("PW", "laser lock state", pw, kExpectNumber);
    replies.Unlock = pw;
  }
}

}  // namespace

void ReadIdentity(Communication& comm, DeviceIdentity& identity, ModelTraits& traits) {
  ParseIDN(comm, identity);
  traits = TraitsOf(identity.Model);
}

bool MakeLaserSafe(Communication& comm, const ModelTraits& traits) {
  const std::string reply = comm.QueryDevice("SS");
  const PollReading status = ReadPollReply(reply, comm.Port().TimedOut(), comm.LastReplyCut());
  if (!LaserMustStopAtConnect(status, traits.Family)) return false;
  comm.SendStopCommand("FL 0");
  comm.SendStopCommand("EN 0");
  return true;
}

DeviceIdentity IdentifyAndMakeSafe(Communication& comm) {
  DeviceIdentity unit;
  ParseIDN(comm, unit);
  if (!unit.Model.empty()) MakeLaserSafe(comm, TraitsOf(unit.Model));
  return unit;
}

ProbeReplies QueryUnit(Communication& comm, DeviceIdentity& identity, ModelTraits& traits,
                       const AutoFocusReload& reloadAutoFocus) {
  ProbeReplies replies;
  try {
    RunSequence(comm, identity, traits, reloadAutoFocus, replies);
  } catch (...) {
    replies.Failure = std::current_exception();
  }
  return replies;
}

}  // namespace tarvix
