/*
 * Reads the unit's identity first, then lets the traits derived from it choose which further
 * exchanges go out. Each stage is stored in the caller's ProbeReplies as it completes, so an
 * exception loses only the stage it interrupts. QueryUnit is where exceptions stop: it hands them
 * back inside the result, next to the replies already stored.
 */
#include "config/ProbeSequence.h"

#include <stdexcept>

#include "config/ModelProfile.h"
#include "link/Communication.h"
#include "link/LineFormat.h"

namespace tarvix {

namespace {

// A setting command in one of the short windows of the pass where commands may go out.
std::string SendUninhibited(Communication& comm, const std::string& command) {
  comm.CommandsInhibited = false;
  const std::string reply = comm.SendCommand(command);
  // Set to true rather than to its earlier value, so commands are inhibited after a completed call
  // even if they were not before.
  comm.CommandsInhibited = true;
  return reply;
}

void QueryEnergyMode(Communication& comm, ProbeReplies& replies) {
  EnergyModeReplies energy;
  energy.Reply = comm.QueryDevice("EM");
  if (!LacksCommand(energy.Reply)) {
    energy.Mode = StrToInt(energy.Reply);
    energy.Trial = SendUninhibited(comm, "EM 1");
    // An accepted trial has asked for mode 1, so the mode read earlier must go back: a reply of
    // "0" leads to "EM 1", then "EM 0".
    if (!LacksCommand(energy.Trial)) SendUninhibited(comm, "EM " + std::to_string(energy.Mode));
  }
  replies.EnergyMode = energy;
}

void QueryEdPolarization(Communication& comm, ProbeReplies& replies) {
  PolarizationReplies polarization;
  polarization.Reply = comm.QueryDevice("PA");
  if (!LacksCommand(polarization.Reply))
    polarization.Restore = SendUninhibited(comm, "PA " + std::to_string(StrToInt(polarization.Reply)));
  replies.Polarization = polarization;
}

void RunSequence(Communication& comm, DeviceIdentity& identity, ModelTraits& traits,
                 ProbeReplies& replies) {
  ReadIdentity(comm, identity, traits);
  replies.IdentityRead = true;
  replies.ServiceAccess = comm.QueryInteger("SEC");
  SendUninhibited(comm, "XL 1");
  replies.UseLimitSent = true;

  switch (traits.Family) {
    case ModelFamily::EdFamily:
      QueryEnergyMode(comm, replies);
      QueryEdPolarization(comm, replies);
      if (traits.Rv30) replies.TurretStatus = comm.QueryDevice("TSS");
      break;
    case ModelFamily::Rv10:
      replies.Polarization = PolarizationReplies{comm.QueryDevice("PA"), {}};
      break;
    case ModelFamily::Rv20:
    case ModelFamily::None:
      break;
  }
  if (traits.TurretQuery) replies.Objectives = comm.QueryInteger("TNO");
  replies.Angle = comm.QueryDevice("SA");
  if (traits.Ktz) {
    const std::string pw = comm.QueryDevice("PW");
    // Tests whether the optional holds a value, not the bool inside it: a number that means locked
    // passes too.
    if (!UnlockedFromPwReply(pw))
      throw std::invalid_argument("'" + pw + "' is not a valid floating point value");
    replies.Unlock = pw;
  }
}

}  // namespace

int StrToInt(const std::string& reply) {
  if (const auto value = ToInt32(reply)) return *value;
  throw std::invalid_argument("'" + reply + "' is not a valid integer value");
}

void ReadIdentity(Communication& comm, DeviceIdentity& identity, ModelTraits& traits) {
  ParseIDN(comm, identity);
  traits = TraitsOf(identity.Model);
}

ProbeReplies QueryUnit(Communication& comm, DeviceIdentity& identity, ModelTraits& traits) {
  ProbeReplies replies;
  try {
    RunSequence(comm, identity, traits, replies);
  } catch (...) {
    // Caught here, outside RunSequence, because replies is filled by reference and still holds the
    // finished stages.
    replies.Failure = std::current_exception();
  }
  return replies;
}

}  // namespace tarvix
