// Picks the decoder by the file's signature, and reads picture files.
#include <cstdio>
#include <cstring>

#include "platform/d3dx.h"
#include "platform/platform.h"

namespace platform {

namespace {
// Larger than any top-level picture within kMaxImageSide could need.
constexpr size_t kMaxImageFileBytes = size_t(512) << 20;
}  // namespace

bool decodeImage(const uint8_t* data, size_t size, Image& out) {
  if (data == nullptr) return false;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return decodeBmp(data, size, out);
  if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return decodeDds(data, size, out);
  if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0) return decodePng(data, size, out);
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
    return decodeJpeg(data, size, out);
  return false;
}

bool loadImageFile(const std::string& path, Image& out) {
  FILE* f = openFile(path, "rb");
  if (f == nullptr) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, f);
    if (n > 0) {
      if (bytes.size() + n > kMaxImageFileBytes) {
        ok = false;
        break;
      }
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (n < sizeof chunk) {
      if (std::ferror(f)) ok = false;
      break;
    }
  }
  std::fclose(f);
  return ok && decodeImage(bytes.data(), bytes.size(), out);
}

}  // namespace platform
