/*
 * Checks the mesh operations on small hand-built meshes, where the expected numbers can be worked
 * out, and on a ship model written to a temporary folder and loaded back. A mesh keeps three
 * indices and one attribute per face, and the tests fill both lists in step. Loaded and cloned
 * meshes are passed by pointer and handed to releaseMesh at the end, while hand-built ones live on
 * the stack. Several tests run computeNormals first because they need real normals to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "tests/support/paths.h"
#include "tests/support/standin_files.h"

using namespace platform;

namespace {

// Colour and texture coordinates differ from the defaults a clone falls back to, so kept and
// dropped values can be told apart. The normal starts at zero.
MeshVertex vertexAt(float x, float y, float z) {
  MeshVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  v.diffuse = 0xFF102030u;
  v.u = 0.5f;
  v.v = 0.25f;
  return v;
}

// A unit cube around the origin, 8 shared corners, faces wound clockwise as
// seen from outside (the left-handed front).
Mesh sharedCube() {
  Mesh m;
  m.fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;
  // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 3 is (1, 1, -1)
  // and corner 5 is (1, -1, 1).
  for (int i = 0; i < 8; ++i)
    m.vertices.push_back(vertexAt(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f));
  // Each quad a,b,c,d is clockwise from outside; split a,b,c and a,c,d.
  const uint32_t quads[6][4] = {
      {0, 2, 3, 1},  // z = -1, seen from -z
      {4, 5, 7, 6},  // z = +1
      {0, 4, 6, 2},  // x = -1
      {1, 3, 7, 5},  // x = +1
      {0, 1, 5, 4},  // y = -1
      {2, 6, 7, 3},  // y = +1
  };
  // Each quad adds six indices and two attributes, giving twelve faces in all. The first and third
  // corners of a quad belong to both of its triangles.
  for (const auto& q : quads) {
    for (uint32_t i : {q[0], q[1], q[2], q[0], q[2], q[3]}) m.indices.push_back(i);
    m.attributes.push_back(0);
    m.attributes.push_back(0);
  }
  return m;
}

float length(const MeshVertex& v) { return std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz); }

TEST(ComputeNormals, PointOutOfAClockwiseCube) {
  Mesh m = sharedCube();
  computeNormals(&m);
  // Only signs are checked, because the diagonals weight the three sides unevenly. Corner 3 lies
  // on two triangles of the z = -1 side but on one each of x = +1 and y = +1, so its normal points
  // along (1, 1, -2).
  for (const MeshVertex& v : m.vertices) {
    EXPECT_NEAR(length(v), 1.0f, 1e-6f);
    // Outward: each component leans the way the corner lies.
    EXPECT_GT(v.nx * v.x, 0.0f);
    EXPECT_GT(v.ny * v.y, 0.0f);
    EXPECT_GT(v.nz * v.z, 0.0f);
  }
}

// Our ship model keeps one normal per flat face in the file.
TEST(ComputeNormals, ReproduceTheFileNormalsOfAShipModel) {
  Mesh* mesh = nullptr;
  std::vector<XMaterial> materials;
  const std::string path = testsupport::makeTempDir("normals") + "/ship.x";
  testsupport::writeStandInModel(path, "Xfile/ziki1.X");
  ASSERT_TRUE(loadMeshFromX(path.c_str(), &mesh, &materials));
  // The normals are recomputed on a copy so that the loaded mesh keeps those from the file for
  // comparison.
  Mesh* copy = cloneMeshFVF(mesh, D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
  computeNormals(copy);
  ASSERT_EQ(copy->vertices.size(), mesh->vertices.size());
  for (size_t i = 0; i < copy->vertices.size(); ++i) {
    const MeshVertex& file = mesh->vertices[i];
    const MeshVertex& ours = copy->vertices[i];
    EXPECT_NEAR(ours.nx, file.nx, 1e-5f) << i;
    EXPECT_NEAR(ours.ny, file.ny, 1e-5f) << i;
    EXPECT_NEAR(ours.nz, file.nz, 1e-5f) << i;
  }
  releaseMesh(nullptr, copy);
  releaseMesh(nullptr, mesh);
}

// Face normals are summed before being scaled to length 1, so a large face pulls harder. At vertex
// 0 the sum is (-1, 0, -16), about (-0.06, 0, -1.00) after scaling; with equal weights both
// components would be about -0.71.
TEST(ComputeNormals, WeightFacesByAreaAndNeverGiveNaN) {
  Mesh m;
  // Vertex 0 shared by a large face in the z = 0 plane and a small one in the
  // x = 0 plane; vertex 5 belongs to no face; 6..8 form a degenerate face.
  m.vertices = {vertexAt(0, 0, 0), vertexAt(0, 4, 0), vertexAt(4, 0, 0),  vertexAt(0, 0, 1),
                vertexAt(0, 1, 0), vertexAt(9, 9, 9), vertexAt(1, 1, 1), vertexAt(2, 2, 2),
                vertexAt(3, 3, 3)};
  m.indices = {0, 1, 2, 0, 3, 4, 6, 7, 8};
  m.attributes = {0, 0, 0};
  computeNormals(&m);
  // cross((0,4,0),(4,0,0)) = (0,0,-16); cross((0,0,1),(0,1,0)) = (-1,0,0).
  const float len = std::sqrt(16.0f * 16.0f + 1.0f);
  EXPECT_FLOAT_EQ(m.vertices[0].nx, -1.0f / len);
  EXPECT_FLOAT_EQ(m.vertices[0].nz, -16.0f / len);
  EXPECT_EQ(m.vertices[1].nz, -1.0f);
  // Vertex 5 has no face, and 6 to 8 lie on one line, so their sums are zero. Dividing by that
  // length would give NaN, which fails these comparisons.
  for (int i : {5, 6, 7, 8}) {
    EXPECT_EQ(m.vertices[i].nx, 0.0f) << i;
    EXPECT_EQ(m.vertices[i].ny, 0.0f) << i;
    EXPECT_EQ(m.vertices[i].nz, 0.0f) << i;
  }
}

TEST(CloneMeshFVF, DropsWhatTheNewFormatLacks) {
  Mesh source = sharedCube();
  source.fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
  computeNormals(&source);
  // A made-up buffer handle. The clone must start with none and be marked for upload, or two
  // meshes would claim the same buffer.
  source.gpuVertexBuffer = 7;
  const struct {
    uint32_t fvf;
    bool color, tex, normal;
  } cases[] = {
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, false, true, true},
      {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE, true, false, true},
      {D3DFVF_XYZ | D3DFVF_TEX1, false, true, false},
  };
  // The first two formats each drop one part and the third drops two. Missing colour becomes
  // opaque white, while missing coordinates and normals become zero.
  for (const auto& c : cases) {
    Mesh* copy = cloneMeshFVF(&source, c.fvf);
    EXPECT_EQ(copy->fvf, c.fvf);
    EXPECT_EQ(copy->indices, source.indices);
    EXPECT_EQ(copy->attributes, source.attributes);
    EXPECT_EQ(copy->gpuVertexBuffer, 0u);
    EXPECT_TRUE(copy->gpuDirty);
    ASSERT_EQ(copy->vertices.size(), source.vertices.size());
    const MeshVertex& v = copy->vertices[3];
    const MeshVertex& s = source.vertices[3];
    EXPECT_EQ(v.x, s.x);
    EXPECT_EQ(v.diffuse, c.color ? s.diffuse : 0xFFFFFFFFu);
    EXPECT_EQ(v.u, c.tex ? s.u : 0.0f);
    EXPECT_EQ(v.nx, c.normal ? s.nx : 0.0f);
    releaseMesh(nullptr, copy);
  }
  EXPECT_EQ(source.vertices[3].diffuse, 0xFF102030u);
}

TEST(OptimizeMeshInPlace, CompactsSortsAndFillsSubsets) {
  Mesh m;
  for (int i = 0; i < 7; ++i) m.vertices.push_back(vertexAt(float(i), 0, 0));
  // Vertices 1 and 4 are unused; the face naming vertex 99 is dropped.
  m.indices = {0, 2, 3, 5, 6, 0, 2, 3, 5, 0, 0, 99, 6, 5, 3};
  m.attributes = {2, 0, 2, 1, 0};
  // The used vertices 0, 2, 3, 5, 6 are renumbered 0 to 4 in their old order, so face (6, 5, 3)
  // becomes (4, 3, 2). Faces of equal material keep their order.
  optimizeMeshInPlace(&m);
  ASSERT_EQ(m.vertices.size(), 5u);
  const float xs[] = {0, 2, 3, 5, 6};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m.vertices[i].x, xs[i]);
  // Faces stable-sorted by material: (5,6,0)/0, (6,5,3)/0, (0,2,3)/2, (2,3,5)/2.
  const std::vector<uint32_t> indices{3, 4, 0, 4, 3, 2, 0, 1, 2, 1, 2, 3};
  EXPECT_EQ(m.indices, indices);
  EXPECT_EQ(m.attributes, (std::vector<uint32_t>{0, 0, 2, 2}));
  // Material 1 appeared only on the dropped face, so it gets no subset.
  ASSERT_EQ(m.subsets.size(), 2u);
  EXPECT_EQ(m.subsets[0].attribId, 0u);
  EXPECT_EQ(m.subsets[0].faceStart, 0u);
  EXPECT_EQ(m.subsets[0].faceCount, 2u);
  EXPECT_EQ(m.subsets[1].attribId, 2u);
  EXPECT_EQ(m.subsets[1].faceStart, 2u);
  EXPECT_EQ(m.subsets[1].faceCount, 2u);

  // Without faces no vertex is in use, so the lone vertex goes too.
  Mesh empty;
  empty.vertices.push_back(vertexAt(1, 1, 1));
  optimizeMeshInPlace(&empty);
  EXPECT_TRUE(empty.vertices.empty());
  EXPECT_TRUE(empty.subsets.empty());
}

TEST(OptimizeMeshInPlace, GivesOneSubsetPerMaterialOfALoadedModel) {
  Mesh* mesh = nullptr;
  std::vector<XMaterial> materials;
  const std::string path = testsupport::makeTempDir("optimize") + "/ship.x";
  const testdata::MeshBuilder written = testsupport::writeStandInModel(path, "Xfile/ziki1.X");
  ASSERT_TRUE(loadMeshFromX(path.c_str(), &mesh, &materials));
  // The ship's faces take their materials out of order.
  ASSERT_FALSE(std::is_sorted(written.faceMaterial.begin(), written.faceMaterial.end()));
  std::map<uint32_t, uint32_t> counts;
  for (uint32_t id : written.faceMaterial) ++counts[id];
  optimizeMeshInPlace(mesh);
  ASSERT_EQ(mesh->subsets.size(), counts.size());
  uint32_t start = 0, i = 0;
  // The map walks its ids in ascending order, the order expected of the subsets, and start adds up
  // the counts so that the ranges must join without gaps.
  for (const auto& [id, count] : counts) {
    EXPECT_EQ(mesh->subsets[i].attribId, id) << i;
    EXPECT_EQ(mesh->subsets[i].faceStart, start) << i;
    EXPECT_EQ(mesh->subsets[i].faceCount, count) << i;
    start += count;
    ++i;
  }
  // Every written face is covered, so none was dropped.
  EXPECT_EQ(start, written.faceMaterial.size());
  RecordingDevice device;
  releaseMesh(&device, mesh);
  // Releasing a null mesh must do nothing.
  releaseMesh(&device, nullptr);
}

}  // namespace
