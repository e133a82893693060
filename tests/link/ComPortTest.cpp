/*
 * Drives TCVComPort over a pseudo-terminal, with the test writing as the unit through `pty` while
 * the port reads the other end. A read that has to wait runs under Async, which leaves the test
 * thread free to send more bytes or hang up in the meantime. Short sleeps let bytes reach the
 * port's queue first, so the split into chunks is known. Scripted answers replace the operator at
 * the dialogs. The port picker tests use a fixture of their own, in which symlinks in a temporary
 * folder act as the COM ports.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "link/PortFixture.h"

namespace tarvix::test {
namespace {

using namespace std::chrono_literals;

class ComPortRead : public PortFixture {};

// Waits, within a generous bound, until the port's receive queue holds `count` bytes.
bool QueueReaches(TCVComPort& port, int count) {
  // 2000 polls of at least 1 ms give the bytes two seconds or more. The count must match exactly,
  // so a queue that overshoots `count` ends in false.
  for (int i = 0; i < 2000; ++i) {
    if (port.InCount() == count) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

TEST_F(ComPortRead, AMarkerSplitOverTwoReadsIsFound) {
  // CR LF ends the reply; CR comes with the first chunk, LF alone with the second.
  port.SetEndOfResponse("#13#10");
  // Far longer than the 30 ms pause below, so a read still pending there is waiting for the marker
  // and has not run into a time-out.
  port.SetResponseTime(5000);
  ASSERT_TRUE(port.Open());
  const std::string first = "CV,RV-20,1\r";
  pty.Write(first);
  // All 11 bytes are queued before the read starts, which puts the split exactly between CR and
  // LF.
  ASSERT_TRUE(QueueReaches(port, static_cast<int>(first.size())));
  auto reply = Async([&] { return port.Read(); });
  // The reader has taken the first chunk once the queue is empty again; half a marker
  // does not end the read.
  ASSERT_TRUE(QueueReaches(port, 0));
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(reply.wait_for(0ms), std::future_status::timeout);
  pty.Write("\n");
  EXPECT_EQ(reply.get(), "CV,RV-20,1\r\n");
  EXPECT_FALSE(port.TimedOut());
}

TEST_F(ComPortRead, BytesAfterTheMarkerInTheSameReadComeBackAndLaterBytesStayQueued) {
  ASSERT_TRUE(port.Open());
  pty.Write("OK\rNEXT");
  // Lets all seven bytes queue up, so that a single read meets the marker in the middle of the
  // data.
  std::this_thread::sleep_for(30ms);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(), "OK\rNEXT");
  // The marker inside the data ends the read: no time-out, and nowhere near the response
  // time (a reader that looked only at the end would wait all of it).
  EXPECT_FALSE(port.TimedOut());
  EXPECT_LT(MsSince(start), static_cast<long long>(port.ResponseTime() / 2));
  pty.Write("LATER");
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(port.InCount(), 5);
}

TEST_F(ComPortRead, ATimeOutReturnsThePartialReplyAndTheNextReadClearsTheFlag) {
  port.SetResponseTime(150);
  ASSERT_TRUE(port.Open());
  pty.Write("part");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(port.Read(), "part");
  EXPECT_GE(MsSince(start), 150);
  EXPECT_TRUE(port.TimedOut());

  // "part" was handed out with the time-out, so it must not turn up again in front of this reply.
  pty.Write("1\r");
  EXPECT_EQ(port.Read(), "1\r");
  EXPECT_FALSE(port.TimedOut());
}

TEST_F(ComPortRead, WithoutAMarkerAReadReturnsAtOnceWithWhatIsQueued) {
  // A "#" with no number after it yields an empty marker, and then there is nothing to wait for.
  port.SetEndOfResponse("#");
  EXPECT_EQ(port.EndOfResponseRaw(), "");
  ASSERT_TRUE(port.Open());
  EXPECT_EQ(port.Read(), "");
  pty.Write("abc");
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(port.Read(), "abc");
}

TEST_F(ComPortRead, AVanishedDeviceEndsTheWaitAtOnce) {
  port.SetResponseTime(5000);
  ASSERT_TRUE(port.Open());
  auto reply = Async([&] { return port.Read(); });
  // The first pause lets the read begin to wait, the second lets it take "half" before the
  // hang-up.
  std::this_thread::sleep_for(50ms);
  pty.Write("half");
  std::this_thread::sleep_for(50ms);
  const auto start = std::chrono::steady_clock::now();
  pty.HangUp();
  EXPECT_EQ(reply.get(), "half");
  EXPECT_LT(MsSince(start), 4000);  // not the whole response time
  // The flag is set although the response time has not run out: here it tells that the reply ended
  // without its marker.
  EXPECT_TRUE(port.TimedOut());
}

TEST_F(ComPortRead, WithShowErrorsATimeOutOffersRetryAndKeepsTheBytes) {
  port.SetShowErrors(true);
  port.SetResponseTime(100);
  ASSERT_TRUE(port.Open());
  dialogs.answers = {DialogButton::Retry};
  // The rest arrives while the box is open. Retry goes on with the bytes already held, so "par"
  // and "t\r" make "part\r".
  dialogs.whileShown = [&](const ShownBox&) { pty.Write("t\r"); };
  pty.Write("par");
  EXPECT_EQ(port.Read(), "part\r");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text, "Timeout waiting for response.");
  EXPECT_EQ(dialogs.shown[0].buttons,
            (std::vector<DialogButton>{DialogButton::Abort, DialogButton::Retry}));
}

TEST_F(ComPortRead, AReadDuringAReadGetsNothing) {
  port.SetShowErrors(true);
  port.SetAllowEvents(true);
  port.SetResponseTime(100);
  ASSERT_TRUE(port.Open());
  std::string nested = "unset";
  // Runs while the outer read waits. The value "unset" limits this to one nested read and tells
  // "not tried" from an empty result.
  port.ProcessMessages = [&] {
    if (nested == "unset") nested = port.Read();
  };
  dialogs.answers = {DialogButton::Abort};
  int timeouts = 0;
  port.OnTimeout = [&](TCVComPort&) { ++timeouts; };
  port.Read();
  EXPECT_EQ(nested, "");
  EXPECT_EQ(timeouts, 1);
  // The refusal of the nested read comes first, since the outer read is still waiting out its 100
  // ms.
  EXPECT_EQ(dialogs.Texts(),
            (std::vector<std::string>{"Port is in use -- operation aborted",
                                      "Timeout waiting for response."}));
}

TEST_F(ComPortRead, OpeningPutsTheLineIntoRawModeAtTheChosenSpeed) {
  // A descriptor of our own, opened before the port claims the device, to read the
  // attributes back; a pseudo-terminal keeps the speed and the raw flags (its parity
  // and data bits are fixed by the kernel).
  const int slave = ::open(pty.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(slave, 0);
  termios cooked{};
  ASSERT_EQ(tcgetattr(slave, &cooked), 0);
  // Sets the opposite of what is checked below, so that the checks cannot pass merely because Open
  // left the line as it was.
  cooked.c_iflag |= ICRNL | INLCR | IXON | IXOFF;
  cooked.c_oflag |= OPOST;
  cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
  cfsetispeed(&cooked, B9600);
  cfsetospeed(&cooked, B9600);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &cooked), 0);

  port.SetBaud(57600);
  port.SetParity(TParity::parEven);
  port.SetHandshaking(THandshake::hsNone);
  ASSERT_TRUE(port.Open());
  termios t{};
  ASSERT_EQ(tcgetattr(slave, &t), 0);
  ::close(slave);

  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B57600));
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B57600));
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
  EXPECT_EQ(t.c_oflag & OPOST, 0u);
  EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IXON | IXOFF), 0u);
  // With both at zero, read() returns at once with whatever is there, so the waiting is up to the
  // port's own code.
  EXPECT_EQ(t.c_cc[VMIN], 0);
  EXPECT_EQ(t.c_cc[VTIME], 0);
}

TEST_F(ComPortRead, OpeningIsExclusive) {
  ASSERT_TRUE(port.Open());
  TCVComPort other(port.Ports());
  other.SetShowErrors(false);
  EXPECT_FALSE(other.Open());
  port.Close();
  EXPECT_TRUE(other.Open());
}

TEST_F(ComPortRead, PortWritesReopenOnlyWhenTheNumberChanges) {
  ASSERT_TRUE(port.Open());
  port.SetPort(1);
  EXPECT_TRUE(port.Opened());
  port.SetPort(2);  // nothing at COM2
  EXPECT_EQ(port.Port(), 2);
  EXPECT_FALSE(port.Opened());
  EXPECT_EQ(port.DevicePath(12), "/nonexistent/COM12");
}

TEST_F(ComPortRead, AFailedOpenWithShowErrorsOffersAbortAndRetry) {
  port.SetShowErrors(true);
  port.SetPort(7);
  // Retry leads to a second failing attempt and a second box; Abort then makes Open return false.
  dialogs.answers = {DialogButton::Retry, DialogButton::Abort};
  EXPECT_FALSE(port.Open());
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Error opening COM7: ", "Error opening COM7: "}));
  EXPECT_EQ(dialogs.shown[0].kind, DialogKind::Warning);
}

TEST_F(ComPortRead, WritesAndReadsOpenThePortOnDemand) {
  EXPECT_TRUE(port.Write("X\r\n"));
  EXPECT_TRUE(port.Opened());
  EXPECT_EQ(pty.ReadUntil("\r\n"), "X\r\n");
  // Nothing answers at COM9, so opening on demand fails: the write reports it, the read comes back
  // empty.
  port.SetPort(9);
  EXPECT_FALSE(port.Write("lost"));
  EXPECT_EQ(port.Read(), "");
}

class PortPicker : public ::testing::Test {
 protected:
  PortPicker() {
    // Process id and test name keep the folders of tests running side by side apart.
    dir = std::filesystem::temp_directory_path() /
          ("tarvix-pick-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    PortMap map;
    map.Pattern = (dir / "COM{n}").string();
    port.SetPortMap(map);
    port.SetDialogs(&dialogs);
  }
  ~PortPicker() override { std::filesystem::remove_all(dir); }
  void Link(int n, RawPty& pty) {
    std::filesystem::create_symlink(pty.SlavePath(), dir / ("COM" + std::to_string(n)));
  }

  std::filesystem::path dir;
  ScriptedDialogService dialogs;
  TCVComPort port;
};

TEST_F(PortPicker, ListsTheOpenablePortsAndTakesTheChoice) {
  RawPty a, b;
  Link(3, a);
  Link(100, b);
  port.SetPort(3);
  // An index into the offered list, not a port number: entry 1 is COM100.
  dialogs.picks = {1};
  EXPECT_TRUE(port.Pick());
  EXPECT_EQ(port.Port(), 100);
  EXPECT_FALSE(port.Opened());
  ASSERT_EQ(dialogs.pickerLists.size(), 1u);
  // Each line names the device that opens (a pseudo-terminal: nothing more is known).
  EXPECT_EQ(dialogs.pickerLists[0].first,
            (std::vector<std::string>{"COM3 \xE2\x80\x94 " + (dir / "COM3").string(),
                                      "COM100 \xE2\x80\x94 " + (dir / "COM100").string()}));
  EXPECT_EQ(dialogs.pickerLists[0].second, 0);  // the current port preselected
  EXPECT_TRUE(port.ShowErrors());
}

TEST_F(PortPicker, CancelOrNoSelectionKeepsThePort) {
  port.SetPort(5);
  dialogs.picks = {std::nullopt};
  EXPECT_FALSE(port.Pick());
  EXPECT_EQ(port.Port(), 5);
  EXPECT_TRUE(dialogs.pickerLists[0].first.empty());
  // No COM5 exists in the empty folder, so no line can be preselected.
  EXPECT_EQ(dialogs.pickerLists[0].second, -1);
}

}  // namespace
}  // namespace tarvix::test
