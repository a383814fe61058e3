// The stand-in models, chosen by file name. Sizes are in model units before
// the game's own per-type scaling: ships about 0.6 long, ordinary enemies and
// parts about 0.8 across, boss bodies about 0.5 (their draw scales of 2.5 to
// 6 make them several units wide, around their hit circles).
#pragma once

#include <cstdlib>
#include <string>

#include "tools/testdata/picture.h"
#include "tools/testdata/pictures.h"
#include "tools/testdata/xfile.h"

namespace testdata {

// Our own model texture, named by a few materials.
inline const char* modelTexturePath() { return "Xファイルテクスチャー/plate.bmp"; }
inline const char* laserTexturePath() { return "Xファイルテクスチャー/ﾚｰｻﾞｰ.bmp"; }

inline Rgb paletteColour(int n) {
  static const Rgb kPalette[] = {
      {0.9f, 0.25f, 0.2f}, {0.95f, 0.6f, 0.15f}, {0.85f, 0.85f, 0.2f}, {0.35f, 0.8f, 0.3f},
      {0.2f, 0.7f, 0.8f},  {0.3f, 0.4f, 0.95f},  {0.7f, 0.35f, 0.9f},  {0.9f, 0.35f, 0.65f},
      {0.6f, 0.6f, 0.65f}, {0.55f, 0.4f, 0.25f},
  };
  return kPalette[((n % 10) + 10) % 10];
}

inline MeshBuilder shipModel(int ship) {
  MeshBuilder m;
  const std::string tex = modelTexturePath();
  if (ship == 1) {  // blue interceptor: slim body, swept wings
    auto hull = m.paint({0.35f, 0.55f, 1.0f}, tex);
    auto trim = m.paint({0.9f, 0.9f, 1.0f});
    auto glow = m.paint({0.3f, 0.9f, 1.0f});
    m.box({0, 0, 0.05f}, {0.09f, 0.08f, 0.3f}, hull);
    m.nose({0, 0, -0.25f}, 0.09f, 0.08f, 0.35f, trim);
    m.wing({0.09f, 0, 0}, 0.4f, -0.05f, 0.3f, 0.3f, 0.025f, hull);
    m.wing({-0.09f, 0, 0}, -0.4f, -0.05f, 0.3f, 0.3f, 0.025f, hull);
    m.box({0, 0.1f, 0.0f}, {0.05f, 0.04f, 0.1f}, glow);  // canopy
    m.box({0, 0, 0.38f}, {0.06f, 0.06f, 0.04f}, glow);   // engine
  } else if (ship == 2) {  // red heavy: broad body, twin pods
    auto hull = m.paint({1.0f, 0.35f, 0.25f}, tex);
    auto trim = m.paint({1.0f, 0.85f, 0.3f});
    auto glow = m.paint({1.0f, 0.7f, 0.3f});
    m.box({0, 0, 0.05f}, {0.14f, 0.09f, 0.32f}, hull);
    m.nose({0, 0, -0.27f}, 0.14f, 0.09f, 0.25f, trim);
    m.box({0.32f, 0, 0.1f}, {0.07f, 0.07f, 0.25f}, hull);
    m.box({-0.32f, 0, 0.1f}, {0.07f, 0.07f, 0.25f}, hull);
    m.box({0, 0, 0.12f}, {0.32f, 0.025f, 0.1f}, trim);
    m.box({0, 0.11f, -0.05f}, {0.06f, 0.04f, 0.1f}, glow);
  } else {  // green delta
    auto hull = m.paint({0.35f, 0.95f, 0.45f}, tex);
    auto trim = m.paint({0.9f, 1.0f, 0.9f});
    auto glow = m.paint({0.7f, 1.0f, 0.3f});
    m.wing({0.0f, 0, 0}, 0.45f, -0.45f, 0.3f, 0.3f, 0.04f, hull);
    m.wing({0.0f, 0, 0}, -0.45f, -0.45f, 0.3f, 0.3f, 0.04f, hull);
    m.box({0, 0.04f, 0.0f}, {0.06f, 0.06f, 0.28f}, trim);
    m.nose({0, 0.04f, -0.28f}, 0.06f, 0.06f, 0.2f, trim);
    m.box({0, 0.12f, 0.12f}, {0.02f, 0.1f, 0.1f}, glow);  // fin
  }
  return m;
}

// Ordinary enemies: four body plans in ten colours, all pointing -z.
inline MeshBuilder enemyModel(int n) {
  MeshBuilder m;
  const Rgb c = paletteColour(n);
  auto body = m.paint(c);
  auto dark = m.paint(scaled(c, 0.55f));
  auto eye = m.paint({1.0f, 1.0f, 0.8f});
  switch (n % 4) {
    case 0:  // diamond with side blades
      m.octahedron({0, 0, 0}, {0.35f, 0.2f, 0.55f}, body);
      m.box({0, 0, 0.1f}, {0.8f, 0.04f, 0.12f}, dark);
      m.octahedron({0, 0.12f, -0.25f}, {0.08f, 0.08f, 0.1f}, eye);
      break;
    case 1:  // box body, nose and tail wings
      m.box({0, 0, 0.1f}, {0.25f, 0.18f, 0.4f}, body);
      m.nose({0, 0, -0.3f}, 0.25f, 0.18f, 0.45f, dark);
      m.wing({0.25f, 0, 0.2f}, 0.5f, 0.0f, 0.45f, 0.45f, 0.03f, dark);
      m.wing({-0.25f, 0, 0.2f}, -0.5f, 0.0f, 0.45f, 0.45f, 0.03f, dark);
      m.box({0, 0.2f, -0.1f}, {0.08f, 0.04f, 0.08f}, eye);
      break;
    case 2:  // ring with a core
      m.ring({0, 0, 0}, 0.65f, 0.12f, 12, body);
      m.octahedron({0, 0, 0}, {0.3f, 0.3f, 0.4f}, dark);
      m.nose({0, 0, -0.3f}, 0.1f, 0.1f, 0.3f, eye);
      break;
    default:  // delta with a raised spine
      m.wing({0, 0, 0}, 0.75f, -0.7f, 0.45f, 0.45f, 0.05f, body);
      m.wing({0, 0, 0}, -0.75f, -0.7f, 0.45f, 0.45f, 0.05f, body);
      m.box({0, 0.08f, 0.0f}, {0.1f, 0.1f, 0.45f}, dark);
      m.box({0, 0.2f, -0.2f}, {0.06f, 0.05f, 0.08f}, eye);
      break;
  }
  return m;
}

inline MeshBuilder bossModel(int boss) {
  MeshBuilder m;
  const Rgb c = paletteColour(boss * 3 + 1);
  auto hull = m.paint(c, boss % 2 ? modelTexturePath() : std::string());
  auto dark = m.paint(scaled(c, 0.5f));
  auto core = m.paint({1.0f, 0.3f, 0.2f});
  m.box({0, 0, 0}, {0.3f, 0.15f, 0.45f}, hull);
  m.nose({0, 0, -0.45f}, 0.3f, 0.15f, 0.15f, dark);
  m.box({0.42f, 0, 0.1f}, {0.12f, 0.12f, 0.35f}, dark);
  m.box({-0.42f, 0, 0.1f}, {0.12f, 0.12f, 0.35f}, dark);
  m.octahedron({0, 0.16f, -0.1f}, {0.12f, 0.1f, 0.12f}, core);
  if (boss == 3) m.ring({0, 0, -0.05f}, 0.55f, 0.05f, 16, dark);
  if (boss == 5) m.wing({0, 0, 0.2f}, 0.6f, -0.2f, 0.45f, 0.5f, 0.03f, hull);
  if (boss == 5) m.wing({0, 0, 0.2f}, -0.6f, -0.2f, 0.45f, 0.5f, 0.03f, hull);
  return m;
}

// Boss and enemy parts: arms, hatches, doors, panels, cannons.
inline MeshBuilder partModel(int seed, int shape) {
  MeshBuilder m;
  const Rgb c = paletteColour(seed);
  auto body = m.paint(c);
  auto dark = m.paint(scaled(c, 0.55f));
  switch (shape) {
    case 0:  // long arm along -z
      m.box({0, 0, -0.3f}, {0.12f, 0.1f, 0.45f}, body);
      m.box({0, 0, 0.15f}, {0.18f, 0.14f, 0.12f}, dark);
      break;
    case 1:  // flat panel
      m.box({0, 0, 0}, {0.45f, 0.05f, 0.5f}, body);
      m.box({0, 0.06f, 0}, {0.3f, 0.02f, 0.35f}, dark);
      break;
    case 2:  // cannon: block with a barrel
      m.box({0, 0, 0.1f}, {0.3f, 0.2f, 0.3f}, body);
      m.box({0, 0, -0.35f}, {0.07f, 0.07f, 0.3f}, dark);
      break;
    case 3:  // wing reaching out along +x
      m.wing({0, 0, 0}, 0.8f, -0.3f, 0.3f, 0.35f, 0.04f, body);
      m.box({0.05f, 0, 0}, {0.08f, 0.08f, 0.3f}, dark);
      break;
    case 4:  // door half, hinged at x = 0 and opening to +x
      m.box({0.25f, 0, 0}, {0.25f, 0.08f, 0.45f}, body);
      m.box({0.25f, 0.09f, 0}, {0.15f, 0.02f, 0.3f}, dark);
      break;
    case 5:  // missile
      m.box({0, 0, 0.05f}, {0.08f, 0.08f, 0.35f}, body);
      m.nose({0, 0, -0.3f}, 0.08f, 0.08f, 0.2f, dark);
      break;
    default:  // pod
      m.octahedron({0, 0, 0}, {0.4f, 0.35f, 0.5f}, body);
      m.ring({0, 0, 0}, 0.45f, 0.05f, 10, dark);
      break;
  }
  return m;
}

inline MeshBuilder turretModel(int n) {
  MeshBuilder m;
  const Rgb c = paletteColour(n + 4);
  auto base = m.paint(scaled(c, 0.7f));
  auto barrel = m.paint(c);
  m.box({0, 0, 0}, {0.35f, 0.2f, 0.35f}, base);
  m.octahedron({0, 0.2f, 0}, {0.25f, 0.15f, 0.25f}, barrel);
  const float len = 0.35f + 0.08f * float(n);
  if (n % 2) {
    m.box({0.1f, 0.15f, -len * 0.5f - 0.2f}, {0.05f, 0.05f, len * 0.5f}, barrel);
    m.box({-0.1f, 0.15f, -len * 0.5f - 0.2f}, {0.05f, 0.05f, len * 0.5f}, barrel);
  } else {
    m.box({0, 0.15f, -len * 0.5f - 0.2f}, {0.07f, 0.07f, len * 0.5f}, barrel);
  }
  return m;
}

// Item letters: the glyph built from small blocks in the x/y plane, facing +z
// (the camera; the game draws them without the upright turn). x is mirrored
// because world +x is drawn on the left.
inline MeshBuilder itemLetterModel(char letter) {
  MeshBuilder m;
  const Rgb c = letter == 'P' ? Rgb{1.0f, 0.4f, 0.3f} : letter == 'B' ? Rgb{0.3f, 0.6f, 1.0f} : Rgb{0.4f, 1.0f, 0.4f};
  auto paint = m.paint(c);
  const Glyph* g = findGlyph(letter);
  const float cell = 0.14f;
  for (int row = 0; row < kGlyphH; ++row) {
    for (int col = 0; col < kGlyphW; ++col) {
      if (g->rows[row][col] != '#') continue;
      const float x = -(float(col) - 2.0f) * cell, y = (3.0f - float(row)) * cell;
      m.box({x, y, 0}, {cell * 0.5f, cell * 0.5f, 0.05f}, paint);
    }
  }
  return m;
}

inline MeshBuilder modelFor(const std::string& path) {
  const std::string base = baseName(path);
  MeshBuilder m;
  if (base.rfind("ziki", 0) == 0) return shipModel(base[4] - '0');
  if (base.rfind("boss", 0) == 0) {
    const int boss = base[4] - '0';
    if (base.find(".part") == std::string::npos) return bossModel(boss);
    const int part = std::atoi(base.c_str() + base.find(".part") + 5);
    // Boss 1: arm base, arm, hatch, hatch door, hatch plate / flame, missile.
    static const int kBoss1Shapes[] = {6, 0, 2, 4, 1, 5};
    const int shape = boss == 1 ? kBoss1Shapes[(part - 1) % 6] : (part + boss) % 7;
    return partModel(boss * 7 + part, shape);
  }
  if (base.rfind("teki", 0) == 0) {
    const int n = std::atoi(base.c_str() + 4);
    if (base.find(".part") == std::string::npos) {
      if (n == 99) {  // item carrier: a pod with a ring
        MeshBuilder carrier = partModel(3, 6);
        return carrier;
      }
      if (n == 9) {  // the ring spinner
        MeshBuilder r;
        auto p = r.paint(paletteColour(9));
        auto q = r.paint({1.0f, 1.0f, 0.6f});
        r.ring({0, 0, 0}, 0.7f, 0.1f, 16, p);
        r.octahedron({0, 0, 0}, {0.2f, 0.2f, 0.2f}, q);
        return r;
      }
      return enemyModel(n);
    }
    const int part = std::atoi(base.c_str() + base.find(".part") + 5);
    switch (n) {
      case 4: return partModel(n, 1);    // panels
      case 13: return partModel(n, 0);   // arm
      case 17: return partModel(n, 3);   // wings
      case 18: return partModel(n, 2);   // side gun
      case 23: return partModel(n + part, 4);  // doors
      default: return partModel(n, 6);
    }
  }
  if (base.rfind("houdai", 0) == 0) return turretModel(base[6] - '0');
  if (base.rfind("aitem.", 0) == 0) {
    if (base == "aitem.part1") {  // capsule
      auto c = m.paint({0.9f, 0.9f, 1.0f}, modelTexturePath());
      auto band = m.paint({1.0f, 0.8f, 0.2f});
      m.octahedron({0, 0, 0}, {0.3f, 0.3f, 0.3f}, c);
      m.ring({0, 0, 0}, 0.3f, 0.04f, 10, band);
      return m;
    }
    return itemLetterModel(base[6]);
  }
  if (base == "shield") {  // three translucent hoops around the ship
    auto p = m.paint({0.4f, 0.8f, 1.0f}, std::string(), 0.5f);
    m.ring({0, 0, 0}, 0.8f, 0.05f, 20, p);
    MeshBuilder tilted;
    tilted.ring({0, 0, 0}, 0.8f, 0.05f, 20, tilted.paint({0, 0, 0}));
    // Turn a copy of the hoop into the x/y and y/z planes.
    for (int turn = 0; turn < 2; ++turn) {
      for (size_t i = 0; i < tilted.indices.size(); i += 3) {
        V3 pts[3];
        for (int k = 0; k < 3; ++k) {
          const V3 v = tilted.vertices[tilted.indices[i + k]].p;
          pts[k] = turn == 0 ? V3{v.x, v.z, -v.y} : V3{v.y, v.x, -v.z};
        }
        m.tri(pts[0], pts[1], pts[2], p);
      }
    }
    return m;
  }
  if (base == "tamaX1") {  // bullet orb
    auto p = m.paint({1.0f, 0.4f, 0.8f});
    auto core = m.paint({1.0f, 1.0f, 1.0f});
    m.octahedron({0, 0, 0}, {0.4f, 0.4f, 0.4f}, p);
    m.octahedron({0, 0, 0}, {0.2f, 0.45f, 0.2f}, core);
    return m;
  }
  if (base == "ryusi1") {  // particle
    m.octahedron({0, 0, 0}, {0.12f, 0.12f, 0.12f}, m.paint({1.0f, 0.9f, 0.5f}));
    return m;
  }
  if (base == "hati1") return partModel(8, 4);  // half cover
  if (base.rfind("bakuhatu", 0) == 0) {  // explosion: crossed spikes
    const bool big = base == "bakuhatu2";
    auto hot = m.paint(big ? Rgb{1.0f, 0.5f, 0.1f} : Rgb{1.0f, 0.85f, 0.3f}, laserTexturePath(), 0.8f);
    const float r = big ? 1.0f : 0.8f;
    m.octahedron({0, 0, 0}, {r, r * 0.25f, r * 0.25f}, hot);
    m.octahedron({0, 0, 0}, {r * 0.25f, r, r * 0.25f}, hot);
    m.octahedron({0, 0, 0}, {r * 0.25f, r * 0.25f, r}, hot);
    m.octahedron({0, 0, 0}, {r * 0.45f, r * 0.45f, r * 0.45f}, hot);
    return m;
  }
  m.octahedron({0, 0, 0}, {0.5f, 0.5f, 0.5f}, m.paint({0.8f, 0.8f, 0.8f}));
  return m;
}

// The one model written in the binary token form.
inline bool writesBinaryX(const std::string& path) { return baseName(path) == "tamaX1"; }

}  // namespace testdata
