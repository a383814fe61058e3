// MSZIP-compressed .X files: the loader unpacks every one itself, within its
// limit, and hands assimp the unpacked data; one it cannot unpack is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "tests/support/paths.h"
#include "tests/support/xfile_loads.h"
#include "tools/testdata/bad_xfiles.h"
#include "tools/testdata/models.h"
#include "tools/testdata/xfile.h"

using namespace platform;

namespace {

using Loaded = testsupport::LoadedX;

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

void expectSameModel(const Loaded& a, const Loaded& b) {
  ASSERT_TRUE(a.ok) << a.error;
  ASSERT_TRUE(b.ok) << b.error;
  testsupport::expectSameModel(*a.mesh, a.materials, *b.mesh, b.materials);
}

TEST(XFileCompressed, HonestFilesLoadExactlyAsTheirPlainForms) {
  for (const char* path : {"Xfile/ziki1.X", "Xfile/boss1/boss1.X", "Xfile/tamaX1.X"}) {
    const std::string text = testdata::encodeTextX(testdata::modelFor(path), "standin");
    const std::vector<uint8_t> binary = testdata::textXToBinary(text);
    SCOPED_TRACE(path);
    const Loaded plain(bytesOf(text));
    expectSameModel(Loaded(testdata::compressX(bytesOf(text))), plain);
    expectSameModel(Loaded(testdata::compressX(binary)), Loaded(binary));
  }
}

TEST(XFileCompressed, ThePublicCompressedCubeLoadsExactlyAsItsBinaryForm) {
  SKIP_WITHOUT_FIXTURES();
  const std::string dir = testsupport::fixturesDir() + "/x/";
  expectSameModel(Loaded(testsupport::readBytes(dir + "test_cube_compressed.x")),
                  Loaded(testsupport::readBytes(dir + "test_cube_binary.x")));
}

// assimp would unpack these itself, keeping the first 32 KB of each block,
// with no limit on the total.
TEST(XFileCompressed, FilesThatCannotBeUnpackedAreRefused) {
  std::vector<uint8_t> oddFloatSize = testdata::bad::oversizedFirstBlock(4);
  std::memcpy(oddFloatSize.data() + 12, "002<", 4);  // read by assimp as 32
  std::vector<uint8_t> cutShort = testdata::bad::compressed(testdata::bad::kTextHeader + testdata::bad::facesOverThreeVertices(400));
  cutShort.resize(cutShort.size() - 40);
  const std::string headerAlone = "xof 0302bzip0032";
  const struct {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"a first block past 64 KiB", testdata::bad::oversizedFirstBlock(4)},
      {"the same under a float size of odd digits", oddFloatSize},
      {"a block cut short", cutShort},
      {"a header alone", bytesOf(headerAlone)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Loaded model(c.file);
    EXPECT_FALSE(model.ok);
    EXPECT_EQ(model.error, "the compressed file cannot be unpacked");
  }
}

// A block of 40,000 bytes unpacks whole here, where assimp would keep its
// first 32 KB; an unknown object with a lone quote is past what the
// material reader reads, and assimp passes over it.
TEST(XFileCompressed, AFileTheMaterialReaderCannotReadLoadsAsItsPlainForm) {
  std::string text = testdata::bad::kTextHeader + testdata::bad::facesOverThreeVertices(1) + "Unknown { \" }\n";
  text.resize(40000 - 200, ' ');
  text += testdata::bad::facesOverThreeVertices(2);
  ASSERT_LT(text.size(), 40000u);
  const Loaded plain(bytesOf(text));
  ASSERT_TRUE(plain.ok) << plain.error;
  EXPECT_EQ(plain.mesh->attributes.size(), 3u);
  expectSameModel(Loaded(testdata::compressX(bytesOf(text), 40000)), plain);
}

}  // namespace
