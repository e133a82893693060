/*
 * Numbers the found serial devices in passes that share one set of taken numbers, so the order of
 * the passes decides who wins a number. On-board ports claim theirs first, then adapters known
 * from the earlier list, then absent ones keep theirs reserved, and new adapters fill the gaps.
 * The result, sorted by number, can be passed back as the earlier list next time; the picker text
 * is built from one such entry.
 */
#include "link/PortNumbering.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

namespace tarvix {
namespace {

using platform::ListedPort;

// A device name split at its trailing number, so that ttyUSB10 comes after ttyUSB9.
std::tuple<std::string, long, std::string> NaturalKey(const std::string& name) {
  std::size_t digits = name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
  const std::string number = name.substr(digits);
  // More than nine digits could overflow a 32-bit long, so such a name gets -1, as one without
  // digits does. The full name comes last in the key to separate names such as ttyUSB1 and
  // ttyUSB01.
  const long value = number.empty() || number.size() > 9 ? -1 : std::stol(number);
  return {name.substr(0, digits), value, name};
}

ListedPort Listed(int com, const FoundSerialDevice& d) {
  return {com, d.Path, d.Device, d.Description, d.SerialNumber, true};
}

}  // namespace

std::vector<ListedPort> NumberSerialPorts(const std::vector<FoundSerialDevice>& found,
                                          const std::vector<ListedPort>& earlier) {
  std::vector<ListedPort> listed;
  std::set<int> taken;
  // These pointers refer into `found`, which must stay unchanged during the call.
  std::vector<const FoundSerialDevice*> adapters;
  for (const FoundSerialDevice& d : found) {
    if (d.OnBoardIndex < 0) {
      adapters.push_back(&d);
      continue;
    }
    const int com = d.OnBoardIndex + 1;
    // The first device to claim a number keeps it. Index 9 becomes COM10 and so takes that number
    // from the adapters; index 100 would be COM101 and is dropped.
    if (com > kLastCom || !taken.insert(com).second) continue;
    listed.push_back(Listed(com, d));
  }
  std::sort(adapters.begin(), adapters.end(), [](const FoundSerialDevice* a, const FoundSerialDevice* b) {
    if (a->StableName.empty() != b->StableName.empty()) return !a->StableName.empty();
    if (!a->StableName.empty()) return a->StableName < b->StableName;
    return NaturalKey(a->Device) < NaturalKey(b->Device);
  });

  // Adapters listed before keep their numbers, present or not.
  std::vector<const FoundSerialDevice*> fresh;
  for (const FoundSerialDevice* d : adapters) {
    const auto before = std::find_if(earlier.begin(), earlier.end(),
                                     [&](const ListedPort& p) { return p.Path == d->Path; });
    // The insert both tests and claims the number, so it must come last in the condition. An
    // adapter whose old number is already taken is numbered afresh.
    if (before != earlier.end() && before->Com >= kFirstAdapterCom && taken.insert(before->Com).second) {
      listed.push_back(Listed(before->Com, *d));
    } else {
      fresh.push_back(d);
    }
  }
  for (const ListedPort& before : earlier) {
    if (before.Com < kFirstAdapterCom || taken.count(before.Com) > 0) continue;
    const bool back = std::any_of(adapters.begin(), adapters.end(),
                                  [&](const FoundSerialDevice* d) { return d->Path == before.Path; });
    if (back) continue;  // present again under another number: its old one is free
    ListedPort gone = before;
    gone.Present = false;
    // Reserving the number here, before new adapters are numbered, keeps them from taking it.
    taken.insert(gone.Com);
    listed.push_back(gone);
  }
  int next = kFirstAdapterCom;
  // With 10 and 12 taken, three new adapters get 11, 13 and 14.
  for (const FoundSerialDevice* d : fresh) {
    while (next <= kLastCom && taken.count(next) > 0) ++next;
    if (next > kLastCom) break;
    taken.insert(next);
    listed.push_back(Listed(next, *d));
  }
  std::sort(listed.begin(), listed.end(), [](const ListedPort& a, const ListedPort& b) { return a.Com < b.Com; });
  return listed;
}

std::string PickerItemText(const ListedPort& port) {
  const std::string com = "COM" + std::to_string(port.Com);
  std::string text = com;
  // A device to show; Windows' own \\.\COMn says nothing the number does not.
  std::string device = port.Device;
  if (device.empty() && port.Path != "\\\\.\\" + com) device = port.Path;
  std::vector<std::string> about;
  if (!port.Description.empty()) about.push_back(port.Description);
  if (!port.SerialNumber.empty()) about.push_back("serial " + port.SerialNumber);
  std::string details;
  for (const std::string& part : about) details += (details.empty() ? "" : ", ") + part;
  if (!device.empty()) {
    text += " \xE2\x80\x94 " + device;  // an em dash
    if (!details.empty()) text += " (" + details + ")";
  } else if (!details.empty()) {
    text += " \xE2\x80\x94 " + details;
  }
  if (!port.Present) text += " (not plugged in)";
  return text;
}

}  // namespace tarvix
