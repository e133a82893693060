// The Win32 serial handle against simulated stations. serial-against-sim.sh starts the
// stations with the identity below, links Wine's COM ports to their pseudo-terminals
// and names the ports in the environment:
//   TARVIX_COM_UNIT     a unit that answers
//   TARVIX_COM_SILENT   a unit that never answers
//   TARVIX_COM_HANGUP   a unit that hangs up (its device goes away) on "ID"
//   TARVIX_COM_NONE     a COM number with nothing behind it
//   TARVIX_COM_FILE     a COM number that leads to a regular file

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "link/CVComPort.h"
#include "link/CommLog.h"
#include "link/Communication.h"
#include "link/DeviceIdentity.h"
#include "link/Discovery.h"
#include "link/PortMap.h"
#include "link/platform/SerialHandle.h"

namespace tarvix {
namespace {

// The identity the script gives the answering unit, as it puts it on the line.
constexpr const char* kIdentityReply = "CV,RV-30,4711,1.09,2.20,IR/GRN/UV,3.0\r";

int PortFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

long MsSince(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

// The port component as the panel sets it up: the station's line, CR ends a reply, no
// boxes.
void SetUpLikeThePanel(TCVComPort& port, int number, std::uint32_t responseTime) {
  port.SetShowErrors(false);
  port.SetPort(number);
  port.SetBaud(57600);
  port.SetParity(TParity::parEven);
  port.SetHandshaking(THandshake::hsNone);
  port.SetEndOfResponse("#13");
  port.SetResponseTime(responseTime);
}

class Win32Serial : public ::testing::Test {
 protected:
  void SetUp() override {
    unit = PortFromEnvironment("TARVIX_COM_UNIT");
    silent = PortFromEnvironment("TARVIX_COM_SILENT");
    hangUp = PortFromEnvironment("TARVIX_COM_HANGUP");
    none = PortFromEnvironment("TARVIX_COM_NONE");
    file = PortFromEnvironment("TARVIX_COM_FILE");
    ASSERT_TRUE(unit && silent && hangUp && none && file)
        << "run through serial-against-sim.sh, which starts the stations and names the ports";
  }
  int unit = 0, silent = 0, hangUp = 0, none = 0, file = 0;
};

TEST_F(Win32Serial, TheIdentityExchangeOnTheHandleIsByteExact) {
  const std::string path = PortMap{}.PathFor(unit);
  EXPECT_EQ(path, "\\\\.\\COM" + std::to_string(unit));
  auto handle = platform::SerialHandle::OpenExclusive(path);
  ASSERT_NE(handle, nullptr) << path;
  // (The handle is opened without sharing, but Wine lets a second handle open the same
  // port all the same: exclusive use cannot be shown here.)

  EXPECT_TRUE(handle->SettingsReadable());
  platform::LineSettings line;
  line.baud = 57600;
  line.parity = platform::LineParity::Even;
  line.handshake = platform::LineHandshake::None;
  EXPECT_TRUE(handle->Apply(line));
  {
    // The line as the device now holds it, read through a second handle (Wine does
    // not keep it out). A pseudo-terminal keeps speed and frame as set, though it sends
    // no bits; it drops the parity (the DCB's parity is tested on its own).
    const std::wstring wide(path.begin(), path.end());
    const HANDLE second = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(second, INVALID_HANDLE_VALUE);
    DCB held{};
    held.DCBlength = sizeof held;
    EXPECT_TRUE(GetCommState(second, &held));
    CloseHandle(second);
    EXPECT_EQ(held.BaudRate, 57600u);
    EXPECT_EQ(held.ByteSize, 8);
    EXPECT_EQ(held.StopBits, ONESTOPBIT);
    EXPECT_EQ(held.fOutxCtsFlow, 0u);
  }
  const std::string query = ";LC:ID?\r\n";
  const std::size_t replySize = std::string(kIdentityReply).size();

  // A whole reply in the receive queue, counted, then discarded.
  ASSERT_EQ(handle->Write(query.data(), query.size()), query.size());
  const auto start = std::chrono::steady_clock::now();
  while (handle->BytesQueued() < replySize && MsSince(start) < 5000) handle->WaitReadable(100);
  EXPECT_EQ(handle->BytesQueued(), replySize);
  handle->Purge();
  EXPECT_EQ(handle->BytesQueued(), 0u);

  ASSERT_EQ(handle->Write(query.data(), query.size()), query.size());
  std::string reply;
  while (reply.find('\r') == std::string::npos && handle->WaitReadable(5000)) {
    char buffer[64];
    const std::size_t queued = handle->BytesQueued();
    const long n = handle->Read(buffer, std::min(queued, sizeof buffer));
    ASSERT_GE(n, 0);
    reply.append(buffer, static_cast<std::size_t>(n));
  }
  EXPECT_EQ(reply, kIdentityReply);
  EXPECT_FALSE(handle->Vanished());

  // A poll asks the open handle whether the unit is still there instead of reopening
  // the port: a unit that answers is, poll after poll. (A pseudo-terminal has no modem
  // lines, and Wine answers a read of their state as not supported.)
  for (int poll = 0; poll < 3; ++poll) EXPECT_TRUE(handle->CheckAlive()) << "poll " << poll;
}

TEST_F(Win32Serial, TheExchangeRoutinesReadTheIdentity) {
  TCVComPort port;
  SetUpLikeThePanel(port, unit, 5000);
  CommLog log;
  Communication comm(port, log);
  DeviceIdentity identity;
  ParseIDN(comm, identity);
  EXPECT_EQ(identity.SystemType, "CV");
  EXPECT_EQ(identity.Model, "RV-30");
  EXPECT_EQ(identity.SerialNumber, 4711);
  EXPECT_EQ(identity.FirmwareVersion, "1.09");
  EXPECT_EQ(identity.FpgaVersion, "2.20");
  EXPECT_EQ(identity.Wavelengths, "IR/GRN/UV");
  EXPECT_DOUBLE_EQ(identity.SlitSize, 3.0);
  EXPECT_FALSE(port.TimedOut());
}

TEST_F(Win32Serial, ASilentUnitTimesOutAfterTheResponseTime) {
  TCVComPort port;
  SetUpLikeThePanel(port, silent, 700);
  ASSERT_TRUE(port.Open());
  ASSERT_TRUE(port.Write(";LC:ID?\r\n"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(), "");
  EXPECT_GE(MsSince(start), 700);  // the whole response time was waited
  EXPECT_TRUE(port.TimedOut());
  EXPECT_TRUE(port.Opened());
}

TEST_F(Win32Serial, AUnitThatHangsUpEndsTheWaitAtOnce) {
  TCVComPort port;
  SetUpLikeThePanel(port, hangUp, 60000);
  ASSERT_TRUE(port.Open());
  EXPECT_TRUE(port.Alive()) << "the unit is there until it hangs up";
  ASSERT_TRUE(port.Write(";LC:ID?\r\n"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(), "");
  EXPECT_LT(MsSince(start), 30000);  // not the whole response time
  EXPECT_TRUE(port.TimedOut());
  EXPECT_FALSE(port.Alive()) << "the device has gone";
}

// Nothing there, or a file where a port should be (the script checks that the file
// stays as it was); each says so.
TEST_F(Win32Serial, APortWithNothingOrAFileBehindItDoesNotOpen) {
  const struct {
    int number;
    platform::OpenCause cause;
  } cases[] = {{none, platform::OpenCause::NoSuchDevice}, {file, platform::OpenCause::NotASerialPort}};
  for (const auto& c : cases) {
    const int number = c.number;
    const platform::OpenResult opened = platform::SerialHandle::TryOpenExclusive(PortMap{}.PathFor(number));
    EXPECT_EQ(opened.Handle, nullptr) << number;
    EXPECT_EQ(opened.Failure.Cause, c.cause) << number;
    EXPECT_FALSE(opened.Failure.Detail.empty()) << number;
    TCVComPort port;
    SetUpLikeThePanel(port, number, 100);
    EXPECT_FALSE(port.Open()) << number;
    const auto failure = port.LastOpenFailure();
    ASSERT_TRUE(failure) << number;
    EXPECT_EQ(failure->Com, number);
    EXPECT_EQ(failure->Path, "\\\\.\\COM" + std::to_string(number));
    EXPECT_EQ(failure->Failure.Cause, c.cause) << number;
    EXPECT_FALSE(port.Write("lost")) << number;
    EXPECT_EQ(port.Read(), "") << number;
  }
}

}  // namespace
}  // namespace tarvix
