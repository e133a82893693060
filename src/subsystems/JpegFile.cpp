#include "subsystems/JpegFile.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

#include "link/platform/ReplaceFile.h"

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

// Encodes into a buffer that libjpeg allocates (the caller frees it, also after a
// failure); false with the encoder's message when it failed. Kept free of objects with
// destructors, which longjmp would skip.
bool Encode(unsigned char** buffer, unsigned long* size, const RgbPicture& picture, int quality,
            char* message) {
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
  jpeg_mem_dest(&info, buffer, size);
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
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  char message[JMSG_LENGTH_MAX] = {};
  const bool encoded = Encode(&buffer, &size, picture, quality, message);
  std::string bytes;
  if (encoded && buffer != nullptr) bytes.assign(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  if (!encoded) throw std::runtime_error(CannotWrite(path, message));
  // A unique temporary beside the file, renamed into place: a link, a FIFO or an older
  // temporary planted under a predictable name is never opened.
  const std::string failure = platform::ReplaceFileWith(path, bytes);
  if (!failure.empty()) throw std::runtime_error(CannotWrite(path, failure));
}

}  // namespace tarvix
