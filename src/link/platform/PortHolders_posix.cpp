#include "link/platform/PortHolders_posix.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvix::platform {
namespace {

bool AllDigits(const char* text) {
  if (*text == '\0') return false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

std::string CommandName(const std::string& procRoot, long pid) {
  std::ifstream in(procRoot + "/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(in, name);
  return name;
}

// The processes /proc/locks names as holding a lock on the file (its device and inode),
// waiters ("->") left out.
std::vector<long> LockOwners(const std::string& procRoot, const struct stat& file) {
  std::vector<long> owners;
  std::ifstream in(procRoot + "/locks");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string number, kind, mode, access, where;
    long pid = 0;
    words >> number >> kind;
    if (kind == "->") continue;
    words >> mode >> access >> pid >> where;
    if (!words || pid <= 0) continue;
    // major:minor:inode, the first two in hexadecimal.
    unsigned major = 0, minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
    if (major == ::major(file.st_dev) && minor == ::minor(file.st_dev) && inode == file.st_ino) {
      owners.push_back(pid);
    }
  }
  return owners;
}

// The same character device. A pseudo-terminal's number is counted within its own
// devpts instance (each container has its own), so for one the instance must match too;
// any other device is the same hardware under whatever node it was opened.
bool SameDevice(const struct stat& a, const struct stat& b) {
  if (!S_ISCHR(a.st_mode) || !S_ISCHR(b.st_mode) || a.st_rdev != b.st_rdev) return false;
  const unsigned kind = ::major(a.st_rdev);
  const bool ptySlave = kind >= 136 && kind <= 143;  // UNIX98_PTY_SLAVE_MAJOR and the 7 after it
  return !ptySlave || a.st_dev == b.st_dev;
}

// The processes with a descriptor on the same character device.
std::vector<long> DescriptorHolders(const std::string& procRoot, const struct stat& device) {
  std::vector<long> holders;
  DIR* processes = ::opendir(procRoot.c_str());
  if (!processes) return holders;
  while (const dirent* process = ::readdir(processes)) {
    if (!AllDigits(process->d_name)) continue;
    const std::string fdFolder = procRoot + "/" + process->d_name + "/fd";
    DIR* descriptors = ::opendir(fdFolder.c_str());
    if (!descriptors) continue;  // gone, or another user's
    while (const dirent* fd = ::readdir(descriptors)) {
      if (!AllDigits(fd->d_name)) continue;
      struct stat target {};
      if (::stat((fdFolder + "/" + fd->d_name).c_str(), &target) != 0) continue;
      if (SameDevice(target, device)) {
        holders.push_back(std::strtol(process->d_name, nullptr, 10));
        break;
      }
    }
    ::closedir(descriptors);
  }
  ::closedir(processes);
  std::sort(holders.begin(), holders.end());
  return holders;
}

}  // namespace

std::vector<PortHolder> ProgramsHolding(const std::string& devicePath, const std::string& procRoot) {
  std::vector<PortHolder> found;
  struct stat device {};
  if (::stat(devicePath.c_str(), &device) != 0) return found;
  const auto add = [&](long pid) {
    const bool known = std::any_of(found.begin(), found.end(), [&](const PortHolder& h) { return h.Pid == pid; });
    if (!known) found.push_back({pid, CommandName(procRoot, pid)});
  };
  for (long pid : LockOwners(procRoot, device)) add(pid);
  if (S_ISCHR(device.st_mode)) {
    for (long pid : DescriptorHolders(procRoot, device)) add(pid);
  }
  return found;
}

}  // namespace tarvix::platform
