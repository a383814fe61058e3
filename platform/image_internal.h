// Pieces the picture decoders share: little-endian readers, masked channels
// and the packing of decoded byte pixels into 0xAARRGGBB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace image {

uint16_t rd16(const uint8_t* p);
uint32_t rd32(const uint8_t* p);

// One channel of a masked pixel layout.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;
};

Channel makeChannel(uint32_t mask);
// The field widened to 8 bits with rounding (5 bits: v * 255 / 31); `absent`
// when the mask is empty.
uint32_t channelValue(const Channel& c, uint32_t pixel, uint32_t absent);

// `count` pixels of R, G, B bytes (channels 3, opaque) or R, G, B, A bytes
// (channels 4) into 0xAARRGGBB.
void packPixels(const uint8_t* bytes, int channels, size_t count, std::vector<uint32_t>& pixels);

}  // namespace image
}  // namespace platform
