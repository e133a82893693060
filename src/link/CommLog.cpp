#include "link/CommLog.h"

#include <cstdio>
#include <ctime>

#include "link/platform/LocalTime.h"
#include "link/platform/LogFile.h"

namespace tarvix {
namespace {

std::string Format(const char* pattern, std::chrono::system_clock::time_point when) {
  const std::tm local = platform::LocalTime(std::chrono::system_clock::to_time_t(when));
  char text[64];
  const std::size_t n = std::strftime(text, sizeof text, pattern, &local);
  return std::string(text, n);
}

// The user name as a part of a file name in the working folder: only printable ASCII
// stays, never a path separator, and no dot of a ".." run.
std::string SafeNamePart(const std::string& user) {
  std::string safe = user;
  for (std::size_t i = 0; i < safe.size(); ++i) {
    const auto c = static_cast<unsigned char>(user[i]);
    const bool inDots = c == '.' && ((i > 0 && user[i - 1] == '.') ||
                                     (i + 1 < user.size() && user[i + 1] == '.'));
    if (c < 0x20 || c > 0x7E || c == '/' || c == '\\' || inDots) safe[i] = '_';
  }
  return safe;
}

}  // namespace

std::string CommLog::FileName(const std::string& user,
                              std::chrono::system_clock::time_point start) {
  return "TarvixLogFile_" + SafeNamePart(user) + "_" + Format("%m-%d-%y_%H-%M-%S", start) + ".txt";
}

CommLog::~CommLog() { CloseFile(); }

void CommLog::CloseFile() { file_.reset(); }

bool CommLog::WriteAll(const std::string& bytes) { return file_ && file_->WriteAll(bytes); }

void CommLog::Bind(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  path_ = path;
  enabled_ = false;
}

bool CommLog::Enabled() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return enabled_;
}

void CommLog::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  enabled_ = false;
}

bool CommLog::Start() {
  std::lock_guard<std::mutex> lock(mutex_);
  enabled_ = false;
  CloseFile();
  // A link planted under the predictable name is refused, not followed, and a panel
  // that restarts itself does not hand the file on.
  file_ = platform::LogFile::Create(path_);
  if (!file_) return false;
  const auto now = std::chrono::system_clock::now();
  if (!WriteAll("Tarvix3 Communication Log File " + Format("%x", now) + "," + Format("%X", now) +
                "\r\n")) {
    CloseFile();
    return false;
  }
  enabled_ = true;
  return true;
}

void CommLog::Append(const std::string& line) {
  std::string failedPath;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!enabled_) return;
    if (WriteAll(line + "\r\n")) return;
    // The file cannot grow: logging goes off and the owner hears of it once.
    enabled_ = false;
    CloseFile();
    failedPath = path_;
  }
  if (OnWriteFailed) OnWriteFailed(failedPath);
}

}  // namespace tarvix
