// Helpers for the .X loader's tests: a load from bytes that releases its
// mesh, the comparison of two loads, and start-up's model table loaded in a
// temp folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/d3dx.h"
#include "tests/support/game_fixture.h"

namespace testsupport {

// loadMeshFromXMemory of the bytes; the mesh is released with the object.
struct LoadedX {
  bool ok = false;
  platform::Mesh* mesh = nullptr;
  std::vector<platform::XMaterial> materials;
  std::string error;
  explicit LoadedX(const std::vector<uint8_t>& bytes);
  ~LoadedX();
  LoadedX(const LoadedX&) = delete;
  LoadedX& operator=(const LoadedX&) = delete;
};

// The same model, byte for byte: format, vertices, faces, materials and
// their texture names.
void expectSameModel(const platform::Mesh& a, const std::vector<platform::XMaterial>& aMaterials,
                     const platform::Mesh& b, const std::vector<platform::XMaterial>& bMaterials);

// A recording game in a temp folder; TearDown releases every record of the
// model table and puts the loader's limits back.
class ModelTableTest : public RecordingGameTest {
 protected:
  explicit ModelTableTest(std::string tempTag) : tempTag_(std::move(tempTag)) {}
  void SetUp() override;
  void TearDown() override;

 private:
  std::string tempTag_;
  platform::XLoadLimits savedLimits_;
};

}  // namespace testsupport
