/*
 * Round-trips small pictures through libpng and libjpeg and checks what the platform decoders make
 * of them, so no fixture files are needed. The writers build a PNG or JPEG in memory from chosen
 * pixels, settings and scan scripts; the tests decode those bytes and compare size and ARGB
 * pixels, exactly for PNG and within a tolerance for JPEG. Damaged input is made by cutting or
 * overwriting the same bytes, and several tests preset a width to show that a refusal leaves the
 * output untouched. The last test holds the header probe to the size the full decode reports.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "tests/support/paths.h"
#include "tools/testdata/picture.h"

namespace {

using platform::Image;

// The io pointer is the vector that writePng hands to png_set_write_fn; libpng calls this
// repeatedly, so each piece must go at the end.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Memory needs no flushing, but a null flush callback would make libpng fall back to its stdio
// flush, which treats the io pointer as a FILE.
void noFlush(png_structp) {}

// The channel count has to agree with the colour type: 4 for RGBA, 3 for RGB, 1 for grey or a
// palette index. writePng divides the bit depth by 8, so only whole-byte depths work.
struct PngSpec {
  const char* what;
  int colorType;
  int bitDepth;
  int channels;  // samples per pixel in `samples`
};

// A 3 x 2 picture; samples are given per pixel at 8 bits (16-bit files repeat
// each byte, so 0xAB becomes 0xABAB).
std::vector<uint8_t> writePng(const PngSpec& spec, const std::vector<uint8_t>& samples,
                              const std::vector<png_color>& palette = {},
                              const std::vector<uint8_t>& trns = {}) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, which turns it into an empty vector; callers
  // test for that before decoding.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, 3, 2, spec.bitDepth, spec.colorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette and its alpha go in before png_write_info, which writes both chunks ahead of the
  // pixel data.
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!trns.empty()) png_set_tRNS(png, info, trns.data(), int(trns.size()), nullptr);
  png_write_info(png, info);
  const int bytesPer = spec.bitDepth / 8;
  std::vector<uint8_t> row(3 * spec.channels * bytesPer);
  for (int y = 0; y < 2; ++y) {
    // For 16-bit RGB with y = 1 and i = 2, sample 1 * 3 * 3 + 2 = 11 fills row bytes 4 and 5. As
    // both bytes are equal, byte order cannot affect the result.
    for (int i = 0; i < 3 * spec.channels; ++i)
      for (int k = 0; k < bytesPer; ++k) row[i * bytesPer + k] = samples[y * 3 * spec.channels + i];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngDecode, EveryColourTypeBecomesArgb) {
  // The third colour has alpha 0 but a non-zero RGB, so a decoder that premultiplied or cleared
  // transparent pixels would fail.
  const std::vector<uint32_t> want = {0xFF102030, 0x80405060, 0x00708090,
                                      0xFFA0B0C0, 0x40D0E0F0, 0xFF000000};
  std::vector<uint8_t> rgba, rgb;
  for (uint32_t c : want) {
    // PNG stores red first and alpha last: 0x80405060 becomes 40 50 60 80. The RGB list takes just
    // the first three bytes.
    uint8_t px[4] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)};
    rgba.insert(rgba.end(), px, px + 4);
    rgb.insert(rgb.end(), px, px + 3);
  }
  struct Case {
    PngSpec spec;
    std::vector<uint8_t> samples;
    bool keepsAlpha;
  };
  const Case cases[] = {
      {{"rgba8", PNG_COLOR_TYPE_RGBA, 8, 4}, rgba, true},
      {{"rgba16", PNG_COLOR_TYPE_RGBA, 16, 4}, rgba, true},
      {{"rgb8", PNG_COLOR_TYPE_RGB, 8, 3}, rgb, false},
      {{"rgb16", PNG_COLOR_TYPE_RGB, 16, 3}, rgb, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = writePng(c.spec, c.samples);
    ASSERT_FALSE(file.empty()) << c.spec.what;
    Image img;
    ASSERT_TRUE(platform::decodePng(file.data(), file.size(), img)) << c.spec.what;
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    for (size_t i = 0; i < want.size(); ++i) {
      uint32_t expect = c.keepsAlpha ? want[i] : (want[i] | 0xFF000000u);
      EXPECT_EQ(img.pixels[i], expect) << c.spec.what << " pixel " << i;
    }
  }
}

TEST(PngDecode, GreyAndPaletteExpand) {
  Image img;
  std::vector<uint8_t> grey = writePng({"grey8", PNG_COLOR_TYPE_GRAY, 8, 1}, {0, 0x40, 0x80, 0xC0, 0xFF, 0x11});
  ASSERT_TRUE(platform::decodePng(grey.data(), grey.size(), img));
  EXPECT_EQ(img.pixels[1], 0xFF404040u);
  EXPECT_EQ(img.pixels[4], 0xFFFFFFFFu);

  std::vector<png_color> pal = {{0x11, 0x22, 0x33}, {0x44, 0x55, 0x66}};
  std::vector<uint8_t> file =
      writePng({"palette", PNG_COLOR_TYPE_PALETTE, 8, 1}, {0, 1, 0, 1, 1, 0}, pal, {0x00});
  ASSERT_TRUE(platform::decodePng(file.data(), file.size(), img));
  EXPECT_EQ(img.pixels[0], 0x00112233u);  // tRNS makes entry 0 transparent
  EXPECT_EQ(img.pixels[1], 0xFF445566u);
}

TEST(PngDecode, DamagedFilesAreRefused) {
  std::vector<uint8_t> file = writePng({"rgb8", PNG_COLOR_TYPE_RGB, 8, 3}, std::vector<uint8_t>(18, 7));
  ASSERT_FALSE(file.empty());
  // The cuts leave nothing, the bare signature, part of the 25-byte IHDR chunk, and part of the
  // next chunk's header. The last drops the 12-byte IEND and one byte more, so the data chunk's
  // CRC is incomplete.
  for (size_t cut : {size_t(0), size_t(8), size_t(20), size_t(40), file.size() - 13}) {
    Image img;
    img.width = 5;
    EXPECT_FALSE(platform::decodePng(file.data(), cut, img)) << "cut at " << cut;
    EXPECT_EQ(img.width, 5);
  }
  std::vector<uint8_t> bad = file;
  bad[bad.size() / 2] ^= 0xFF;  // breaks the data chunk's CRC or its zlib stream
  Image img;
  EXPECT_FALSE(platform::decodePng(bad.data(), bad.size(), img));
}

TEST(PngDecode, FileLoadsThroughTheFileReader) {
  const std::vector<uint8_t> file =
      writePng({"rgb8", PNG_COLOR_TYPE_RGB, 8, 3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
  const std::string path = testsupport::makeTempDir("png") + "/picture.png";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the loader opens the file.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  Image img;
  ASSERT_TRUE(platform::loadImageFile(path, img));
  ASSERT_EQ(img.width, 3);
  ASSERT_EQ(img.height, 2);
  EXPECT_EQ(img.pixels, (std::vector<uint32_t>{0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F,
                                                0xFF101112}));
}

// A grey progressive scan script: the DC and every AC coefficient on its
// own, each sent in `passes` steps of successive approximation.
std::vector<jpeg_scan_info> singleCoefficientScans(int passes) {
  std::vector<jpeg_scan_info> scans;
  for (int band = 0; band < 64; ++band) {
    for (int pass = 0; pass < passes; ++pass) {
      jpeg_scan_info scan{};
      scan.comps_in_scan = 1;
      scan.component_index[0] = 0;
      scan.Ss = band;
      scan.Se = band;
      // Ah is the bit position the previous pass reached and Al the one this pass reaches. With 10
      // passes the pairs run 0/9, 9/8, down to 1/0; with one pass the pair is 0/0, which sends the
      // coefficient whole. Zero passes give an empty script.
      scan.Ah = pass == 0 ? 0 : passes - pass;
      scan.Al = passes - 1 - pass;
      scans.push_back(scan);
    }
  }
  return scans;
}

enum class Progression { Baseline, Simple, Script };

// Makes a flat picture of one colour, so lossy coding shifts it only slightly and every pixel can
// be compared with the same value. Grey takes the lowest byte of rgb. The standard error handler
// ends the program on an error, so the arguments and script must be ones libjpeg accepts.
std::vector<uint8_t> writeJpeg(int w, int h, int components, uint32_t rgb,
                               Progression progression = Progression::Baseline,
                               const std::vector<jpeg_scan_info>& script = {}) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* mem = nullptr;
  unsigned long memSize = 0;
  jpeg_mem_dest(&cinfo, &mem, &memSize);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults are chosen from the input colour space, so that must be set first; quality and
  // progression then adjust them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  if (progression == Progression::Simple) jpeg_simple_progression(&cinfo);
  if (progression == Progression::Script) {
    // libjpeg keeps this pointer rather than a copy, so the script must outlive the compression.
    cinfo.scan_info = script.data();
    cinfo.num_scans = int(script.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(size_t(w) * components);
  for (int x = 0; x < w; ++x) {
    if (components == 3) {
      row[x * 3] = uint8_t(rgb >> 16);
      row[x * 3 + 1] = uint8_t(rgb >> 8);
      row[x * 3 + 2] = uint8_t(rgb);
    } else {
      row[x] = uint8_t(rgb);
    }
  }
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The buffer pointer and size are final only after jpeg_finish_compress. The buffer belongs to
  // the caller, and jpeg_destroy_compress does not release it, hence the separate free.
  std::vector<uint8_t> out(mem, mem + memSize);
  jpeg_destroy_compress(&cinfo);
  std::free(mem);
  return out;
}

// Compares all four channels, alpha included. The casts to int keep a negative difference from
// wrapping: 0x30 against 0x32 gives -2, within a tolerance of 3.
bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
  return true;
}

TEST(JpegDecode, ColourAndGreyDecodeOpaque) {
  struct Case {
    int components;
    uint32_t value;
    uint32_t want;
  };
  for (const Case& c : {Case{3, 0x3080C0, 0xFF3080C0}, Case{1, 0x5A, 0xFF5A5A5A}}) {
    // Neither side is a multiple of 8, so the decoder must also drop the padding of the edge
    // blocks.
    std::vector<uint8_t> file = writeJpeg(20, 10, c.components, c.value);
    Image img;
    ASSERT_TRUE(platform::decodeJpeg(file.data(), file.size(), img));
    ASSERT_EQ(img.width, 20);
    ASSERT_EQ(img.height, 10);
    for (uint32_t p : img.pixels) ASSERT_TRUE(near(p, c.want, 3)) << std::hex << p;
    Image viaSignature;
    EXPECT_TRUE(platform::decodeImage(file.data(), file.size(), viaSignature));
  }
}

// A broken header must come back as a refusal, not end the program.
TEST(JpegDecode, BrokenFilesAreRefused) {
  std::vector<uint8_t> file = writeJpeg(16, 16, 3, 0x808080);
  Image img;
  img.width = 4;
  EXPECT_FALSE(platform::decodeJpeg(file.data(), 2, img));
  EXPECT_FALSE(platform::decodeJpeg(file.data(), 30, img));
  std::vector<uint8_t> bad = file;
  // Keeps the two-byte start marker and wipes what follows, including the quantisation tables and
  // the frame header with the size.
  for (size_t i = 2; i < 200 && i < bad.size(); ++i) bad[i] = 0xFF;
  EXPECT_FALSE(platform::decodeJpeg(bad.data(), bad.size(), img));
  EXPECT_EQ(img.width, 4);
}

// Every scan of a progressive file goes over the whole picture, so a small
// file of hundreds of scans would keep a large picture's decoder busy for
// minutes: such a file is refused, while honest progressions decode.
TEST(JpegDecode, ProgressiveFilesOfHundredsOfScansAreRefused) {
  struct Case {
    const char* what;
    int components;
    Progression progression;
    int passes;
    bool decodes;
  } cases[] = {
      {"baseline colour", 3, Progression::Baseline, 0, true},
      {"the usual colour progression", 3, Progression::Simple, 0, true},
      {"the usual grey progression", 1, Progression::Simple, 0, true},
      {"64 single-coefficient scans", 1, Progression::Script, 1, true},
      {"640 scans", 1, Progression::Script, 10, false},
  };
  for (const Case& c : cases) {
    // The script is used by the Script cases alone; the others pass 0 and get an empty one. It is
    // a temporary that lives until this statement ends, long enough for writeJpeg.
    const std::vector<uint8_t> file =
        writeJpeg(64, 32, c.components, 0x5A5A5A, c.progression, singleCoefficientScans(c.passes));
    ASSERT_FALSE(file.empty()) << c.what;
    Image img;
    EXPECT_EQ(platform::decodeJpeg(file.data(), file.size(), img), c.decodes) << c.what;
    if (c.decodes) {
      EXPECT_EQ(img.width, 64) << c.what;
      for (uint32_t p : img.pixels) ASSERT_TRUE(near(p, 0xFF5A5A5A, 3)) << c.what << std::hex << p;
    }
  }
}

TEST(ImageDecode, UnknownSignatureIsRefused) {
  const uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  Image img;
  EXPECT_FALSE(platform::decodeImage(junk, sizeof junk, img));
  EXPECT_FALSE(platform::decodeImage(nullptr, 0, img));
  EXPECT_FALSE(platform::loadImageFile(testsupport::makeTempDir("png") + "/no-such-file.png", img));
}

// The texture loader sizes a picture by its header before decoding it: the
// probe gives the size the decoder will give, from the header alone, and
// refuses what the decoder refuses outright.
TEST(ImageProbe, HeaderGivesTheDecodedSizeAndRefusesWhatTheDecoderRefuses) {
  const testdata::Canvas canvas(5, 3, 0xFF336699u);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    // 54 is the 14-byte file header plus the 40-byte info header, 128 the DDS magic plus its
    // 124-byte header, 33 the PNG signature plus IHDR. Zero skips the prefix check for JPEG, whose
    // frame header follows segments of varying length.
    size_t headerBytes;  // a prefix the size is already known from
  };
  const Case cases[] = {
      {"bmp", testdata::encodeBmp(canvas), 54},
      {"dds", testdata::encodeDds(canvas), 128},
      {"png", writePng({"rgb8", PNG_COLOR_TYPE_RGB, 8, 3}, std::vector<uint8_t>(18, 7)), 33},
      {"jpeg", writeJpeg(20, 10, 3, 0x3080C0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image img;
    ASSERT_TRUE(platform::decodeImage(c.file.data(), c.file.size(), img));
    int width = 0, height = 0;
    ASSERT_TRUE(platform::probeImage(c.file.data(), c.file.size(), width, height));
    EXPECT_EQ(width, img.width);
    EXPECT_EQ(height, img.height);
    if (c.headerBytes != 0) {
      // Cleared so that the sizes from the full probe cannot satisfy the checks on the prefix.
      width = height = 0;
      EXPECT_TRUE(platform::probeImage(c.file.data(), c.headerBytes, width, height));
      EXPECT_EQ(width, img.width);
      EXPECT_EQ(height, img.height);
    }
    EXPECT_FALSE(platform::probeImage(c.file.data(), 2, width, height));
  }

  // Past kMaxImageSide, or nothing at all.
  testdata::Canvas wide(8193, 1);
  std::vector<uint8_t> bmp = testdata::encodeBmp(wide);
  std::vector<uint8_t> dds = testdata::encodeDds(wide);
  int width = 0, height = 0;
  EXPECT_FALSE(platform::probeImage(bmp.data(), bmp.size(), width, height));
  EXPECT_FALSE(platform::probeImage(dds.data(), dds.size(), width, height));
  std::vector<uint8_t> png = writePng({"rgb8", PNG_COLOR_TYPE_RGB, 8, 3}, std::vector<uint8_t>(18, 7));
  // Width is the first IHDR field: 8 signature bytes, 4 of length and 4 of chunk type put it at
  // byte 16.
  for (int i = 16; i < 20; ++i) png[i] = 0;  // width 0
  EXPECT_FALSE(platform::probeImage(png.data(), png.size(), width, height));
  const uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  EXPECT_FALSE(platform::probeImage(junk, sizeof junk, width, height));
  EXPECT_FALSE(platform::probeImage(nullptr, 0, width, height));
  // Still 0 after the refusals, so the probe did not store the 8193 it met in the oversized files.
  EXPECT_EQ(width, 0);
}

}  // namespace
