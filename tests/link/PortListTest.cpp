// The Linux port list read from a /dev and a /sys laid out in a temporary folder the
// way the kernel and udev lay them out: relative links from /sys/class/tty into
// /sys/devices, the USB device's own files two folders above a ttyUSB port and one
// above a ttyACM interface, by-id links into /dev.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "link/platform/PortList_posix.h"

namespace tarvix::platform {
namespace {

namespace fs = std::filesystem;

class FakeSystem : public ::testing::Test {
 protected:
  FakeSystem() {
    root = fs::temp_directory_path() /
           ("tarvix-sysfs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "dev/serial/by-id");
    fs::create_directories(root / "sys/class/tty");
  }
  ~FakeSystem() override { fs::remove_all(root); }

  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
  }
  void Node(const std::string& name) { Write(root / "dev" / name, ""); }
  void Unplug(const std::string& name) {
    fs::remove(root / "dev" / name);
    fs::remove_all(root / "sys/class/tty" / name);
  }

  // An on-board port; type 0 is a name with no UART behind it.
  void OnBoard(int k, int type) {
    const std::string name = "ttyS" + std::to_string(k);
    Node(name);
    const fs::path device = root / "sys/devices/platform/serial8250/tty" / name;
    Write(device / "type", std::to_string(type));
    fs::create_directories(root / "sys/class/tty");
    fs::create_symlink("../../devices/platform/serial8250/tty/" + name, root / "sys/class/tty" / name);
  }

  struct Usb {
    std::string bus;  // "1-2"
    std::string vendor, product, maker, model, serial;
  };
  // A USB adapter's tty: ttyUSB sits in a port folder below the interface, ttyACM's
  // device is the interface itself.
  void Adapter(const std::string& name, const Usb& usb, const std::string& stableName = "") {
    Node(name);
    const std::string usbDevice = "devices/pci0000:00/0000:00:14.0/usb1/" + usb.bus;
    const fs::path at = root / "sys" / usbDevice;
    Write(at / "idVendor", usb.vendor);
    Write(at / "idProduct", usb.product);
    if (!usb.maker.empty()) Write(at / "manufacturer", usb.maker);
    if (!usb.model.empty()) Write(at / "product", usb.model);
    if (!usb.serial.empty()) Write(at / "serial", usb.serial);
    const std::string interface = usbDevice + "/" + usb.bus + ":1.0";
    const bool acm = name.rfind("ttyACM", 0) == 0;
    const std::string device = acm ? interface : interface + "/" + name;
    fs::create_directories(root / "sys" / device / "tty" / name);
    fs::create_directories(root / "sys/class/tty" / name);
    fs::create_symlink("../../../" + device, root / "sys/class/tty" / name / "device");
    if (!stableName.empty()) fs::create_symlink("../../" + name, root / "dev/serial/by-id" / stableName);
  }

  std::vector<ListedPort> List(const std::vector<ListedPort>& earlier = {}) {
    return ListSerialPortsUnder(root.string(), earlier);
  }
  std::string Dev(const std::string& rest) { return (root / "dev" / rest).string(); }

  fs::path root;
  const Usb ftdi{"1-1", "0403", "6001", "FTDI", "FT232R USB UART", "A1B2C3"};
  const Usb arduino{"1-2", "2341", "0043", "Arduino (www.arduino.cc)", "Arduino Uno", "8543"};
  const Usb bare{"1-3", "067b", "2303", "", "", ""};
  const std::string ftdiName = "usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0";
  const std::string arduinoName = "usb-Arduino__www.arduino.cc__Arduino_Uno_8543-if00";
};

TEST_F(FakeSystem, RealOnBoardPortsAndUsbAdaptersAreListedWithWhatTheSystemKnows) {
  OnBoard(0, 4);
  OnBoard(1, 0);  // no UART behind it
  OnBoard(2, 3);
  Node("ttyS3");  // sysfs says nothing of it: kept, opening will tell
  Node("tty0");   // not a serial port
  Node("ttyprintk");
  Adapter("ttyUSB1", ftdi, ftdiName);
  Adapter("ttyACM0", arduino, arduinoName);
  Adapter("ttyUSB0", bare);  // no udev name, no strings

  const std::vector<ListedPort> expected = {
      {1, Dev("ttyS0"), Dev("ttyS0"), "16550A UART", "", true},
      {3, Dev("ttyS2"), Dev("ttyS2"), "16550 UART", "", true},
      {4, Dev("ttyS3"), Dev("ttyS3"), "", "", true},
      {10, Dev("serial/by-id/" + arduinoName), Dev("ttyACM0"), "Arduino (www.arduino.cc) Arduino Uno", "8543", true},
      {11, Dev("serial/by-id/" + ftdiName), Dev("ttyUSB1"), "FTDI FT232R USB UART", "A1B2C3", true},
      {12, Dev("ttyUSB0"), Dev("ttyUSB0"), "USB device 067b:2303", "", true},
  };
  EXPECT_EQ(List(), expected);
}

TEST_F(FakeSystem, AReplugKeepsTheNumberUnderANewTtyNumber) {
  Adapter("ttyUSB0", ftdi, ftdiName);
  const auto first = List();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].Com, 10);

  // Pulled out: listed as gone, under its number; the by-id link went with it.
  fs::remove(root / "dev/serial/by-id" / ftdiName);
  Unplug("ttyUSB0");
  Adapter("ttyACM0", arduino, arduinoName);
  const auto pulled = List(first);
  ASSERT_EQ(pulled.size(), 2u);
  EXPECT_EQ(pulled[0].Com, 10);
  EXPECT_FALSE(pulled[0].Present);
  EXPECT_EQ(pulled[0].Path, Dev("serial/by-id/" + ftdiName));
  EXPECT_EQ(pulled[1].Com, 11);
  EXPECT_EQ(pulled[1].Device, Dev("ttyACM0"));

  // Back as ttyUSB1: the same by-id path, the same number.
  Adapter("ttyUSB1", {"1-4", "0403", "6001", "FTDI", "FT232R USB UART", "A1B2C3"}, ftdiName);
  const auto back = List(pulled);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0], (ListedPort{10, Dev("serial/by-id/" + ftdiName), Dev("ttyUSB1"), "FTDI FT232R USB UART",
                                 "A1B2C3", true}));
  EXPECT_EQ(back[1].Com, 11);
}

TEST_F(FakeSystem, AConfiguredPathIsDescribedByTheDeviceItLeadsTo) {
  Adapter("ttyUSB0", ftdi, ftdiName);
  OnBoard(0, 4);
  const ListedPort byId = DescribePortPathUnder(root.string(), Dev("serial/by-id/" + ftdiName));
  EXPECT_EQ(byId, (ListedPort{0, Dev("serial/by-id/" + ftdiName), Dev("serial/by-id/" + ftdiName),
                              "FTDI FT232R USB UART", "A1B2C3", true}));
  EXPECT_EQ(DescribePortPathUnder(root.string(), Dev("ttyS0")).Description, "16550A UART");
  // A link from elsewhere, and a path with nothing there: nothing more is known.
  fs::create_symlink(Dev("ttyUSB0"), root / "COM1");
  EXPECT_EQ(DescribePortPathUnder(root.string(), (root / "COM1").string()).Description, "FTDI FT232R USB UART");
  const ListedPort none = DescribePortPathUnder(root.string(), Dev("ttyUSB7"));
  EXPECT_EQ(none.Description, "");
  EXPECT_EQ(none.Device, Dev("ttyUSB7"));
}

TEST_F(FakeSystem, NoDevicesNoSysfsNothingListed) {
  fs::remove_all(root / "sys");
  fs::remove_all(root / "dev");
  EXPECT_TRUE(List().empty());
}

}  // namespace
}  // namespace tarvix::platform
