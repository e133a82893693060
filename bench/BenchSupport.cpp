/*
 * Turns raw timings into a Markdown report, and handles the processes, counters and folders behind
 * them. MarkdownTable passes a Figure's samples and floors through Summarize and picks the
 * comparison columns from the result. Child owns one forked process, with a pid of -1 meaning
 * none; StartSim builds on it and polls the log and the link until the simulator is up. ReadProc
 * takes a snapshot and Between subtracts two, so a caller samples before and after its window.
 * ReadFile gives an empty string for a file it cannot open, and the polling and /proc code rely on
 * that.
 */
#include "BenchSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvix::bench {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

Summary Summarize(std::vector<double> values) {
  Summary s;
  s.n = values.size();
  // n stays 0 here, which MarkdownTable reads as "print dashes".
  if (values.empty()) return s;
  std::sort(values.begin(), values.end());
  s.min = values.front();
  s.max = values.back();
  const std::size_t mid = values.size() / 2;
  // An even count averages the middle pair: 1, 2, 3, 4 has mid 2 and gives (2 + 3) / 2 = 2.5.
  s.median = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
  // The rank counts from 1: 50 samples give ceil(49.5) = 50, the largest; 150 give ceil(148.5) =
  // 149, the second largest.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(values.size())));
  s.p99 = values[std::max<std::size_t>(rank, 1) - 1];
  return s;
}

namespace {

std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::string WithUnit(double v, const Figure& f) {
  return Fixed(v, f.decimals) + (f.unit.empty() ? "" : " " + f.unit);
}

}  // namespace

std::string MarkdownTable(const std::vector<Figure>& figures) {
  std::ostringstream out;
  out << "| Figure | Build | n | min | median | p99 | max | floor / goal | median ÷ floor, p99 ÷ goal |\n"
      << "|---|---|--:|--:|--:|--:|--:|--:|--:|\n";
  for (const Figure& f : figures) {
    const Summary s = Summarize(f.samples);
    out << "| " << f.name << " | " << f.build << " | " << s.n << " | ";
    if (s.n == 0) {
      out << "— | — | — | — | ";
    } else {
      out << WithUnit(s.min, f) << " | " << WithUnit(s.median, f) << " | "
          << (f.latency ? WithUnit(s.p99, f) : "—") << " | " << WithUnit(s.max, f) << " | ";
    }
    // Floors win over a goal when a figure has both.
    if (!f.floors.empty()) {
      const double floor = Summarize(f.floors).median;
      // A median of 42 over a floor of 40 shows as 1.050; a floor of zero gets a dash instead of a
      // division.
      out << WithUnit(floor, f) << " | " << (s.n && floor > 0 ? Fixed(s.median / floor, 3) : "—") << " |\n";
    } else if (f.goal && f.latency) {
      // Here the goal is inclusive and judged on p99: 45 against 50 shows "0.900 (p99), met".
      out << "goal: p99 ≤ " << WithUnit(*f.goal, f) << " | "
          << (s.n ? Fixed(s.p99 / *f.goal, 3) + " (p99)" + (s.p99 <= *f.goal ? ", met" : ", not met") : "—")
          << " |\n";
    } else if (f.goal) {
      out << "goal < " << WithUnit(*f.goal, f) << " | " << (s.n ? Fixed(s.median / *f.goal, 3) + " of goal" : "—")
          << " |\n";
    } else {
      out << "— | — |\n";
    }
  }
  return out.str();
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::filesystem::path& output, const std::filesystem::path& workDir)
    : output_(output) {
  // The parent returns at once, without knowing whether the program could be started. A failed
  // fork leaves pid_ at -1, the same as no child.
  pid_ = ::fork();
  if (pid_ == 0) {
    // A child does not outlive the bench: ended however it ends, its children get SIGTERM.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Opened before the chdir, so a relative output path is resolved against the bench's own
    // folder.
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) _exit(126);
    // putenv keeps the pointer, not a copy; the strings live in this process's copy of env until
    // execv replaces it.
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
    // from the bench.
    _exit(127);
  }
}

Child::~Child() {
  if (pid_ > 0) terminate(std::chrono::seconds(5));
}

// The source gives up its pid, so its destructor does not end the process that has just moved.
Child::Child(Child&& other) noexcept : pid_(other.pid_), output_(std::move(other.output_)) { other.pid_ = -1; }

Child& Child::operator=(Child&& other) noexcept {
  if (this != &other) {
    if (pid_ > 0) terminate(std::chrono::seconds(5));
    pid_ = other.pid_;
    output_ = std::move(other.output_);
    other.pid_ = -1;
  }
  return *this;
}

bool Child::running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // This also reaps the child, so its exit code is gone: a later terminate() returns -1.
  if (::waitpid(pid_, &status, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

std::string Child::output() const { return ReadFile(output_); }

int Child::terminate(std::chrono::milliseconds grace) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, SIGTERM);
  int status = 0;
  const auto until = Clock::now() + grace;
  for (;;) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
    if (Clock::now() >= until) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Once reaped, the pid may be reused by the system; forgetting it keeps later signals from
  // reaching another process.
  pid_ = -1;
  // A child ended by a signal gives -1, as does having no child.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

std::size_t CountOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // Matches do not overlap: "aa" is counted twice in "aaaa". `what` must not be empty, since the
  // search advances by its length.
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

namespace {

long long StatusField(const std::string& status, const std::string& name) {
  // Takes the first match. "voluntary_ctxt_switches:" also occurs inside the nonvoluntary line, so
  // this relies on the kernel writing the voluntary one first.
  const auto at = status.find(name + ":");
  if (at == std::string::npos) return 0;
  return std::atoll(status.c_str() + at + name.size() + 1);
}

}  // namespace

ProcSample ReadProc(pid_t pid) {
  ProcSample s;
  const std::filesystem::path proc = "/proc/" + std::to_string(pid);
  // utime and stime are fields 14 and 15; the name in field 2 may hold spaces, so count
  // from the last ")".
  const std::string stat = ReadFile(proc / "stat");
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return s;
  // Skips ") ", so f[0] is field 3 and field k is f[k - 3].
  std::istringstream fields(stat.substr(close + 2));
  std::vector<std::string> f;
  for (std::string x; fields >> x;) f.push_back(x);
  if (f.size() < 13) return s;
  const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  // The counters are in clock ticks: at 100 ticks a second, 150 + 50 become 2 seconds.
  s.cpuSeconds = (std::atof(f[11].c_str()) + std::atof(f[12].c_str())) / tick;  // fields 14, 15

  s.vmRssKb = static_cast<long>(StatusField(ReadFile(proc / "status"), "VmRSS"));

  std::error_code ec;
  // With ec, a process that has gone gives an empty listing here instead of an exception.
  for (const auto& task : std::filesystem::directory_iterator(proc / "task", ec)) {
    const std::string ts = ReadFile(task.path() / "status");
    // The thread ended between the listing and this read.
    if (ts.empty()) continue;
    ThreadCounters& t = s.threads[std::atol(task.path().filename().c_str())];
    t.switches = StatusField(ts, "voluntary_ctxt_switches") + StatusField(ts, "nonvoluntary_ctxt_switches");
    t.runtimeNs = std::atoll(ReadFile(task.path() / "schedstat").c_str());
  }
  // No readable thread means the process has ended; callers check ok before using the counters.
  s.ok = !s.threads.empty();
  return s;
}

ProcDelta Between(const ProcSample& earlier, const ProcSample& later, pid_t pid) {
  ProcDelta d;
  for (const auto& [tid, now] : later.threads) {
    const auto before = earlier.threads.find(tid);
    // With thread 7 going from 100 to 130 switches and a new thread 9 at 5, the total is 30 + 5 =
    // 35.
    const ThreadCounters then = before == earlier.threads.end() ? ThreadCounters{} : before->second;
    d.switches += now.switches - then.switches;
    d.runtimeNs += now.runtimeNs - then.runtimeNs;
    if (tid != pid) d.otherSwitches += now.switches - then.switches;
  }
  return d;
}

ScratchDir::ScratchDir(const std::string& name) {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("tarvix-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
  // A leftover folder from an earlier process with the same pid would otherwise mix its files into
  // this run.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path WritePanelConfig(const std::filesystem::path& dir) {
  const auto path = dir / "tarvix-panel.ini";
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // panel is started on it.
  std::ofstream(path) << "[General]\nSerialPortPattern=" << (dir / "COM{n}").string() << "\n";
  return path;
}

}  // namespace tarvix::bench

namespace tarvix::bench {

Child StartSim(const std::string& exe, const std::filesystem::path& dir, int com,
               const std::vector<std::string>& options, std::string& error) {
  const auto link = dir / ("COM" + std::to_string(com));
  const auto log = dir / ("sim" + std::to_string(com) + ".txt");
  std::vector<std::string> argv = {exe, "--link", link.string()};
  argv.insert(argv.end(), options.begin(), options.end());
  Child sim(argv, {}, log);
  std::error_code ec;
  // Both signs are needed: the log must name a device and the link must exist before a port can be
  // opened through it.
  if (!WaitUntil([&] { return ReadFile(log).find("/dev/") != std::string::npos && std::filesystem::is_symlink(link, ec); },
                 std::chrono::seconds(10))) {
    error = exe + " did not come up: " + ReadFile(log);
    // Resets the pid to -1, which is how callers recognise the failure; `error` is set only in
    // this case.
    sim.terminate();
  }
  return sim;
}

namespace {

// Whether `path` lies inside `folder`; `inside` is then the part below it.
bool Within(const std::filesystem::path& path, const std::filesystem::path& folder, std::filesystem::path& inside) {
  const std::filesystem::path relative = path.lexically_relative(folder);
  // For folder /a/b, /a/b/c gives "c" and is inside, while /a/x gives "../x" and is not.
  if (relative.empty() || *relative.begin() == "..") return false;
  inside = relative;
  return true;
}

}  // namespace

std::string ShownPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path), ec);
  if (ec) return std::filesystem::path(path).filename().string();
  std::filesystem::path inside;
  // Both sides are made canonical, so a symbolic link in either does not spoil the comparison. The
  // clone is tried before the build folder, which may lie inside it.
  const auto clone = std::filesystem::weakly_canonical(TARVIX_BENCH_SOURCE_DIR, ec);
  if (!ec && Within(full, clone, inside)) return inside.generic_string();
  const auto build = std::filesystem::weakly_canonical(TARVIX_BENCH_BUILD_DIR, ec);
  if (!ec && Within(full, build, inside)) return "<build>/" + inside.generic_string();
  return "<elsewhere>/" + full.filename().string();
}

}  // namespace tarvix::bench
