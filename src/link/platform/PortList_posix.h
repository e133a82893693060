#pragma once
// The Linux port list read from a tree that need not be the system's own: root stands
// for "/" (empty: the system's), so a test can lay out a /dev and a /sys of its own.
// POSIX only.

#include <string>
#include <vector>

#include "link/PortNumbering.h"
#include "link/platform/PortList.h"

namespace tarvix::platform {

// The serial devices under root/dev, as root/dev/serial/by-id and root/sys/class/tty
// describe them. Paths returned begin with root.
std::vector<FoundSerialDevice> FindSerialDevices(const std::string& root);

// What root/sys/class/tty/<name> tells of a terminal device: a USB adapter's maker and
// model and its serial number (from the USB device's manufacturer, product and serial),
// an on-board port's UART. Only Description and SerialNumber are filled in.
ListedPort DescribeTty(const std::string& root, const std::string& name);

std::vector<ListedPort> ListSerialPortsUnder(const std::string& root, const std::vector<ListedPort>& earlier);
ListedPort DescribePortPathUnder(const std::string& root, const std::string& path);

}  // namespace tarvix::platform
