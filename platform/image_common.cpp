// Picks the decoder by the file's signature, reads picture files, and the
// pieces the decoders share.
#include <cstring>

#include "platform/d3dx.h"
#include "platform/image_internal.h"
#include "platform/platform.h"

namespace platform {

namespace image {

// Built byte by byte, so p needs no alignment and the host's byte order doesn't matter. The caller
// checks the bounds; the same goes for rd32.
uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t rd32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// 0x7C00 gives shift 10 and max 31. An empty mask returns early, since the loop would never find a
// set bit; its max of 0 is how channelValue knows the channel is absent.
Channel makeChannel(uint32_t mask) {
  Channel c;
  c.mask = mask;
  if (mask == 0) return c;
  while (((mask >> c.shift) & 1u) == 0) ++c.shift;
  c.max = mask >> c.shift;
  return c;
}

uint32_t channelValue(const Channel& c, uint32_t pixel, uint32_t absent) {
  if (c.max == 0) return absent;
  // 64 bits, because a wide mask's value times 255 overflows 32. Adding half of max rounds to
  // nearest: 16 of 31 gives (4080 + 15) / 31 = 132.
  uint64_t v = (pixel & c.mask) >> c.shift;
  return static_cast<uint32_t>((v * 255 + c.max / 2) / c.max);
}

void packPixels(const uint8_t* bytes, int channels, size_t count, std::vector<uint32_t>& pixels) {
  pixels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = bytes + i * size_t(channels);
    const uint32_t alpha = channels == 4 ? uint32_t(p[3]) << 24 : 0xFF000000u;
    pixels[i] = alpha | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
}

}  // namespace image

namespace {

enum class Format { Unknown, Bmp, Dds, Png, Jpeg };

// Goes by the leading bytes alone, never by a file name. Each length test comes before the bytes
// it guards.
Format formatOf(const uint8_t* data, size_t size) {
  if (data == nullptr) return Format::Unknown;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return Format::Bmp;
  if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return Format::Dds;
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::Png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
  return Format::Unknown;
}

}  // namespace

bool decodeImage(const uint8_t* data, size_t size, Image& out) {
  switch (formatOf(data, size)) {
    case Format::Bmp: return decodeBmp(data, size, out);
    case Format::Dds: return decodeDds(data, size, out);
    case Format::Png: return decodePng(data, size, out);
    case Format::Jpeg: return decodeJpeg(data, size, out);
    case Format::Unknown: break;
  }
  return false;
}

// Chooses through formatOf just as decodeImage does, so a probe and a decode of the same bytes
// reach the same format's code.
bool probeImage(const uint8_t* data, size_t size, int& width, int& height) {
  switch (formatOf(data, size)) {
    case Format::Bmp: return image::probeBmp(data, size, width, height);
    case Format::Dds: return image::probeDds(data, size, width, height);
    case Format::Png: return image::probePng(data, size, width, height);
    case Format::Jpeg: return image::probeJpeg(data, size, width, height);
    case Format::Unknown: break;
  }
  return false;
}

bool loadImageFile(const std::string& path, Image& out) {
  DataFile file(path);
  std::vector<uint8_t> bytes;
  // The bytes are decoded only if the read reported Opened; any other status gives false without
  // touching out.
  return file.readAll(image::kMaxImageFileBytes, bytes) == FileStatus::Opened &&
         decodeImage(bytes.data(), bytes.size(), out);
}

}  // namespace platform
