// Windows and OS/2 bitmaps: core (OS/2 1.x), OS/2 2.x, info, V4 and V5
// headers; 1/2/4/8-bit palettes, RLE4/RLE8, 16/32-bit with bit fields and
// 24-bit. The result is always opaque: the game's textures treat a BMP as a
// picture without alpha, whatever its masks say.
#include <algorithm>
#include <cstring>

#include "platform/d3dx.h"
#include "platform/image_internal.h"

namespace platform {
namespace {

using image::Channel;
using image::channelValue;
using image::makeChannel;
using image::rd16;
using image::rd32;

// Compression codes from the header's compression field. readHeader checks each one against the
// bit depth, so the decoders see only pairs that passed there.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;
constexpr uint32_t kOpaque = 0xFF000000u;

// What readHeader passes to the palette and pixel decoders. The defaults matter: the 12-byte
// header leaves compression and colorsUsed as they are, and the masks stay zero unless the pixels
// are 16 or 32 bits wide.
struct Header {
  int width = 0;
  int height = 0;  // always positive; topDown tells the row order
  bool topDown = false;
  uint32_t bitCount = 0;
  uint32_t compression = kBiRgb;
  uint32_t colorsUsed = 0;
  size_t paletteOffset = 0;
  size_t paletteEntrySize = 4;
  uint32_t masks[3] = {0, 0, 0};
};

// Probing and decoding both go through here, so they refuse the same headers. On false hd may be
// partly filled and must not be used.
bool readHeader(const uint8_t* data, size_t size, Header& hd) {
  // 14 bytes of file header and the smallest info header, 12 bytes. This one check covers every
  // field read in the 12-byte branch.
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t headerSize = rd32(data + 14);
  const uint8_t* ih = data + 14;
  // 64 bits wide, so that negating a height of -2147483648 further down can't overflow.
  int64_t width, height;
  uint32_t planes;
  // This header has unsigned 16-bit sides, so it can't ask for top-down rows, and its palette
  // entries have no fourth byte.
  if (headerSize == 12) {
    width = rd16(ih + 4);
    height = rd16(ih + 6);
    planes = rd16(ih + 8);
    hd.bitCount = rd16(ih + 10);
    hd.paletteEntrySize = 3;
  } else {
    const bool windows = headerSize == 40 || headerSize == 52 || headerSize == 56 ||
                         headerSize == 108 || headerSize == 124;
    // 16 bytes is the least that still holds the bit count, the last field read without a length
    // check of its own.
    const bool os2 = !windows && headerSize >= 16 && headerSize <= 64;
    if (!windows && !os2) return false;
    if (size < 14 + size_t(headerSize)) return false;
    width = int32_t(rd32(ih + 4));
    height = int32_t(rd32(ih + 8));
    planes = rd16(ih + 12);
    hd.bitCount = rd16(ih + 14);
    // An OS/2 2.x header may be cut short. A field beyond its stated length takes the default
    // instead of being read from whatever follows: compression ends at byte 20, the colour count
    // at byte 36.
    hd.compression = headerSize >= 20 ? rd32(ih + 16) : kBiRgb;
    hd.colorsUsed = headerSize >= 36 ? rd32(ih + 32) : 0;
    // OS/2 2.x numbers 3 and 4 as Huffman 1D and RLE24, neither supported.
    if (os2 && hd.compression != kBiRgb && hd.compression != kBiRle8 &&
        hd.compression != kBiRle4)
      return false;
    size_t afterHeader = 14 + size_t(headerSize);
    if (hd.compression == kBiBitfields || hd.compression == kBiAlphaBitfields) {
      // After a 40-byte header the masks are separate data and push the palette back: from 54 to
      // 66 with three masks, to 70 with four. The fourth, for alpha, is skipped unread. Longer
      // headers hold the masks themselves at byte 40, so nothing moves.
      if (headerSize == 40) {
        const size_t maskBytes = hd.compression == kBiAlphaBitfields ? 16 : 12;
        if (size < afterHeader + maskBytes) return false;
        for (int i = 0; i < 3; ++i) hd.masks[i] = rd32(data + afterHeader + 4 * i);
        afterHeader += maskBytes;
      } else {
        for (int i = 0; i < 3; ++i) hd.masks[i] = rd32(ih + 40 + 4 * i);
      }
    }
    hd.paletteOffset = afterHeader;
  }
  if (headerSize == 12) hd.paletteOffset = 14 + 12;
  if (planes != 1) return false;
  // A negative height means the rows are stored from the top down. From here on the height is
  // positive and only topDown remembers the sign.
  if (height < 0) {
    hd.topDown = true;
    height = -height;
  }
  // Checked while still 64-bit, so the narrowing to int below loses nothing.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  hd.width = int(width);
  hd.height = int(height);

  switch (hd.compression) {
    case kBiRgb:
      if (hd.bitCount != 1 && hd.bitCount != 2 && hd.bitCount != 4 && hd.bitCount != 8 &&
          hd.bitCount != 16 && hd.bitCount != 24 && hd.bitCount != 32)
        return false;
      // Without masks in the file, 16-bit pixels are 5-5-5 with the top bit ignored, and 32-bit
      // pixels are 8-8-8 with the top byte ignored. Setting them here lets decodeUncompressed
      // treat both cases as bit fields.
      if (hd.bitCount == 16) {
        hd.masks[0] = 0x7C00;
        hd.masks[1] = 0x03E0;
        hd.masks[2] = 0x001F;
      } else if (hd.bitCount == 32) {
        hd.masks[0] = 0xFF0000;
        hd.masks[1] = 0xFF00;
        hd.masks[2] = 0xFF;
      }
      return true;
    case kBiRle8:
      // decodeRle counts its rows from the bottom, so run-length data marked top-down is refused.
      return hd.bitCount == 8 && !hd.topDown;
    case kBiRle4:
      return hd.bitCount == 4 && !hd.topDown;
    case kBiBitfields:
    case kBiAlphaBitfields:
      return hd.bitCount == 16 || hd.bitCount == 32;
    default:
      return false;  // embedded JPEG/PNG and the rest
  }
}

// Indices past the palette's end read as opaque black.
void readPalette(const uint8_t* data, size_t size, size_t pixelOffset, const Header& hd,
                 uint32_t palette[256]) {
  // All 256 entries are filled first, so any index the pixel data can hold has a colour, however
  // short the stored palette is.
  for (int i = 0; i < 256; ++i) palette[i] = kOpaque;
  if (hd.bitCount > 8) return;
  size_t count = size_t(1) << hd.bitCount;
  if (hd.colorsUsed != 0 && hd.colorsUsed < count) count = hd.colorsUsed;
  // The palette ends where the pixels start (old OS/2 files size it that way)
  // and never past the end of the file.
  size_t end = pixelOffset > hd.paletteOffset ? pixelOffset : size;
  if (end > size) end = size;
  // Keeps the unsigned subtraction below from wrapping round.
  if (end <= hd.paletteOffset) return;
  // With 3-byte entries from offset 26 and pixels at 74, 48 / 3 = 16 entries fit, even if the bit
  // depth allows 256.
  const size_t fit = (end - hd.paletteOffset) / hd.paletteEntrySize;
  if (count > fit) count = fit;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + hd.paletteOffset + i * hd.paletteEntrySize;
    // Entries are stored blue, green, red: bytes 10 20 30 (hex) become 0xFF302010. The fourth byte
    // of a longer entry is ignored.
    palette[i] = kOpaque | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
  }
}

bool decodeUncompressed(const uint8_t* bits, size_t available, const Header& hd,
                        const uint32_t palette[256], Image& img) {
  // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of 16.
  const uint64_t stride = (uint64_t(hd.width) * hd.bitCount + 31) / 32 * 4;
  // The last row may lack its padding, so only its real bytes are required.
  const uint64_t lastRow = (uint64_t(hd.width) * hd.bitCount + 7) / 8;
  // The only bounds check on the pixel data. The loops below rely on it, and it comes before the
  // resize so that a short file is refused without allocating the picture.
  if (stride * uint64_t(hd.height - 1) + lastRow > available) return false;
  img.pixels.resize(size_t(hd.width) * hd.height);
  Channel r = makeChannel(hd.masks[0]);
  Channel g = makeChannel(hd.masks[1]);
  Channel b = makeChannel(hd.masks[2]);
  for (int y = 0; y < hd.height; ++y) {
    const uint8_t* row = bits + stride * uint64_t(y);
    // Unless topDown is set, the first stored row is the bottom one and goes to the last row of
    // the picture.
    uint32_t* dst = &img.pixels[size_t(hd.topDown ? y : hd.height - 1 - y) * hd.width];
    for (int x = 0; x < hd.width; ++x) {
      uint32_t c;
      switch (hd.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8: {
          const uint32_t bitPos = uint32_t(x) * hd.bitCount;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 gives bitPos 12: byte 1,
          // shift 0, the low half.
          const uint32_t shift = 8 - hd.bitCount - (bitPos & 7);
          c = palette[(row[bitPos >> 3] >> shift) & ((1u << hd.bitCount) - 1)];
          break;
        }
        case 24: {
          const uint8_t* p = row + size_t(x) * 3;
          c = kOpaque | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
          break;
        }
        // 16 or 32 bits, the only depths left after readHeader. A channel with an empty mask reads
        // as 0.
        default: {
          const uint32_t v = hd.bitCount == 16 ? rd16(row + size_t(x) * 2) : rd32(row + size_t(x) * 4);
          c = kOpaque | (channelValue(r, v, 0) << 16) | (channelValue(g, v, 0) << 8) |
              channelValue(b, v, 0);
          break;
        }
      }
      dst[x] = c;
    }
  }
  return true;
}

// Runs, absolute runs and the end-of-line, end-of-picture and delta escapes.
// Data that stops early or points outside the picture ends or skips quietly:
// whatever was decoded so far is kept.
void decodeRle(const uint8_t* p, const uint8_t* end, const Header& hd,
               const uint32_t palette[256], Image& img) {
  const bool four = hd.compression == kBiRle4;
  int x = 0, y = 0;  // y counts rows from the bottom
  // Writes one pixel and steps right, but x stops at the width. The run lengths below depend on
  // that: hd.width - x must not go negative before it is made unsigned.
  auto put = [&](uint32_t index) {
    if (x < hd.width && y < hd.height)
      img.pixels[size_t(hd.height - 1 - y) * hd.width + x] = palette[index & 0xFF];
    if (x < hd.width) ++x;
  };
  while (end - p >= 2 && y < hd.height) {
    const uint32_t count = p[0];
    const uint32_t value = p[1];
    p += 2;
    if (count > 0) {
      // What runs past the end of the row is dropped, at no cost per pixel.
      const uint32_t shown = std::min<uint32_t>(count, uint32_t(hd.width - x));
      // An RLE4 run alternates the two halves of its byte, high half first: count 3 with value
      // 0x12 gives 1, 2, 1.
      for (uint32_t i = 0; i < shown; ++i)
        put(four ? ((i & 1) ? (value & 0x0F) : (value >> 4)) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (end - p < 2) return;
      // The delta moves right and up without drawing. x is held at the width to keep put's rule; a
      // y past the top simply ends the loop.
      x += p[0];
      if (x > hd.width) x = hd.width;
      y += p[1];
      p += 2;
    } else {
      // An absolute run: value is a pixel count from 3 up, and the data is padded to an even
      // length. Five RLE4 pixels take 3 bytes and are stored in 4.
      const size_t bytes = four ? (value + 1) / 2 : value;
      const size_t padded = (bytes + 1) & ~size_t(1);
      // A run whose data is cut off is dropped whole, and decoding ends there.
      if (size_t(end - p) < bytes) return;
      const uint32_t shown = std::min<uint32_t>(value, uint32_t(hd.width - x));
      for (uint32_t i = 0; i < shown; ++i)
        put(four ? ((i & 1) ? (p[i / 2] & 0x0F) : (p[i / 2] >> 4)) : p[i]);
      // Skips the run's full length, even where only part of it was shown, so the next pair is
      // read from the right place. A missing final pad byte must not carry p past end.
      p += size_t(end - p) < padded ? bytes : padded;
    }
  }
}

}  // namespace

namespace image {

// Only the header is judged, so a picture that probes well can still fail to decode. On failure
// width and height are left alone.
bool probeBmp(const uint8_t* data, size_t size, int& width, int& height) {
  Header hd;
  if (data == nullptr || !readHeader(data, size, hd)) return false;
  width = hd.width;
  height = hd.height;
  return true;
}

}  // namespace image

// Decodes into a local image and moves it out at the end, so a refused file leaves out unchanged.
bool decodeBmp(const uint8_t* data, size_t size, Image& out) {
  if (data == nullptr) return false;
  Header hd;
  if (!readHeader(data, size, hd)) return false;
  const size_t pixelOffset = rd32(data + 10);
  // Pixels may not start inside the headers or masks. This also keeps size - pixelOffset below
  // from wrapping.
  if (pixelOffset >= size || pixelOffset < hd.paletteOffset) return false;
  uint32_t palette[256];
  readPalette(data, size, pixelOffset, hd, palette);

  Image img;
  img.width = hd.width;
  img.height = hd.height;
  if (hd.compression == kBiRle8 || hd.compression == kBiRle4) {
    // Pixels the runs never reach stay as the first palette entry.
    img.pixels.assign(size_t(hd.width) * hd.height, palette[0]);
    decodeRle(data + pixelOffset, data + size, hd, palette, img);
  } else {
    if (!decodeUncompressed(data + pixelOffset, size - pixelOffset, hd, palette, img)) return false;
  }
  out = std::move(img);
  return true;
}

}  // namespace platform
