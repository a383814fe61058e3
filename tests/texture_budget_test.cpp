// The texture memory budget: a device counts what its textures hold, a
// picture past the budget is refused from its header before it is decoded,
// and a released texture gives its bytes back.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/paths.h"

// This program's operator new keeps the largest single request, so a test can
// tell that a refused picture never had its pixels allocated. (Out of line,
// so the compiler does not pair a new it sees with the free below it.)
namespace {
std::atomic<size_t> largestAllocation{0};

[[gnu::noinline]] void* allocate(size_t bytes) {
  size_t seen = largestAllocation.load();
  while (bytes > seen && !largestAllocation.compare_exchange_weak(seen, bytes)) {
  }
  return std::malloc(bytes ? bytes : 1);
}

[[gnu::noinline]] void deallocate(void* p) { std::free(p); }
}  // namespace

void* operator new(size_t bytes) {
  if (void* p = allocate(bytes)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t bytes) { return operator new(bytes); }
void* operator new(size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void operator delete(void* p) noexcept { deallocate(p); }
void operator delete[](void* p) noexcept { deallocate(p); }
void operator delete(void* p, size_t) noexcept { deallocate(p); }
void operator delete[](void* p, size_t) noexcept { deallocate(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { deallocate(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { deallocate(p); }

namespace {

using platform::RecordingDevice;
using platform::Texture;

// A 64 x 64 picture with its mip chain down to 1 x 1, four bytes a pixel.
constexpr uint64_t kChain64 = 4 * (4096 + 1024 + 256 + 64 + 16 + 4 + 1);

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              std::streamsize(bytes.size()));
}

void put32(std::vector<uint8_t>& out, uint32_t v, bool bigEndian) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (bigEndian ? 24 - 8 * i : 8 * i)));
}

// An RLE8 bitmap of side x side whose only run is "end of picture": its
// decoder fills the whole picture with the first palette entry.
std::vector<uint8_t> emptyRleBmp(uint32_t side) {
  std::vector<uint8_t> b = {'B', 'M'};
  put32(b, 60, false);
  put32(b, 0, false);
  put32(b, 14 + 40 + 4, false);  // pixels after one palette entry
  for (uint32_t v : {40u, side, side}) put32(b, v, false);
  b.insert(b.end(), {1, 0, 8, 0});  // planes, bits
  for (uint32_t v : {1u, 2u, 0u, 0u, 1u, 0u}) put32(b, v, false);  // RLE8 ... one colour
  b.insert(b.end(), {0x20, 0x40, 0x60, 0, 0, 1});
  return b;
}

void pngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, uint32_t(data.size()), true);
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))), true);
}

// A PNG whose header says side x side RGBA, with the pixels of one row only.
std::vector<uint8_t> oneRowPng(uint32_t side) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> header;
  put32(header, side, true);
  put32(header, side, true);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  pngChunk(b, "IHDR", header);
  std::vector<uint8_t> row(1 + size_t(side) * 4, 0);
  std::vector<uint8_t> packed(compressBound(uLong(row.size())));
  uLongf packedSize = uLongf(packed.size());
  compress(packed.data(), &packedSize, row.data(), uLong(row.size()));
  packed.resize(packedSize);
  pngChunk(b, "IDAT", packed);
  pngChunk(b, "IEND", {});
  return b;
}

std::string budgetLine(const std::string& path, int side, const std::string& budget) {
  const std::string size = std::to_string(side) + " x " + std::to_string(side);
  return path + ": not loaded: the picture (" + size + ") would take the textures past their " +
         budget + "\n";
}

TEST(TextureBudget, TexturePastTheBudgetIsNotMadeAndReleasedOnesGiveTheirBytesBack) {
  const std::string dir = testsupport::makeTempDir("budget");
  const std::string a = dir + "/a.bmp", b = dir + "/b.bmp", c = dir + "/c.bmp";
  for (const std::string& path : {a, b, c}) testsupport::writeBmp(path, 64, 64);
  RecordingDevice device;
  device.setTextureBudget(48 << 10);  // two of them, not three
  Texture* ta = nullptr;
  Texture* tb = nullptr;
  ASSERT_TRUE(platform::createTextureFromFileEx(&device, a.c_str(), &ta));
  ASSERT_TRUE(platform::createTextureFromFile(&device, b.c_str(), &tb));
  EXPECT_EQ(device.textureBytes(), 2 * kChain64);

  Texture previous;
  Texture* slot = &previous;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(platform::createTextureFromFileEx(&device, c.c_str(), &slot));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), budgetLine(c, 64, "48 KiB"));
  EXPECT_EQ(slot, &previous);
  EXPECT_EQ(device.textureBytes(), 2 * kChain64);

  platform::releaseTexture(&device, ta);
  EXPECT_EQ(device.textureBytes(), kChain64);
  ASSERT_TRUE(platform::createTextureFromFileEx(&device, c.c_str(), &slot));
  EXPECT_EQ(device.textureBytes(), 2 * kChain64);
  platform::releaseTexture(&device, tb);
  platform::releaseTexture(&device, slot);
  EXPECT_EQ(device.textureBytes(), 0u);

  // A texture that fills the budget exactly fits; nothing fits after it.
  RecordingDevice exact;
  exact.setTextureBudget(kChain64);
  ASSERT_TRUE(platform::createTextureFromFileEx(&exact, a.c_str(), &ta));
  testing::internal::CaptureStderr();
  Texture* none = nullptr;
  EXPECT_FALSE(platform::createTextureFromFileEx(&exact, b.c_str(), &none));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), budgetLine(b, 64, "21844 bytes"));
  EXPECT_EQ(exact.textureBytes(), kChain64);
  platform::releaseTexture(&exact, ta);
}

// Headers that ask for 8192 x 8192 in files of a few bytes: the size is read
// from the header and refused before any pixel is allocated (the RLE bitmap
// would even decode, to 256 MiB of one colour).
TEST(TextureBudget, HugePictureIsRefusedFromItsHeaderBeforeDecoding) {
  const std::string dir = testsupport::makeTempDir("budget");
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"rle.bmp", emptyRleBmp(8192)}, {"one_row.png", oneRowPng(8192)}};
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    writeFile(path, c.bytes);
    RecordingDevice device;
    device.setTextureBudget(1 << 20);
    Texture* slot = nullptr;
    largestAllocation = 0;
    testing::internal::CaptureStderr();
    const bool made = platform::createTextureFromFile(&device, path.c_str(), &slot);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(largestAllocation.load(), size_t(1) << 20) << c.name;
    EXPECT_FALSE(made) << c.name;
    EXPECT_EQ(slot, nullptr) << c.name;
    EXPECT_EQ(said, budgetLine(path, 8192, "1 MiB"));
    EXPECT_EQ(device.textureBytes(), 0u) << c.name;
    platform::releaseTexture(&device, slot);
  }
}

}  // namespace
