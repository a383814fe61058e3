/*
 * Turns the generator's models and pictures into files or bytes for loader tests. Models and plain
 * pictures go through one checked write, while the block-compressed form is returned as bytes with
 * its DDS header assembled by hand.
 */
#include "tests/support/standin_files.h"

#include <gtest/gtest.h>

#include <squish.h>

#include <filesystem>
#include <vector>

#include "tools/testdata/generate.h"
#include "tools/testdata/models.h"

namespace testsupport {
namespace {

// ASSERT_TRUE needs a function returning void, which the model writer is not. It leaves only this
// helper: a failed write fails the test, but the caller carries on.
void write(const std::string& file, const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(testdata::writeFile(std::filesystem::u8path(file), bytes.data(), bytes.size())) << file;
}

}  // namespace

testdata::MeshBuilder writeStandInModel(const std::string& file, const std::string& dataPath, bool binary) {
  const testdata::MeshBuilder model = testdata::modelFor(dataPath);
  const std::string name = "standin";
  if (binary) {
    write(file, testdata::encodeBinaryX(model, name));
  } else {
    const std::string text = testdata::encodeTextX(model, name);
    write(file, std::vector<uint8_t>(text.begin(), text.end()));
  }
  return model;
}

void writeDds(const std::string& file, const testdata::Canvas& picture) { write(file, testdata::encodeDds(picture)); }

std::vector<uint8_t> encodeDxtDds(const testdata::Canvas& picture, int dxt) {
  // Any number besides 1 and 3 selects DXT5 here, while the FourCC below is built from the number
  // itself, so pass only 1, 3 or 5.
  const int flags = dxt == 1 ? squish::kDxt1 : dxt == 3 ? squish::kDxt3 : squish::kDxt5;
  std::vector<squish::u8> rgba;
  rgba.reserve(picture.pixels.size() * 4);
  for (uint32_t p : picture.pixels) {
    // Pixels are packed as ARGB and squish wants the bytes R, G, B, A: 0x80112233 becomes 11 22 33
    // 80.
    for (int shift : {16, 8, 0, 24}) rgba.push_back(squish::u8(p >> shift));
  }
  // Sizes round up to whole 4 x 4 blocks of 8 bytes in DXT1 and 16 otherwise, so a 5 x 4 picture
  // in DXT1 takes 16 bytes.
  const int blockBytes = squish::GetStorageRequirements(picture.width, picture.height, flags);
  std::vector<squish::u8> blocks(static_cast<size_t>(blockBytes));
  squish::CompressImage(rgba.data(), picture.width, picture.height, blocks.data(), flags);

  std::vector<uint8_t> out;
  testdata::put32(out, 0x20534444u);  // "DDS "
  testdata::put32(out, 124);
  testdata::put32(out, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);  // CAPS HEIGHT WIDTH PIXELFORMAT LINEARSIZE
  testdata::put32(out, uint32_t(picture.height));
  testdata::put32(out, uint32_t(picture.width));
  testdata::put32(out, uint32_t(blockBytes));
  // The zero runs keep the header at 31 words, 5 + 13 + 3 + 5 + 1 + 4, which is the 124 bytes
  // declared above; the blocks therefore start at byte 128.
  for (int i = 0; i < 13; ++i) testdata::put32(out, 0);  // depth, mip levels, reserved
  testdata::put32(out, 32);
  testdata::put32(out, 0x4);  // DDPF_FOURCC
  // The digit fills the top byte, which is stored last: for 5 it is 0x35, giving 0x35545844.
  testdata::put32(out, 0x00545844u | uint32_t('0' + dxt) << 24);  // "DXT1" / "DXT3" / "DXT5"
  for (int i = 0; i < 5; ++i) testdata::put32(out, 0);
  testdata::put32(out, 0x1000);  // DDSCAPS_TEXTURE
  for (int i = 0; i < 4; ++i) testdata::put32(out, 0);
  out.insert(out.end(), blocks.begin(), blocks.end());
  return out;
}

}  // namespace testsupport
