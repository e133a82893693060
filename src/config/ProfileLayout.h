#pragma once
// The model profiles applied to the main window: each function is one step of the
// layout, given the identity or the reply of the query it depends on. The settings
// load calls them in its own order, with its queries in between:
//
//   every unit    ApplyIdentityDisplay (or ApplyDemoIdentityDisplay, and nothing else)
//                 ApplyServiceMenu ("SEC")
//   RV-20         ApplyRv20Layout
//   ED family     ApplyEdFamilyLayout
//                 ApplyEnergyModeCapability ("EM", trial "EM 1")
//                 ... the energy settings ("ED", "PA", "PA " + value, "SW") ...
//                 ApplyEdLevelSelector
//                 ApplyEdPolarization ("PA", "PA " + value)
//                 ApplyEdFamilyLayoutFinish
//                 RV-30: ApplyTurretCapability ("TSS")
//   RV-10         ApplyRv10Layout, ApplyRv10Polarization ("PA"), ApplyRv10LevelFields
//   RV-20, RV-30  ApplyObjectiveCount ("TNO")
//   every unit    ApplyAngleCapability ("SA")
//   KTZ models    ApplyUnlockCapability ("PW")
//
// A unit without profile gets none of the profile steps and keeps its layout.
// To hide a control is to make it invisible and disabled; to show it, visible and
// enabled. Where a step only speaks of visibility, only the visibility changes.

#include <string>

#include "config/ModelProfile.h"
#include "link/DeviceIdentity.h"
#include "status/StatusWords.h"

namespace tarvix {

class MainFormView;

// Caption and System Information labels of an identified unit on the given port.
void ApplyIdentityDisplay(MainFormView& view, const DeviceIdentity& identity,
                          const std::string& fileVersion, int portNumber);
// Demo mode: the demo caption and the serial number and firmware labels only.
void ApplyDemoIdentityDisplay(MainFormView& view, const std::string& fileVersion);

// RV-20: masks and status list of the RV-20; Z-axis, auto-focus and turret groups
// shown, the ED family's energy box hidden (the energy-mode box back inside it); form
// 906 x 658.
void ApplyRv20Layout(MainFormView& view, StatusMasks& masks, CapabilityFlags& flags);

// RV-10: masks and status list of the RV-10; a single column with the status and
// information boxes beside it; the energy-mode box back inside the energy box; form
// 525 x 658.
void ApplyRv10Layout(MainFormView& view, StatusMasks& masks, CapabilityFlags& flags);
// RV-10 polarization from the "PA" reply: the ED family's energy box becomes a
// "Polarization" box under the System Information group, showing only PolarizationAdj.
void ApplyRv10Polarization(MainFormView& view, const std::string& paReply, CapabilityFlags& flags);
// RV-10 level fields by wavelength set.
void ApplyRv10LevelFields(MainFormView& view, const std::string& wavelengths);

// ED family, the steps before the energy probes: masks; Z-axis, auto-focus and the
// Laser group's energy box hidden; the ED energy box in front of the Laser group;
// System Information lines; status list; wavelength selector items.
void ApplyEdFamilyLayout(MainFormView& view, const DeviceIdentity& identity, StatusMasks& masks,
                         CapabilityFlags& flags);
// Energy mode from the "EM" reply and the reply to the trial "EM 1" (not looked at
// when the "EM" reply already lacks the command). energyMode is the unit's mode, read
// from the "EM" reply, and is selected when the mode is available. The energy-mode box
// is put back into the energy box, at top 15 when the mode is available.
void ApplyEnergyModeCapability(MainFormView& view, const std::string& emReply,
                               const std::string& trialReply, int energyMode,
                               CapabilityFlags& flags);
// Blend models have no level step selector.
void ApplyEdLevelSelector(MainFormView& view, const CapabilityFlags& flags);
// ED polarization from the "PA" reply and the reply to the restoring "PA " + value
// command (not looked at when the "PA" reply lacks the command).
void ApplyEdPolarization(MainFormView& view, const std::string& paReply,
                         const std::string& paCommandReply, CapabilityFlags& flags);
// ED family, the steps after the energy settings: status and information boxes in the
// second column; RV-40, RV-40B and KTZ models at 525 x 658 without turret and coax
// field, with the blend field for blend models; the RV-30 keeps its coax field.
// A unit with energy mode and polarization that is no blend model gets the energy-mode
// box out of the energy box, where it would cover the polarization field, onto the form:
// 5 px below the System Information group and as wide as it (315, 458, 168 x 51 at
// 525 x 658), or, where that place leaves the client area or meets another group, 5 px
// right of it at its own size; with neither place free it stays in the energy box at
// top 15. Any other unit keeps it in the energy box.
void ApplyEdFamilyLayoutFinish(MainFormView& view, const DeviceIdentity& identity,
                               CapabilityFlags& flags);
// RV-30 turret from the "TSS" reply: no turret at 525 x 658, or the compacted turret
// box above the status and information boxes at 610 wide. The energy-mode box placed on
// the form follows the information box: below it without turret, right of it
// (488, 472, 83 x 51) with the turret, where no room is left below.
void ApplyTurretCapability(MainFormView& view, const std::string& tssReply, CapabilityFlags& flags);

// RV-20 and RV-30: the objectives offered for the "TNO" integer.
void ApplyObjectiveCount(MainFormView& view, int tnoReply, CapabilityFlags& flags);
// Every unit: AngleEdit visible unless the "SA" reply lacks the command.
void ApplyAngleCapability(MainFormView& view, const std::string& saReply, CapabilityFlags& flags);
// Every unit: "Service Window" menu item visible when the "SEC" integer is 1.
void ApplyServiceMenu(MainFormView& view, int secReply);
// KTZ models: laser unlocked, and "Unlock System" hidden, for a "PW" reply that lacks
// the command or reads 1; locked, with the item visible, for any other number. A reply
// that is no number throws std::invalid_argument ("'<reply>' is not a valid floating
// point value") and changes nothing.
void ApplyUnlockCapability(MainFormView& view, const std::string& pwReply, CapabilityFlags& flags);

}  // namespace tarvix
