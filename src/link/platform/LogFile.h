#pragma once
// A text file the program writes on its own, such as the communication log. One
// implementation per platform, chosen by the build.

#include <memory>
#include <string>

namespace tarvix::platform {

class LogFile {
 public:
  // Creates the file, or empties it when it exists. A link at the path (a symbolic
  // link, a junction) is refused, never followed, so its target stays untouched; a
  // folder, a FIFO or a device is refused too, without waiting for a reader. The file is not handed on to programs started later (a
  // restarted panel). Null when it cannot be created.
  static std::unique_ptr<LogFile> Create(const std::string& path);

  virtual ~LogFile() = default;

  // Appends every byte; false when the file cannot grow (a full disk, the file size
  // limit, an I/O error).
  virtual bool WriteAll(const std::string& bytes) = 0;
};

}  // namespace tarvix::platform
