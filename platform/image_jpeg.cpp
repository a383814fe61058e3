// JPEG pictures through libjpeg, read from memory. A fatal libjpeg error comes
// back here by longjmp, so corrupt data is refused instead of ending the
// program; warnings are kept quiet.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>

#include "platform/d3dx.h"
#include "platform/image_internal.h"

namespace platform {
namespace {

// A progressive file is read scan by scan, each scan going over the whole
// picture; honest encoders write about ten. Past this many the file is one
// built to keep the decoder busy, and is refused.
constexpr int kMaxJpegScans = 100;

struct JpegError {
  jpeg_error_mgr mgr;
  jpeg_progress_mgr progress;
  jmp_buf jump;
};

void jpegFail(j_common_ptr cinfo) {
  JpegError* err = reinterpret_cast<JpegError*>(cinfo->err);
  longjmp(err->jump, 1);
}

void jpegCountScans(j_common_ptr cinfo) {
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans) jpegFail(cinfo);
}

void jpegQuiet(j_common_ptr) {}

void setUpErrors(jpeg_decompress_struct* cinfo, JpegError* err) {
  cinfo->err = jpeg_std_error(&err->mgr);
  err->mgr.error_exit = jpegFail;
  err->mgr.output_message = jpegQuiet;
}

// Each of these holds its own setjmp; the objects with destructors live in
// the caller.
bool readJpegHeader(jpeg_decompress_struct* cinfo, JpegError* err, const uint8_t* data,
                    size_t size) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  if (jpeg_read_header(cinfo, TRUE) != JPEG_HEADER_OK) return false;
  return cinfo->image_width != 0 && cinfo->image_height != 0 &&
         cinfo->image_width <= static_cast<JDIMENSION>(kMaxImageSide) &&
         cinfo->image_height <= static_cast<JDIMENSION>(kMaxImageSide);
}

bool runJpeg(jpeg_decompress_struct* cinfo, JpegError* err, const uint8_t* data, size_t size,
             std::vector<uint8_t>* rgb, int* width, int* height) {
  if (!readJpegHeader(cinfo, err, data, size)) return false;
  if (setjmp(err->jump)) return false;
  // Grey and YCbCr convert to RGB; CMYK and other spaces are refused.
  if (cinfo->jpeg_color_space != JCS_GRAYSCALE && cinfo->jpeg_color_space != JCS_YCbCr &&
      cinfo->jpeg_color_space != JCS_RGB)
    return false;
  cinfo->out_color_space = JCS_RGB;
  err->progress.progress_monitor = jpegCountScans;
  cinfo->progress = &err->progress;
  jpeg_start_decompress(cinfo);
  if (cinfo->output_components != 3) return false;

  const size_t w = cinfo->output_width;
  const size_t h = cinfo->output_height;
  rgb->resize(w * h * 3);
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW row = rgb->data() + static_cast<size_t>(cinfo->output_scanline) * w * 3;
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(cinfo);
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

bool hasJpegSignature(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8;
}

}  // namespace

namespace image {

bool probeJpeg(const uint8_t* data, size_t size, int& width, int& height) {
  if (!hasJpegSignature(data, size)) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  setUpErrors(&cinfo, &err);
  const bool ok = readJpegHeader(&cinfo, &err, data, size);
  if (ok) {
    width = static_cast<int>(cinfo.image_width);
    height = static_cast<int>(cinfo.image_height);
  }
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

}  // namespace image

bool decodeJpeg(const uint8_t* data, size_t size, Image& out) {
  if (!hasJpegSignature(data, size)) return false;
  jpeg_decompress_struct cinfo;
  JpegError err;
  setUpErrors(&cinfo, &err);
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  bool ok = runJpeg(&cinfo, &err, data, size, &rgb, &width, &height);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) return false;

  Image img;
  img.width = width;
  img.height = height;
  image::packPixels(rgb.data(), 3, static_cast<size_t>(width) * height, img.pixels);
  out = std::move(img);
  return true;
}

}  // namespace platform
