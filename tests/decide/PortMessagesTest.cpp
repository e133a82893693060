// What the operator reads when a port does not open: each cause says what is wrong and
// what to do, naming the port, the device tried and, where known, the program holding it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decide/PortMessages.h"

namespace tarvix {
namespace {

using platform::OpenCause;
using platform::PortHolder;
using platform::PortRefusal;

// The defaults describe a named port with no known holder and no system detail, so a case spells
// out only what its cause adds. Pass named as false for a port that a scan tried without anyone
// listing or configuring it.
PortRefusal Refusal(int com, const std::string& path, OpenCause cause, std::vector<PortHolder> holders = {},
                    std::string detail = "", bool named = true) {
  PortRefusal r;
  r.Com = com;
  r.Path = path;
  r.Failure.Cause = cause;
  r.Failure.Detail = std::move(detail);
  r.Failure.Holders = std::move(holders);
  r.Named = named;
  return r;
}

TEST(PortMessages, EachCauseSaysWhatIsWrongAndWhatToDo) {
  struct Case {
    PortRefusal refusal;
    std::string expected;
  };
  // The device path follows the port name in brackets, but is left out when it is empty or only
  // repeats the name, as \\.\COM3 does. A holder without a name reads "a program" with its process
  // number. With no holder known, the advice changes from "Close that program" to "Close the
  // program that uses it".
  const std::vector<Case> cases = {
      {Refusal(10, "/dev/ttyUSB0", OpenCause::HeldByOther, {{4242, "minicom"}}),
       "COM10 (/dev/ttyUSB0) is in use by another program: minicom (process 4242). Close that program, then try "
       "again."},
      {Refusal(1, "/dev/ttyS0", OpenCause::HeldByOther, {{512, "agetty"}, {600, ""}}),
       "COM1 (/dev/ttyS0) is in use by another program: agetty (process 512), a program (process 600). Close that "
       "program, then try again."},
      {Refusal(3, "\\\\.\\COM3", OpenCause::HeldByOther),
       "COM3 is in use by another program. Close the program that uses it, then try again."},
      {Refusal(10, "/dev/ttyUSB0", OpenCause::PermissionDenied),
       "COM10 (/dev/ttyUSB0) may not be opened by this user (permission denied). Serial ports belong to the group "
       "dialout: add this user with the command \"sudo adduser $USER dialout\", then log in again."},
      {Refusal(12, "/dev/serial/by-id/usb-FTDI-if00-port0", OpenCause::NoSuchDevice),
       "COM12 (/dev/serial/by-id/usb-FTDI-if00-port0) is not there. Plug in the unit's adapter, or name the unit's "
       "port in the configuration file ([Ports])."},
      {Refusal(2, "/dev/ttyS1", OpenCause::Unplugged),
       "COM2 (/dev/ttyS1) has no device behind it: its adapter is unplugged, or the port has no hardware. Plug the "
       "unit in, then try again."},
      {Refusal(4, "/home/op/port", OpenCause::NotASerialPort),
       "COM4 (/home/op/port) is not a serial port. Name the unit's serial device in the configuration file "
       "([Ports])."},
      {Refusal(5, "/dev/ttyUSB5", OpenCause::Other, {}, "Too many open files"),
       "COM5 (/dev/ttyUSB5) cannot be opened: Too many open files."},
      {Refusal(6, "", OpenCause::Other), "COM6 cannot be opened."},
  };
  // The whole text is compared, so a change to any sentence must be made in the table as well.
  for (const Case& c : cases) EXPECT_EQ(PortOpenFailureText(c.refusal), c.expected);
}

TEST(PortMessages, AScanTellsOfPortsThatAreThereButWouldNotOpenAndOfNamedOnes) {
  // A refusal is told if the port is named or if something is really there. Entry 3 is not named
  // but exists, so it stays. Entry 4 does not exist but is named, so it stays too. The
  // expectations below pick entries by position, so keep the order when adding one.
  const std::vector<PortRefusal> refused = {
      Refusal(1, "/dev/ttyS0", OpenCause::HeldByOther, {{512, "agetty"}}),
      Refusal(2, "/dev/ttyS1", OpenCause::Unplugged, {}, "", false),     // the pattern's, nothing there
      Refusal(3, "/dev/ttyS2", OpenCause::NoSuchDevice, {}, "", false),  // the same
      Refusal(10, "/dev/ttyUSB0", OpenCause::PermissionDenied, {}, "", false),
      Refusal(11, "/dev/serial/by-id/usb-x", OpenCause::NoSuchDevice),  // listed or configured: told
  };
  // The expected text is built from the single-port messages, because their wording is checked
  // above. This test fixes only the choice of ports, their order and the line break between them,
  // with none at the end.
  EXPECT_EQ(RefusedPortsText(refused),
            PortOpenFailureText(refused[0]) + "\n" + PortOpenFailureText(refused[3]) + "\n" +
                PortOpenFailureText(refused[4]));
  // When every refusal is left out the text is empty, without a stray line break.
  EXPECT_EQ(RefusedPortsText({refused[1], refused[2]}), "");
  EXPECT_EQ(RefusedPortsText({}), "");
}

}  // namespace
}  // namespace tarvix
