// PNG pictures through libpng, read from memory. Every colour type becomes
// 8-bit ARGB; libpng's errors come back here by longjmp instead of ending the
// program.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/d3dx.h"
#include "platform/image_internal.h"

namespace platform {
namespace {

// Decodes a PNG held in memory into R, G, B, A bytes and then packs them into words. decodePng
// checks the signature, owns the libpng structs and buffers, and destroys the structs whether or
// not runPng succeeds. runPng pulls its input through pngRead, which advances the position in
// PngSource. The handlers depend on the jump buffer, so setjmp must run before the reading calls.
struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
  PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // Since pos never passes size, the subtraction cannot wrap, whereas pos + length could.
  // png_error does not return, so the copy is skipped.
  if (length > src->size - src->pos) png_error(png, "truncated");
  std::memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

// Holds the setjmp; every object with a destructor lives in the caller, so a
// longjmp out of libpng skips none.
bool runPng(png_structp png, png_infop info, PngSource* src, std::vector<uint8_t>* rgba,
            std::vector<png_bytep>* rows, int* width, int* height) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, src, pngRead);
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  // Text, colour profiles and palettes suggested for other screens change no
  // pixel here; skipping them keeps a file of packed text chunks from costing
  // seconds to unpack.
  static const png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 5);
  png_read_info(png, info);

  png_uint_32 w = png_get_image_width(png, info);
  png_uint_32 h = png_get_image_height(png, info);
  if (w == 0 || h == 0 || w > static_cast<png_uint_32>(kMaxImageSide) ||
      h > static_cast<png_uint_32>(kMaxImageSide))
    return false;
  int depth = png_get_bit_depth(png, info);
  int type = png_get_color_type(png, info);

  png_set_expand(png);
  if (depth == 16) png_set_scale_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;

  rgba->resize(static_cast<size_t>(w) * h * 4);
  rows->resize(h);
  for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + static_cast<size_t>(y) * w * 4;
  png_read_image(png, rows->data());
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

uint32_t bigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

namespace image {

// The IHDR chunk comes first, right after the signature; libpng refuses a
// file where it does not.
bool probePng(const uint8_t* data, size_t size, int& width, int& height) {
  if (data == nullptr || size < 8 + 8 + 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  const uint32_t w = bigEndian32(data + 16);
  const uint32_t h = bigEndian32(data + 20);
  if (w == 0 || h == 0 || w > uint32_t(kMaxImageSide) || h > uint32_t(kMaxImageSide)) return false;
  width = int(w);
  height = int(h);
  return true;
}

}  // namespace image

bool decodePng(const uint8_t* data, size_t size, Image& out) {
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource src{data, size, 0};
  std::vector<uint8_t> rgba;
  std::vector<png_bytep> rows;
  int width = 0, height = 0;
  bool ok = runPng(png, info, &src, &rgba, &rows, &width, &height);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return false;

  Image img;
  img.width = width;
  img.height = height;
  image::packPixels(rgba.data(), 4, static_cast<size_t>(width) * height, img.pixels);
  out = std::move(img);
  return true;
}

}  // namespace platform
