// Screenshots from the headless runner: the OpenGL device draws the real
// game on the stand-in data and the picture is read back as PNG.
#include <cstdlib>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/d3dx.h"
#include "tests/support/paths.h"
#include "tools/testdata/models.h"
#include "tools/testdata/xfile.h"

namespace {

struct Rgb {
  int r, g, b;
};

Rgb at(const platform::Image& img, int x, int y) {
  const uint32_t p = img.pixels[static_cast<size_t>(y) * img.width + x];
  return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

bool brightAnywhere(const platform::Image& img, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb c = at(img, x, y);
      if (c.r + c.g + c.b > 240) return true;
    }
  return false;
}

class SimShot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "screenshots need a display (run under xvfb-run)";
    dir_ = testsupport::makeTempDir("shot");
    ASSERT_EQ(std::system((testsupport::binaryDir() + "/make-test-data " + dir_ + "/data > /dev/null").c_str()), 0);
  }

  platform::Image shoot(const std::string& keys, int frame) {
    std::ofstream(dir_ + "/keys.txt") << keys;
    const std::string png = dir_ + "/shot.png";
    const std::string cmd = testsupport::binaryDir() + "/vqr-sim --data " + dir_ + "/data --keys " + dir_ +
                            "/keys.txt --frames " + std::to_string(frame) + " --shot " +
                            std::to_string(frame) + ":" + png + " > " + dir_ + "/out.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    platform::Image img;
    EXPECT_TRUE(platform::loadImageFile(png, img));
    return img;
  }

  std::string dir_;
};

TEST_F(SimShot, TitleShowsItsPicturesWhereTheScreenPutsThem) {
  const platform::Image img = shoot("", 3);
  ASSERT_EQ(img.width, 640);
  ASSERT_EQ(img.height, 480);
  // The logo spans x -5.3..5.3, y 3.2..7.8 of the plane: the upper middle.
  EXPECT_TRUE(brightAnywhere(img, 200, 30, 440, 110));
  // START at y -2.5 and OPTION at -3.5 sit below the centre.
  EXPECT_TRUE(brightAnywhere(img, 270, 300, 370, 320));
  EXPECT_TRUE(brightAnywhere(img, 270, 330, 370, 350));
  // Nothing is drawn in the corners.
  EXPECT_FALSE(brightAnywhere(img, 0, 440, 60, 480));
  EXPECT_FALSE(brightAnywhere(img, 580, 440, 640, 480));
}

TEST_F(SimShot, AStageShowsTheShipAndTheHud) {
  const platform::Image img = shoot("2 Z\n12 Z\n", 200);
  ASSERT_EQ(img.width, 640);
  // The score label and counter sit at the top left (+x is drawn on the left).
  EXPECT_TRUE(brightAnywhere(img, 10, 20, 160, 75));
  // The bomb counter and frame at the bottom left.
  EXPECT_TRUE(brightAnywhere(img, 0, 440, 170, 475));
  // The ship is flying in below the centre.
  EXPECT_TRUE(brightAnywhere(img, 180, 240, 460, 460));
}

TEST_F(SimShot, ShipSelectIsTheSameWithTheShipsMaterialsNamedByReference) {
  const platform::Image original = shoot("2 Z\n", 40);
  ASSERT_EQ(original.width, 640);
  // Ship 1 turns in the middle of the screen.
  EXPECT_TRUE(brightAnywhere(original, 240, 180, 400, 300));

  // The same model with its materials at the top of the file, last one
  // first, and named by reference in the mesh's list.
  const std::string referenced = testdata::encodeTextX(testdata::modelFor("Xfile/ziki1.X"), "ziki1", true);
  std::ofstream(dir_ + "/data/Xfile/ziki1.X", std::ios::binary) << referenced;
  const platform::Image img = shoot("2 Z\n", 40);
  ASSERT_EQ(img.pixels.size(), original.pixels.size());
  size_t differing = 0;
  for (size_t i = 0; i < img.pixels.size(); ++i) differing += img.pixels[i] != original.pixels[i];
  EXPECT_EQ(differing, 0u);
}

}  // namespace
