#include "tests/support/game_fixture.h"

#include <unistd.h>

#include "core/game_state.h"
#include "render/render.h"
#include "tests/support/paths.h"

namespace testsupport {

void RecordingGameTest::SetUp() {
  // A device still present means SetUp was called again within a test. The qualified name runs
  // only this class's clean-up, not a derived override.
  if (g.d3dDevice != nullptr) RecordingGameTest::TearDown();
  resetGameState();
  if (startValues) setStartValues();
  g.d3dDevice = platform::createDevice(platform::DeviceKind::Recording);
  rec = platform::asRecording(g.d3dDevice);
  ASSERT_NE(rec, nullptr);
  if (quadBuffers) createQuadBuffers();
}

void RecordingGameTest::TearDown() {
  for (const auto& f : fakedTextures_)
    for (int i = 0; i < f.second; ++i) f.first[i] = nullptr;
  fakedTextures_.clear();
  for (MeshRecord* r : fakedModels_) *r = MeshRecord{};
  fakedModels_.clear();
  if (quadBuffers) releaseQuadBuffers();
  destroyDevice(g.d3dDevice);
  g.d3dDevice = nullptr;
  rec = nullptr;
  // Empty unless enterTempDir ran, so other tests keep their working folder.
  if (!oldDir_.empty()) {
    EXPECT_EQ(chdir(oldDir_.c_str()), 0);
    oldDir_.clear();
  }
}

void RecordingGameTest::fakeTextures(platform::Texture** slots, platform::Texture* pictures,
                                     int count) {
  for (int i = 0; i < count; ++i) slots[i] = &pictures[i];
  fakedTextures_.emplace_back(slots, count);
}

void RecordingGameTest::fakeModel(MeshRecord& record, platform::Mesh& mesh, int materials) {
  record.mesh = &mesh;
  record.drawMesh = &mesh;
  record.numMaterials = static_cast<uint32_t>(materials);
  record.materials.assign(materials, platform::Material{});
  record.textures.assign(materials, nullptr);
  // The address is kept until TearDown, so the record must live at least that long.
  fakedModels_.push_back(&record);
}

void RecordingGameTest::enterTempDir(const std::string& tag) {
  char buf[4096];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  // Saved before the move, as TearDown needs it to get back.
  oldDir_ = buf;
  tempDir = makeTempDir(tag);
  ASSERT_EQ(chdir(tempDir.c_str()), 0) << tempDir;
}

void releaseLoadedPictures() {
  // Releases whatever the slots hold, so test-owned pictures must be out of them by now.
  for (auto& t : g.texScreen) releaseTextureSlot(&t);
  for (auto& t : g.texDigit) releaseTextureSlot(&t);
  for (auto& t : g.texLetter) releaseTextureSlot(&t);
  for (auto& t : g.texPlayerShot) releaseTextureSlot(&t);
  for (auto& t : g.texEnemyBullet) releaseTextureSlot(&t);
  for (auto& t : g.texExplosion1) releaseTextureSlot(&t);
  for (auto& t : g.texExplosion2) releaseTextureSlot(&t);
  for (auto& t : g.texRing) releaseTextureSlot(&t);
  releaseTextureSlot(&g.texBackground);
  releaseTextureSlot(&g.texLaser);
  releaseTextureSlot(&g.texLaserTip);
  for (MeshRecord* r : {&g.meshShip1, &g.meshShip2, &g.meshShip3}) releaseMesh(*r);
}

}  // namespace testsupport
