// The stand-in pictures, chosen by file name.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/testdata/picture.h"

namespace testdata {

// Turns a picture's path into a finished canvas by matching the file name against known names and
// prefixes. The first matching test wins, so narrow names have to stand before prefixes that would
// also take them, and a name that fits nothing is drawn as a word. Shapes are computed pixel by
// pixel from fixed formulas and a fixed random seed, so the same path gives the same picture.
// Names are compared byte by byte, so the path must use the same encoding as the literals here.
inline bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
inline bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Cuts the directory first, so a dot in a folder name does no harm, then only the last extension:
// "爆発1.7.bmp" becomes "爆発1.7", keeping the frame number. Only '/' counts as a separator.
inline std::string baseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string b = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = b.rfind('.');
  return dot == std::string::npos ? b : b.substr(0, dot);
}

constexpr Rgb kWhite = {1.0f, 1.0f, 1.0f};

// The number in a name like "爆発1.7" or "ring6" after the given prefix.
inline int numberAfter(const std::string& s, const std::string& prefix) {
  // A missing prefix and a prefix without digits both give 0, so callers can't tell these from a
  // real 0.
  const size_t at = s.find(prefix);
  if (at == std::string::npos) return 0;
  return std::atoi(s.c_str() + at + prefix.size());
}

// Soft round sprite: colour c, radius r (fraction of the half size), bright
// core; alpha falls off toward the rim so the edge blends.
inline Canvas glowSprite(int w, int h, Rgb c, float core, float rimSoftness) {
  Canvas img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Distances are taken at pixel centres and scaled to each half size, so d = 1 is an ellipse
      // touching all four sides and a non-square sprite is stretched.
      const float dx = (x + 0.5f - w * 0.5f) / (w * 0.5f), dy = (y + 0.5f - h * 0.5f) / (h * 0.5f);
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1.0f) continue;
      // Opaque until 1 - rimSoftness, then a straight fade: with 0.35 the fade starts at d = 0.65
      // and reaches half at 0.825. rimSoftness must be above 0.
      const float a = std::fmin(1.0f, (1.0f - d) / rimSoftness);
      // White is strongest in the middle and gone at d = core. A core of 0 turns it off, and the
      // division is then never reached.
      const float white = d < core ? 1.0f - d / core : 0.0f;
      const Rgb col = {c.r + (1.0f - c.r) * white, c.g + (1.0f - c.g) * white, c.b + (1.0f - c.b) * white};
      // The colour darkens with alpha, down to 35 percent at the rim.
      img.set(x, y, argb(a, scaled(col, 0.35f + 0.65f * a)));
    }
  }
  return img;
}

// A vertical beam: bright centre line fading to the sides.
inline Canvas beam(int w, int h, Rgb c, float width) {
  Canvas img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Measured in beam half-widths: with width 0.8, the outer fifth on either side stays
      // transparent.
      const float dx = std::fabs((x + 0.5f - w * 0.5f) / (w * 0.5f)) / width;
      if (dx >= 1.0f) continue;
      const float k = 1.0f - dx * dx;
      // Brightness swings between 0.7 and 1.0 about every 16 rows, which gives the beam a pulse
      // along its length.
      const float ripple = 0.85f + 0.15f * std::sin(float(y) * 0.4f);
      const float white = dx < 0.3f ? 1.0f - dx / 0.3f : 0.0f;
      const Rgb col = {c.r + (1.0f - c.r) * white, c.g + (1.0f - c.g) * white, c.b + (1.0f - c.b) * white};
      // Colour is multiplied by k as well as alpha, so the sides still fade to black when the
      // alpha is dropped.
      img.set(x, y, argb(k, scaled(col, k * ripple)));
    }
  }
  return img;
}

inline Canvas ringPicture(int n) {
  static const Rgb kColours[] = {{0.3f, 0.8f, 1.0f}, {1.0f, 0.6f, 0.2f}, {0.6f, 1.0f, 0.4f},
                                 {1.0f, 0.3f, 0.8f}, {1.0f, 1.0f, 0.5f}};
  // n must not be negative, as the remainder indexes the table directly.
  const Rgb c = kColours[n % 5];
  // The two remainders vary separately: n = 6 gives radius 0.6 and half 0.06, a band from 0.54 to
  // 0.66. The largest reach is 0.75 + 0.12 = 0.87, so the ring is never cut off.
  const float radius = 0.55f + 0.05f * float(n % 5), half = 0.06f + 0.03f * float(n % 3);
  Canvas img(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float dx = (x + 0.5f - 64.0f) / 64.0f, dy = (y + 0.5f - 64.0f) / 64.0f;
      const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - radius) / half;
      if (d >= 1.0f) continue;
      const float k = 1.0f - d * d;
      img.set(x, y, argb(k, scaled(c, k)));
    }
  }
  return img;
}

// One frame of an explosion flip-book: a fireball that grows and fades.
inline Canvas explosionFrame(int book, int frame, int frames) {
  // Frames count from 1, and frames must be at least 2 to avoid dividing by zero. The first frame
  // gives t = 0, the last t = 1.
  const float t = float(frame - 1) / float(frames - 1);
  // The square root makes the ball grow fast at first: a quarter of the way through, the radius is
  // already 0.6 on its way from 0.25 to 0.95.
  const float radius = 0.25f + 0.7f * std::sqrt(t);
  const float bright = 1.0f - 0.85f * t;
  const Rgb hot = book == 1 ? Rgb{1.0f, 0.95f, 0.6f} : Rgb{0.7f, 0.9f, 1.0f};
  const Rgb cool = book == 1 ? Rgb{0.9f, 0.3f, 0.05f} : Rgb{0.3f, 0.2f, 0.9f};
  Canvas img(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float dx = (x + 0.5f - 32.0f) / 32.0f, dy = (y + 0.5f - 32.0f) / 32.0f;
      const float angle = std::atan2(dy, dx);
      // Seven bumps around the rim. Adding the frame number to the phase turns them from frame to
      // frame, and they deepen as t rises.
      const float lobes = 1.0f + 0.12f * std::sin(angle * 7.0f + float(frame)) * (0.3f + t);
      const float d = std::sqrt(dx * dx + dy * dy) / (radius * lobes);
      if (d >= 1.0f) continue;
      // The centre burns out as the ball grows: a hollow shell late in the book.
      const float shell = t > 0.5f ? std::fmin(1.0f, d / (t - 0.3f)) : 1.0f;
      // In the last frame shell is d / 0.7, so brightness drops to nothing at the centre.
      const float k = (1.0f - d * d) * bright * shell;
      const Rgb col = {cool.r + (hot.r - cool.r) * (1.0f - d), cool.g + (hot.g - cool.g) * (1.0f - d),
                       cool.b + (hot.b - cool.b) * (1.0f - d)};
      img.set(x, y, argb(k, scaled(col, k)));
    }
  }
  return img;
}

inline Canvas starfield() {
  Canvas img(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) img.set(x, y, argb(1.0f, {0.0f, 0.0f, 0.05f + 0.05f * float(y) / 256.0f}));
  }
  // The seed and the order of the draws (x, y, brightness) fix the star pattern; an added or moved
  // draw changes all the stars after it.
  Lcg rng(2024);
  for (int i = 0; i < 260; ++i) {
    const int x = int(rng.next() % 256), y = int(rng.next() % 256);
    const float b = 0.35f + 0.65f * rng.unit();
    // The first test wins where both fit, so star 35 gets the warm tint.
    const Rgb tint = (i % 7 == 0) ? Rgb{1.0f, 0.85f, 0.6f} : (i % 5 == 0) ? Rgb{0.7f, 0.8f, 1.0f} : kWhite;
    img.set(x, y, argb(1.0f, scaled(tint, b)));
    if (b > 0.9f) {  // a few bright stars with a cross
      const uint32_t dim = argb(1.0f, scaled(tint, b * 0.45f));
      // Arms that fall off the picture are dropped by set, not wrapped to the other side.
      img.set(x + 1, y, dim);
      img.set(x - 1, y, dim);
      img.set(x, y + 1, dim);
      img.set(x, y - 1, dim);
    }
  }
  return img;
}

inline Canvas vortex() {
  Canvas img(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float dx = (x + 0.5f - 64.0f) / 64.0f, dy = (y + 0.5f - 64.0f) / 64.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d >= 1.0f) continue;
      // Three arms. The 9 * d term shifts the phase with distance, twisting each arm by 3 radians
      // from centre to rim.
      const float arms = 0.5f + 0.5f * std::cos(3.0f * std::atan2(dy, dx) + 9.0f * d);
      // The last factor fades the middle in up to d = 1/6, where the arms would otherwise run
      // together in a bright spot.
      const float k = arms * (1.0f - d) * std::fmin(1.0f, d * 6.0f);
      img.set(x, y, argb(k, scaled({0.6f, 0.4f, 1.0f}, k * 1.4f)));
    }
  }
  return img;
}

// A horizontal gauge bar, bright in the middle row.
inline Canvas meterBar(Rgb c) {
  Canvas img(64, 16);
  for (int y = 0; y < 16; ++y) {
    // Rows 7 and 8 lie equally close to the middle and reach 0.96; the top and bottom rows get
    // 0.44. Along x the bar brightens from 70 to 100 percent.
    const float k = 1.0f - std::fabs((y + 0.5f - 8.0f) / 8.0f) * 0.6f;
    for (int x = 0; x < 64; ++x) img.set(x, y, argb(1.0f, scaled(c, k * (0.7f + 0.3f * float(x) / 63.0f))));
  }
  return img;
}

inline Canvas frameOutline(int w, int h, Rgb c) {
  Canvas img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Two pixels thick; the inside keeps its zero alpha, so what lies behind shows through.
      if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) img.set(x, y, argb(1.0f, c));
    }
  }
  return img;
}

inline Canvas arrow(bool left) {
  Canvas img(32, 32);
  drawText(img, left ? "<" : ">", 1, 2, 4, {1.0f, 1.0f, 0.4f}, {1.0f, 0.6f, 0.1f});
  return img;
}

inline Canvas wordPicture(const std::string& word, int w, int h, Rgb top, Rgb bottom) {
  Canvas img(w, h);
  drawTextCentred(img, word, top, bottom);
  return img;
}

// What a menu or banner picture says, from its file name.
inline std::string wordFor(const std::string& base) {
  // These names come before the "mozi_" rule, which would otherwise take the rest of the name as
  // it is spelled, without the space.
  if (base == "mozi_hidann") return "HIDAN";
  if (base == "mozi_ONLYBOSS") return "ONLY BOSS";
  if (base == "mozi_POWERSHOT") return "POWER SHOT";
  if (base.rfind("option_", 0) == 0) return base.substr(7);
  if (base.rfind("mozi_", 0) == 0) return base.substr(5);
  std::string up;
  // Upper case is needed because the font has almost no lower-case letters. The cast matters:
  // toupper is undefined for negative char values, which bytes of non-ASCII names can be.
  for (char ch : base) up += char(std::toupper(static_cast<unsigned char>(ch)));
  return up;
}

inline Canvas makePicture(const std::string& path) {
  const std::string base = baseName(path);
  // Letter set: one glyph per picture.
  if (contains(path, "/文字/")) {
    // Drops the first five bytes of the name; substr throws if there are fewer. Names such as
    // "ten" and "hatena" then stand for punctuation.
    std::string glyph = base.substr(5);
    if (glyph == "ten") glyph = ".";
    if (glyph == "hatena") glyph = "?";
    Canvas img(32, 32);
    // At scale 4 a glyph covers 20 x 28 pixels, which fits the 32 x 32 picture.
    drawText(img, glyph.substr(0, 1), 1, 2, 4, kWhite, {0.5f, 0.8f, 1.0f});
    return img;
  }
  if (base == "逆矢印") return arrow(true);
  if (base == "矢印") return arrow(false);
  if (base == "title") {
    Canvas img(256, 128);
    // At scale 8 the title is 232 pixels wide, so it starts at x = 12 and ends at row 75, above
    // the line at row 90.
    drawText(img, "V.Q.R", 128 - textWidth("V.Q.R", 8) / 2, 20, 8, {0.6f, 0.9f, 1.0f}, {0.2f, 0.4f, 1.0f});
    for (int x = 24; x < 232; ++x) img.set(x, 90, argb(1.0f, {0.3f, 0.5f, 1.0f}));
    drawText(img, "STAND-IN DATA", 128 - textWidth("STAND-IN DATA", 1) / 2, 100, 1, kWhite, kWhite);
    return img;
  }
  if (base.rfind("suzi", 0) == 0) {  // digits for drawNumber
    Canvas img(32, 32);
    drawText(img, base.substr(4, 1), 1, 2, 4, kWhite, {1.0f, 0.9f, 0.4f});
    // Must follow the drawing, since the rim grows from the opaque strokes.
    addAlphaRim(img);
    return img;
  }
  if (base.rfind("mozi_kakeru", 0) == 0) {  // multiplier marks
    Canvas img(64, 32);
    // "mozi_kakeru16" becomes "x16", drawn with the font's lower-case x. This branch has to
    // precede the word fallback, which also handles "mozi_" names.
    drawTextCentred(img, "x" + base.substr(11), {1.0f, 1.0f, 0.5f}, {1.0f, 0.5f, 0.1f});
    addAlphaRim(img);
    return img;
  }
  if (contains(path, "爆発/")) {
    const int book = contains(base, "爆発2") ? 2 : 1;
    // The frame number follows the first dot: "爆発1.7" gives 7. It has to be 1 or more for
    // explosionFrame.
    const int frame = std::atoi(base.c_str() + base.find('.') + 1);
    return explosionFrame(book, frame, book == 1 ? 20 : 16);
  }
  if (base.rfind("teki_tama", 0) == 0) {  // enemy bullets, alpha edge
    static const Rgb kColours[] = {{1.0f, 0.3f, 0.3f}, {1.0f, 0.6f, 0.1f}, {1.0f, 1.0f, 0.3f}, {0.4f, 1.0f, 0.4f},
                                   {0.3f, 0.9f, 1.0f}, {0.4f, 0.5f, 1.0f}, {0.9f, 0.4f, 1.0f}, {1.0f, 0.5f, 0.8f},
                                   {1.0f, 1.0f, 1.0f}, {0.6f, 1.0f, 0.9f}};
    const int n = std::atoi(base.c_str() + 9);
    // Green rises with the number: 200 gives 0.5, 205 gives 1.0, and higher numbers are clamped
    // there.
    if (n >= 200) return glowSprite(32, 32, {1.0f, 0.5f + 0.1f * float(n - 200), 0.2f}, 0.35f, 0.5f);
    // Colours repeat after ten, but the white core keeps growing: 12 uses the third colour with a
    // core of 0.66.
    return glowSprite(32, 32, kColours[n % 10], 0.3f + 0.03f * float(n), 0.35f);
  }
  if (base.rfind("ring", 0) == 0) return ringPicture(numberAfter(base, "ring"));
  if (base == "haikei_uchiu") return starfield();
  if (base == "S108") return vortex();
  if (base == "Bアイコン") {
    // Core 0 leaves out the white centre, so the white letter stands out.
    Canvas img = glowSprite(32, 32, {0.2f, 0.5f, 1.0f}, 0.0f, 0.2f);
    drawText(img, "B", 11, 9, 2, kWhite, kWhite);
    return img;
  }
  if (base == "枠") return frameOutline(64, 16, kWhite);
  if (base == "枠2") return frameOutline(256, 16, {1.0f, 0.4f, 0.4f});
  if (base.rfind("メーター", 0) == 0) {
    // This digit is full-width and the next one ASCII; each has to match the file name exactly.
    if (endsWith(base, "１")) return meterBar({0.2f, 1.0f, 0.3f});
    if (endsWith(base, "2")) return meterBar({1.0f, 0.9f, 0.2f});
    return meterBar({1.0f, 0.3f, 0.2f});
  }
  if (base == "plate") {  // model texture: panel lines on grey
    Canvas img(64, 64);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const bool line = x % 16 == 0 || y % 16 == 0;
        const bool rivet = x % 16 == 3 && y % 16 == 3;
        // Seams every 16 pixels, a rivet near each panel's corner, and panels alternating between
        // 0.8 and 0.9. Four panels per side make the pattern continue when the texture repeats.
        const float k = line ? 0.45f : rivet ? 1.0f : 0.8f + 0.1f * float((x / 16 + y / 16) % 2);
        img.set(x, y, argb(1.0f, {k, k, k}));
      }
    }
    return img;
  }
  // Lasers and the ships' shots.
  if (contains(base, "ﾚｰｻﾞｰ先端")) return glowSprite(32, 32, {0.4f, 0.8f, 1.0f}, 0.4f, 0.5f);
  if (contains(base, "ﾚｰｻﾞｰオーラ")) return glowSprite(64, 64, {0.3f, 0.5f, 1.0f}, 0.1f, 0.9f);
  if (base == "ﾚｰｻﾞｰ") return beam(32, 128, {0.4f, 0.8f, 1.0f}, 0.8f);
  if (base.rfind("lazer3.", 0) == 0) return beam(32, 64, {0.3f + 0.15f * float(numberAfter(base, ".")), 0.6f, 1.0f}, 0.9f);
  // Has to come before the "ziki" prefix below, which would turn it into a round shot.
  if (base == "ziki1_lazer2") return beam(32, 128, {1.0f, 0.4f, 0.9f}, 0.6f);
  if (base.rfind("ziki", 0) == 0) {
    const int ship = base[4] - '0';
    const Rgb c = ship == 1 ? Rgb{0.4f, 0.7f, 1.0f} : ship == 2 ? Rgb{1.0f, 0.5f, 0.3f} : Rgb{0.4f, 1.0f, 0.5f};
    const int kind = numberAfter(base, "_tama");
    // Odd numbers give a narrow upright shot, even ones a round one; a name without "_tama" counts
    // as 0 and is round.
    return kind % 2 ? glowSprite(16, 32, c, 0.4f, 0.4f) : glowSprite(32, 32, c, 0.3f, 0.6f);
  }
  if (base == "s133") return glowSprite(64, 64, {0.5f, 1.0f, 0.6f}, 0.2f, 0.8f);
  if (base == "s95") return glowSprite(32, 32, {0.8f, 1.0f, 0.4f}, 0.3f, 0.6f);
  // Menu and banner words.
  Rgb top = kWhite, bottom = {0.5f, 0.7f, 1.0f};
  if (base == "start" || base == "option") bottom = {1.0f, 0.7f, 0.2f};
  if (base == "mozi_STAGE" || base == "mozi_CLEAR") {
    top = {1.0f, 1.0f, 0.6f};
    bottom = {1.0f, 0.5f, 0.1f};
  }
  return wordPicture(wordFor(base), 256, 64, top, bottom);
}

}  // namespace testdata
