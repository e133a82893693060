#pragma once
// How the serial devices Linux has become COM numbers when the configuration names
// none, and how a port reads in the port picker. Pure functions: the platform's port
// list finds the devices, these number and name them.
//
// The numbering:
// - an on-board port keeps COM n = /dev/ttyS{n-1}, as Wine and Cygwin number it, when a
//   UART is behind it (ttyS names with none are not listed at all);
// - USB adapters (ttyUSB, ttyACM and whatever /dev/serial/by-id names) take the free
//   numbers from COM10 up: first those with a by-id name, in the order of that name,
//   then those without, by device name (ttyACM0, ttyACM1, ..., ttyUSB0, ...). An adapter
//   with a by-id name is opened through it, a name made of its maker, model, serial
//   number and interface that stays the same whichever socket it is in and whatever
//   ttyUSB number it gets.
// - once a program has listed an adapter, it keeps its number while the program runs:
//   pulled out, it keeps it (listed as not present), and plugged back it has it again,
//   whatever was plugged in meanwhile.
// COM10 is a fixed base, not "after the last on-board port": how many on-board ports a
// machine shows depends on its firmware settings and kernel options, and the same
// single adapter is then COM10 on every machine, with COM1 to COM9 left to the on-board
// ports that Wine and Cygwin would call so.

#include <string>
#include <vector>

#include "link/platform/PortList.h"

namespace tarvix {

// A serial device the system has, before it has a COM number.
struct FoundSerialDevice {
  std::string Path;        // what opens it: the by-id link where there is one
  std::string Device;      // the device node, to show: /dev/ttyUSB0
  std::string StableName;  // its name under /dev/serial/by-id; empty when none
  std::string Description;
  std::string SerialNumber;
  int OnBoardIndex = -1;  // k of /dev/ttyS<k>; -1 for an adapter
};

inline constexpr int kFirstAdapterCom = 10;
inline constexpr int kLastCom = 100;

// The devices by COM number, with the adapters of `earlier` (the list before) keeping
// their numbers as described above. Devices beyond COM100 are left out.
std::vector<platform::ListedPort> NumberSerialPorts(const std::vector<FoundSerialDevice>& found,
                                                    const std::vector<platform::ListedPort>& earlier = {});

// The port picker's line for a port: "COM10 — /dev/ttyUSB0 (FTDI FT232R USB UART,
// serial A1B2C3)", "COM1 — /dev/ttyS0 (16550A UART)", "COM3 — USB Serial Port" (Windows
// names its devices by the COM number itself), or "COM4" when nothing more is known.
std::string PickerItemText(const platform::ListedPort& port);

}  // namespace tarvix
