// The panel as a program: started against the simulated station with a configuration
// file, as an operator's script would, and ended by a signal.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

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
  ~Executable() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(Executable, ASignalEndsThePanelLikeFileExit) {
  const fs::path simLog = dir / "sim.txt";
  const pid_t sim = Spawn({TARVIX_SIM, "--model", "RV-40", "--link", (dir / "COM1").string(), "--verbose"},
                          simLog, {});
  ASSERT_TRUE(WaitFor(simLog, "/dev/pts", 5000ms)) << ReadFile(simLog);
  std::ofstream(dir / "panel.ini") << "[General]\nSerialPortPattern=" << (dir / "COM{n}").string() << "\n";
  const std::string config = "TARVIX_CONFIG=" + (dir / "panel.ini").string();
  const pid_t panel = Spawn({TARVIX_PANEL}, dir / "panel.txt", {config, "QT_QPA_PLATFORM=offscreen"});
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

TEST_F(Executable, ASignalWhileAStartUpBoxWaitsEndsThePanel) {
  // No unit anywhere: the panel asks whether to reconnect and waits on that box.
  std::ofstream(dir / "panel.ini") << "[General]\nSerialPortPattern=" << (dir / "none{n}").string() << "\n";
  const std::string config = "TARVIX_CONFIG=" + (dir / "panel.ini").string();
  const pid_t panel = Spawn({TARVIX_PANEL}, dir / "panel.txt", {config, "QT_QPA_PLATFORM=offscreen"});
  std::this_thread::sleep_for(2s);
  kill(panel, SIGTERM);
  EXPECT_EQ(WaitExit(panel, 10000ms), 0) << ReadFile(dir / "panel.txt");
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
