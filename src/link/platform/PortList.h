#pragma once
// The serial ports the system has: each with its COM number, the path that opens it and,
// where the system knows them, the adapter's description and serial number. One
// implementation per platform, chosen by the build.
//
// Linux: the on-board ports that have a UART behind them keep COM n = /dev/ttyS{n-1};
// USB adapters (ttyUSB, ttyACM and whatever else /dev/serial/by-id names) follow from
// COM10 up (see link/PortNumbering.h). Windows: the system's own COM ports, COM10 and
// above included, each \\.\COMn, with the device manager's friendly name.

#include <string>
#include <vector>

namespace tarvix::platform {

struct ListedPort {
  int Com = 0;
  std::string Path;         // what opens it: /dev/ttyS0, /dev/serial/by-id/..., \\.\COM3
  std::string Device;       // the system's own name for the device, to show: /dev/ttyUSB0;
                            // empty on Windows, where the COM number is that name
  std::string Description;  // "FTDI FT232R USB UART", "16550A UART", "USB Serial Port"
  std::string SerialNumber;
  // False for an adapter listed before that has gone since: it keeps its number, so that
  // it comes back under the same one.
  bool Present = true;
  bool operator==(const ListedPort&) const = default;
};

// The ports the system has now, by COM number. `earlier` is the list this returned the
// time before: an adapter that is in it keeps its number, one that has gone since stays
// in the list, not present, and keeps its number too.
std::vector<ListedPort> ListSerialPorts(const std::vector<ListedPort>& earlier = {});

// What the system tells of the device a path opens (a configured [Ports] path): its
// device name, description and serial number; the fields stay empty where it tells
// nothing. Com is left 0 and Path is the path given.
ListedPort DescribePortPath(const std::string& path);

}  // namespace tarvix::platform
