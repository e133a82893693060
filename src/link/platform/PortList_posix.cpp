// The serial ports of a Linux machine: the device nodes under /dev, their stable names
// under /dev/serial/by-id (made by udev), and what sysfs says of the hardware behind each.

#include "link/platform/PortList_posix.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

namespace tarvix::platform {
namespace {

namespace fs = std::filesystem;

// The first line of a small sysfs file, without surrounding blanks; empty when unreadable.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

// The UART types of the kernel's serial core (PORT_8250 = 1, ...); 0 is PORT_UNKNOWN,
// a ttyS name with no UART behind it.
std::string UartName(int type) {
  static const char* const names[] = {"8250",   "16450",    "16550",  "16550A", "Cirrus", "16650", "16650V2",
                                      "16750",  "Startech", "16C950", "16654",  "16850",  "RSA"};
  if (type >= 1 && type <= static_cast<int>(std::size(names))) return std::string(names[type - 1]) + " UART";
  return "UART";
}

// -1 when the file does not say.
int UartType(const std::string& root, const std::string& name) {
  const std::string text = FirstLine(fs::path(root + "/sys/class/tty") / name / "type");
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6) return -1;
  return std::stoi(text);
}

// The names in a folder; none when it cannot be read. Entries come and go while it is
// read (an adapter pulled out): what could not be read is left out, nothing throws.
std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  return entries;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Kernel device name -> its by-id name (the first in order, when it has several).
std::map<std::string, std::string> StableNames(const std::string& root) {
  std::map<std::string, std::string> names;
  std::error_code error;
  const fs::path dev = fs::weakly_canonical(root + "/dev", error);
  for (const fs::path& entry : Entries(root + "/dev/serial/by-id")) {
    std::error_code e;
    const fs::path target = fs::canonical(entry, e);
    if (e || target.parent_path() != dev) continue;  // a stale link, or one elsewhere
    const std::string kernel = target.filename().string();
    const std::string stable = entry.filename().string();
    auto [it, added] = names.emplace(kernel, stable);
    if (!added && stable < it->second) it->second = stable;
  }
  return names;
}

}  // namespace

ListedPort DescribeTty(const std::string& root, const std::string& name) {
  ListedPort about;
  const fs::path tty = fs::path(root + "/sys/class/tty") / name;
  std::error_code error;
  const fs::path device = fs::canonical(tty / "device", error);
  if (!error) {
    // The USB device is the first folder above the tty's own that has a vendor id: the
    // interface (ttyACM) or the port under it (ttyUSB) sits below it.
    fs::path at = device;
    for (int up = 0; up < 4 && !at.empty() && at != at.root_path(); ++up, at = at.parent_path()) {
      if (!Exists(at / "idVendor")) continue;
      const std::string maker = FirstLine(at / "manufacturer");
      const std::string model = FirstLine(at / "product");
      if (!model.empty() && !maker.empty() && model.rfind(maker, 0) != 0) about.Description = maker + " " + model;
      else if (!model.empty()) about.Description = model;
      else if (!maker.empty()) about.Description = maker;
      else about.Description = "USB device " + FirstLine(at / "idVendor") + ":" + FirstLine(at / "idProduct");
      about.SerialNumber = FirstLine(at / "serial");
      return about;
    }
  }
  const int type = UartType(root, name);
  if (type > 0) about.Description = UartName(type);
  return about;
}

std::vector<FoundSerialDevice> FindSerialDevices(const std::string& root) {
  static const std::regex onBoard("ttyS([0-9]{1,3})");
  static const std::regex adapter("tty(USB|ACM)[0-9]+");
  const std::map<std::string, std::string> stable = StableNames(root);
  const std::string dev = root + "/dev";
  std::vector<std::string> names;
  for (const fs::path& entry : Entries(dev)) {
    const std::string name = entry.filename().string();
    if (std::regex_match(name, onBoard) || std::regex_match(name, adapter) || stable.count(name) > 0) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());

  std::vector<FoundSerialDevice> found;
  for (const std::string& name : names) {
    FoundSerialDevice d;
    d.Device = dev + "/" + name;
    d.Path = d.Device;
    const ListedPort about = DescribeTty(root, name);
    d.Description = about.Description;
    d.SerialNumber = about.SerialNumber;
    std::smatch m;
    if (std::regex_match(name, m, onBoard)) {
      // The kernel makes ttyS names for more ports than there are; sysfs tells which
      // have a UART (a type other than 0). Where it says nothing, the name is kept:
      // opening it will tell.
      if (UartType(root, name) == 0) continue;
      d.OnBoardIndex = std::stoi(m[1].str());
    } else if (const auto it = stable.find(name); it != stable.end()) {
      d.StableName = it->second;
      d.Path = dev + "/serial/by-id/" + it->second;
    }
    found.push_back(std::move(d));
  }
  return found;
}

std::vector<ListedPort> ListSerialPortsUnder(const std::string& root, const std::vector<ListedPort>& earlier) {
  return NumberSerialPorts(FindSerialDevices(root), earlier);
}

ListedPort DescribePortPathUnder(const std::string& root, const std::string& path) {
  ListedPort about;
  std::error_code error;
  const fs::path target = fs::canonical(path, error);
  if (!error && target.parent_path() == fs::weakly_canonical(root + "/dev", error)) {
    about = DescribeTty(root, target.filename().string());
  }
  about.Com = 0;
  about.Path = path;
  about.Device = path;
  return about;
}

std::vector<ListedPort> ListSerialPorts(const std::vector<ListedPort>& earlier) {
  return ListSerialPortsUnder("", earlier);
}

ListedPort DescribePortPath(const std::string& path) { return DescribePortPathUnder("", path); }

}  // namespace tarvix::platform
