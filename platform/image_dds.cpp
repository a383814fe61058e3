// DDS textures: DXT1/3/5 through libsquish and the uncompressed layouts that
// the pixel format describes by its channel masks. Only the top level is
// read; for a cube map that is the top level of its first face (+X).
#include <squish.h>

#include <cstring>

#include "platform/d3dx.h"
#include "platform/image_internal.h"

namespace platform {
namespace {

using image::Channel;
using image::channelValue;
using image::makeChannel;
using image::rd32;

constexpr uint32_t kDdpfAlphaPixels = 0x1;
constexpr uint32_t kDdpfAlpha = 0x2;
constexpr uint32_t kDdpfFourCC = 0x4;
constexpr uint32_t kDdpfRgb = 0x40;
constexpr uint32_t kDdpfLuminance = 0x20000;
// The 4-byte signature and the 124-byte header; the pixel data starts at byte 128.
constexpr size_t kHeaderEnd = 4 + 124;

// Puts the first letter in the lowest byte, to match what rd32 reads from the file: DXT1 is
// 0x31545844. The casts to uint8_t stop a negative char from spreading its sign bits.
constexpr uint32_t fourCC(char a, char b, char c, char d) {
  return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
         (uint32_t(uint8_t(d)) << 24);
}

bool decodeDxt(const uint8_t* blocks, size_t available, int width, int height, int flags,
               Image& img) {
  const size_t blockBytes = (flags & squish::kDxt1) ? 8 : 16;
  // Blocks cover 4x4 pixels and partial ones are stored whole: a 5x5 picture needs 2 * 2 blocks,
  // 32 bytes as DXT1 or 64 as DXT3 and DXT5.
  const size_t need = size_t((width + 3) / 4) * size_t((height + 3) / 4) * blockBytes;
  // DecompressImage is given no length, so this check has to come before it.
  if (need > available) return false;
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  squish::DecompressImage(rgba.data(), width, height, blocks, flags);
  image::packPixels(rgba.data(), 4, size_t(width) * height, img.pixels);
  return true;
}

// Covers colour, luminance and alpha-only layouts with one loop, by leaving the channels a layout
// lacks with an empty mask.
bool decodeMasked(const uint8_t* bits, size_t available, int width, int height,
                  uint32_t pfFlags, uint32_t bitCount, const uint32_t masks[4], Image& img) {
  if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return false;
  const bool luminance = (pfFlags & kDdpfLuminance) != 0;
  const bool rgb = (pfFlags & kDdpfRgb) != 0;
  // Alpha-only counts just when neither colour nor luminance is flagged. Its colour channels stay
  // empty, so the pixels come out black with varying alpha.
  const bool alphaOnly = !rgb && !luminance && (pfFlags & kDdpfAlpha) != 0;
  if (!rgb && !luminance && !alphaOnly) return false;
  const bool hasAlpha = alphaOnly || (pfFlags & kDdpfAlphaPixels) != 0;

  // Luminance is described by the first mask alone; the loop copies its value to green and blue.
  Channel r = makeChannel(alphaOnly ? 0 : masks[0]);
  Channel g = makeChannel(luminance || alphaOnly ? 0 : masks[1]);
  Channel b = makeChannel(luminance || alphaOnly ? 0 : masks[2]);
  Channel a = makeChannel(hasAlpha ? masks[3] : 0);
  // With every mask empty the pixels carry no information, so the layout is refused instead of
  // giving a plain black picture.
  if (r.max == 0 && g.max == 0 && b.max == 0 && a.max == 0) return false;

  const size_t bytesPerPixel = bitCount / 8;
  // Rows are taken as tightly packed; the header's own pitch field isn't consulted.
  const size_t pitch = size_t(width) * bytesPerPixel;
  if (pitch * size_t(height) > available) return false;
  img.pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bits + size_t(y) * pitch;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + size_t(x) * bytesPerPixel;
      uint32_t v = 0;
      // Gathers the pixel lowest byte first, which also serves 24-bit pixels: bytes 34 12 (hex)
      // give 0x1234.
      for (size_t k = 0; k < bytesPerPixel; ++k) v |= uint32_t(p[k]) << (8 * k);
      uint32_t rr = channelValue(r, v, 0);
      uint32_t gg = luminance ? rr : channelValue(g, v, 0);
      uint32_t bb = luminance ? rr : channelValue(b, v, 0);
      // Without an alpha mask the pixel is opaque, unlike the colour channels, which fall back to
      // 0.
      uint32_t aa = channelValue(a, v, 255);
      img.pixels[size_t(y) * width + x] = (aa << 24) | (rr << 16) | (gg << 8) | bb;
    }
  }
  return true;
}

}  // namespace

namespace image {

// decodeDds starts with this same check, so its later header reads rely on the size test here.
bool probeDds(const uint8_t* data, size_t size, int& width, int& height) {
  if (data == nullptr || size < kHeaderEnd || std::memcmp(data, "DDS ", 4) != 0) return false;
  const uint8_t* h = data + 4;
  if (rd32(h + 0) != 124) return false;
  // The height is stored before the width.
  const uint32_t rows = rd32(h + 8);
  const uint32_t columns = rd32(h + 12);
  const uint32_t most = uint32_t(kMaxImageSide);
  // Compared as unsigned before the conversion to int, so a value such as 0xFFFFFFFF is refused as
  // too large and can't turn negative.
  if (columns == 0 || rows == 0 || columns > most || rows > most) return false;
  width = int(columns);
  height = int(rows);
  return true;
}

}  // namespace image

bool decodeDds(const uint8_t* data, size_t size, Image& out) {
  int width = 0, height = 0;
  if (!image::probeDds(data, size, width, height)) return false;
  // The pixel format block lies wholly inside the 128 bytes already checked; its last mask ends at
  // byte 108.
  const uint8_t* pf = data + 4 + 72;
  const uint32_t pfFlags = rd32(pf + 4);
  const uint32_t code = rd32(pf + 8);
  const uint32_t bitCount = rd32(pf + 12);
  const uint32_t masks[4] = {rd32(pf + 16), rd32(pf + 20), rd32(pf + 24), rd32(pf + 28)};

  const uint8_t* bits = data + kHeaderEnd;
  // Can't wrap, as the probe required the full header. It may be 0, which both decoders refuse as
  // too little data.
  const size_t available = size - kHeaderEnd;
  Image img;
  img.width = width;
  img.height = height;
  bool ok;
  // A four-character code takes precedence: when it is flagged, the bit count and masks are
  // ignored, even if colour flags are set too.
  if (pfFlags & kDdpfFourCC) {
    // DXT2/DXT4 (premultiplied), DX10 headers and the float formats are refused.
    if (code == fourCC('D', 'X', 'T', '1'))
      ok = decodeDxt(bits, available, img.width, img.height, squish::kDxt1, img);
    else if (code == fourCC('D', 'X', 'T', '3'))
      ok = decodeDxt(bits, available, img.width, img.height, squish::kDxt3, img);
    else if (code == fourCC('D', 'X', 'T', '5'))
      ok = decodeDxt(bits, available, img.width, img.height, squish::kDxt5, img);
    else
      ok = false;
  } else {
    ok = decodeMasked(bits, available, img.width, img.height, pfFlags, bitCount, masks, img);
  }
  if (!ok) return false;
  // Reached only on success, so a refused texture leaves the caller's image as it was.
  out = std::move(img);
  return true;
}

}  // namespace platform
