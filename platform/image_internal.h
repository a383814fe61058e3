// Pieces the picture decoders share: little-endian readers, masked channels,
// the packing of decoded byte pixels into 0xAARRGGBB, and each format's
// header probe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {
namespace image {

// Larger than any top-level picture within kMaxImageSide could need.
constexpr size_t kMaxImageFileBytes = size_t(512) << 20;

// The size the format's header gives, read as its decoder reads it; false
// when the decoder would refuse the header.
bool probeBmp(const uint8_t* data, size_t size, int& width, int& height);
bool probeDds(const uint8_t* data, size_t size, int& width, int& height);
bool probePng(const uint8_t* data, size_t size, int& width, int& height);
bool probeJpeg(const uint8_t* data, size_t size, int& width, int& height);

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
