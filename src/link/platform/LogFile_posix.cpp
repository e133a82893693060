// Log files on POSIX: open() without following links or blocking, only a regular file,
// closed on exec.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "link/platform/LogFile.h"

namespace tarvix::platform {
namespace {

class PosixLogFile final : public LogFile {
 public:
  explicit PosixLogFile(int fd) : fd_(fd) {}
  ~PosixLogFile() override { ::close(fd_); }

  bool WriteAll(const std::string& bytes) override {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        return false;
      }
    }
    return true;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<LogFile> LogFile::Create(const std::string& path) {
  // O_NOFOLLOW: a link planted under a predictable name is refused, not followed.
  // O_NONBLOCK: a FIFO there cannot hold the open() until a reader comes. Nothing is
  // truncated before fstat() has shown a regular file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return nullptr;
  struct stat opened {};
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixLogFile>(fd);
}

}  // namespace tarvix::platform
