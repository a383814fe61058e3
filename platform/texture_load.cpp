// Textures from picture files: the decoded picture as level 0, then the full
// mip chain down to 1 x 1, each level a 2 x 2 box average of the one above.
#include "platform/d3dx.h"

namespace platform {
namespace {

// Each target pixel averages source columns 2x and 2x + 1 and the same pair of rows. A side of
// length 1 reads index 0 twice. With an odd side the last column or row is unused: w = 5 gives nw
// = 2, which reads columns 0 to 3.
std::vector<uint32_t> halveLevel(const std::vector<uint32_t>& src, int w, int h, int nw, int nh) {
  std::vector<uint32_t> dst(size_t(nw) * nh);
  for (int y = 0; y < nh; ++y) {
    const int y0 = h > 1 ? 2 * y : 0;
    const int y1 = h > 1 ? 2 * y + 1 : 0;
    for (int x = 0; x < nw; ++x) {
      const int x0 = w > 1 ? 2 * x : 0;
      const int x1 = w > 1 ? 2 * x + 1 : 0;
      const uint32_t p[4] = {src[size_t(y0) * w + x0], src[size_t(y0) * w + x1],
                             src[size_t(y1) * w + x0], src[size_t(y1) * w + x1]};
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1. The largest sum, 1022,
        // gives 255, so no channel spills into the next.
        uint32_t sum = 2;
        for (uint32_t v : p) sum += (v >> shift) & 0xFF;
        out |= (sum / 4) << shift;
      }
      dst[size_t(y) * nw + x] = out;
    }
  }
  return dst;
}

bool createTexture(Device* device, const char* path, Texture** texture) {
  if (path == nullptr || texture == nullptr) return false;
  Image img;
  if (!loadImageFile(path, img)) return false;
  Texture* t = new Texture;
  t->width = img.width;
  t->height = img.height;
  t->levels.push_back(std::move(img.pixels));
  int w = t->width, h = t->height;
  // A side that reaches 1 stays there while the other shrinks: 5 x 2, 2 x 1, 1 x 1.
  while (w > 1 || h > 1) {
    const int nw = w > 1 ? w / 2 : 1;
    const int nh = h > 1 ? h / 2 : 1;
    t->levels.push_back(halveLevel(t->levels.back(), w, h, nw, nh));
    w = nw;
    h = nh;
  }
  // Uploaded only once the chain is complete. Without a device the texture exists in memory only.
  if (device != nullptr) device->uploadTexture(t);
  *texture = t;
  return true;
}

}  // namespace

bool createTextureFromFileEx(Device* device, const char* path, Texture** texture) {
  return createTexture(device, path, texture);
}

bool createTextureFromFile(Device* device, const char* path, Texture** texture) {
  return createTexture(device, path, texture);
}

void releaseTexture(Device* device, Texture* texture) {
  if (texture == nullptr) return;
  if (device != nullptr) device->releaseTexture(texture);
  delete texture;
}

}  // namespace platform
