// Small 24-bit BMP files for the loader and screen tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace testsupport {

// A w x h 24-bit bottom-up BMP at `path`, its folders made first; pixel
// (x, y) counting from the top is colour(x, y) as 0xRRGGBB.
void writeBmp(const std::string& path, int w, int h,
              const std::function<uint32_t(int x, int y)>& colour);
// The same in one colour. A picture's width is what most tests tell them
// apart by, so one row is the default.
void writeBmp(const std::string& path, int w, int h = 1, uint32_t colour = 0x404040);

}  // namespace testsupport
