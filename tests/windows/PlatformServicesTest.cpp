// The small Win32 platform services: the user name, the signal pipe, the ports' names
// and the keys held at start.

#include <winsock2.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/platform/KeysHeld.h"
#include "link/PortMap.h"
#include "link/platform/Environment.h"
#include "link/platform/SignalPipe.h"

namespace tarvix::platform {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
    wchar_t old[512];
    const DWORD n = GetEnvironmentVariableW(name, old, 512);
    had_ = n > 0 && n < 512;
    if (had_) old_.assign(old, n);
    SetEnvironmentVariableW(name, value);
  }
  ~ScopedVariable() { SetEnvironmentVariableW(name_, had_ ? old_.c_str() : nullptr); }

 private:
  const wchar_t* name_;
  bool had_ = false;
  std::wstring old_;
};

TEST(Win32Environment, UserNameIsUsernameOnly) {
  ScopedVariable user(L"USER", L"posix-user");
  ScopedVariable logname(L"LOGNAME", L"posix-logname");
  {
    ScopedVariable username(L"USERNAME", L"J\u00fcrgen");
    EXPECT_EQ(UserName(), "J\xc3\xbcrgen");  // as UTF-8
  }
  ScopedVariable username(L"USERNAME", nullptr);
  EXPECT_EQ(UserName(), "");
}

// Readable within a second, or not at all when waitMs is 0.
bool Readable(int fd, int waitMs) {
  fd_set set;
  FD_ZERO(&set);
  FD_SET(static_cast<SOCKET>(fd), &set);
  timeval wait{0, waitMs * 1000};
  return select(0, &set, nullptr, nullptr, &wait) == 1;
}

TEST(Win32SignalPipe, EachTerminationSignalWakesTheLoopOnce) {
  const int fd = OpenSignalPipe();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(OpenSignalPipe(), fd);  // made once
  EXPECT_FALSE(Readable(fd, 0));
  // Twice each: the handler stays in place after the first.
  for (int signal : {SIGTERM, SIGINT, SIGBREAK, SIGTERM, SIGINT, SIGBREAK}) {
    ASSERT_EQ(std::raise(signal), 0);
    EXPECT_TRUE(Readable(fd, 1000)) << "signal " << signal;
    DrainSignalPipe(fd);
    EXPECT_FALSE(Readable(fd, 0)) << "signal " << signal;
  }
  CloseSignalPipe();
}

TEST(Win32PortNames, ComNumbersNameTheDeviceNamespace) {
  const PortMap ports;
  EXPECT_EQ(ports.PathFor(1), "\\\\.\\COM1");
  EXPECT_EQ(ports.PathFor(12), "\\\\.\\COM12");
  EXPECT_EQ(ports.PathFor(100), "\\\\.\\COM100");
}

// Presses or releases a key the way the keyboard does.
void Key(WORD key, bool down) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

TEST(Win32KeysHeld, SpaceAndLeftShiftAreReadOnlyUnderWindowsOwnWindowSystem) {
  struct Case {
    std::vector<WORD> pressed;
    bool space, leftShift;
  };
  const std::vector<Case> cases = {
      {{}, false, false},
      {{VK_SPACE}, true, false},
      {{VK_LSHIFT}, false, true},
      {{VK_SPACE, VK_LSHIFT}, true, true},
  };
  for (const auto& c : cases) {
    for (WORD key : c.pressed) Key(key, true);
    const KeysHeld held = ReadKeysHeld("windows");
    const KeysHeld elsewhere = ReadKeysHeld("offscreen");
    for (WORD key : c.pressed) Key(key, false);
    EXPECT_EQ(held.Space, c.space) << c.pressed.size();
    EXPECT_EQ(held.LeftShift, c.leftShift) << c.pressed.size();
    EXPECT_FALSE(elsewhere.Space);
    EXPECT_FALSE(elsewhere.LeftShift);
  }
}

}  // namespace
}  // namespace tarvix::platform
