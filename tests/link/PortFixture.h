#pragma once
// A port component wired to a bare pseudo-terminal as COM1, with the program's
// settings (CR marker, no boxes), for tests that play the unit by hand.

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "link/CVComPort.h"
#include "support/RawPty.h"
#include "support/ScriptedDialogService.h"

namespace tarvix::test {

class PortFixture : public ::testing::Test {
 protected:
  PortFixture() {
    PortMap map;
    map.Pattern = "/nonexistent/COM{n}";
    map.Explicit[1] = pty.SlavePath();
    port.SetPortMap(map);
    port.SetDialogs(&dialogs);
    port.SetEndOfResponse("\r");
    port.SetShowErrors(false);
    port.SetResponseTime(2000);
  }

  // Runs the call on a thread, as the panel would block on it, so the test can play
  // the unit meanwhile.
  template <typename F>
  auto Async(F&& f) {
    return std::async(std::launch::async, std::forward<F>(f));
  }

  RawPty pty;
  ScriptedDialogService dialogs;
  TCVComPort port;
};

inline long long MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now() - start).count();
}

}  // namespace tarvix::test
