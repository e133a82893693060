// Replacing a file on POSIX: an O_EXCL | O_NOFOLLOW temporary beside the target, then
// rename(), which replaces the name itself and never follows a link.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "link/platform/ReplaceFile.h"

namespace tarvix::platform {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n == 0) errno = EIO;
      return false;
    }
  }
  return true;
}

// A new regular file beside `path`: "<path>.<random>.part", made with O_EXCL so that
// nothing already there (a planted link, a FIFO) is opened.
int CreateTemporary(const std::string& path, std::string& name) {
  std::random_device entropy;
  for (int attempt = 0; attempt < 16; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x%08x.part", entropy(), entropy());
    name = path + suffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::string ReplaceFileWith(const std::string& path, const std::string& bytes) {
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    return "it exists and is not a regular file";
  }
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) return std::strerror(errno);
  int error = WriteAll(fd, bytes) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) == 0) return {};
  if (error == 0) error = errno;
  ::unlink(temporary.c_str());
  return std::strerror(error);
}

}  // namespace tarvix::platform
