#pragma once
// The exchanges of a configuration pass, in the order they go out, and the replies they
// bring. Plain C++ over the exchange routines; the layout plan (LayoutPlan.h) and the
// settings plan (SettingsPlan.h) decide from the replies.
//
//   every unit    "ID?" (the identity), "SEC?", "XL 1"
//   RV-20         the auto-focus and Z settings reload (ten queries, injected); "ZHS?";
//                 "BL 0,0" (the IR and green levels reset)
//   ED family     "EM?"; unless it lacks the command: the trial "EM 1" and, unless
//                 that is refused, "EM " + the mode read; "ED?"; "PA?"; unless it lacks
//                 the command: "PA " + the value read; "SW?"
//     RV-30       "TSS?"
//   RV-10         "PA?"; the levels reset by wavelength set ("BL 0,0" or "BL 0,0,0";
//                 nothing for a set outside the table)
//   RV-20, RV-30  "TNO?", "TOP?"
//   every unit    "RR?"; "RR:MAX?" except on an RV-10 (limit 100, not asked)
//                 "EN?", "BC?", "PM?", "IL?", "SP?", "SA?"
//   KTZ models    "PW?"
//
// That makes 25 exchanges on an RV-20 (26 with the closing "FL 0"), 12 on an RV-10, and
// 15 to 21 on the ED family.
//
// Integer queries read a reply that is no number as 0. The "EM", "ED", "PA", "RR:MAX",
// "IL", "SP" and "SA" replies (unless they lack the command) and the "PW" reply must
// read as their layout says: one that does not ends the sequence right there with a
// SettingReadError (SettingReplies.h) naming the setting. Setting commands ("XL 1",
// "EM ...", "PA ...", "BL ...") go out although commands are inhibited for the pass.

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "decide/ProbeReplies.h"

#include "link/DeviceIdentity.h"
#include "link/ModelTraits.h"

namespace tarvix {

class Communication;

// Queries "ID" into the identity (fields the reply does not reach keep their values)
// and sets the traits of its model.
void ReadIdentity(Communication& comm, DeviceIdentity& identity, ModelTraits& traits);

// The RV-20's auto-focus and Z settings reload: it queries and shows those settings
// itself, in its place in the sequence.
using AutoFocusReload = std::function<void()>;

// The laser made safe at connect, right after the unit is identified: "SS?" and, when
// its laser is (or may be) enabled or firing, "FL 0" then "EN 0". True when it was
// stopped.
bool MakeLaserSafe(Communication& comm, const ModelTraits& traits);

// A connect to a unit not identified yet (a picked port, a unit back on a lost one):
// "ID?", and, when it names a model, the laser made safe. The identity read (no model
// when none answered).
DeviceIdentity IdentifyAndMakeSafe(Communication& comm);

// Runs the sequence above: the identity and its traits are refreshed first, and the
// traits choose the rest. Errors do not propagate: the sequence stops at the exchange
// that failed and the error comes back in Failure, with the replies gathered before it.
ProbeReplies QueryUnit(Communication& comm, DeviceIdentity& identity, ModelTraits& traits,
                       const AutoFocusReload& reloadAutoFocus = {});

}  // namespace tarvix
