#pragma once
// The communication log: a text file in the working directory that, while logging is
// on, receives a line for every command sent and every reply read. The link worker
// writes the exchanges and the window its own lines (an outage, a fault), so every
// call holds the log's lock: lines never interleave.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "link/platform/LogFile.h"

namespace tarvix {

class CommLog {
 public:
  // "TarvixLogFile_" + user + "_" + start stamp "mm-dd-yy_hh-nn-ss" + ".txt". The user
  // name cannot lead out of the working folder: path separators ("/", "\\"), ".."
  // (each of its dots), control characters and bytes outside printable ASCII each
  // become "_".
  static std::string FileName(const std::string& user,
                              std::chrono::system_clock::time_point start);

  CommLog() = default;
  ~CommLog();
  CommLog(const CommLog&) = delete;
  CommLog& operator=(const CommLog&) = delete;

  // Binds the file name for the whole run; logging is off.
  void Bind(const std::string& path);
  const std::string& Path() const { return path_; }

  bool Enabled() const;

  // Switches logging on: the file is created anew (truncated) and starts with its
  // first line. Returns false, with logging off, when the file cannot be written. A
  // symbolic link at the path is never followed (Start() fails and its target stays
  // untouched), and the descriptor is closed on exec, so a restarted panel does not
  // inherit it.
  bool Start();
  // Switches logging off; the file stays as it is and later exchanges add nothing.
  void Stop();

  // Appends one line (CR LF added) while logging is on. A line that cannot be written
  // (disk full, file size limit) switches logging off and calls OnWriteFailed; nothing
  // is thrown, so the exchange that logs it goes on.
  void Append(const std::string& line);

  // Called with the log's path each time a failed append switches logging off: once
  // per failure, since later appends find logging off. Start() does not call it (its
  // result reports a file that cannot be written). May be left empty.
  std::function<void(const std::string& path)> OnWriteFailed;

 private:
  void CloseFile();
  bool WriteAll(const std::string& bytes);

  mutable std::mutex mutex_;
  std::string path_;
  std::unique_ptr<platform::LogFile> file_;
  bool enabled_ = false;
};

}  // namespace tarvix
