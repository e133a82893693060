#pragma once
// A file the program writes whole and puts in place at once, such as the screen shot.
// One implementation per platform, chosen by the build.

#include <string>

namespace tarvix::platform {

// Writes `bytes` to a new temporary file beside `path`, created exclusively under a
// name nobody can predict (never through a link, never a FIFO or a device), and renames
// it over `path`. A `path` that exists as anything but a regular file (a link, a
// folder, a FIFO, a device) is refused and left as it is. A failed write leaves an
// earlier file at `path` as it was and no temporary behind. Returns an empty text when
// the file is in place, otherwise the reason.
std::string ReplaceFileWith(const std::string& path, const std::string& bytes);

}  // namespace tarvix::platform
