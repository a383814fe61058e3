// Pictures built to cost their decoder far more than their size: an RLE8
// BMP of runs that overflow a tiny row again and again, and a PNG of packed
// text chunks. Run by hand:
//   build/picture_decode_bench
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx.h"

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// An 8 x 8 RLE8 BMP whose data is `runs` runs of 255 pixels each.
std::vector<uint8_t> overflowingRuns(size_t runs) {
  std::vector<uint8_t> out = {'B', 'M'};
  const uint32_t dataOffset = 14 + 40 + 256 * 4;
  put32(out, uint32_t(dataOffset + runs * 2));
  put32(out, 0);
  put32(out, dataOffset);
  put32(out, 40);
  put32(out, 8);
  put32(out, 8);
  put16(out, 1);
  put16(out, 8);
  put32(out, 1);  // BI_RLE8
  for (int i = 0; i < 5; ++i) put32(out, 0);
  for (int i = 0; i < 256; ++i) put32(out, uint32_t(i) * 0x010101u);
  for (size_t i = 0; i < runs; ++i) {
    out.push_back(0xFF);
    out.push_back(0x01);
  }
  return out;
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  putBig32(out, uint32_t(body.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  putBig32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

std::vector<uint8_t> deflated(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> packed(compressBound(uLong(raw.size())));
  uLongf size = uLongf(packed.size());
  compress2(packed.data(), &size, raw.data(), uLong(raw.size()), 9);
  packed.resize(size);
  return packed;
}

// A 16 x 16 grey PNG with `count` zTXt chunks, each unpacking to 8 MiB.
std::vector<uint8_t> packedTextChunks(int count) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  putBig32(header, 16);
  putBig32(header, 16);
  header.insert(header.end(), {8, 0, 0, 0, 0});
  chunk(out, "IHDR", header);
  std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  const std::vector<uint8_t> bomb = deflated(std::vector<uint8_t>(size_t(8) << 20, 'a'));
  text.insert(text.end(), bomb.begin(), bomb.end());
  for (int i = 0; i < count; ++i) chunk(out, "zTXt", text);
  chunk(out, "IDAT", deflated(std::vector<uint8_t>(16 * 17, 0)));
  chunk(out, "IEND", {});
  return out;
}

void OverflowingRleRuns(benchmark::State& state) {
  const std::vector<uint8_t> file = overflowingRuns(size_t(state.range(0)));
  for (auto _ : state) {
    platform::Image img;
    benchmark::DoNotOptimize(platform::decodeBmp(file.data(), file.size(), img));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
}
BENCHMARK(OverflowingRleRuns)->Arg(1 << 20)->Arg(5 << 20)->Unit(benchmark::kMillisecond);

void PackedTextChunks(benchmark::State& state) {
  const std::vector<uint8_t> file = packedTextChunks(int(state.range(0)));
  for (auto _ : state) {
    platform::Image img;
    benchmark::DoNotOptimize(platform::decodePng(file.data(), file.size(), img));
  }
}
BENCHMARK(PackedTextChunks)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
