// The sanitizer pass sees a child's report: the canary child, started as the tests start
// stations and panels (its output in a file, the run's options inherited), writes an
// undefined-behaviour and an address report, ends with a failure, and the check every
// test applies to a child's output fails on each.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/SanitizerReports.h"

namespace tarvix::test {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// The run's options with this folder as the log path (a later option wins), so the
// canary's reports stay out of the run's own report folder.
std::string OptionsWithLogPath(const char* name, const fs::path& logPath) {
  const char* inherited = std::getenv(name);
  return std::string(name) + "=" + (inherited ? std::string(inherited) + ":" : "") + "log_path=" + logPath.string();
}

struct ChildRun {
  int status = 0;
  std::string written;  // its output and any report file it wrote
};

ChildRun RunCanary(const std::string& mode, const fs::path& dir) {
  const std::string asan = OptionsWithLogPath("ASAN_OPTIONS", dir / "asan");
  const std::string ubsan = OptionsWithLogPath("UBSAN_OPTIONS", dir / "ubsan");
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open((dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    putenv(const_cast<char*>(asan.c_str()));
    putenv(const_cast<char*>(ubsan.c_str()));
    execl(TARVIX_CANARY, TARVIX_CANARY, mode.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ChildRun run;
  waitpid(pid, &run.status, 0);
  for (const auto& entry : fs::directory_iterator(dir)) run.written += ReadFile(entry.path());
  return run;
}

TEST(SanitizerCanary, AChildsUndefinedBehaviourAndAddressReportsFailTheRun) {
  struct Case {
    const char* mode;
    const char* header;
  };
  for (const Case& c : {Case{"ubsan", "runtime error:"}, Case{"asan", "AddressSanitizer"}}) {
    SCOPED_TRACE(c.mode);
    const fs::path dir = fs::temp_directory_path() / ("tarvix-canary-" + std::to_string(getpid()) + "-" + c.mode);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const ChildRun run = RunCanary(c.mode, dir);
    EXPECT_FALSE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "the faulty child ended as if sound";
    EXPECT_NE(run.written.find(c.header), std::string::npos) << run.written;
    EXPECT_TRUE(HoldsSanitizerReport(run.written)) << run.written;
    EXPECT_NONFATAL_FAILURE(ExpectNoSanitizerReport("the canary", run.written), "wrote a sanitizer report");
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace tarvix::test
