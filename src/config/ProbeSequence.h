#pragma once
// The exchanges of a configuration pass that the layout depends on, in the order they go
// out, and the replies they bring. Plain C++ over the exchange routines.
//
//   every unit    "ID?" (the identity), "SEC?", "XL 1"
//   ED family     "EM?"; unless it lacks the command: the trial "EM 1" and, unless
//                 that is refused, "EM " + the mode read; "PA?"; unless it lacks the
//                 command: "PA " + the value read
//     RV-30       "TSS?"
//   RV-10         "PA?"
//   RV-20, RV-30  "TNO?"
//   every unit    "SA?"
//   KTZ models    "PW?"
//
// "EM" and "PA" replies are read as integers, and a "PW" reply must read as a number
// (or lack the command): a reply that does not convert ends the sequence right there
// with the conversion error the operator sees. Setting commands ("XL 1", "EM ...",
// "PA ...") go out although commands are inhibited for the pass.

#include <exception>
#include <optional>
#include <string>

#include "link/DeviceIdentity.h"
#include "link/ModelTraits.h"

namespace tarvix {

class Communication;

// "EM?" and what follows it.
struct EnergyModeReplies {
  std::string Reply;  // "EM?"
  int Mode = 0;       // the unit's mode, read from Reply (0 when it lacks the command)
  std::string Trial;  // the trial "EM 1"; empty when it was not sent
};

// "PA?" and, on the ED family, the "PA " + value that writes the value back.
struct PolarizationReplies {
  std::string Reply;    // "PA?"
  std::string Restore;  // "PA " + value; empty when it was not sent
};

// The replies of one pass. A stage is recorded once all of its exchanges are through;
// a sequence that an error ends keeps the stages before it and the error.
struct ProbeReplies {
  bool IdentityRead = false;                       // "ID?"
  std::optional<int> ServiceAccess;                // "SEC?", as an integer
  bool UseLimitSent = false;                       // "XL 1"
  std::optional<EnergyModeReplies> EnergyMode;     // ED family
  std::optional<PolarizationReplies> Polarization; // ED family and RV-10
  std::optional<std::string> TurretStatus;         // "TSS?" (RV-30)
  std::optional<int> Objectives;                   // "TNO?", as an integer (RV-20, RV-30)
  std::optional<std::string> Angle;                // "SA?"
  std::optional<std::string> Unlock;               // "PW?" (KTZ models), a number or "?"
  // The error that ended the sequence early; null when it ran to its end.
  std::exception_ptr Failure;
};

// The integer of a reply that must be a number; anything else throws
// std::invalid_argument ("'<reply>' is not a valid integer value").
int StrToInt(const std::string& reply);

// Queries "ID" into the identity (fields the reply does not reach keep their values)
// and sets the traits of its model.
void ReadIdentity(Communication& comm, DeviceIdentity& identity, ModelTraits& traits);

// Runs the sequence above: the identity and its traits are refreshed first, and the
// traits choose the rest. Errors do not propagate: the sequence stops at the exchange
// that failed and the error comes back in Failure, with the replies gathered before it.
ProbeReplies QueryUnit(Communication& comm, DeviceIdentity& identity, ModelTraits& traits);

}  // namespace tarvix
