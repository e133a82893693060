// The serial ports of a Windows machine: the system's list of COM ports (the registry's
// HARDWARE\DEVICEMAP\SERIALCOMM, which every serial driver fills in, COM10 and above
// included) and the device manager's view of the Ports class (SetupAPI), which adds each
// port's friendly name, maker and, for a USB device with one, its serial number.

#include <windows.h>
// After windows.h, which they need.
#include <initguid.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cwctype>
#include <map>

#include "link/platform/PortList.h"
#include "link/platform/Win32Text.h"

namespace tarvix::platform {
namespace {

// "COM12" -> 12; 0 for anything else.
int ComNumberOf(const std::wstring& name) {
  if (name.size() < 4 || name.size() > 6) return 0;
  if (std::towupper(name[0]) != L'C' || std::towupper(name[1]) != L'O' || std::towupper(name[2]) != L'M') return 0;
  int n = 0;
  for (std::size_t i = 3; i < name.size(); ++i) {
    if (name[i] < L'0' || name[i] > L'9') return 0;
    n = n * 10 + (name[i] - L'0');
  }
  return n >= 1 && n <= 100 ? n : 0;
}

std::wstring RegistryText(HKEY key, const wchar_t* value) {
  wchar_t text[256];
  DWORD size = sizeof text;
  DWORD type = 0;
  if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  return std::wstring(text, wcsnlen(text, size / sizeof(wchar_t)));
}

std::wstring DeviceProperty(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  wchar_t text[512];
  DWORD type = 0;
  if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE*>(text),
                                         sizeof text, nullptr) ||
      type != REG_SZ) {
    return {};
  }
  return std::wstring(text, wcsnlen(text, std::size(text)));
}

// A USB device's instance id is USB\VID_xxxx&PID_xxxx\<serial number> when it has one;
// without one, Windows makes up the last part, with an '&' in it.
std::wstring SerialOfInstance(const std::wstring& instance) {
  if (instance.rfind(L"USB\\", 0) != 0) return {};
  const auto slash = instance.rfind(L'\\');
  const std::wstring last = instance.substr(slash + 1);
  if (last.empty() || last.find(L'&') != std::wstring::npos) return {};
  return last;
}

// "USB Serial Port (COM3)" -> "USB Serial Port".
std::wstring WithoutComSuffix(std::wstring name, int com) {
  const std::wstring suffix = L" (COM" + std::to_wstring(com) + L")";
  if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.resize(name.size() - suffix.size());
  }
  return name;
}

void AddSystemList(std::map<int, ListedPort>& ports) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD nameSize = static_cast<DWORD>(std::size(name));
    wchar_t data[64];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    const LONG r = RegEnumValueW(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS || type != REG_SZ) continue;
    const int com = ComNumberOf(std::wstring(data, wcsnlen(data, dataSize / sizeof(wchar_t))));
    if (com > 0) ports[com].Com = com;
  }
  RegCloseKey(key);
}

void AddDeviceManagerNames(std::map<int, ListedPort>& ports) {
  const HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
    const HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE) continue;
    const int com = ComNumberOf(RegistryText(key, L"PortName"));
    RegCloseKey(key);
    if (com == 0) continue;  // a printer port
    ListedPort& port = ports[com];
    port.Com = com;
    std::wstring name = WithoutComSuffix(DeviceProperty(set, device, SPDRP_FRIENDLYNAME), com);
    if (name.empty()) name = DeviceProperty(set, device, SPDRP_DEVICEDESC);
    const std::wstring maker = DeviceProperty(set, device, SPDRP_MFG);
    // The maker adds to a generic name ("USB Serial Port"), not to one that has it.
    if (!maker.empty() && maker[0] != L'(' && name.find(maker) == std::wstring::npos) name = maker + L" " + name;
    port.Description = Narrow(name);
    wchar_t instance[512];
    if (SetupDiGetDeviceInstanceIdW(set, &device, instance, static_cast<DWORD>(std::size(instance)), nullptr)) {
      port.SerialNumber = Narrow(SerialOfInstance(instance));
    }
  }
  SetupDiDestroyDeviceInfoList(set);
}

}  // namespace

std::vector<ListedPort> ListSerialPorts(const std::vector<ListedPort>&) {
  std::map<int, ListedPort> ports;
  AddSystemList(ports);
  AddDeviceManagerNames(ports);
  std::vector<ListedPort> listed;
  for (auto& [com, port] : ports) {
    port.Path = "\\\\.\\COM" + std::to_string(com);
    listed.push_back(port);
  }
  return listed;
}

ListedPort DescribePortPath(const std::string& path) {
  ListedPort about;
  for (const ListedPort& port : ListSerialPorts()) {
    if (port.Path == path) about = port;
  }
  about.Com = 0;
  about.Path = path;
  // A configured path other than the system's own name is worth showing.
  if (path.rfind("\\\\.\\COM", 0) != 0) about.Device = path;
  return about;
}

}  // namespace tarvix::platform
