// The draws in a recording device's call list, each with the state in force
// when it ran.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/device.h"
#include "platform/recording_device.h"

namespace testsupport {

struct Draw {
  size_t callIndex = 0;
  platform::CallOp op = platform::CallOp::Clear;
  const void* texture = nullptr;  // the texture set last
  const void* object = nullptr;   // the texture for primitives, the mesh for subsets
  const void* stream = nullptr;
  uint32_t stride = 0;
  uint32_t fvf = 0;
  uint32_t lighting = 0;
  uint32_t srcBlend = 0;
  uint32_t destBlend = 0;
  uint32_t primType = 0;   // subsets: the attribute id
  uint32_t primCount = 0;
  platform::Matrix world{};
};

// DrawPrimitive, DrawPrimitiveUP and DrawSubset calls in order. `before` is
// the state taken to hold before the first call (its draw fields are unused).
std::vector<Draw> drawsOf(const std::vector<platform::RecordedCall>& calls,
                          const Draw& before = Draw{});
// Only the draws of one kind.
std::vector<Draw> drawsOf(const std::vector<platform::RecordedCall>& calls, platform::CallOp op,
                          const Draw& before = Draw{});

}  // namespace testsupport
