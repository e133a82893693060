#pragma once
// A file that cannot grow, as on a full disk.

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace tarvix::test {

// While it lives, no file of this process grows past the given size: the soft file
// size limit is lowered and SIGXFSZ ignored, so a write beyond it fails (EFBIG)
// instead of ending the process. Both are restored afterwards. Test output is not
// written while it lives, since a redirected stdout is a file too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uintmax_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    savedSignal_ = sigaction(SIGXFSZ, &ignore, &previousSignal_) == 0;
    savedLimit_ = getrlimit(RLIMIT_FSIZE, &previousLimit_) == 0;
    active_ = savedSignal_ && savedLimit_ && Lower(bytes);
  }
  ~FileSizeLimit() {
    if (savedLimit_) setrlimit(RLIMIT_FSIZE, &previousLimit_);
    if (savedSignal_) sigaction(SIGXFSZ, &previousSignal_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Active() const { return active_; }
  bool Lower(std::uintmax_t bytes) {
    rlimit lowered = previousLimit_;
    lowered.rlim_cur = static_cast<rlim_t>(bytes);
    return setrlimit(RLIMIT_FSIZE, &lowered) == 0;
  }

 private:
  struct sigaction previousSignal_ {};
  rlimit previousLimit_{};
  bool savedSignal_ = false;
  bool savedLimit_ = false;
  bool active_ = false;
};

}  // namespace tarvix::test
