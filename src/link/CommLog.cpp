#include "link/CommLog.h"

#include <cstdio>
#include <ctime>

namespace tarvix {
namespace {

std::string Format(const char* pattern, std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  const std::size_t n = std::strftime(text, sizeof text, pattern, &local);
  return std::string(text, n);
}

}  // namespace

std::string CommLog::FileName(const std::string& user,
                              std::chrono::system_clock::time_point start) {
  return "TarvixLogFile_" + user + "_" + Format("%m-%d-%y_%H-%M-%S", start) + ".txt";
}

void CommLog::Bind(const std::string& path) {
  path_ = path;
  enabled_ = false;
}

bool CommLog::Start() {
  enabled_ = false;
  file_.close();
  file_.clear();
  file_.open(path_, std::ios::binary | std::ios::trunc);
  if (!file_) return false;
  const auto now = std::chrono::system_clock::now();
  file_ << "Tarvix3 Communication Log File " << Format("%x", now) << ","
        << Format("%X", now) << "\r\n";
  file_.flush();
  if (!file_) return false;
  enabled_ = true;
  return true;
}

void CommLog::Append(const std::string& line) {
  if (!enabled_) return;
  file_ << line << "\r\n";
  file_.flush();
  if (file_) return;
  // The file cannot grow: logging goes off and the owner hears of it once.
  enabled_ = false;
  file_.close();
  file_.clear();
  if (OnWriteFailed) OnWriteFailed(path_);
}

}  // namespace tarvix
