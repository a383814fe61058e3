#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "tests/support/paths.h"

namespace {

using platform::Image;

using testsupport::readBytes;

std::vector<std::string> listDir(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

std::string bmpDir() { return testsupport::fixturesDir() + "/bmp"; }

bool decodeFile(const std::string& path, Image& img) {
  std::vector<uint8_t> bytes = readBytes(path);
  return platform::decodeBmp(bytes.data(), bytes.size(), img);
}

Image decodeRef(const std::string& name) {
  Image ref;
  std::vector<uint8_t> bytes = readBytes(bmpDir() + "/ref/" + name + ".png");
  EXPECT_TRUE(platform::decodePng(bytes.data(), bytes.size(), ref)) << name;
  return ref;
}

// Colour must match the reference exactly; a BMP is always opaque.
void expectSamePicture(const Image& got, const Image& ref, const std::string& what) {
  ASSERT_EQ(got.width, ref.width) << what;
  ASSERT_EQ(got.height, ref.height) << what;
  int wrong = 0;
  for (size_t i = 0; i < got.pixels.size() && wrong < 5; ++i) {
    if ((got.pixels[i] & 0xFFFFFF) != (ref.pixels[i] & 0xFFFFFF) || (got.pixels[i] >> 24) != 0xFF) {
      ADD_FAILURE() << what << " pixel " << i % got.width << "," << i / got.width << " got 0x"
                    << std::hex << got.pixels[i] << " want 0x" << ref.pixels[i];
      ++wrong;
    }
  }
}

struct GoodCase {
  const char* file;
  const char* ref;
};

// Several good files encode the same picture another way; they share a ref.
const GoodCase kGood[] = {
    {"pal1", "pal1"},           {"pal1bg", "pal1bg"},     {"pal1wb", "pal1"},
    {"pal4", "pal4"},           {"pal4gs", "pal4gs"},     {"pal4rle", "pal4"},
    {"pal8", "pal8"},           {"pal8-0", "pal8"},       {"pal8gs", "pal8gs"},
    {"pal8nonsquare", "pal8nonsquare-e"},                 {"pal8os2", "pal8"},
    {"pal8rle", "pal8"},        {"pal8topdown", "pal8"},  {"pal8v4", "pal8"},
    {"pal8v5", "pal8"},         {"pal8w124", "pal8w124"}, {"pal8w125", "pal8w125"},
    {"pal8w126", "pal8w126"},   {"rgb16-565", "rgb16-565"}, {"rgb16-565pal", "rgb16-565"},
    {"rgb16", "rgb16"},         {"rgb16bfdef", "rgb16"},  {"rgb24", "rgb24"},
    {"rgb24pal", "rgb24"},      {"rgb32", "rgb24"},       {"rgb32bf", "rgb24"},
    {"rgb32bfdef", "rgb24"},
};

TEST(BmpDecode, EveryGoodFileMatchesItsReference) {
  SKIP_WITHOUT_FIXTURES();
  std::vector<std::string> files = listDir(bmpDir() + "/g");
  ASSERT_FALSE(files.empty());
  for (const std::string& f : files) {
    bool listed = false;
    for (const GoodCase& c : kGood) listed = listed || f == std::string(c.file) + ".bmp";
    EXPECT_TRUE(listed) << f << " has no reference in the table";
  }
  for (const GoodCase& c : kGood) {
    Image img;
    ASSERT_TRUE(decodeFile(bmpDir() + "/g/" + c.file + ".bmp", img)) << c.file;
    expectSamePicture(img, decodeRef(c.ref), c.file);
  }
}

// Questionable and corrupt files may decode or be refused, but a decoded
// picture is always whole and within the size limit.
TEST(BmpDecode, QuestionableAndCorruptFilesAreHandledCleanly) {
  SKIP_WITHOUT_FIXTURES();
  for (const char* sub : {"q", "b"}) {
    std::vector<std::string> files = listDir(bmpDir() + "/" + sub);
    ASSERT_FALSE(files.empty()) << sub;
    for (const std::string& f : files) {
      Image img;
      if (decodeFile(bmpDir() + "/" + sub + "/" + f, img)) {
        EXPECT_GT(img.width, 0) << f;
        EXPECT_GT(img.height, 0) << f;
        EXPECT_LE(img.width, platform::kMaxImageSide) << f;
        EXPECT_LE(img.height, platform::kMaxImageSide) << f;
        EXPECT_EQ(img.pixels.size(), size_t(img.width) * img.height) << f;
      }
    }
  }
}

TEST(BmpDecode, ImpossibleFilesAreRefused) {
  SKIP_WITHOUT_FIXTURES();
  for (const char* f : {"b/reallybig.bmp", "b/badwidth.bmp", "b/shortfile.bmp",
                        "b/rletopdown.bmp", "b/badplanes.bmp", "b/badbitcount.bmp",
                        "q/rgba64.bmp", "q/rgb24jpeg.bmp", "q/rgb24png.bmp",
                        "q/pal1huffmsb.bmp", "q/rgb24rle24.bmp"}) {
    Image img;
    img.width = 7;
    EXPECT_FALSE(decodeFile(bmpDir() + "/" + f, img)) << f;
    EXPECT_EQ(img.width, 7) << f << ": a refused file must leave the output alone";
  }
}
// A 4 x 3 RLE8 picture with a three-entry palette: a run, a delta, an
// end-of-line, an absolute run holding an index past the palette, then the
// end of the picture.
std::vector<uint8_t> makeRle8() {
  const uint8_t rle[] = {2, 1, 0, 2, 1, 1, 1, 2, 0, 0, 0, 3, 0, 1, 5, 0, 0, 1};
  const uint32_t paletteBytes = 3 * 4;
  const uint32_t offset = 14 + 40 + paletteBytes;
  std::vector<uint8_t> b(offset, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = uint8_t(v >> (8 * k));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, offset + sizeof rle);
  put32(10, offset);
  put32(14, 40);
  put32(18, 4);
  put32(22, 3);
  b[26] = 1;   // planes
  b[28] = 8;   // bits
  put32(30, 1);  // RLE8
  put32(46, 3);  // colours used
  const uint8_t pal[] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 0x70, 0x80, 0x90, 0};
  std::copy(pal, pal + sizeof pal, b.begin() + 54);
  b.insert(b.end(), rle, rle + sizeof rle);
  return b;
}

TEST(BmpDecode, RleEscapesAndBadIndices) {
  const uint32_t p0 = 0xFF302010, p1 = 0xFF605040, p2 = 0xFF908070, black = 0xFF000000;
  const uint32_t want[12] = {
      p0, p1, black, p0,  // top row: the absolute run after the end-of-line
      p0, p0, p0, p2,     // the delta lands on the last column
      p1, p1, p0, p0,     // bottom row: the first run
  };
  std::vector<uint8_t> b = makeRle8();
  Image img;
  ASSERT_TRUE(platform::decodeBmp(b.data(), b.size(), img));
  ASSERT_EQ(img.width, 4);
  ASSERT_EQ(img.height, 3);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(img.pixels[i], want[i]) << "pixel " << i;

  // Cut anywhere inside the runs, the picture keeps what was decoded.
  for (size_t cut = 67; cut < b.size(); ++cut) {
    Image part;
    ASSERT_TRUE(platform::decodeBmp(b.data(), cut, part)) << cut;
    EXPECT_EQ(part.pixels.size(), 12u);
  }
}

// Pixels that the runs never reach take the first palette entry, as the
// "-0" references of the cut and skipping RLE files show.
TEST(BmpDecode, UnreachedRlePixelsTakeTheFirstEntry) {
  SKIP_WITHOUT_FIXTURES();
  for (const char* f : {"pal4rlecut", "pal4rletrns", "pal8rlecut", "pal8rletrns"}) {
    Image img;
    ASSERT_TRUE(decodeFile(bmpDir() + "/q/" + f + ".bmp", img)) << f;
    expectSamePicture(img, decodeRef(std::string(f) + "-0"), f);
  }
}

}  // namespace
