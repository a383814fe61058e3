// Feeds arbitrary bytes to the DDS decoder: it must refuse or decode, never
// read out of bounds, hang or allocate without limit.
#include <cstddef>
#include <cstdint>

#include "platform/d3dx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Image img;
  if (platform::decodeDds(data, size, img) &&
      img.pixels.size() != static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
    __builtin_trap();
  return 0;
}
