// Textures from picture files: the decoded picture as level 0, then the full
// mip chain down to 1 x 1, each level a 2 x 2 box average of the one above;
// each charged to its device's texture budget.
#include <cstdio>
#include <string>

#include "platform/d3dx.h"
#include "platform/image_internal.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Channels are averaged one byte at a time, so their order in the pixel doesn't matter. On an odd
// side longer than 1 the last row or column is left out: a width of 5 gives 2, read from columns 0
// to 3.
std::vector<uint32_t> halveLevel(const std::vector<uint32_t>& src, int w, int h, int nw, int nh) {
  std::vector<uint32_t> dst(size_t(nw) * nh);
  for (int y = 0; y < nh; ++y) {
    // A side already down to 1 has no second row to read, so both samples take row 0 and the
    // average runs along the other side only.
    const int y0 = h > 1 ? 2 * y : 0;
    const int y1 = h > 1 ? 2 * y + 1 : 0;
    for (int x = 0; x < nw; ++x) {
      const int x0 = w > 1 ? 2 * x : 0;
      const int x1 = w > 1 ? 2 * x + 1 : 0;
      const uint32_t p[4] = {src[size_t(y0) * w + x0], src[size_t(y0) * w + x1],
                             src[size_t(y1) * w + x0], src[size_t(y1) * w + x1]};
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 rounds to nearest: 0, 0, 1, 1 gives 4 / 4 = 1, not 0. Four times 255 gives
        // 1022 / 4 = 255, so nothing carries into the next channel.
        uint32_t sum = 2;
        for (uint32_t v : p) sum += (v >> shift) & 0xFF;
        out |= (sum / 4) << shift;
      }
      dst[size_t(y) * nw + x] = out;
    }
  }
  return dst;
}

// Must halve exactly as mipChainTexture does, or the charge no longer matches the levels built.
// For 4 x 2 the levels hold 8 + 2 + 1 = 11 pixels, 44 bytes.
uint64_t mipChainBytes(int width, int height) {
  uint64_t pixels = 0;
  int w = width, h = height;
  for (;;) {
    pixels += uint64_t(w) * uint64_t(h);
    if (w == 1 && h == 1) return pixels * sizeof(uint32_t);
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
}

// Uses the largest unit that divides evenly, so the figure is exact: 1.5 MiB reads "1536 KiB".
std::string byteCountText(uint64_t bytes) {
  if (bytes % (uint64_t(1) << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// The one place a picture that is there but not taken is told to the player,
// in the form the models' own refusals take.
void reportNotLoaded(const std::string& name, const std::string& model, const std::string& why) {
  if (model.empty())
    std::fprintf(stderr, "%s: not loaded: %s\n", name.c_str(), why.c_str());
  else
    std::fprintf(stderr, "%s: picture \"%s\" not loaded: %s\n", model.c_str(), name.c_str(),
                 why.c_str());
}

// Takes the pixels out of img; the caller owns the returned texture.
Texture* mipChainTexture(Image& img) {
  Texture* t = new Texture;
  t->width = img.width;
  t->height = img.height;
  t->levels.push_back(std::move(img.pixels));
  int w = t->width, h = t->height;
  while (w > 1 || h > 1) {
    const int nw = w > 1 ? w / 2 : 1;
    const int nh = h > 1 ? h / 2 : 1;
    t->levels.push_back(halveLevel(t->levels.back(), w, h, nw, nh));
    w = nw;
    h = nh;
  }
  return t;
}

}  // namespace

// On failure *texture is left as it was and no charge is kept. A missing file fails without a
// message.
bool createTextureFromDataFile(Device* device, DataFile& file, Texture** texture,
                               const std::string& name, const std::string& namedByModel) {
  if (texture == nullptr) return false;
  std::vector<uint8_t> bytes;
  const FileStatus status = file.readAll(image::kMaxImageFileBytes, bytes);
  if (status != FileStatus::Opened) {
    if (status != FileStatus::Missing) reportNotLoaded(name, namedByModel, fileStatusText(status));
    return false;
  }
  int width = 0, height = 0;
  if (!probeImage(bytes.data(), bytes.size(), width, height)) return false;
  // Charged before decoding, so a header that asks for too much costs nothing.
  const uint64_t charge =
      device ? mipChainBytes(width, height) * uint64_t(device->textureCopies()) : 0;
  if (device && !device->chargeTextureBytes(charge)) {
    reportNotLoaded(name, namedByModel,
                    "the picture (" + std::to_string(width) + " x " + std::to_string(height) +
                        ") would take the textures past their " +
                        byteCountText(device->textureBudget()));
    return false;
  }
  Image img;
  // The charge was worked out from the probed size, so a decoded picture of another size is
  // refused and the charge given back.
  if (!decodeImage(bytes.data(), bytes.size(), img) || img.width != width || img.height != height) {
    if (device) device->refundTextureBytes(charge);
    return false;
  }
  // Assigning an empty vector gives up the file's bytes before the mip chain is allocated.
  bytes = std::vector<uint8_t>();
  Texture* t = mipChainTexture(img);
  // Kept with the texture so that releaseTexture refunds the very amount charged.
  t->chargedBytes = charge;
  if (device != nullptr) device->uploadTexture(t);
  *texture = t;
  return true;
}

bool createTextureFromFileEx(Device* device, const char* path, Texture** texture) {
  if (path == nullptr) return false;
  DataFile file(path);
  return createTextureFromDataFile(device, file, texture, path, "");
}

bool createTextureFromFile(Device* device, const char* path, Texture** texture) {
  return createTextureFromFileEx(device, path, texture);
}

// Pass the device the texture was created with, since the refund goes to its budget. The delete
// comes last because both device calls still use the texture.
void releaseTexture(Device* device, Texture* texture) {
  if (texture == nullptr) return;
  if (device != nullptr) {
    device->releaseTexture(texture);
    device->refundTextureBytes(texture->chargedBytes);
  }
  delete texture;
}

}  // namespace platform
