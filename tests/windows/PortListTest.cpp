// The Win32 side of the ports: what each system error met at open means, and the
// system's port list as far as Wine can show it (its COM ports are links to Linux
// devices; it has no device manager entries of its own for them).

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "link/PortNumbering.h"
#include "link/platform/PortList.h"
#include "link/platform/SerialHandle.h"

namespace tarvix::platform {
namespace {

TEST(Win32OpenCauses, EachSystemErrorMeansOneCause) {
  const struct {
    DWORD error;
    OpenCause cause;
  } cases[] = {
      // Windows gives a port to one handle: another program's open is refused so.
      {ERROR_ACCESS_DENIED, OpenCause::HeldByOther},
      {ERROR_SHARING_VIOLATION, OpenCause::HeldByOther},
      {ERROR_BUSY, OpenCause::HeldByOther},
      {ERROR_FILE_NOT_FOUND, OpenCause::NoSuchDevice},
      {ERROR_PATH_NOT_FOUND, OpenCause::NoSuchDevice},
      // An adapter pulled out under its port's name.
      {ERROR_DEVICE_NOT_CONNECTED, OpenCause::Unplugged},
      {ERROR_DEV_NOT_EXIST, OpenCause::Unplugged},
      {ERROR_GEN_FAILURE, OpenCause::Unplugged},
      {ERROR_DEVICE_REMOVED, OpenCause::Unplugged},
      {ERROR_INVALID_FUNCTION, OpenCause::NotASerialPort},
      {ERROR_NOT_ENOUGH_MEMORY, OpenCause::Other},
  };
  for (const auto& c : cases) EXPECT_EQ(CauseOfOpenError(static_cast<long>(c.error)), c.cause) << c.error;
}

TEST(Win32PortList, EachListedPortIsOneComNumberOpenedInTheDeviceNamespace) {
  const auto listed = ListSerialPorts();
  std::set<int> numbers;
  for (const ListedPort& port : listed) {
    EXPECT_GE(port.Com, 1);
    EXPECT_LE(port.Com, 100);
    EXPECT_TRUE(numbers.insert(port.Com).second) << "COM" << port.Com << " twice";
    EXPECT_EQ(port.Path, "\\\\.\\COM" + std::to_string(port.Com));
    EXPECT_TRUE(port.Device.empty());
    EXPECT_TRUE(port.Present);
    EXPECT_EQ(PickerItemText(port).rfind("COM" + std::to_string(port.Com), 0), 0u);
  }
  EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(),
                             [](const ListedPort& a, const ListedPort& b) { return a.Com < b.Com; }));
}

}  // namespace
}  // namespace tarvix::platform
