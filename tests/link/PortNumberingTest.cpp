// How found serial devices become COM numbers, how a port reads in the picker, and when
// the system's port list numbers the ports at all. Pure functions: they run anywhere.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/PortMap.h"
#include "link/PortNumbering.h"

namespace tarvix {
namespace {

using platform::ListedPort;

FoundSerialDevice OnBoard(int k) {
  FoundSerialDevice d;
  d.Device = d.Path = "/dev/ttyS" + std::to_string(k);
  d.OnBoardIndex = k;
  return d;
}

FoundSerialDevice Adapter(const std::string& device, const std::string& stableName = "") {
  FoundSerialDevice d;
  d.Device = "/dev/" + device;
  d.StableName = stableName;
  d.Path = stableName.empty() ? d.Device : "/dev/serial/by-id/" + stableName;
  return d;
}

// COM number -> device, present ones; "!" before the device for one listed as gone.
std::vector<std::pair<int, std::string>> Numbers(const std::vector<ListedPort>& listed) {
  std::vector<std::pair<int, std::string>> numbers;
  for (const ListedPort& p : listed) numbers.emplace_back(p.Com, (p.Present ? "" : "!") + p.Device);
  return numbers;
}

TEST(PortNumbering, OnBoardPortsKeepTheirNumbersAndAdaptersFollowFromCom10) {
  struct Case {
    const char* what;
    std::vector<FoundSerialDevice> found;
    std::vector<std::pair<int, std::string>> expected;
  };
  const std::vector<Case> cases = {
      {"on-board ports with gaps keep COM n = ttyS{n-1}",
       {OnBoard(0), OnBoard(2)},
       {{1, "/dev/ttyS0"}, {3, "/dev/ttyS2"}}},
      {"adapters with a by-id name come first, in the order of that name, whatever their ttyUSB number",
       {Adapter("ttyUSB0", "usb-Prolific_PL2303-if00-port0"), Adapter("ttyUSB1", "usb-FTDI_FT232R_A1B2C3-if00-port0"),
        OnBoard(0)},
       {{1, "/dev/ttyS0"}, {10, "/dev/ttyUSB1"}, {11, "/dev/ttyUSB0"}}},
      {"adapters without one follow, by device name, numbers counted as numbers",
       {Adapter("ttyUSB10"), Adapter("ttyUSB2"), Adapter("ttyACM1"), Adapter("ttyACM0", "usb-Arduino_Uno_8543-if00")},
       {{10, "/dev/ttyACM0"}, {11, "/dev/ttyACM1"}, {12, "/dev/ttyUSB2"}, {13, "/dev/ttyUSB10"}}},
      {"a real ttyS9 is COM10: adapters take the next free numbers",
       {OnBoard(9), OnBoard(11), Adapter("ttyUSB0"), Adapter("ttyUSB1")},
       {{10, "/dev/ttyS9"}, {11, "/dev/ttyUSB0"}, {12, "/dev/ttyS11"}, {13, "/dev/ttyUSB1"}}},
      {"nothing beyond COM100", {OnBoard(99), OnBoard(100)}, {{100, "/dev/ttyS99"}}},
      {"nothing found, nothing listed", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Numbers(NumberSerialPorts(c.found)), c.expected);
  }

  // Up to COM100 and no further: 91 adapters, and the last is left out.
  std::vector<FoundSerialDevice> many;
  for (int i = 0; i < 92; ++i) many.push_back(Adapter("ttyUSB" + std::to_string(i)));
  const auto listed = NumberSerialPorts(many);
  ASSERT_EQ(listed.size(), 91u);
  EXPECT_EQ(listed.back().Com, 100);
  EXPECT_EQ(listed.back().Device, "/dev/ttyUSB90");
}

TEST(PortNumbering, AnAdapterKeepsItsNumberWhilePulledOutAndWhenPluggedBack) {
  const FoundSerialDevice ftdi = Adapter("ttyUSB0", "usb-FTDI_FT232R_A1B2C3-if00-port0");
  const FoundSerialDevice arduino = Adapter("ttyACM0", "usb-Arduino_Uno_8543-if00");
  const FoundSerialDevice prolific = Adapter("ttyUSB1", "usb-Prolific_PL2303-if00-port0");

  const auto first = NumberSerialPorts({ftdi, OnBoard(0)});
  EXPECT_EQ(Numbers(first), (std::vector<std::pair<int, std::string>>{{1, "/dev/ttyS0"}, {10, "/dev/ttyUSB0"}}));

  // Pulled out; another one plugged in, which sorts before it: the gone one keeps COM10.
  const auto pulled = NumberSerialPorts({arduino, OnBoard(0)}, first);
  EXPECT_EQ(Numbers(pulled),
            (std::vector<std::pair<int, std::string>>{{1, "/dev/ttyS0"}, {10, "!/dev/ttyUSB0"}, {11, "/dev/ttyACM0"}}));
  EXPECT_EQ(pulled[1].Path, ftdi.Path);

  // Back under another ttyUSB number, a third adapter beside it: each keeps what it had.
  FoundSerialDevice back = ftdi;
  back.Device = "/dev/ttyUSB3";
  const auto replugged = NumberSerialPorts({prolific, back, arduino, OnBoard(0)}, pulled);
  EXPECT_EQ(Numbers(replugged), (std::vector<std::pair<int, std::string>>{
                                    {1, "/dev/ttyS0"}, {10, "/dev/ttyUSB3"}, {11, "/dev/ttyACM0"}, {12, "/dev/ttyUSB1"}}));

  // The same adapters found afresh (a new start of the program) number by name instead.
  EXPECT_EQ(Numbers(NumberSerialPorts({prolific, back, arduino})),
            (std::vector<std::pair<int, std::string>>{{10, "/dev/ttyACM0"}, {11, "/dev/ttyUSB3"}, {12, "/dev/ttyUSB1"}}));
}

TEST(PortNumbering, PickerLinesNameTheDeviceAndWhatTheSystemKnowsOfIt) {
  struct Case {
    ListedPort port;
    std::string expected;
  };
  const std::string dash = " \xE2\x80\x94 ";
  const std::vector<Case> cases = {
      {{10, "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0", "/dev/ttyUSB0", "FTDI FT232R USB UART",
        "A1B2C3", true},
       "COM10" + dash + "/dev/ttyUSB0 (FTDI FT232R USB UART, serial A1B2C3)"},
      {{1, "/dev/ttyS0", "/dev/ttyS0", "16550A UART", "", true}, "COM1" + dash + "/dev/ttyS0 (16550A UART)"},
      {{11, "/dev/ttyUSB1", "/dev/ttyUSB1", "", "8543", true}, "COM11" + dash + "/dev/ttyUSB1 (serial 8543)"},
      {{2, "/tmp/ports/COM2", "", "", "", true}, "COM2" + dash + "/tmp/ports/COM2"},
      {{12, "/dev/serial/by-id/usb-x", "/dev/ttyUSB4", "", "", false}, "COM12" + dash + "/dev/ttyUSB4 (not plugged in)"},
      // Windows: the COM number is the device's name; the device manager's name follows.
      {{3, "\\\\.\\COM3", "", "FTDI USB Serial Port", "A1B2C3", true},
       "COM3" + dash + "FTDI USB Serial Port, serial A1B2C3"},
      {{4, "\\\\.\\COM4", "", "", "", true}, "COM4"},
      {{5, "\\\\.\\COM4", "", "", "", true}, "COM5" + dash + "\\\\.\\COM4"},
  };
  for (const Case& c : cases) EXPECT_EQ(PickerItemText(c.port), c.expected);
}

TEST(PortMap, TheSystemsPortListNumbersThePortsOnlyWithoutConfiguration) {
  const std::vector<ListedPort> listed = {{1, "/dev/ttyS0", "/dev/ttyS0", "", "", true},
                                          {10, "/dev/serial/by-id/usb-FTDI-if00-port0", "/dev/ttyUSB0", "", "", true}};
  // What the system's default pattern alone makes of a number.
  const PortMap bare;
  ASSERT_TRUE(bare.Automatic());

  PortMap automatic;
  automatic.Listed = listed;
  EXPECT_TRUE(automatic.Automatic());
  EXPECT_EQ(automatic.PathFor(10), "/dev/serial/by-id/usb-FTDI-if00-port0");
  EXPECT_EQ(automatic.PathFor(1), "/dev/ttyS0");
  EXPECT_EQ(automatic.PathFor(11), bare.PathFor(11));  // not listed: the pattern's
  ASSERT_NE(automatic.ListedFor(10), nullptr);
  EXPECT_EQ(automatic.ListedFor(10)->Device, "/dev/ttyUSB0");
  EXPECT_EQ(automatic.ListedFor(11), nullptr);

  // A configuration that names a pattern or a single port takes the numbering over.
  PortMap ownPattern = automatic;
  ownPattern.Pattern = "/dev/ttyUSB{n-1}";
  PortMap ownEntry = automatic;
  ownEntry.Explicit[1] = "/dev/ttyACM0";
  for (const PortMap& map : {ownPattern, ownEntry}) {
    SCOPED_TRACE(map.Pattern);
    EXPECT_FALSE(map.Automatic());
    EXPECT_EQ(map.ListedFor(10), nullptr);
  }
  EXPECT_EQ(ownPattern.PathFor(10), "/dev/ttyUSB9");
  EXPECT_EQ(ownPattern.PathFor(1), "/dev/ttyUSB0");
  EXPECT_EQ(ownEntry.PathFor(10), bare.PathFor(10));
  EXPECT_EQ(ownEntry.PathFor(1), "/dev/ttyACM0");
}

}  // namespace
}  // namespace tarvix
