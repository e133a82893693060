// tarvix-sim as a process: it links the path it is given, prints the slave device, serves,
// goes silent and answers again on SIGUSR1, and on SIGTERM or SIGINT removes the link and
// exits 0.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/SanitizerReports.h"
#include "support/Watchdog.h"
#include "PtyClient.h"

extern char** environ;

namespace tarvix::sim {
namespace {

using namespace std::chrono_literals;
using testing::PtyClient;
using testing::TempDir;

// tarvix-sim running with its standard output (and error) on a pipe.
class SimProcess {
 public:
  pid_t pid() const { return pid_; }
  explicit SimProcess(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> all{TARVIX_SIM_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TARVIX_SIM_EXE, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    out_ = out[0];
  }
  // A station still running is ended as an operator ends it, with SIGTERM, so that its
  // own exit (and a sanitizer's leak check) runs; it must end cleanly, and whatever it
  // wrote must hold no sanitizer report.
  ~SimProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (::waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > until) {
          ::kill(pid_, SIGKILL);
          ::waitpid(pid_, &status, 0);
          break;
        }
        std::this_thread::sleep_for(10ms);
      }
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the station did not end cleanly on SIGTERM";
    }
    if (out_ >= 0) {
      tarvix::test::ExpectNoSanitizerReport("tarvix-sim", allOutput());
      ::close(out_);
    }
  }

  // Output up to the first newline (without it), or all output once the process ends.
  std::string firstLine(std::chrono::milliseconds timeout = 5s) {
    std::string got;
    const auto until = std::chrono::steady_clock::now() + timeout;
    char c;
    while (std::chrono::steady_clock::now() < until) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      if (::read(out_, &c, 1) != 1 || c == '\n') break;
      got += c;
    }
    return got;
  }
  std::string allOutput() {
    std::string got;
    char buf[512];
    ssize_t n;
    while ((n = ::read(out_, buf, sizeof buf)) > 0) got.append(buf, static_cast<std::size_t>(n));
    return got;
  }

  void signal(int signal) { ::kill(pid_, signal); }
  // Sends the signal and returns the exit code, or -1 when it did not exit normally.
  int stop(int signal) {
    ::kill(pid_, signal);
    return wait();
  }
  int wait() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // A station that never ends, or a read that never returns, fails the test in seconds.
  tarvix::test::Watchdog watchdog_{"a simulated station's process", std::chrono::seconds(60)};
  pid_t pid_ = -1;
  int out_ = -1;
};

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The file once it ends with `last`, or as it is after 5 s.
std::string ReadUpTo(const std::string& path, const std::string& last) {
  std::string text;
  for (const auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(10ms)) {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), {});
    if (text.size() >= last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0) break;
  }
  return text;
}

// Now on the machine's clock, in seconds since 1970.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(SimExecutable, ServesTheConfiguredUnitUntilTerminated) {
  TempDir dir;
  const std::string link = dir.file("ttyS0");
  SimProcess sim({"--model", "R40", "--link", link, "--serial", "77", "--password", "pw", "--service-code",
                  "1234567", "--no-tss", "--objectives", "7", "--override", "ZSC=-15"});
  const std::string slave = sim.firstLine();
  ASSERT_EQ(slave.rfind("/dev/pts/", 0), 0u) << slave;
  EXPECT_EQ(std::filesystem::read_symlink(link).string(), slave);

  {
    PtyClient c(link);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.exchange(";LC:ID?"), "R40,77,1.07,2.10,IR/GRN,2.5\r");
    EXPECT_EQ(c.exchange(";LC:PW?"), "0\r");
    EXPECT_EQ(c.exchange(";LC:TSS?"), "?\r");
    EXPECT_EQ(c.exchange(";LC:TNO?"), "7\r");
    EXPECT_EQ(c.exchange(";LC:ZSC?"), "-15\r");
    EXPECT_EQ(c.exchange(";LC:SEC 1234567"), "Unsecured\r");
    EXPECT_EQ(c.exchange(";LC:PW pw"), "Unsecured\r");
    EXPECT_EQ(c.exchange(";LC:EN 1"), "OK\r");
  }
  EXPECT_EQ(sim.stop(SIGTERM), 0);
  EXPECT_FALSE(Exists(link));
}

TEST(SimExecutable, InterruptEndsItCleanlyToo) {
  TempDir dir;
  const std::string link = dir.file("ttyS1");
  SimProcess sim({"--link", link, "--fault", "overtemp,interlock"});
  ASSERT_EQ(sim.firstLine().rfind("/dev/pts/", 0), 0u);
  {
    PtyClient c(link);
    EXPECT_EQ(c.exchange(";LC:SS?"), std::to_string((1 << 11) | (1 << 14)) + "\r");
  }
  EXPECT_EQ(sim.stop(SIGINT), 0);
  EXPECT_FALSE(Exists(link));
}

// The pseudo-terminal devices a process holds open (its master, ptmx, or any slave).
std::vector<std::string> PtyDescriptorsOf(pid_t pid) {
  std::vector<std::string> held;
  const std::filesystem::path fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const auto target = std::filesystem::read_symlink(entry.path(), error).string();
    if (target == "/dev/ptmx" || target.rfind("/dev/pts/", 0) == 0) held.push_back(target);
  }
  return held;
}

TEST(SimExecutable, TheSecondUserSignalUnplugsAndThePlugsTheUnitBackIn) {
  TempDir dir;
  const std::string link = dir.file("ttyS4");
  SimProcess sim({"--link", link, "--model", "RV-40", "--verbose"});
  ASSERT_EQ(sim.firstLine().rfind("/dev/pts/", 0), 0u);
  {
    PtyClient c(link);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.exchange(";LC:EN 1"), "OK\r");
    EXPECT_EQ(c.exchange(";LC:FL 2"), "OK\r");
    ::kill(sim.pid(), SIGUSR2);
    EXPECT_TRUE(c.hungUp()) << "the device is gone under the open client";
  }
  const auto until = [&sim](const std::string& wanted) {
    for (std::string line = sim.firstLine(); !line.empty(); line = sim.firstLine()) {
      if (line == wanted) return true;
    }
    return false;
  };
  EXPECT_TRUE(until("-- unplugged"));
  EXPECT_FALSE(Exists(link));
  ::kill(sim.pid(), SIGUSR2);
  EXPECT_TRUE(until("-- plugged back in"));
  PtyClient again(link);
  ASSERT_TRUE(again.ok()) << "the link leads to the new device";
  const std::string word = again.exchange(";LC:SS?");
  ASSERT_FALSE(word.empty());
  EXPECT_NE(std::stoul(word) & (1u << 7), 0u) << "still firing: " << word;
  EXPECT_EQ(sim.stop(SIGTERM), 0);
}

TEST(SimExecutable, HangsUpOnANamedLine) {
  TempDir dir;
  const std::string link = dir.file("ttyS2");
  SimProcess sim({"--link", link, "--hang-up-on", "SS", "--verbose"});
  const std::string slave = sim.firstLine();
  ASSERT_EQ(slave.rfind("/dev/pts/", 0), 0u) << slave;
  {
    PtyClient c(link);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.exchange(";LC:PM?"), "0\r");  // other lines are answered
    ASSERT_TRUE(c.send(";LC:SS?\r\n"));
    EXPECT_TRUE(c.hungUp());  // the device is gone instead of an answer
  }
  // The exchange is reported once the unit has hung up, the link removed.
  std::vector<std::string> said;
  while (said.size() < 4) {
    said.push_back(sim.firstLine());
    if (said.back().empty()) break;
  }
  EXPECT_EQ(said, (std::vector<std::string>{"<< ;LC:PM?", ">> 0<CR>", "<< ;LC:SS?", ">> (hung up)"}));
  EXPECT_FALSE(Exists(link));
  // The station lets go of the pseudo-terminal: it holds no descriptor of it any more.
  // (Whether the freed /dev/pts number opens says nothing: a test beside this one may
  // have been given the same number meanwhile.)
  EXPECT_EQ(PtyDescriptorsOf(sim.pid()), std::vector<std::string>{}) << "still held after the hang-up";
  EXPECT_EQ(sim.stop(SIGTERM), 0);
}

// The transcript holds what --verbose prints, each exchange written out as it is answered
// (a reader sees it while the station runs), the line that hung up included; a file of
// an earlier run is replaced, and the standard error stays quiet without --verbose.
TEST(SimExecutable, WritesTheExchangesToATranscript) {
  TempDir dir;
  const std::string link = dir.file("ttyS3");
  const std::string transcript = dir.file("transcript.txt");
  { std::ofstream(transcript) << "an older run\n"; }
  SimProcess sim({"--link", link, "--hang-up-on", "SS", "--transcript", transcript});
  ASSERT_EQ(sim.firstLine().rfind("/dev/pts/", 0), 0u);
  const auto readUpTo = [&](const std::string& last) { return ReadUpTo(transcript, last); };
  const std::string identity = "<< ;LC:ID?\n>> CV,RV-20,1234,1.07,IR/GRN,2.5<CR>\n";
  {
    PtyClient c(link);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.exchange(";LC:ID?"), "CV,RV-20,1234,1.07,IR/GRN,2.5\r");
    EXPECT_EQ(readUpTo(identity), identity);
    EXPECT_EQ(c.exchange(";LC:EN 0"), "OK\r");
    ASSERT_TRUE(c.send(";LC:SS?\r\n"));
    EXPECT_TRUE(c.hungUp());
  }
  EXPECT_EQ(readUpTo("(hung up)\n"), identity + "<< ;LC:EN 0\n>> OK<CR>\n<< ;LC:SS?\n>> (hung up)\n");
  EXPECT_EQ(sim.stop(SIGTERM), 0);
  EXPECT_EQ(sim.allOutput(), "");

  SimProcess nowhere({"--link", dir.file("ttyS4"), "--transcript", dir.file("no-such-folder/t.txt")});
  EXPECT_EQ(nowhere.wait(), 1);
  EXPECT_NE(nowhere.allOutput().find("transcript"), std::string::npos);
  EXPECT_FALSE(Exists(dir.file("ttyS4")));
}

// SIGUSR1 turns silence on and off while the station serves, and the record says where;
// the silent station neither answers nor acts on a line. With --timestamps each exchange
// comes after the time its line arrived, on the machine's clock, which a script reads
// with date +%s.%N: inside the client's own window around the line, and for an answer
// that comes 300 ms late (--slow), at least that long before the client had it.
TEST(SimExecutable, SignalTurnsSilenceOnAndOffAndTheRecordTimesEachLine) {
  TempDir dir;
  const std::string link = dir.file("ttyS5");
  const std::string transcript = dir.file("transcript.txt");
  SimProcess sim({"--link", link, "--transcript", transcript, "--timestamps", "--slow", "300"});
  ASSERT_EQ(sim.firstLine().rfind("/dev/pts/", 0), 0u);
  PtyClient c(link);
  ASSERT_TRUE(c.ok());
  std::vector<std::pair<double, double>> windows;  // around each line, as the client saw it
  const auto timed = [&](auto&& exchange) {
    const double before = WallSeconds();
    exchange();
    windows.emplace_back(before, WallSeconds());
  };

  timed([&] { EXPECT_EQ(c.exchange(";LC:PM?"), "0\r"); });
  // The exchange is written once answered, which the client may see first.
  ReadUpTo(transcript, ">> 0<CR>\n");
  sim.signal(SIGUSR1);
  ASSERT_NE(ReadUpTo(transcript, "-- silent\n").find("-- silent\n"), std::string::npos);
  timed([&] {
    ASSERT_TRUE(c.send(";LC:PM 1\r\n"));
    ReadUpTo(transcript, ">> (nothing)\n");
  });
  EXPECT_EQ(c.readFor(300ms), "");
  sim.signal(SIGUSR1);
  ASSERT_NE(ReadUpTo(transcript, "-- answering\n").find("-- answering\n"), std::string::npos);
  timed([&] { EXPECT_EQ(c.exchange(";LC:PM?"), "0\r"); });  // "PM 1" was not acted on
  const std::string record = ReadUpTo(transcript, "<< ;LC:PM?\n>> 0<CR>\n");

  // The record with its times taken out, and the times.
  std::string shape;
  std::vector<double> stamps;
  std::istringstream lines(record);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("@ ", 0) == 0) {
      ASSERT_EQ(line.size(), 2 + 10 + 1 + 6u) << "seconds to the microsecond: " << line;
      stamps.push_back(std::stod(line.substr(2)));
      line = "@";
    }
    shape += line + "\n";
  }
  EXPECT_EQ(shape,
            "@\n<< ;LC:PM?\n>> 0<CR>\n-- silent\n@\n<< ;LC:PM 1\n>> (nothing)\n-- answering\n@\n<< ;LC:PM?\n>> "
            "0<CR>\n");
  ASSERT_EQ(stamps.size(), windows.size());
  for (std::size_t i = 0; i < stamps.size(); ++i) {
    // A microsecond either way for the rounding of the printed time.
    EXPECT_GE(stamps[i], windows[i].first - 1e-6) << i;
    EXPECT_LE(stamps[i], windows[i].second + 1e-6) << i;
  }
  // The arrival, not the answer: the answered lines' replies went 300 ms after it.
  for (const std::size_t answered : {0u, 2u})
    EXPECT_LE(stamps[answered], windows[answered].second - 0.3 + 1e-3)
        << std::fixed << std::setprecision(6) << "stamped " << stamps[answered] << ", the answer read at "
        << windows[answered].second;
  EXPECT_EQ(sim.stop(SIGTERM), 0);
}

TEST(SimExecutable, HelpAndBadOptions) {
  SimProcess help({"--help"});
  EXPECT_EQ(help.wait(), 0);
  const std::string usage = help.allOutput();
  for (const auto* option : {"--model", "--link", "--password", "--service-code", "--fault", "--no-rrmax", "--pace",
                             "--hang-up-on", "--transcript", "--timestamps", "SIGUSR1"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;

  SimProcess bad({"--model", "RV-20", "--bogus"});
  EXPECT_EQ(bad.wait(), 2);
  EXPECT_NE(bad.allOutput().find("--bogus"), std::string::npos);

  TempDir dir;
  const std::string regular = dir.file("taken");
  { std::ofstream(regular) << "x"; }
  SimProcess blocked({"--link", regular});
  EXPECT_EQ(blocked.wait(), 1);
}

}  // namespace
}  // namespace tarvix::sim
