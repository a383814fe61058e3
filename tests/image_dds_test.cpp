#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx.h"
#include "tests/support/paths.h"
#include "tests/support/standin_files.h"
#include "tools/testdata/picture.h"

namespace {

using platform::Image;

using testsupport::readBytes;

std::string ddsDir() { return testsupport::fixturesDir() + "/dds"; }

bool decodeDdsFile(const std::string& name, Image& img) {
  std::vector<uint8_t> bytes = readBytes(ddsDir() + "/" + name + ".dds");
  EXPECT_FALSE(bytes.empty()) << name;
  return platform::decodeDds(bytes.data(), bytes.size(), img);
}

Image decodeRef(const std::string& name) {
  Image ref;
  std::vector<uint8_t> bytes = readBytes(ddsDir() + "/ref/" + name + ".png");
  EXPECT_TRUE(platform::decodePng(bytes.data(), bytes.size(), ref)) << name;
  return ref;
}

uint32_t swapRedBlue(uint32_t c) {
  return (c & 0xFF00FF00u) | ((c >> 16) & 0xFF) | ((c & 0xFF) << 16);
}

void expectNear(const Image& got, const Image& want, int tolerance, const std::string& what) {
  ASSERT_EQ(got.width, want.width) << what;
  ASSERT_EQ(got.height, want.height) << what;
  int wrong = 0;
  for (size_t i = 0; i < got.pixels.size() && wrong < 5; ++i) {
    for (int shift = 0; shift < 32; shift += 8) {
      int d = int((got.pixels[i] >> shift) & 0xFF) - int((want.pixels[i] >> shift) & 0xFF);
      if (std::abs(d) > tolerance) {
        ADD_FAILURE() << what << " pixel " << i << " got 0x" << std::hex << got.pixels[i]
                      << " want 0x" << want.pixels[i];
        ++wrong;
        break;
      }
    }
  }
}

struct RefCase {
  const char* file;
  int tolerance;  // DXT decoders round the interpolated colours differently
};

const RefCase kWithRef[] = {
    {"bgr8unorm", 0},      {"bgr8unorm-mips", 0},         {"bgrx8unorm", 0},
    {"picture-argb8", 0},  {"dxt1", 2},                   {"dxt3", 2},
    {"dxt3-incomplete-blocks", 2},                        {"dxt5", 2},
    {"picture-dxt1", 2},   {"picture-dxt5", 2},           {"picture-dxt5-mips", 2},
};

TEST(DdsDecode, TopLevelMatchesReference) {
  SKIP_WITHOUT_FIXTURES();
  for (const RefCase& c : kWithRef) {
    Image img;
    ASSERT_TRUE(decodeDdsFile(c.file, img)) << c.file;
    expectNear(img, decodeRef(c.file), c.tolerance, c.file);
  }
}

// These files put red in the lowest byte, and their masks say so. The
// reference pictures read them as if they were blue-first, so they are
// checked against the blue-first twin of the same colours instead.
TEST(DdsDecode, RedFirstLayoutsFollowTheirMasks) {
  SKIP_WITHOUT_FIXTURES();
  Image img;
  ASSERT_TRUE(decodeDdsFile("rgb8unorm", img));
  expectNear(img, decodeRef("bgr8unorm"), 0, "rgb8unorm");
  ASSERT_TRUE(decodeDdsFile("rgbx8unorm", img));
  expectNear(img, decodeRef("bgrx8unorm"), 0, "rgbx8unorm");

  // The cube map gives the top level of its first face.
  ASSERT_TRUE(decodeDdsFile("rgba8unorm-cube", img));
  Image cube = decodeRef("rgba8unorm-cube");
  for (uint32_t& c : cube.pixels) c = swapRedBlue(c);
  expectNear(img, cube, 0, "rgba8unorm-cube");

  // A lone red mask fills red only.
  ASSERT_TRUE(decodeDdsFile("r8unorm", img));
  Image r8 = decodeRef("r8unorm");
  for (uint32_t& c : r8.pixels) c = 0xFF000000u | (c & 0xFF0000);
  expectNear(img, r8, 0, "r8unorm");
}

TEST(DdsDecode, UnsupportedFilesAreRefused) {
  SKIP_WITHOUT_FIXTURES();
  for (const char* f : {"dxt4", "fourcc-114", "unknown-format", "unknown-format-rgb",
                        "unknown-format-rgba", "wrong-signature"}) {
    Image img;
    img.width = 9;
    EXPECT_FALSE(decodeDdsFile(f, img)) << f;
    EXPECT_EQ(img.width, 9) << f;
  }
}

// Files of our own in each layout the reader takes, the public ones too when
// they are there.
std::vector<std::pair<std::string, std::vector<uint8_t>>> filesToCut() {
  testdata::Canvas picture(13, 7);  // sides that leave part-filled blocks
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.set(x, y, uint32_t(x * 19) << 24 | uint32_t(y * 36) << 16 | uint32_t(x * 9) << 8 | 0x40u);
    }
  }
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
      {"own dxt1", testsupport::encodeDxtDds(picture, 1)},
      {"own dxt3", testsupport::encodeDxtDds(picture, 3)},
      {"own dxt5", testsupport::encodeDxtDds(picture, 5)},
      {"own argb8", testdata::encodeDds(picture)},
  };
  if (testsupport::fixturesPresent()) {
    for (const char* f : {"dxt1", "dxt5", "dxt3-incomplete-blocks", "picture-argb8", "bgr8unorm"}) {
      files.emplace_back(f, readBytes(ddsDir() + "/" + f + ".dds"));
    }
  }
  return files;
}

// A file cut short anywhere is refused, never read past its end (the
// sanitizer build checks the reads).
TEST(DdsDecode, TruncatedFilesAreRefused) {
  for (const auto& [name, bytes] : filesToCut()) {
    ASSERT_GT(bytes.size(), 128u) << name;
    Image whole;
    ASSERT_TRUE(platform::decodeDds(bytes.data(), bytes.size(), whole)) << name << " whole";
    for (size_t cut : {size_t(0), size_t(4), size_t(100), size_t(127), size_t(128), bytes.size() - 1}) {
      std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
      Image img;
      EXPECT_FALSE(platform::decodeDds(part.data(), part.size(), img)) << name << " cut at " << cut;
    }
  }
}

TEST(DdsDecode, HugeSidesAreRefusedBeforeAllocating) {
  for (const auto& [name, bytes] : filesToCut()) {
    for (uint32_t side : {0u, uint32_t(platform::kMaxImageSide) + 1, 0xFFFFFFFFu}) {
      for (size_t at : {size_t(12), size_t(16)}) {  // height, width
        std::vector<uint8_t> b = bytes;
        for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(side >> (8 * k));
        Image img;
        EXPECT_FALSE(platform::decodeDds(b.data(), b.size(), img)) << name << " side " << side << " at " << at;
      }
    }
  }
}

}  // namespace
