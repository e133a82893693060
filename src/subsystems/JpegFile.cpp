#include "subsystems/JpegFile.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace tarvix {
namespace {

// libjpeg's default error handler ends the process; this one returns to the writer.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

extern "C" void LeaveOnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->escape, 1);
}

std::string CannotWrite(const std::string& path, const std::string& reason) {
  return "Cannot write the file \"" + path + "\": " + reason;
}

// Encodes into an open file; false with the encoder's message when it failed. Kept free
// of objects with destructors, which longjmp would skip.
bool Encode(std::FILE* file, const RgbPicture& picture, int quality, char* message) {
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = LeaveOnError;
  errors.message[0] = '\0';
  if (setjmp(errors.escape)) {
    jpeg_destroy_compress(&info);
    std::strncpy(message, errors.message, JMSG_LENGTH_MAX);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);  // baseline JFIF, YCbCr
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.rows + info.next_scanline * picture.stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

void WriteJpegFile(const std::string& path, const RgbPicture& picture, int quality) {
  if (picture.width <= 0 || picture.height <= 0 || picture.rows == nullptr) {
    throw std::runtime_error(CannotWrite(path, "the picture is empty"));
  }
  const std::string partial = path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error(CannotWrite(path, std::strerror(errno)));

  char message[JMSG_LENGTH_MAX] = {};
  const bool encoded = Encode(file, picture, quality, message);
  // A full disk may show only when the last bytes leave the buffer.
  int writeError = 0;
  errno = 0;
  if (std::fflush(file) != 0 || std::ferror(file)) writeError = errno ? errno : EIO;
  if (std::fclose(file) != 0 && writeError == 0) writeError = errno ? errno : EIO;
  std::string failure;
  if (!encoded) failure = message;
  else if (writeError != 0) failure = std::strerror(writeError);
  else if (std::rename(partial.c_str(), path.c_str()) != 0) failure = std::strerror(errno);
  if (failure.empty()) return;
  std::remove(partial.c_str());
  throw std::runtime_error(CannotWrite(path, failure));
}

}  // namespace tarvix
