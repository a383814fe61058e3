// Simple solids and the .X writers (text and binary) for the stand-in models.
// Model space: nose along -z, top along +y, so that after the game's upright
// rotation (90 degrees about X) the nose points up the screen at heading 0 and
// the top faces the camera. Faces wind clockwise seen from outside.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/text_encoding.h"
#include "tools/testdata/picture.h"

namespace testdata {

struct V3 {
  float x, y, z;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 normalised(V3 a) {
  const float l = std::sqrt(dot(a, a));
  return l > 0.0f ? a * (1.0f / l) : V3{0.0f, 1.0f, 0.0f};
}

struct XMaterialDef {
  Rgb colour;
  float alpha;
  Rgb emissive;
  std::string texture;  // empty = none
};

struct XVertex {
  V3 p, n;
  float u, v;
};

// The game lights its models by a white ambient level alone, so one colour per
// material would draw every solid as a flat silhouette. Each face therefore
// picks one of four shades of its colour by how it faces a fixed key
// direction, and each shade is its own material.
constexpr int kShades = 4;

struct MeshBuilder {
  std::vector<XVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<uint32_t> faceMaterial;
  std::vector<XMaterialDef> materials;

  struct Paint {
    int firstMaterial;
  };

  Paint paint(Rgb colour, const std::string& texture = std::string(), float alpha = 1.0f) {
    Paint p{int(materials.size())};
    for (int s = 0; s < kShades; ++s) {
      const float k = 0.45f + 0.55f * float(s) / float(kShades - 1);
      materials.push_back({scaled(colour, k), alpha, {0.0f, 0.0f, 0.0f}, texture});
    }
    return p;
  }

  void addFace(const V3* points, int count, Paint paint) {
    const V3 n = normalised(cross(points[1] - points[0], points[2] - points[0]));
    const V3 key = normalised({-0.35f, 0.8f, -0.5f});
    const float lit = 0.5f + 0.5f * dot(n, key);
    int shade = int(lit * kShades);
    if (shade >= kShades) shade = kShades - 1;
    if (shade < 0) shade = 0;
    static const float kU[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    static const float kV[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < count; ++i) {
      vertices.push_back({points[i], n, kU[i % 4], count == 3 && i == 2 ? 0.5f : kV[i % 4]});
    }
    for (int i = 1; i + 1 < count; ++i) {
      indices.insert(indices.end(), {base, base + uint32_t(i), base + uint32_t(i + 1)});
      faceMaterial.push_back(uint32_t(paint.firstMaterial + shade));
    }
  }

  void tri(V3 a, V3 b, V3 c, Paint p) {
    const V3 pts[3] = {a, b, c};
    addFace(pts, 3, p);
  }
  void quad(V3 a, V3 b, V3 c, V3 d, Paint p) {
    const V3 pts[4] = {a, b, c, d};
    addFace(pts, 4, p);
  }

  // Axis-aligned box, centre c, half sizes h.
  void box(V3 c, V3 h, Paint p) {
    const V3 v[8] = {
        {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y - h.y, c.z - h.z},
        {c.x + h.x, c.y + h.y, c.z - h.z}, {c.x - h.x, c.y + h.y, c.z - h.z},
        {c.x - h.x, c.y - h.y, c.z + h.z}, {c.x + h.x, c.y - h.y, c.z + h.z},
        {c.x + h.x, c.y + h.y, c.z + h.z}, {c.x - h.x, c.y + h.y, c.z + h.z},
    };
    quad(v[0], v[3], v[2], v[1], p);  // -z
    quad(v[5], v[6], v[7], v[4], p);  // +z
    quad(v[4], v[7], v[3], v[0], p);  // -x
    quad(v[1], v[2], v[6], v[5], p);  // +x
    quad(v[3], v[7], v[6], v[2], p);  // +y
    quad(v[4], v[0], v[1], v[5], p);  // -y
  }

  // Octahedron with radii r along the axes.
  void octahedron(V3 c, V3 r, Paint p) {
    const V3 px = {c.x + r.x, c.y, c.z}, nx = {c.x - r.x, c.y, c.z};
    const V3 py = {c.x, c.y + r.y, c.z}, ny = {c.x, c.y - r.y, c.z};
    const V3 pz = {c.x, c.y, c.z + r.z}, nz = {c.x, c.y, c.z - r.z};
    tri(py, px, nz, p);
    tri(py, nz, nx, p);
    tri(py, nx, pz, p);
    tri(py, pz, px, p);
    tri(ny, nz, px, p);
    tri(ny, nx, nz, p);
    tri(ny, pz, nx, p);
    tri(ny, px, pz, p);
  }

  // A square-based pyramid: base centred at c in the plane z = c.z with half
  // sizes (hx, hy), apex at c + (0, 0, -length) (pointing forward when length > 0).
  void nose(V3 c, float hx, float hy, float length, Paint p) {
    const V3 a = {c.x - hx, c.y - hy, c.z}, b = {c.x + hx, c.y - hy, c.z};
    const V3 d = {c.x + hx, c.y + hy, c.z}, e = {c.x - hx, c.y + hy, c.z};
    const V3 tip = {c.x, c.y, c.z - length};
    if (length > 0.0f) {
      tri(e, d, tip, p);
      tri(d, b, tip, p);
      tri(b, a, tip, p);
      tri(a, e, tip, p);
      quad(a, b, d, e, p);
    } else {
      tri(e, tip, d, p);
      tri(d, tip, b, p);
      tri(b, tip, a, p);
      tri(a, tip, e, p);
      quad(a, e, d, b, p);
    }
  }

  // A flat wedge (delta wing): a triangle in the plane y = c.y, thickness 2t,
  // root chord from z0 to z1 at x = c.x, tip at (c.x + span, z tip).
  void wing(V3 c, float span, float z0, float z1, float zTip, float t, Paint p) {
    V3 r0 = {c.x, c.y, z0}, r1 = {c.x, c.y, z1}, tp = {c.x + span, c.y, zTip};
    const V3 up = {0.0f, t, 0.0f};
    V3 a = r0 + up, b = r1 + up, q = tp + up;
    V3 a2 = r0 - up, b2 = r1 - up, q2 = tp - up;
    // Keep the top face facing +y whichever side the tip lies and whichever
    // way the root chord runs.
    if (cross(q - a, b - a).y < 0.0f) {
      std::swap(a, b);
      std::swap(a2, b2);
    }
    tri(a, q, b, p);
    tri(a2, b2, q2, p);
    quad(a, a2, q2, q, p);
    quad(q, q2, b2, b, p);
    quad(b, b2, a2, a, p);
  }

  // A ring of boxes around the y axis (in the x/z plane): radius, tube half
  // size, segment count.
  void ring(V3 c, float radius, float tube, int segments, Paint p) {
    for (int i = 0; i < segments; ++i) {
      const float a0 = 6.2831853f * float(i) / float(segments);
      const float a1 = 6.2831853f * float(i + 1) / float(segments);
      const V3 o0 = {std::cos(a0), 0.0f, std::sin(a0)}, o1 = {std::cos(a1), 0.0f, std::sin(a1)};
      const float ri = radius - tube, ro = radius + tube;
      const V3 up = {0.0f, tube, 0.0f};
      const V3 i0 = c + o0 * ri, i1 = c + o1 * ri, e0 = c + o0 * ro, e1 = c + o1 * ro;
      quad(i0 + up, i1 + up, e1 + up, e0 + up, p);
      quad(i0 - up, e0 - up, e1 - up, i1 - up, p);
      quad(e0 + up, e1 + up, e1 - up, e0 - up, p);
      quad(i0 + up, i0 - up, i1 - up, i1 + up, p);
    }
  }
};

// The game's files name their textures in Shift-JIS (code page 932). The
// inverse table is built from the platform's own decoder, so that a name we
// write comes back exactly as the loader reads it.
inline std::string utf8ToShiftJis(const std::string& utf8) {
  static const std::map<std::string, std::string> kTable = [] {
    std::map<std::string, std::string> t;
    for (int b = 0xA1; b <= 0xDF; ++b) t.emplace(platform::shiftJisToUtf8(std::string(1, char(b))), std::string(1, char(b)));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (lead > 0x9F && lead < 0xE0) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (trail == 0x7F) continue;
        const std::string code = {char(lead), char(trail)};
        const std::string text = platform::shiftJisToUtf8(code);
        if (text != "\xEF\xBF\xBD") t.emplace(text, code);  // first code wins for duplicates
      }
    }
    return t;
  }();
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const std::string ch = utf8.substr(i, len);
    if (len == 1) {
      out += ch;
    } else {
      const auto it = kTable.find(ch);
      out += it != kTable.end() ? it->second : std::string("?");
    }
    i += len;
  }
  return out;
}

// ---- Text .X ---------------------------------------------------------------
inline void appendf(std::string& s, const char* fmt, double a, double b, double c) {
  char buf[128];
  std::snprintf(buf, sizeof buf, fmt, a, b, c);
  s += buf;
}

inline std::string textMaterial(const XMaterialDef& mat, const std::string& name, const std::string& indent) {
  std::string s = indent + "Material " + (name.empty() ? "" : name + " ") + "{\n";
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s  %.6f;%.6f;%.6f;%.6f;;\n", indent.c_str(), mat.colour.r, mat.colour.g, mat.colour.b,
                mat.alpha);
  s += buf;
  s += indent + "  10.000000;\n" + indent + "  0.200000;0.200000;0.200000;;\n" + indent;
  appendf(s, "  %.6f;%.6f;%.6f;;\n", mat.emissive.r, mat.emissive.g, mat.emissive.b);
  if (!mat.texture.empty())
    s += indent + "  TextureFilename {\n" + indent + "    \"" + utf8ToShiftJis(mat.texture) + "\";\n" + indent + "  }\n";
  s += indent + "}\n";
  return s;
}

// byReference: the materials stand at the top of the file, last one first,
// and the mesh's list names them.
inline std::string encodeTextX(const MeshBuilder& m, const std::string& name, bool byReference = false) {
  auto materialName = [&](size_t i) { return name + "_material" + std::to_string(i); };
  std::string s = "xof 0302txt 0032\n\n";
  if (byReference)
    for (size_t i = m.materials.size(); i-- > 0;) s += textMaterial(m.materials[i], materialName(i), "") + "\n";
  s += "Frame " + name + "_frame {\n";
  s += "  FrameTransformMatrix {\n    1.000000,0.000000,0.000000,0.000000,0.000000,1.000000,0.000000,0.000000,"
       "0.000000,0.000000,1.000000,0.000000,0.000000,0.000000,0.000000,1.000000;;\n  }\n";
  s += "  Mesh " + name + " {\n";
  const size_t nv = m.vertices.size(), nf = m.faceMaterial.size();
  s += "    " + std::to_string(nv) + ";\n";
  for (size_t i = 0; i < nv; ++i) {
    const V3 p = m.vertices[i].p;
    appendf(s, "    %.6f;%.6f;%.6f;", p.x, p.y, p.z);
    s += i + 1 < nv ? ",\n" : ";\n";
  }
  s += "    " + std::to_string(nf) + ";\n";
  for (size_t f = 0; f < nf; ++f) {
    s += "    3;" + std::to_string(m.indices[f * 3]) + "," + std::to_string(m.indices[f * 3 + 1]) + "," +
         std::to_string(m.indices[f * 3 + 2]) + ";";
    s += f + 1 < nf ? ",\n" : ";\n";
  }
  s += "    MeshNormals {\n      " + std::to_string(nv) + ";\n";
  for (size_t i = 0; i < nv; ++i) {
    const V3 n = m.vertices[i].n;
    appendf(s, "      %.6f;%.6f;%.6f;", n.x, n.y, n.z);
    s += i + 1 < nv ? ",\n" : ";\n";
  }
  s += "      " + std::to_string(nf) + ";\n";
  for (size_t f = 0; f < nf; ++f) {
    s += "      3;" + std::to_string(m.indices[f * 3]) + "," + std::to_string(m.indices[f * 3 + 1]) + "," +
         std::to_string(m.indices[f * 3 + 2]) + ";";
    s += f + 1 < nf ? ",\n" : ";\n";
  }
  s += "    }\n";
  s += "    MeshTextureCoords {\n      " + std::to_string(nv) + ";\n";
  for (size_t i = 0; i < nv; ++i) {
    appendf(s, "      %.6f;%.6f;", m.vertices[i].u, m.vertices[i].v, 0.0);
    s += i + 1 < nv ? ",\n" : ";\n";
  }
  s += "    }\n";
  s += "    MeshMaterialList {\n      " + std::to_string(m.materials.size()) + ";\n      " + std::to_string(nf) +
       ";\n";
  for (size_t f = 0; f < nf; ++f) {
    s += "      " + std::to_string(m.faceMaterial[f]);
    s += f + 1 < nf ? ",\n" : ";\n";
  }
  for (size_t i = 0; i < m.materials.size(); ++i)
    s += byReference ? "      { " + materialName(i) + " }\n" : textMaterial(m.materials[i], "", "      ");
  s += "    }\n  }\n}\n";
  return s;
}

// ---- Binary .X ---------------------------------------------------------------
// Token stream: every token a 16-bit code; names and strings with a 32-bit
// length; numbers in integer and float lists.
struct BinaryX {
  std::vector<uint8_t> out;
  BinaryX() {
    const char* header = "xof 0302bin 0032";
    out.assign(header, header + 16);
  }
  void token(uint16_t t) { put16(out, t); }
  void name(const std::string& n) {
    token(1);
    put32(out, uint32_t(n.size()));
    out.insert(out.end(), n.begin(), n.end());
  }
  void string(const std::string& s) {
    token(2);
    put32(out, uint32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
    token(20);  // ';' ends the string
  }
  // "<xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx>": Data1 to Data3 little-endian,
  // then the eight bytes of Data4 in order.
  void guid(const std::string& text) {
    token(5);
    std::string hex;
    for (char c : text)
      if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
    hex.resize(32, '0');
    for (int i : {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15})
      out.push_back(uint8_t(std::stoul(hex.substr(2 * size_t(i), 2), nullptr, 16)));
  }
  void open() { token(10); }
  void close() { token(11); }
  void ints(const std::vector<uint32_t>& v) {
    token(6);
    put32(out, uint32_t(v.size()));
    for (uint32_t x : v) put32(out, x);
  }
  void floats(const std::vector<float>& v) {
    token(7);
    put32(out, uint32_t(v.size()));
    for (float f : v) {
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      put32(out, bits);
    }
  }
};

inline std::vector<uint8_t> encodeBinaryX(const MeshBuilder& m, const std::string& meshName) {
  BinaryX b;
  const uint32_t nv = uint32_t(m.vertices.size()), nf = uint32_t(m.faceMaterial.size());
  auto faceList = [&]() {
    std::vector<uint32_t> v{nf};
    for (uint32_t f = 0; f < nf; ++f) {
      v.insert(v.end(), {3u, m.indices[f * 3], m.indices[f * 3 + 1], m.indices[f * 3 + 2]});
    }
    return v;
  };
  b.name("Frame");
  b.name(meshName + "_frame");
  b.open();
  b.name("FrameTransformMatrix");
  b.open();
  b.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  b.close();
  b.name("Mesh");
  b.name(meshName);
  b.open();
  b.ints({nv});
  std::vector<float> pos, nor, uv;
  for (const XVertex& v : m.vertices) {
    pos.insert(pos.end(), {v.p.x, v.p.y, v.p.z});
    nor.insert(nor.end(), {v.n.x, v.n.y, v.n.z});
    uv.insert(uv.end(), {v.u, v.v});
  }
  b.floats(pos);
  b.ints(faceList());
  b.name("MeshNormals");
  b.open();
  b.ints({nv});
  b.floats(nor);
  b.ints(faceList());
  b.close();
  b.name("MeshTextureCoords");
  b.open();
  b.ints({nv});
  b.floats(uv);
  b.close();
  b.name("MeshMaterialList");
  b.open();
  std::vector<uint32_t> list{uint32_t(m.materials.size()), nf};
  list.insert(list.end(), m.faceMaterial.begin(), m.faceMaterial.end());
  b.ints(list);
  for (const XMaterialDef& mat : m.materials) {
    b.name("Material");
    b.open();
    b.floats({mat.colour.r, mat.colour.g, mat.colour.b, mat.alpha, 10.0f, 0.2f, 0.2f, 0.2f, mat.emissive.r,
              mat.emissive.g, mat.emissive.b});
    if (!mat.texture.empty()) {
      b.name("TextureFilename");
      b.open();
      b.string(utf8ToShiftJis(mat.texture));
      b.close();
    }
    b.close();
  }
  b.close();
  b.close();
  b.close();
  return b.out;
}

// The binary form of a text .X file, token by token: names, strings and
// braces as they are; a number with a point is a float, any other an
// integer; each run of numbers of one kind becomes one list, and the
// separators between them go. Enough for the files written here and by
// hand in the tests: no comments or templates.
inline std::vector<uint8_t> textXToBinary(const std::string& text) {
  BinaryX b;
  std::vector<uint32_t> ints;
  std::vector<float> floats;
  auto flush = [&] {
    if (!ints.empty()) b.ints(ints);
    if (!floats.empty()) b.floats(floats);
    ints.clear();
    floats.clear();
  };
  auto delimiter = [](char c) { return c == '{' || c == '}' || c == ';' || c == ','; };
  size_t at = text.find('\n');  // past the header line
  while (at < text.size()) {
    const char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',') {
      ++at;
    } else if (c == '{' || c == '}') {
      flush();
      c == '{' ? b.open() : b.close();
      ++at;
    } else if (c == '"') {
      flush();
      const size_t close = text.find('"', at + 1);
      b.string(text.substr(at + 1, close - at - 1));
      at = text.find_first_not_of(" \t\r\n", close + 1);
      if (at < text.size() && (text[at] == ';' || text[at] == ',')) ++at;  // the string's terminator
    } else {
      size_t end = at;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && !delimiter(text[end])) ++end;
      const std::string word = text.substr(at, end - at);
      at = end;
      if (word[0] == '<') {
        flush();
        b.guid(word);
      } else if (!std::isdigit(static_cast<unsigned char>(word[0])) && word[0] != '-' && word[0] != '.') {
        flush();
        b.name(word);
      } else if (word.find('.') != std::string::npos) {
        if (!ints.empty()) flush();
        floats.push_back(std::stof(word));
      } else {
        if (!floats.empty()) flush();
        ints.push_back(uint32_t(std::stol(word)));
      }
    }
  }
  flush();
  return b.out;
}

// ---- MSZIP-compressed .X ------------------------------------------------------
// One block: its unpacked size, its packed size counting the mark, the mark
// "CK", and the data deflated on its own. (A block past 64 KiB, which no
// honest writer makes, carries its unpacked size cut to 16 bits.)
inline void putMszipBlock(std::vector<uint8_t>& out, const uint8_t* data, size_t n) {
  std::vector<uint8_t> packed(compressBound(uLong(n)));
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = uInt(n);
  z.next_out = packed.data();
  z.avail_out = uInt(packed.size());
  deflate(&z, Z_FINISH);
  packed.resize(packed.size() - z.avail_out);
  deflateEnd(&z);
  put16(out, uint16_t(n));
  put16(out, uint16_t(packed.size() + 2));
  out.push_back('C');
  out.push_back('K');
  out.insert(out.end(), packed.begin(), packed.end());
}

// The header with "tzip" or "bzip", the unpacked file's size, then the body
// (after the header line of a text file) in blocks of at most blockSize
// bytes (32 KB, as the format has them, unless a test asks for others).
inline std::vector<uint8_t> compressX(const std::vector<uint8_t>& file, size_t blockSize = 32768) {
  const bool text = std::memcmp(file.data() + 8, "txt ", 4) == 0;
  const size_t bodyStart = text ? size_t(std::find(file.begin() + 16, file.end(), '\n') - file.begin()) + 1 : 16;
  std::vector<uint8_t> out(file.begin(), file.begin() + 16);
  std::memcpy(out.data() + 8, text ? "tzip" : "bzip", 4);
  put32(out, uint32_t(16 + file.size() - bodyStart));
  for (size_t at = bodyStart; at < file.size(); at += blockSize)
    putMszipBlock(out, file.data() + at, std::min(blockSize, file.size() - at));
  return out;
}

}  // namespace testdata
