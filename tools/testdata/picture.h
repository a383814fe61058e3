// Pictures for the stand-in data set: an ARGB canvas, a 5 x 7 bitmap font,
// and writers for 24-bit BMP and uncompressed A8R8G8B8 DDS.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testdata {

// Drawing happens on an in-memory grid of 32-bit ARGB pixels, which is then turned into the bytes
// of a BMP or DDS file. Colours travel as float triples and may leave the 0 to 1 range on the way,
// since they are clamped only when packed into a pixel. Text goes from a character lookup through
// one scaled drawing routine to clipped pixel writes, so it may run over the edge. The rim pass
// looks for fully opaque pixels and so has to run after the drawing.
struct Rgb {
  float r, g, b;
};

// The buffer holds width * height entries, addressed as y * width + x. Changing width or height
// without rebuilding pixels breaks that indexing. The default fill is fully transparent black.
struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-first

  Canvas(int w, int h, uint32_t fill = 0x00000000u) : width(w), height(h), pixels(size_t(w) * h, fill) {}

  // Writes outside the picture are dropped, so callers can draw across an edge without testing
  // first.
  void set(int x, int y, uint32_t argb) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * width + x] = argb;
  }
  // No bounds check here: the caller must keep x and y inside the picture.
  uint32_t get(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Clamps before the conversion, because a value above 255 would wrap in uint8_t. Rounds to
// nearest: 0.5 gives 127.5 and becomes 128.
inline uint8_t toByte(float v) {
  v = std::min(1.0f, std::max(0.0f, v));
  return uint8_t(std::lround(v * 255.0f));
}

inline uint32_t argb(float a, Rgb c) {
  return (uint32_t(toByte(a)) << 24) | (uint32_t(toByte(c.r)) << 16) | (uint32_t(toByte(c.g)) << 8) |
         uint32_t(toByte(c.b));
}

// Does not clamp: a factor above 1 may push a channel past 1, and toByte cuts it later.
inline Rgb scaled(Rgb c, float k) { return {c.r * k, c.g * k, c.b * k}; }

// A fixed LCG: the data set must come out the same on every run.
struct Lcg {
  uint32_t state;
  explicit Lcg(uint32_t seed) : state(seed) {}
  uint32_t next() {
    state = state * 1664525u + 1013904223u;
    // The lowest bits of a generator with a power-of-two modulus repeat quickly, so eight are
    // dropped and 24 remain.
    return state >> 8;
  }
  // Both ends can occur: 0 gives 0.0 and 65535 gives 1.0.
  float unit() { return float(next() & 0xFFFFu) / 65535.0f; }
};

// ---- Font ---------------------------------------------------------------------
constexpr int kGlyphW = 5;
constexpr int kGlyphH = 7;

// Each row string holds kGlyphW characters, with '#' for ink. The drawing loop indexes them by
// column without checking the length.
struct Glyph {
  char ch;
  const char* rows[kGlyphH];
};

// Exact-case search: 'x' has its own glyph, other lower-case letters have none. The result points
// into a static table and stays valid, but test it for null before use.
inline const Glyph* findGlyph(char ch) {
  static const Glyph kGlyphs[] = {
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
      {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
      {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
      {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
      {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
      {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
      {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
      {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
      {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
      {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
      {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
      {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
      {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
      {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
      {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
      {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
      {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
      {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
      {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
      {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
      {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
      {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
      {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
      {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
      {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
      {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
      {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
      {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
      {'#', {".#.#.", ".#.#.", "#####", ".#.#.", "#####", ".#.#.", ".#.#."}},
      {'$', {"..#..", ".####", "#.#..", ".###.", "..#.#", "####.", "..#.."}},
      {'%', {"##...", "##..#", "...#.", "..#..", ".#...", "#..##", "...##"}},
      {'&', {".##..", "#..#.", "#.#..", ".#...", "#.#.#", "#..#.", ".##.#"}},
      {'@', {".###.", "#...#", "#.###", "#.#.#", "#.###", "#....", ".###."}},
      {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
      {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
      {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
      {'x', {".....", ".....", "#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
      {'<', {"...#.", "..##.", ".####", "#####", ".####", "..##.", "...#."}},
      {'>', {".#...", ".##..", "####.", "#####", "####.", ".##..", ".#..."}},
  };
  for (const Glyph& g : kGlyphs) {
    if (g.ch == ch) return &g;
  }
  return nullptr;  // space and anything unknown draw nothing
}

// Draws text with each font pixel an sx x sy block, top-left at (x, y).
inline void drawTextScaled(Canvas& c, const std::string& text, int x, int y, int sx, int sy, Rgb top,
                           Rgb bottom) {
  for (size_t i = 0; i < text.size(); ++i) {
    const Glyph* g = findGlyph(text[i]);
    if (!g) continue;
    // The position comes from the index, so a skipped character still takes up its cell. The extra
    // column is the gap: at sx = 4 letters start 24 pixels apart.
    const int gx = x + int(i) * (kGlyphW + 1) * sx;
    for (int row = 0; row < kGlyphH; ++row) {
      // Runs from 0 in the top row to 1 in the bottom row, so row 3 gets the midpoint of the two
      // colours.
      const float t = float(row) / float(kGlyphH - 1);
      const Rgb col = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                       top.b + (bottom.b - top.b) * t};
      for (int column = 0; column < kGlyphW; ++column) {
        if (g->rows[row][column] != '#') continue;
        for (int dy = 0; dy < sy; ++dy) {
          for (int dx = 0; dx < sx; ++dx) {
            // A lighter upper-left edge on each block gives the strokes some relief.
            const bool edge = dx == 0 || dy == 0;
            // At scale 1 dx and dy are both 0, so the whole glyph counts as edge and is lightened.
            // White strokes show no relief, as the extra brightness is clamped.
            c.set(gx + column * sx + dx, y + row * sy + dy, argb(1.0f, edge ? scaled(col, 1.15f) : col));
          }
        }
      }
    }
  }
}

inline void drawText(Canvas& c, const std::string& text, int x, int y, int scale, Rgb top, Rgb bottom) {
  drawTextScaled(c, text, x, y, scale, scale, top, bottom);
}

// Leaves out the gap after the last letter: two letters at scale 2 take (2 * 6 - 1) * 2 = 22
// pixels. Without the empty case the result would be -scale.
inline int textWidth(const std::string& text, int scale) {
  return text.empty() ? 0 : (int(text.size()) * (kGlyphW + 1) - 1) * scale;
}

// Centred, as tall as the picture allows; long words get narrower letters
// rather than smaller ones, so every word of a menu reads at the same height.
inline void drawTextCentred(Canvas& c, const std::string& text, Rgb top, Rgb bottom) {
  // In a 256 x 64 picture the height limit is 51 rows, so sy becomes 7 (49 rows). START then also
  // gets sx = 7 (203 of at most 230 columns), while ONLY BOSS stops at sx = 4 (212).
  int sy = 1;
  while (kGlyphH * (sy + 1) <= c.height * 8 / 10) ++sy;
  int sx = 1;
  while (sx < sy && textWidth(text, sx + 1) <= c.width * 9 / 10) ++sx;
  // Text too wide even at sx = 1 gives a negative x, and set clips both ends.
  const int x = (c.width - textWidth(text, sx)) / 2;
  const int y = (c.height - kGlyphH * sy) / 2;
  drawTextScaled(c, text, x, y, sx, sy, top, bottom);
}

// A half-covered dark rim around every drawn pixel, for pictures drawn with
// alpha blending: the strokes then blend into what lies behind them.
inline void addAlphaRim(Canvas& c) {
  const Canvas src = c;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // A pixel with any alpha is kept, so the rim never covers something already drawn.
      if (src.get(x, y) >> 24) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy) {
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          // The bounds test must come before get. Only alpha 255 attracts a rim and rim pixels
          // have 128, so the rim stays one pixel wide, diagonals included, and a second call
          // changes nothing.
          near = nx >= 0 && ny >= 0 && nx < c.width && ny < c.height && (src.get(nx, ny) >> 24) == 255;
        }
      }
      if (near) c.set(x, y, argb(0.5f, {0.1f, 0.1f, 0.2f}));
    }
  }
}

// ---- Writers ---------------------------------------------------------------------
inline void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFFu);
  put16(out, v >> 16);
}

// 24-bit uncompressed, bottom-up, plain BITMAPINFOHEADER. Alpha is dropped.
inline std::vector<uint8_t> encodeBmp(const Canvas& c) {
  // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, so the row takes 16.
  const uint32_t rowBytes = (uint32_t(c.width) * 3 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * uint32_t(c.height);
  std::vector<uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // File size: a 14-byte file header and a 40-byte info header, then the rows. The same 54 is
  // written below as the offset of the pixel data.
  put32(out, 54 + imageBytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, uint32_t(c.width));
  // A positive height declares the rows bottom-up, which is why the loop below starts at the last
  // row.
  put32(out, uint32_t(c.height));
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // BI_RGB
  put32(out, imageBytes);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = c.height - 1; y >= 0; --y) {
    // Remembers where the row begins, so the padding loop counts this row's bytes alone.
    size_t start = out.size();
    for (int x = 0; x < c.width; ++x) {
      const uint32_t p = c.get(x, y);
      out.push_back(uint8_t(p));
      out.push_back(uint8_t(p >> 8));
      out.push_back(uint8_t(p >> 16));
    }
    while (out.size() - start < rowBytes) out.push_back(0);
  }
  return out;
}

// Uncompressed A8R8G8B8 with an alpha channel, one level.
inline std::vector<uint8_t> encodeDds(const Canvas& c) {
  std::vector<uint8_t> out;
  out.reserve(128 + c.pixels.size() * 4);
  put32(out, 0x20534444u);  // "DDS "
  put32(out, 124);
  put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000);  // CAPS HEIGHT WIDTH PITCH PIXELFORMAT
  put32(out, uint32_t(c.height));
  put32(out, uint32_t(c.width));
  put32(out, uint32_t(c.width) * 4);
  put32(out, 0);  // depth
  put32(out, 0);  // mip levels
  // Reserved words. They must be written, or the later fields would move from their fixed offsets.
  for (int i = 0; i < 11; ++i) put32(out, 0);
  put32(out, 32);
  put32(out, 0x1 | 0x40);  // DDPF_ALPHAPIXELS | DDPF_RGB
  put32(out, 0);
  put32(out, 32);
  // The red, green, blue and alpha masks match the canvas's 0xAARRGGBB layout, so pixels can be
  // written unchanged.
  put32(out, 0x00ff0000u);
  put32(out, 0x0000ff00u);
  put32(out, 0x000000ffu);
  put32(out, 0xff000000u);
  put32(out, 0x1000);  // DDSCAPS_TEXTURE
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  put32(out, 0);
  // Rows run from the top, as in the canvas, and 4-byte pixels need no padding.
  for (uint32_t p : c.pixels) put32(out, p);
  return out;
}

}  // namespace testdata
