#pragma once
// What the operator reads when a serial port does not open: what is wrong, named by the
// port and the device tried, and what to do about it.

#include <string>
#include <vector>

#include "link/platform/OpenFailure.h"

namespace tarvix {

// The port as the panel names it, with its device where one is given:
// "COM3 (/dev/ttyUSB0)", or "COM3".
std::string PortLabel(int com, const std::string& device);

// One failure, in a sentence or two:
//   "COM10 (/dev/ttyUSB0) is in use by another program: minicom (process 4242). Close
//    that program, then try again."
//   "COM10 (/dev/ttyUSB0) may not be opened by this user (permission denied). Serial
//    ports belong to the group dialout: add this user with the command "sudo adduser
//    $USER dialout", then log in again."
// The path is left out where it says nothing the number does not (Windows' \\.\COMn).
std::string PortOpenFailureText(const platform::PortRefusal& refusal);

// The ports a scan could not open that the operator should hear of (platform::
// WorthTelling), one line each, in the order given; empty when there are none. For the
// box that says no unit was found.
std::string RefusedPortsText(const std::vector<platform::PortRefusal>& refused);

}  // namespace tarvix
