// The panel as a program: started against the simulated station with a configuration
// file, as an operator's script would, and ended by a signal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/SanitizerReports.h"
#include "support/Watchdog.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

pid_t Spawn(const std::vector<std::string>& argv, const fs::path& out,
            const std::vector<std::string>& env) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

int WaitExit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(20ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -2;
}

bool WaitFor(const fs::path& file, const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (ReadFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

class Executable : public ::testing::Test {
 protected:
  Executable() {
    dir = fs::temp_directory_path() / ("tarvix-exe-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  // Every process a test started wrote its output into the folder: none may hold a
  // sanitizer report.
  ~Executable() override {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) tarvix::test::ExpectNoSanitizerReport(entry.path().filename().string(), ReadFile(entry.path()));
    }
    fs::remove_all(dir);
  }
  // A station on COM1 of the test's folder, speaking on its record (sim.txt); more
  // options after the model's.
  pid_t SpawnStation(const fs::path& simLog, std::vector<std::string> more = {}) {
    std::vector<std::string> args{TARVIX_SIM, "--model", "RV-40", "--link", (dir / "COM1").string(), "--verbose"};
    args.insert(args.end(), more.begin(), more.end());
    const pid_t sim = Spawn(args, simLog, {});
    EXPECT_TRUE(WaitFor(simLog, "/dev/pts", 5000ms)) << ReadFile(simLog);
    return sim;
  }
  // The panel as shipped, on a configuration that numbers the folder's ports.
  pid_t SpawnPanel(const std::string& pattern = "COM{n}") {
    std::ofstream(dir / "panel.ini") << "[General]\nSerialPortPattern=" << (dir / pattern).string() << "\n";
    const std::string config = "TARVIX_CONFIG=" + (dir / "panel.ini").string();
    return Spawn({TARVIX_PANEL}, dir / "panel.txt", {config, "QT_QPA_PLATFORM=offscreen"});
  }

  fs::path dir;
  // Every wait below has its own limit; this one stops a test that blocks anyway.
  tarvix::test::Watchdog watchdog{"an executable test (a panel or station that does not end)",
                                  std::chrono::seconds(120)};
};

TEST_F(Executable, ASignalEndsThePanelLikeFileExit) {
  const fs::path simLog = dir / "sim.txt";
  const pid_t sim = SpawnStation(simLog);
  const pid_t panel = SpawnPanel();
  // The poll runs once the panel is up.
  ASSERT_TRUE(WaitFor(simLog, "<< ;LC:SS?", 15000ms)) << ReadFile(simLog) << ReadFile(dir / "panel.txt");
  kill(panel, SIGTERM);
  EXPECT_EQ(WaitExit(panel, 10000ms), 0) << ReadFile(dir / "panel.txt");
  kill(sim, SIGTERM);
  EXPECT_EQ(WaitExit(sim, 5000ms), 0);
  const std::string traffic = ReadFile(simLog);
  const auto top = traffic.rfind("<< ;LC:TOP 2");
  const auto off = traffic.rfind("<< ;LC:EN 0");
  ASSERT_NE(top, std::string::npos) << traffic;
  ASSERT_NE(off, std::string::npos) << traffic;
  EXPECT_LT(top, off);
  EXPECT_EQ(traffic.find("<<", off + 2), std::string::npos) << "nothing after the exit commands";
}

// The real panel, threaded, against a station that is unplugged and plugged back in: the
// panel stays up through the loss, and the unit's return is noticed within a poll or
// two: identified, its laser made safe, its settings loaded, and polled again.
TEST_F(Executable, AnUnpluggedUnitIsTakenBackWhenItReturns) {
  const fs::path simLog = dir / "sim.txt";
  const pid_t sim = SpawnStation(simLog);
  const pid_t panel = SpawnPanel();
  ASSERT_TRUE(WaitFor(simLog, "<< ;LC:FL 0", 15000ms)) << ReadFile(simLog);
  std::this_thread::sleep_for(1500ms);  // a poll or so
  kill(sim, SIGUSR2);
  ASSERT_TRUE(WaitFor(simLog, "-- unplugged", 5000ms)) << ReadFile(simLog);
  std::this_thread::sleep_for(2500ms);  // the loss is seen; the panel watches
  EXPECT_EQ(waitpid(panel, nullptr, WNOHANG), 0) << "the panel is still up";
  kill(sim, SIGUSR2);
  ASSERT_TRUE(WaitFor(simLog, "-- plugged back in", 5000ms)) << ReadFile(simLog);
  const auto backAt = [&] { return ReadFile(simLog).find("-- plugged back in"); };
  ASSERT_TRUE(WaitFor(simLog, "<< ;LC:SA?", 15000ms));
  // Polled again after the fresh load.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  std::string traffic;
  for (;;) {
    traffic = ReadFile(simLog);
    const auto load = traffic.find("<< ;LC:SEC?", backAt());
    if (load != std::string::npos && traffic.find("<< ;LC:SS?", load) != std::string::npos) break;
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << traffic;
    std::this_thread::sleep_for(100ms);
  }
  const std::string after = traffic.substr(backAt());
  EXPECT_LT(after.find("<< ;LC:ID?"), after.find("<< ;LC:SS?")) << after;
  EXPECT_LT(after.find("<< ;LC:SS?"), after.find("<< ;LC:SEC?")) << "the laser's state before the load";
  kill(panel, SIGTERM);
  EXPECT_EQ(WaitExit(panel, 10000ms), 0) << ReadFile(dir / "panel.txt");
  kill(sim, SIGTERM);
  EXPECT_EQ(WaitExit(sim, 5000ms), 0);
  const std::string all = ReadFile(simLog);
  EXPECT_EQ(all.find("<<", all.rfind("<< ;LC:EN 0") + 2), std::string::npos) << "EN 0 last";
}

// A signal ends a wait on a silent unit at once: the exit's first line is on the wire
// well within a second of the signal (the station's own arrival stamp, on the machine's
// clock), not after the reply's response time.
TEST_F(Executable, ASignalEndsAWaitOnASilentUnitAtOnce) {
  const fs::path simLog = dir / "sim.txt";
  const pid_t sim = SpawnStation(simLog, {"--timestamps"});
  const pid_t panel = SpawnPanel();
  ASSERT_TRUE(WaitFor(simLog, "<< ;LC:FL 0", 15000ms)) << ReadFile(simLog);
  kill(sim, SIGUSR1);  // silent from now on
  ASSERT_TRUE(WaitFor(simLog, "-- silent", 5000ms));
  // The next poll's line goes unanswered; the panel now waits its 5 s for the reply.
  const auto silentAt = ReadFile(simLog).find("-- silent");
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (ReadFile(simLog).find("<< ;LC:SS?", silentAt) == std::string::npos) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << ReadFile(simLog);
    std::this_thread::sleep_for(20ms);
  }
  std::this_thread::sleep_for(300ms);
  const double signalled = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  kill(panel, SIGTERM);
  EXPECT_EQ(WaitExit(panel, 10000ms), 0) << ReadFile(dir / "panel.txt");
  kill(sim, SIGTERM);
  EXPECT_EQ(WaitExit(sim, 5000ms), 0);
  const std::string traffic = ReadFile(simLog);
  const auto top = traffic.rfind("<< ;LC:TOP 2");
  ASSERT_NE(top, std::string::npos) << traffic;
  const auto stamp = traffic.rfind("@ ", top);
  ASSERT_NE(stamp, std::string::npos) << traffic;
  const double arrived = std::stod(traffic.substr(stamp + 2));
  EXPECT_LT(arrived - signalled, 1.0) << "seconds from the signal to the first exit line";
  EXPECT_GT(arrived - signalled, 0.0);
}

TEST_F(Executable, ASignalWhileAStartUpBoxWaitsEndsThePanel) {
  // No unit anywhere: the panel asks whether to reconnect and waits on that box.
  std::ofstream(dir / "panel.ini") << "[General]\nSerialPortPattern=" << (dir / "none{n}").string() << "\n";
  const std::string config = "TARVIX_CONFIG=" + (dir / "panel.ini").string();
  const pid_t panel = Spawn({TARVIX_PANEL}, dir / "panel.txt", {config, "QT_QPA_PLATFORM=offscreen"});
  std::this_thread::sleep_for(2s);
  kill(panel, SIGTERM);
  EXPECT_EQ(WaitExit(panel, 10000ms), 0) << ReadFile(dir / "panel.txt");
}

// Resident memory of a process, in kB; 0 when it cannot be read.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(1024, '\n');
  }
  return 0;
}

std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A station that floods the line at pseudo-terminal speed from the first status poll on,
// and a panel against it.
struct FloodRun {
  FloodRun(const fs::path& dir, int seconds) : simLog(dir / "sim.txt") {
    sim = Spawn({TARVIX_SIM, "--model", "RV-40", "--link", (dir / "COM1").string(), "--verbose", "--flood",
                 "SS?=" + std::to_string(seconds)},
                simLog, {});
    EXPECT_TRUE(WaitFor(simLog, "/dev/pts", 5000ms)) << ReadFile(simLog);
    std::ofstream(dir / "panel.ini") << "[General]\nSerialPortPattern=" << (dir / "COM{n}").string() << "\n";
    config = "TARVIX_CONFIG=" + (dir / "panel.ini").string();
    panel = Spawn({TARVIX_PANEL}, dir / "panel.txt", {config, "QT_QPA_PLATFORM=offscreen"});
    // The settings load is through; the first poll, and with it the flood, follows within
    // its period (the station records a line only once it has answered it).
    EXPECT_TRUE(WaitFor(simLog, "<< ;LC:FL 0", 15000ms)) << ReadFile(simLog);
    std::this_thread::sleep_for(1500ms);
  }
  fs::path simLog;
  std::string config;
  pid_t sim = -1;
  pid_t panel = -1;
};

TEST_F(Executable, AFloodingUnitCostsNoMemoryAndThePanelPollsAfterIt) {
  // TARVIX_FLOOD_SECONDS lengthens the flood (60 for the full check).
  const char* given = std::getenv("TARVIX_FLOOD_SECONDS");
  const int seconds = given ? std::atoi(given) : 6;
  FloodRun run(dir, seconds);
  const long start = ResidentKb(run.panel);
  long highest = start;
  for (int i = 1; i < seconds; ++i) {
    std::this_thread::sleep_for(1s);
    highest = std::max(highest, ResidentKb(run.panel));
  }
  std::printf("panel resident memory over a %d s flood: %ld kB at its start, at most %ld kB\n", seconds, start,
              highest);
  EXPECT_GT(start, 0);
  EXPECT_LT(highest, start + 20 * 1024) << "resident memory grew from " << start << " kB to " << highest << " kB";
  // The flood is over: the polls go out and are answered again.
  const auto polls = [&] { return CountOf(ReadFile(run.simLog), "<< ;LC:SS?"); };
  const std::size_t before = polls();
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (polls() < before + 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100ms);
  EXPECT_GE(polls(), before + 2) << ReadFile(run.simLog).substr(0, 2000);
  kill(run.panel, SIGTERM);
  EXPECT_EQ(WaitExit(run.panel, 20000ms), 0) << ReadFile(dir / "panel.txt");
  kill(run.sim, SIGTERM);
  EXPECT_EQ(WaitExit(run.sim, 5000ms), 0);
  const std::string traffic = ReadFile(run.simLog);
  const auto off = traffic.rfind("<< ;LC:EN 0");
  ASSERT_NE(off, std::string::npos);
  EXPECT_EQ(traffic.find("<<", off + 2), std::string::npos) << "nothing after the exit commands";
}

TEST_F(Executable, ASignalDuringAFloodEndsThePanelWithTheLaserDisabled) {
  FloodRun run(dir, 8);
  std::this_thread::sleep_for(1s);
  kill(run.panel, SIGTERM);
  // Before, a flood kept the panel from its event loop: only SIGKILL ended it.
  EXPECT_EQ(WaitExit(run.panel, 30000ms), 0) << ReadFile(dir / "panel.txt");
  kill(run.sim, SIGTERM);
  EXPECT_EQ(WaitExit(run.sim, 15000ms), 0);
  const std::string traffic = ReadFile(run.simLog);
  const auto off = traffic.rfind("<< ;LC:EN 0");
  ASSERT_NE(off, std::string::npos) << traffic.substr(traffic.size() > 2000 ? traffic.size() - 2000 : 0);
  EXPECT_EQ(traffic.find("<<", off + 2), std::string::npos) << "nothing after the exit commands";
}

TEST_F(Executable, AFifoAsTheConfigurationIsNotOpenedAndASignalStillEndsThePanel) {
  const fs::path fifo = dir / "panel.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const pid_t panel = Spawn({TARVIX_PANEL}, dir / "panel.txt",
                            {"TARVIX_CONFIG=" + fifo.string(), "QT_QPA_PLATFORM=offscreen"});
  // The panel names the file in a box and waits on it; a panel held in open() would
  // take the signal's default action instead (no clean exit).
  std::this_thread::sleep_for(2s);
  kill(panel, SIGTERM);
  EXPECT_EQ(WaitExit(panel, 15000ms), 0) << ReadFile(dir / "panel.txt");
}

TEST_F(Executable, HelpAndAMissingDesktop) {
  const pid_t help = Spawn({TARVIX_PANEL, "--help"}, dir / "help.txt", {});
  EXPECT_EQ(WaitExit(help, 5000ms), 0);
  EXPECT_NE(ReadFile(dir / "help.txt").find("-pickport"), std::string::npos);

  // No display of any kind: a clear message instead of a crash.
  const pid_t bare = fork();
  if (bare == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    const int fd = ::open((dir / "bare.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    execl(TARVIX_PANEL, TARVIX_PANEL, static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_EQ(WaitExit(bare, 5000ms), 1);
  EXPECT_NE(ReadFile(dir / "bare.txt").find("needs a desktop session"), std::string::npos);
}

}  // namespace
