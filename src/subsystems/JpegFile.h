#pragma once
// A colour picture written as a baseline JFIF file through libjpeg. Plain C++: the
// caller hands rows of RGB bytes.

#include <cstddef>
#include <string>

namespace tarvix {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes from one row to the next
  const unsigned char* rows = nullptr;  // R, G, B bytes, top row first
};

// Writes the picture to `path` as a baseline (not progressive) colour JPEG of the given
// quality. The file is written to a new temporary beside its final name first and then
// put in its place, so a failed write leaves an earlier picture as it was; a name held
// by anything but a regular file (a link, a FIFO, a folder) is refused and left alone.
// Throws std::runtime_error with the reason when the file cannot be written.
void WriteJpegFile(const std::string& path, const RgbPicture& picture, int quality);

}  // namespace tarvix
