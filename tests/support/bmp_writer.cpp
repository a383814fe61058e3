/*
 * Builds a whole BMP in memory, headers first and then pixels, and writes it out in one go; the
 * one-colour form passes a constant function to the general one.
 */
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <vector>

namespace testsupport {

void writeBmp(const std::string& path, int w, int h,
              const std::function<uint32_t(int x, int y)>& colour) {
  // Makes each parent folder in turn, skipping a leading slash; a folder that already exists is
  // fine.
  for (size_t p = path.find('/'); p != std::string::npos; p = path.find('/', p + 1))
    if (p > 0) mkdir(path.substr(0, p).c_str(), 0755);
  // BMP rows are padded to a multiple of 4 bytes: w = 3 needs 9 and takes 12.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b(54 + size_t(stride) * h, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, uint32_t(b.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, uint32_t(w));
  put32(22, uint32_t(h));
  b[26] = 1;
  b[28] = 24;
  put32(34, uint32_t(size_t(stride) * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = colour(x, y);
      // The bottom row comes first in the file, and each pixel is stored blue, green, red.
      uint8_t* p = &b[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];
      p[0] = uint8_t(c);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c >> 16);
    }
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  EXPECT_EQ(std::fwrite(b.data(), 1, b.size(), f), b.size()) << path;
  std::fclose(f);
}

void writeBmp(const std::string& path, int w, int h, uint32_t colour) {
  writeBmp(path, w, h, [colour](int, int) { return colour; });
}

}  // namespace testsupport
