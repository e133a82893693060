#pragma once
// The communication log: a text file in the working directory that, while logging is
// on, receives a line for every command sent and every reply read.

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

namespace tarvix {

// An I/O error while appending a line; reported by the application's error box.
class LogWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CommLog {
 public:
  // "TarvixLogFile_" + user + "_" + start stamp "mm-dd-yy_hh-nn-ss" + ".txt".
  static std::string FileName(const std::string& user,
                              std::chrono::system_clock::time_point start);

  // Binds the file name for the whole run; logging is off.
  void Bind(const std::string& path);
  const std::string& Path() const { return path_; }

  bool Enabled() const { return enabled_; }

  // Switches logging on: the file is created anew (truncated) and starts with its
  // first line. Returns false, with logging off, when the file cannot be written.
  bool Start();
  // Switches logging off; the file stays as it is and later exchanges add nothing.
  void Stop() { enabled_ = false; }

  // Appends one line (CR LF added) while logging is on. Throws LogWriteError.
  void Append(const std::string& line);

 private:
  std::string path_;
  std::ofstream file_;
  bool enabled_ = false;
};

}  // namespace tarvix
