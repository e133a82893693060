#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/CVComPort.h"
#include "support/Watchdog.h"
#include "link/Communication.h"
#include "link/DeviceIdentity.h"
#include "link/Discovery.h"
#include "support/ComFolder.h"
#include "support/ScriptedDialogService.h"

namespace tarvix::test {
namespace {

class Discovery : public ::testing::Test {
 protected:
  bool Find(std::vector<platform::PortRefusal>* refused = nullptr) {
    port.SetPortMap(units.Ports());
    port.SetShowErrors(false);
    return FindDevice(port, comm, identity, [this] { ++terminalCleared; }, {}, refused);
  }

  // Members are built in this order: comm takes port and log in its initialiser, so both must be
  // declared before it.
  ComFolder units;
  TCVComPort port;
  CommLog log;
  Communication comm{port, log};
  DeviceIdentity identity;
  int terminalCleared = 0;
};

TEST_F(Discovery, FindsTheUnitAfterPortsThatFailOrCarryAnUnsupportedModel) {
  sim::SimConfig silent;
  units.AddUnit(2, silent).setSilent(true);
  units.AddUnit(5, sim::SimConfig::forModel("RV-50"));
  units.AddUnit(7, sim::SimConfig::forModel("RV-30"));

  ASSERT_TRUE(Find());
  EXPECT_TRUE(port.Opened());
  EXPECT_EQ(port.Port(), 7);
  EXPECT_EQ(identity.Model, "RV-30");
  EXPECT_EQ(identity.SerialNumber, 1234);
  EXPECT_EQ(terminalCleared, 1);
  // A new port has a response time of 1000 and 9600 baud, so these values were set on the way to
  // the unit and must still hold after the search.
  EXPECT_EQ(port.ResponseTime(), 100u);
  EXPECT_EQ(port.Baud(), 57600);
  EXPECT_EQ(port.EndOfResponseRaw(), "\r");

  // The silent port got one query; the unsupported one and the unit two each.
  EXPECT_EQ(units.Unit(2).transcript(), (std::vector<std::string>{";LC:ID?"}));
  EXPECT_EQ(units.Unit(5).transcript(), (std::vector<std::string>{";LC:ID?", ";LC:ID?"}));
  EXPECT_EQ(units.Unit(7).transcript(), (std::vector<std::string>{";LC:ID?", ";LC:ID?"}));
}

TEST_F(Discovery, OfTwoUnitsTheLowerNumberWins) {
  units.AddUnit(3, sim::SimConfig::forModel("RV-10"));
  units.AddUnit(4, sim::SimConfig::forModel("RV-20"));
  ASSERT_TRUE(Find());
  EXPECT_EQ(port.Port(), 3);
  EXPECT_EQ(identity.Model, "RV-10");
  EXPECT_TRUE(units.Unit(4).transcript().empty());
}

TEST_F(Discovery, TheCodeFormIsAnRv40B) {
  units.AddUnit(1, sim::SimConfig::forModel("R40"));
  ASSERT_TRUE(Find());
  // The parser turns a reply that starts with R40 into type ORBA and model RV-40B, so neither text
  // repeats the name given to the unit.
  EXPECT_EQ(identity.Model, "RV-40B");
  EXPECT_EQ(identity.SystemType, "ORBA");
}

TEST_F(Discovery, NoUnitLeavesThePortClosedOnComHundred) {
  units.AddUnit(9, sim::SimConfig::forModel("XY-1"));
  EXPECT_FALSE(Find());
  EXPECT_FALSE(port.Opened());
  EXPECT_EQ(port.Port(), 100);
  EXPECT_EQ(terminalCleared, 0);
  // The next exchange tries COM100, the last number set.
  units.AddUnit(100, sim::SimConfig::forModel("RV-20"));
  EXPECT_FALSE(comm.QueryDevice("ID").empty());
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// An identity that a supported unit would send: read back from a file it would pass.
const std::string kFileContent = "CV,RV-20,1234,1.07,IR/GRN,2.5\r";

TEST_F(Discovery, ARegularFileIsNoPortAndStaysAsItIs) {
  const auto file = units.PathOf(1);
  { std::ofstream(file, std::ios::binary) << kFileContent; }
  const auto written = std::filesystem::last_write_time(file);
  units.AddUnit(3, sim::SimConfig::forModel("RV-30"));

  port.SetPortMap(units.Ports());
  port.SetShowErrors(false);
  port.SetPort(1);
  EXPECT_FALSE(port.Open());
  EXPECT_FALSE(port.Write(";LC:ID?\r\n"));
  EXPECT_EQ(port.Read(), "");
  EXPECT_FALSE(port.Opened());

  ASSERT_TRUE(Find());
  EXPECT_EQ(port.Port(), 3);
  EXPECT_EQ(identity.Model, "RV-30");
  EXPECT_EQ(Contents(file), kFileContent);
  // Equal contents would not reveal a rewrite of the same bytes; a changed time would.
  EXPECT_EQ(std::filesystem::last_write_time(file), written);
}

// Whatever is not a terminal device under a port's name: the port does not open, the
// picker does not list it, and discovery passes over it to the unit.
TEST_F(Discovery, OnlyTerminalDevicesOpenAsPortsOrAreListed) {
  // A FIFO under a name the panel writes or reads must not block it: fail in seconds.
  Watchdog watchdog("a FIFO or device under a file name (OnlyTerminalDevicesOpenAsPortsOrAreListed)", std::chrono::seconds(20));
  struct Case {
    int com;
    const char* what;
  };
  const std::vector<Case> cases = {
      {1, "regular file"}, {2, "FIFO"}, {3, "directory"}, {4, "socket"},
      {5, "link to a character device that is not a terminal"}, {6, "link to a regular file"},
  };
  { std::ofstream(units.PathOf(1), std::ios::binary) << kFileContent; }
  ASSERT_EQ(::mkfifo(units.PathOf(2).c_str(), 0600), 0);
  // Held open for reading, so that anything written into the FIFO stays to be seen.
  const int fifoReader = ::open(units.PathOf(2).c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(fifoReader, 0);
  ASSERT_TRUE(std::filesystem::create_directory(units.PathOf(3)));
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = units.PathOf(4).string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink("/dev/null", units.PathOf(5));
  std::filesystem::create_symlink(units.PathOf(1), units.PathOf(6));
  units.AddUnit(8, sim::SimConfig::forModel("RV-20"));
  // The file and the FIFO are not even opened: opening a FIFO has effects of its own.
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, units.PathOf(1).c_str(), IN_OPEN | IN_MODIFY), 0);
  ASSERT_GE(::inotify_add_watch(watch, units.PathOf(2).c_str(), IN_OPEN | IN_MODIFY), 0);

  port.SetPortMap(units.Ports());
  port.SetShowErrors(false);
  for (const auto& c : cases) {
    port.SetPort(c.com);
    EXPECT_FALSE(port.Open()) << c.what;
    EXPECT_FALSE(port.Opened()) << c.what;
    const auto failure = port.LastOpenFailure();
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->Failure.Cause, platform::OpenCause::NotASerialPort) << c.what;
    EXPECT_EQ(failure->Com, c.com);
    EXPECT_EQ(failure->Path, units.PathOf(c.com).string());
  }

  ScriptedDialogService dialogs;
  port.SetDialogs(&dialogs);
  port.SetPort(1);
  dialogs.picks = {std::nullopt};
  EXPECT_FALSE(port.Pick());
  ASSERT_EQ(dialogs.pickerLists.size(), 1u);
  // The picker shows the device each port is (a pseudo-terminal: no description).
  EXPECT_EQ(dialogs.pickerLists[0].first,
            (std::vector<std::string>{"COM8 \xE2\x80\x94 " + units.PathOf(8).string()}));
  EXPECT_EQ(dialogs.pickerLists[0].second, -1);

  // The scan tells of each port that is there but is no serial port, and of none of the
  // numbers with nothing behind them.
  std::vector<platform::PortRefusal> refused;
  ASSERT_TRUE(Find(&refused));
  std::vector<int> told;
  for (const auto& r : refused) {
    told.push_back(r.Com);
    EXPECT_EQ(r.Failure.Cause, platform::OpenCause::NotASerialPort) << r.Com;
  }
  EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(port.Port(), 8);
  EXPECT_EQ(identity.Model, "RV-20");
  EXPECT_EQ(units.Unit(8).transcript(), (std::vector<std::string>{";LC:ID?", ";LC:ID?"}));

  alignas(inotify_event) char events[4096];
  EXPECT_LT(::read(watch, events, sizeof events), 0) << "the file or the FIFO was opened";
  ::close(watch);
  EXPECT_EQ(Contents(units.PathOf(1)), kFileContent);
  char b;
  EXPECT_LE(::read(fifoReader, &b, 1), 0) << "bytes went into the FIFO";
  EXPECT_TRUE(std::filesystem::is_empty(units.PathOf(3)));
  ::close(fifoReader);
  ::close(sock);
}

}  // namespace
}  // namespace tarvix::test
