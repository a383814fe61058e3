/*
 * Loads .X models from files and from memory and checks the merged mesh and the materials that
 * come out. The input is either a fixture or text that a test writes to a temporary folder; tests
 * that need fixtures begin with the skip macro, so the rest run without them. Small helpers turn
 * the indexed mesh into triangles of positions, so geometry can be compared without relying on
 * vertex numbers. The bad-input tests look at what a failed load leaves in its outputs, and the
 * last test covers the Shift-JIS conversion by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "platform/text_encoding.h"
#include "tests/support/paths.h"

using namespace platform;

namespace {

std::string fixture(const std::string& name) { return testsupport::fixturesDir() + "/x/" + name; }

struct Loaded {
  Mesh* mesh = nullptr;
  std::vector<XMaterial> materials;
  ~Loaded() { releaseMesh(nullptr, mesh); }
};

bool load(const std::string& path, Loaded& out) {
  return loadMeshFromX(path.c_str(), &out.mesh, &out.materials);
}

// The folder is made on the first call and shared by later ones, so a repeated name replaces the
// earlier file. Binary mode keeps every byte and line end as given, and the temporary stream
// closes before the path is returned.
std::string writeTemp(const std::string& name, const std::string& bytes) {
  static const std::string dir = testsupport::makeTempDir("xfile");
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

using Point = std::array<float, 3>;
using Triangle = std::array<Point, 3>;

Point at(const Mesh& m, uint32_t index) {
  const MeshVertex& v = m.vertices[index];
  return {v.x, v.y, v.z};
}

// Corners stay in index order, so a triangle with its winding reversed compares as different.
Triangle face(const Mesh& m, size_t f) {
  return {at(m, m.indices[f * 3]), at(m, m.indices[f * 3 + 1]), at(m, m.indices[f * 3 + 2])};
}

// Sorting by position lets two meshes match in whatever order their faces come. The material ids
// are not part of the result, so attributes need a comparison of their own.
std::vector<Triangle> sortedFaces(const Mesh& m) {
  std::vector<Triangle> faces;
  for (size_t f = 0; f < m.attributes.size(); ++f) faces.push_back(face(m, f));
  std::sort(faces.begin(), faces.end());
  return faces;
}

// ---- the cube in its three encodings ------------------------------------------

TEST(XFileCube, TextBinaryAndCompressedGiveTheSameModel) {
  SKIP_WITHOUT_FIXTURES();
  Loaded text;
  ASSERT_TRUE(load(fixture("test_cube_text.x"), text));
  for (const char* name : {"test_cube_binary.x", "test_cube_compressed.x"}) {
    SCOPED_TRACE(name);
    Loaded other;
    ASSERT_TRUE(load(fixture(name), other));
    EXPECT_EQ(other.mesh->fvf, text.mesh->fvf);
    EXPECT_EQ(other.mesh->vertices.size(), text.mesh->vertices.size());
    EXPECT_EQ(sortedFaces(*other.mesh), sortedFaces(*text.mesh));
    EXPECT_EQ(other.mesh->attributes, text.mesh->attributes);
    ASSERT_EQ(other.materials.size(), 1u);
    EXPECT_EQ(other.materials[0].material.power, text.materials[0].material.power);
    EXPECT_NEAR(other.materials[0].material.diffuse.r, text.materials[0].material.diffuse.r, 1e-6f);
  }
}

TEST(XFileCube, KeepsTheFileGeometryUnderItsFrames) {
  SKIP_WITHOUT_FIXTURES();
  Loaded cube;
  ASSERT_TRUE(load(fixture("test_cube_text.x"), cube));
  const Mesh& m = *cube.mesh;
  EXPECT_EQ(m.fvf, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
  // 24 file vertices, each with its own normal: none may be merged.
  EXPECT_EQ(m.vertices.size(), 24u);
  ASSERT_EQ(m.attributes.size(), 12u);
  EXPECT_EQ(m.attributes, std::vector<uint32_t>(12, 0));
  // First face "0,2,1" of (-1,-1,1) (1,-1,-1) (-1,-1,-1), corners in file
  // order, through the root frame that swaps y and z.
  const Triangle first{{{-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}}};
  EXPECT_EQ(face(m, 0), first);
  // Its file normal (0,-1,0) goes through the same frame.
  const MeshVertex& v = m.vertices[m.indices[0]];
  EXPECT_EQ(v.nx, 0.0f);
  EXPECT_EQ(v.ny, 0.0f);
  EXPECT_EQ(v.nz, -1.0f);

  ASSERT_EQ(cube.materials.size(), 1u);
  const Material& mat = cube.materials[0].material;
  EXPECT_FLOAT_EQ(mat.diffuse.r, 0.639216f);
  EXPECT_FLOAT_EQ(mat.diffuse.a, 1.0f);
  EXPECT_FLOAT_EQ(mat.power, 96.078430f);
  EXPECT_FLOAT_EQ(mat.specular.g, 0.498039f);
  EXPECT_FLOAT_EQ(mat.emissive.b, 0.0f);
  EXPECT_EQ(cube.materials[0].textureFilename, "");
}

// ---- other real-world files -------------------------------------------------------

struct FixtureCase {
  const char* file;
  size_t faces;
  uint32_t fvf;
  std::vector<std::string> textures;  // one per material, in file order
};

TEST(XFileFixtures, LoadWithTheirMaterialsAndTextureNames) {
  SKIP_WITHOUT_FIXTURES();
  const uint32_t kNormTex = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
  const std::string kw = "C:\\code\\sourceforge\\kwxport\\trunkMerged\\test\\data\\";
  const FixtureCase cases[] = {
      {"test.x", 12, kNormTex, {".\\test.png"}},
      {"kwxport_test_cubewithvcolors.x", 12, kNormTex | D3DFVF_DIFFUSE,
       {kw + "bottom.tga", kw + "top.tga", kw + "updown.tga"}},
      {"BCN_Epileptic.X", 1966 + 2036 + 1124, kNormTex, {}},
      {"anim_test.x", 840, kNormTex, {""}},
      {"Testwuson.X", 3732, kNormTex, {}},
      {"fromtruespace_bin32.x", 6656, kNormTex, {""}},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    Loaded model;
    ASSERT_TRUE(load(fixture(c.file), model));
    EXPECT_EQ(model.mesh->fvf, c.fvf);
    EXPECT_EQ(model.mesh->attributes.size(), c.faces);
    EXPECT_EQ(model.mesh->indices.size(), c.faces * 3);
    ASSERT_EQ(model.materials.size(), c.textures.size());
    for (size_t i = 0; i < c.textures.size(); ++i)
      EXPECT_EQ(model.materials[i].textureFilename, c.textures[i]);
    // A mesh without materials still has an id for each face, and it must be 0: the bound is then
    // max(0, 1) = 1.
    const size_t ids = std::max<size_t>(model.materials.size(), 1);
    for (uint32_t a : model.mesh->attributes) ASSERT_LT(a, ids);
    for (uint32_t i : model.mesh->indices) ASSERT_LT(i, model.mesh->vertices.size());
  }
}

TEST(XFileFixtures, VertexColoursAndPerFaceMaterials) {
  SKIP_WITHOUT_FIXTURES();
  Loaded model;
  ASSERT_TRUE(load(fixture("kwxport_test_cubewithvcolors.x"), model));
  // Sorted because only the count per material matters here: 2 faces for material 0, 2 for
  // material 1 and 8 for material 2, 12 in all.
  std::vector<uint32_t> attributes = model.mesh->attributes;
  std::stable_sort(attributes.begin(), attributes.end());
  const std::vector<uint32_t> expected{0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(attributes, expected);
  EXPECT_FLOAT_EQ(model.materials[1].material.power, 52.999996f);
  EXPECT_FLOAT_EQ(model.materials[2].material.specular.r, 0.7f);
  // File vertex 0 at (-0.492126, 0, -0.492126), moved down by its frame, is
  // red; vertex 6 at (0.492126, 0.984252, 0.492126) is green.
  int red = 0, green = 0;
  // The frame's move by -0.492126 takes file y 0 to -0.492126 and 0.984252 to 0.492126, the two
  // heights tested. Colours are packed as ARGB, so 0xFFFF0000 is opaque red. Several vertices may
  // lie at one corner, so one match or more is enough.
  for (const MeshVertex& v : model.mesh->vertices) {
    const bool low = std::fabs(v.y + 0.492126f) < 1e-6f;
    const bool high = std::fabs(v.y - 0.492126f) < 1e-6f;
    if (low && v.x < 0 && v.z < 0) red += v.diffuse == 0xFFFF0000u;
    if (high && v.x > 0 && v.z > 0) green += v.diffuse == 0xFF00FF00u;
  }
  EXPECT_GT(red, 0);
  EXPECT_GT(green, 0);
}

// ---- bad input -------------------------------------------------------------------

void expectFailsAndLeavesTheOutputsAlone(const std::string& path) {
  SCOPED_TRACE(path);
  // The stack mesh and the marked material play the part of what a caller already holds. A failed
  // load must neither store a new pointer nor swap the entry for another, which the size alone
  // would not show.
  Mesh sentinel;
  Mesh* mesh = &sentinel;
  std::vector<XMaterial> materials(1);
  materials[0].textureFilename = "kept";
  EXPECT_FALSE(loadMeshFromX(path.c_str(), &mesh, &materials));
  EXPECT_EQ(mesh, &sentinel);
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0].textureFilename, "kept");
}

TEST(XFileBadInput, FailsAndLeavesTheOutputsAlone) {
  // In order: a vertex count too large for 32 bits followed by stray bytes, a header with no mesh,
  // text without the xof header, and a path with no file.
  const std::string cases[] = {
      writeTemp("garbage.x", std::string("xof 0303txt 0032\nMesh { 99999999999; 1;2;3;;"
                                         "\x01\xff\xfe garbage")),
      writeTemp("header_only.x", "xof 0303txt 0032\n"),
      writeTemp("not_x.x", "this is not a model at all, just some text to read"),
      testsupport::makeTempDir("xfile") + "/no_such_file.x",
  };
  for (const std::string& path : cases) expectFailsAndLeavesTheOutputsAlone(path);
}

TEST(XFileBadInput, PublicBadFilesFailAndLeaveTheOutputsAlone) {
  SKIP_WITHOUT_FIXTURES();
  for (const char* name : {"empty.x", "malformed_skinweights_oob.x"})
    expectFailsAndLeavesTheOutputsAlone(fixture(name));
}

TEST(XFileBadInput, TruncatedCopiesOfAGoodFileNeverCrash) {
  SKIP_WITHOUT_FIXTURES();
  std::ifstream in(fixture("test_cube_binary.x"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps the cuts below in range: with more than 100 bytes, half the size is above 40 and size -
  // 7 can't wrap around.
  ASSERT_GT(bytes.size(), 100u);
  // Either result is accepted for a cut file, but a load that succeeds must give indices within
  // its vertices. The first cut, 16 bytes, leaves the bare .X header.
  for (size_t cut : {size_t{16}, size_t{40}, bytes.size() / 2, bytes.size() - 7}) {
    Mesh* mesh = nullptr;
    std::vector<XMaterial> materials;
    if (loadMeshFromXMemory(bytes.data(), cut, &mesh, &materials)) {
      for (uint32_t i : mesh->indices) ASSERT_LT(i, mesh->vertices.size());
      releaseMesh(nullptr, mesh);
    }
  }
  Mesh* mesh = nullptr;
  EXPECT_FALSE(loadMeshFromXMemory(nullptr, 0, &mesh, nullptr));
  EXPECT_EQ(mesh, nullptr);
}

// ---- hand-written files ------------------------------------------------------------

// Two frames: a translated one whose mesh holds a quad and a triangle with two
// materials, and a plain one with its own material.
std::string twoFrameFile(const std::string& textureName) {
  // The matrix holds its translation, (10, 20, 30), in the last row. The quad uses list entry 1
  // (Blue) and the triangle entry 0 (Red), so list order and order of use differ. Green is entry 0
  // of its own list and becomes 2 after merging. Powers 5, 7 and 9 tell the materials apart. The
  // texture name goes in byte for byte, so it may be Shift-JIS.
  return "xof 0303txt 0032\n"
         "Frame Moved {\n"
         " FrameTransformMatrix { 1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,10.0,20.0,30.0,1.0;; }\n"
         " Mesh Quad {\n"
         "  5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 2;2;2;;\n"
         "  2; 4;0,1,2,3;, 3;0,2,4;;\n"
         "  MeshTextureCoords { 5; 0.125;0.625;, 0.5;0.25;, 0.75;0.0;, 0.0;1.0;, 0.3;0.7;; }\n"
         "  MeshMaterialList { 2; 2; 1, 0;;\n"
         "   Material Red { 1;0;0;1;; 5; 0;0;0;; 0;0;0;; }\n"
         "   Material Blue { 0;0;1;0.5;; 7; 0.25;0.25;0.25;; 0.5;0;0;;\n"
         "    TextureFilename { \"" + textureName + "\"; } }\n"
         "  }\n"
         " }\n"
         "}\n"
         "Frame Still {\n"
         " Mesh Tri {\n"
         "  3; 0;0;5;, 1;0;5;, 0;1;5;;\n"
         "  1; 3;0,1,2;;\n"
         "  MeshMaterialList { 1; 1; 0;; Material Green { 0;1;0;1;; 9; 0;0;0;; 0;0;0;; } }\n"
         " }\n"
         "}\n";
}

TEST(XFileHandWritten, MergesMeshesWithFramesFansAndMaterialOrder) {
  Loaded model;
  ASSERT_TRUE(load(writeTemp("two_frames.x", twoFrameFile("a.bmp")), model));
  const Mesh& m = *model.mesh;
  ASSERT_EQ(model.materials.size(), 3u);
  EXPECT_EQ(model.materials[0].material.power, 5.0f);
  EXPECT_EQ(model.materials[1].material.power, 7.0f);
  EXPECT_EQ(model.materials[2].material.power, 9.0f);
  EXPECT_EQ(model.materials[1].material.diffuse.a, 0.5f);
  EXPECT_EQ(model.materials[1].material.emissive.r, 0.5f);
  EXPECT_EQ(model.materials[1].textureFilename, "a.bmp");

  // The quad (material 1) splits into a fan from its first corner; the frame
  // moves it by (10,20,30).
  std::vector<std::pair<uint32_t, Triangle>> faces;
  // Pairs sort by material first and then by corners, which gives fixed places to check: one
  // triangle for Red, two from the quad, one for Green.
  for (size_t f = 0; f < m.attributes.size(); ++f) faces.push_back({m.attributes[f], face(m, f)});
  std::sort(faces.begin(), faces.end());
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(faces[0].first, 0u);
  // File corners 0, 2 and 4 are (0,0,0), (1,1,0) and (2,2,2), each moved by the frame.
  EXPECT_EQ(faces[0].second, (Triangle{{{10, 20, 30}, {11, 21, 30}, {12, 22, 32}}}));
  EXPECT_EQ(faces[1].first, 1u);
  EXPECT_EQ(faces[2].first, 1u);
  const Triangle fanA{{{10, 20, 30}, {11, 20, 30}, {11, 21, 30}}};
  const Triangle fanB{{{10, 20, 30}, {11, 21, 30}, {10, 21, 30}}};
  // Both halves start at the same corner, so the second one decides the order: (11,20,30) sorts
  // before (11,21,30) and puts fanA first.
  EXPECT_EQ((std::vector<Triangle>{faces[1].second, faces[2].second}),
            (std::vector<Triangle>{fanA, fanB}));
  EXPECT_EQ(faces[3].first, 2u);
  EXPECT_EQ(faces[3].second, (Triangle{{{0, 0, 5}, {1, 0, 5}, {0, 1, 5}}}));

  // Texture v comes out as the file stores it (0 at the top).
  for (const MeshVertex& v : m.vertices) {
    // These small whole numbers are exact floats, so == finds the corners. File corners 0, 1 and 3
    // carry v = 0.625, 0.25 and 1.0; a flip to 1 - v would give 0.375, 0.75 and 0.
    if (v.x == 10 && v.y == 20) {
      EXPECT_EQ(v.u, 0.125f);
      EXPECT_EQ(v.v, 0.625f);
    }
    if (v.x == 11 && v.y == 20) {
      EXPECT_EQ(v.v, 0.25f);
    }
    if (v.x == 10 && v.y == 21) {
      EXPECT_EQ(v.v, 1.0f);
    }
  }
  EXPECT_EQ(m.fvf & D3DFVF_TEX1, D3DFVF_TEX1);
  EXPECT_EQ(m.fvf & D3DFVF_DIFFUSE, 0u);
}

TEST(XFileHandWritten, ShiftJisTextureNamesComeOutAsUtf8) {
  // "Xファイルテクスチャー/a.bmp" in code page 932.
  const std::string sjis =
      "X\x83\x74\x83\x40\x83\x43\x83\x8B\x83\x65\x83\x4E\x83\x58\x83\x60\x83\x83\x81\x5B/a.bmp";
  Loaded model;
  ASSERT_TRUE(load(writeTemp("sjis.x", twoFrameFile(sjis)), model));
  ASSERT_EQ(model.materials.size(), 3u);
  EXPECT_EQ(model.materials[1].textureFilename, "Xファイルテクスチャー/a.bmp");
}

TEST(ShiftJis, DecodesAndReplacesBadBytes) {
  // A hex escape takes in every hex digit that follows, so "\xFF" and "b" are separate literals. A
  // bad byte becomes one U+FFFD (EF BF BD) and decoding goes on after it, which keeps the b.
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain/ascii.bmp", "plain/ascii.bmp"},
      {"\x95\xB6\x8E\x9A/mozi_A.bmp", "文字/mozi_A.bmp"},
      {"\x94\x9A\x94\xAD/x.bmp", "爆発/x.bmp"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},          // never a lead byte
      {"ab\x83", "ab\xEF\xBF\xBD"},                 // cut after a lead byte
      {"\xA6", "ｦ"},                                // half-width katakana
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shiftJisToUtf8(c.in), c.out) << c.in;
}

}  // namespace
