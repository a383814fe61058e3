// png_seeds DIR PICTURE...: writes each picture that decodes as DIR/N.png.
// The stand-in data set holds no PNG, so without the public corpora this is
// where the PNG target's seeds come from.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "platform/device.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: png_seeds DIR PICTURE...\n");
    return 2;
  }
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    platform::Image img;
    if (!platform::loadImageFile(argv[i], img)) continue;
    std::vector<uint8_t> rgba;
    rgba.reserve(img.pixels.size() * 4);
    for (uint32_t p : img.pixels)
      rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    const std::string out = std::string(argv[1]) + "/" + std::to_string(written) + ".png";
    if (!platform::writePng(out.c_str(), img.width, img.height, rgba)) {
      std::fprintf(stderr, "png_seeds: cannot write %s\n", out.c_str());
      return 1;
    }
    ++written;
  }
  return 0;
}
