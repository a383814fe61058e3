/*
 * Checks writePng by a round trip through a temporary folder, with libpng's simplified read API as
 * the independent reader, and checks that bad sizes and paths are refused.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

#include "platform/device.h"
#include "tests/support/paths.h"

using namespace platform;

namespace {

bool readPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // The format is set between the two calls: the header has supplied the size by now, and
  // PNG_IMAGE_SIZE then counts 4 bytes per pixel.
  image.format = PNG_FORMAT_RGBA;
  rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return false;
  w = static_cast<int>(image.width);
  h = static_cast<int>(image.height);
  return true;
}

TEST(WritePng, RoundTripsRowsTopFirst) {
  const int w = 5, h = 3;
  std::vector<uint8_t> rgba(w * h * 4);
  // 7 shares no factor with 256, so all 60 bytes differ and a swapped row or channel shows.
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + 3);
  const std::string path = testsupport::makeTempDir("png") + "/shot.png";
  ASSERT_TRUE(writePng(path.c_str(), w, h, rgba));
  int rw = 0, rh = 0;
  std::vector<uint8_t> back;
  ASSERT_TRUE(readPng(path, rw, rh, back));
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  EXPECT_EQ(back, rgba);
}

TEST(WritePng, RefusesBadArguments) {
  const std::string dir = testsupport::makeTempDir("png");
  // 63 bytes, one short of a 4 x 4 RGBA picture.
  std::vector<uint8_t> small(4 * 4 * 4 - 1);
  EXPECT_FALSE(writePng((dir + "/short.png").c_str(), 4, 4, small));
  EXPECT_EQ(std::fopen((dir + "/short.png").c_str(), "rb"), nullptr);
  std::vector<uint8_t> ok(16);
  EXPECT_FALSE(writePng((dir + "/zero.png").c_str(), 0, 4, ok));
  EXPECT_FALSE(writePng((dir + "/no/such/folder.png").c_str(), 2, 2, ok));
}

}  // namespace
