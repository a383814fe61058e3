/*
 * Exercises the texture loader by writing small picture files into a temporary directory, loading
 * them and comparing the resulting levels pixel by pixel. Tests that look only at pixels pass a
 * null device, while those that care about device traffic pass a CountingDevice. The contract
 * under test is that a load either succeeds and fills the caller's slot, or returns false and
 * leaves the slot alone. A loaded texture belongs to the caller, who gives it back through
 * releaseTexture with the same device.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/paths.h"
#include "tests/support/standin_files.h"

namespace {

using platform::Texture;

// Counts the uploads and releases the loader makes.
class CountingDevice : public platform::RecordingDevice {
 public:
  // Counts the call without forwarding it to RecordingDevice. The pointer is kept for comparison
  // and conveys no ownership.
  void uploadTexture(Texture* t) override {
    ++uploads;
    lastUpload = t;
  }
  void releaseTexture(Texture* t) override {
    ++releases;
    lastRelease = t;
  }
  int uploads = 0;
  int releases = 0;
  Texture* lastUpload = nullptr;
  // May refer to a texture that has already been freed, so compare it but do not dereference it.
  Texture* lastRelease = nullptr;
};

using testsupport::writeBmp;

TEST(TextureLoad, FullMipChainHalvesDownToOnePixel) {
  const std::string dir = testsupport::makeTempDir("texture");
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  // Both sides halve with rounding down and stop at 1, and the chain ends when both are 1. So
  // 20x15 gives 10x7, and 1x4 keeps its width while the height goes 4, 2, 1.
  const Case cases[] = {
      {640, 480, {{640, 480}, {320, 240}, {160, 120}, {80, 60}, {40, 30}, {20, 15},
                  {10, 7}, {5, 3}, {2, 1}, {1, 1}}},
      {1, 4, {{1, 4}, {1, 2}, {1, 1}}},
      {1, 1, {{1, 1}}},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/pic.bmp";
    writeBmp(path, c.w, c.h, [](int, int) { return 0x204060u; });
    Texture* t = nullptr;
    ASSERT_TRUE(platform::createTextureFromFileEx(nullptr, path.c_str(), &t));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, c.w);
    EXPECT_EQ(t->height, c.h);
    // Has to be fatal, because the loop below indexes the levels by the expected count.
    ASSERT_EQ(t->levels.size(), c.sizes.size()) << c.w << "x" << c.h;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(t->levels[i].size(), size_t(c.sizes[i].first) * c.sizes[i].second)
          << c.w << "x" << c.h << " level " << i;
      // A single-colour picture averages to itself, so one value fits every level. The writer's
      // colour has a zero top byte, and the loader must turn that into full alpha.
      for (uint32_t p : t->levels[i]) ASSERT_EQ(p, 0xFF204060u) << "level " << i;
    }
    platform::releaseTexture(nullptr, t);
  }
}

TEST(TextureLoad, EachLevelIsTheBoxAverageOfTheOneAbove) {
  const std::string dir = testsupport::makeTempDir("texture");
  const std::string path = dir + "/checks.bmp";
  // Columns alternate 0x00 and 0xFF red, rows alternate 0x00 and 0x81 green.
  writeBmp(path, 4, 2, [](int x, int y) { return ((x & 1) ? 0xFF0000u : 0) | ((y & 1) ? 0x8100u : 0); });
  Texture* t = nullptr;
  ASSERT_TRUE(platform::createTextureFromFile(nullptr, path.c_str(), &t));
  ASSERT_EQ(t->levels.size(), 3u);
  // (0 + 255 + 0 + 255 + 2) / 4 = 128 red; (0 + 0 + 129 + 129 + 2) / 4 = 65 green.
  EXPECT_EQ(t->levels[1], (std::vector<uint32_t>{0xFF804100u, 0xFF804100u}));
  // The two pixels above are equal, so averaging keeps them: (4 * 128 + 2) / 4 = 128, and (4 * 65
  // + 2) / 4 = 65 after rounding down.
  EXPECT_EQ(t->levels[2], (std::vector<uint32_t>{0xFF804100u}));
  platform::releaseTexture(nullptr, t);
}

TEST(TextureLoad, DeviceGetsTheTextureBeforeTheSlotAndOnRelease) {
  const std::string dir = testsupport::makeTempDir("texture");
  const std::string path = dir + "/pic.bmp";
  writeBmp(path, 8, 8, [](int x, int) { return uint32_t(x * 10); });
  CountingDevice device;
  Texture* slot = nullptr;
  ASSERT_TRUE(platform::createTextureFromFileEx(&device, path.c_str(), &slot));
  EXPECT_EQ(device.uploads, 1);
  EXPECT_EQ(device.lastUpload, slot);
  platform::releaseTexture(&device, slot);
  EXPECT_EQ(device.releases, 1);
  EXPECT_EQ(device.lastRelease, slot);
  // Releasing null must not reach the device, so the count stays at 1.
  platform::releaseTexture(&device, nullptr);
  EXPECT_EQ(device.releases, 1);
}

TEST(TextureLoad, FailureLeavesTheSlotAsItWas) {
  const std::string dir = testsupport::makeTempDir("texture");
  const std::string junk = dir + "/junk.bmp";
  FILE* f = std::fopen(junk.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The text begins with the letters a bitmap begins with, so a check of the first two bytes is
  // not enough to reject it.
  std::fputs("BM not a bitmap", f);
  std::fclose(f);
  CountingDevice device;
  // Lives on the stack and stands for a texture the caller already holds; a failed load must
  // neither free nor replace it.
  Texture previous;
  // Three ways to fail: no such file, a file with bad contents, and a path that exists but is a
  // directory.
  for (const std::string& path : {dir + "/missing.bmp", junk, dir}) {
    for (auto load : {platform::createTextureFromFileEx, platform::createTextureFromFile}) {
      Texture* slot = &previous;
      EXPECT_FALSE(load(&device, path.c_str(), &slot)) << path;
      EXPECT_EQ(slot, &previous) << path;
      Texture* empty = nullptr;
      EXPECT_FALSE(load(&device, path.c_str(), &empty)) << path;
      EXPECT_EQ(empty, nullptr) << path;
    }
  }
  EXPECT_EQ(device.uploads, 0);
}

// The game names its files with its own spelling of the case.
TEST(TextureLoad, PathsResolveWithoutRegardToCase) {
  const std::string dir = testsupport::makeTempDir("texture");
  ASSERT_EQ(mkdir((dir + "/Bmp").c_str(), 0755), 0);
  writeBmp(dir + "/Bmp/S108.bmp", 2, 2, [](int, int) { return 0x123456u; });
  Texture* t = nullptr;
  // Directory, name and extension all differ in case from what was written, so on a case-sensitive
  // file system the loader has to search for a match at both steps.
  ASSERT_TRUE(platform::createTextureFromFileEx(nullptr, (dir + "/bmp/s108.BMP").c_str(), &t));
  EXPECT_EQ(t->levels[0][0], 0xFF123456u);
  platform::releaseTexture(nullptr, t);
}

TEST(TextureLoad, DdsKeepsItsAlpha) {
  // A 128 x 64 picture whose alpha ramps down its columns.
  testdata::Canvas picture(128, 64);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.set(x, y, uint32_t(x * 2) << 24 | 0x3060C0u);
  const std::string path = testsupport::makeTempDir("texture") + "/ramp.dds";
  testsupport::writeDds(path, picture);
  Texture* t = nullptr;
  ASSERT_TRUE(platform::createTextureFromFileEx(nullptr, path.c_str(), &t));
  EXPECT_EQ(t->width, 128);
  EXPECT_EQ(t->height, 64);
  // The longer side sets the length of the chain: 128, 64, 32, 16, 8, 4, 2, 1.
  EXPECT_EQ(t->levels.size(), 8u);
  EXPECT_TRUE(t->levels[0] == picture.pixels) << "the top level is the file's pixels, alpha and all";
  platform::releaseTexture(nullptr, t);
}

}  // namespace
