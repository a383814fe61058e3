/*
 * Loads .X bytes into an owned mesh, compares two loads bit by bit, and brackets model table tests
 * with saving and restoring the loader's limits.
 */
#include "tests/support/xfile_loads.h"

#include <cstring>

#include "render/mesh_record.h"
#include "render/model_table.h"

namespace testsupport {

LoadedX::LoadedX(const std::vector<uint8_t>& bytes) {
  ok = platform::loadMeshFromXMemory(bytes.data(), bytes.size(), &mesh, &materials, &error);
}

LoadedX::~LoadedX() { platform::releaseMesh(nullptr, mesh); }

void expectSameModel(const platform::Mesh& a, const std::vector<platform::XMaterial>& aMaterials,
                     const platform::Mesh& b, const std::vector<platform::XMaterial>& bMaterials) {
  EXPECT_EQ(a.fvf, b.fvf);
  // A count mismatch returns here, before memcmp could read past the shorter array; the calling
  // test still runs on.
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  // Bytes, not values: 0.0f and -0.0f count as different.
  EXPECT_EQ(std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(platform::MeshVertex)), 0);
  EXPECT_EQ(a.indices, b.indices);
  EXPECT_EQ(a.attributes, b.attributes);
  ASSERT_EQ(aMaterials.size(), bMaterials.size());
  for (size_t m = 0; m < aMaterials.size(); ++m) {
    EXPECT_EQ(std::memcmp(&aMaterials[m].material, &bMaterials[m].material, sizeof(platform::Material)), 0);
    EXPECT_EQ(aMaterials[m].textureFilename, bMaterials[m].textureFilename);
  }
}

void ModelTableTest::SetUp() {
  savedLimits_ = platform::xLoadLimits();
  RecordingGameTest::SetUp();
  enterTempDir(tempTag_);
}

void ModelTableTest::TearDown() {
  // The records are released before the base TearDown, while the recording device still exists.
  for (const ModelFile& file : kModelFiles) releaseMesh(*file.record);
  platform::setXLoadLimits(savedLimits_);
  RecordingGameTest::TearDown();
}

}  // namespace testsupport
