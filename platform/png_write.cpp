/*
 * Writes 8-bit RGBA pixels to a PNG file through libpng, row by row in the order the buffer holds
 * them. Bad sizes or a short buffer are refused before the file is opened, so an existing file
 * survives them.
 */
#include <png.h>

#include <cstdio>

#include "platform/device.h"

namespace platform {

bool writePng(const char* path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (!path || width <= 0 || height <= 0) return false;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  if (rgba.size() < rowBytes * static_cast<size_t>(height)) return false;

  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(f);
    return false;
  }
  // Returns 0 when set; a libpng error in a later call jumps back here with a nonzero value. It
  // must therefore precede the write calls.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::remove(path);  // no half-written screenshot left behind
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgba.data() + rowBytes * static_cast<size_t>(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered data may reach the disk only now, so a failed close counts as a failed write.
  return std::fclose(f) == 0;
}

}  // namespace platform
