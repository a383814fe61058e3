// The set-up most game tests share: a fresh game state with a recording
// device in g.d3dDevice, and slots pointed at test-owned stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/device.h"
#include "platform/recording_device.h"
#include "render/mesh_record.h"

namespace testsupport {

// SetUp: resetGameState, then (unless turned off in the derived class's
// constructor) setStartValues, the recording device and the quad buffers.
// Calling SetUp again inside a test starts afresh. TearDown empties every
// slot filled through fakeTextures/fakeModel before the device goes, so the
// game never frees what the test owns.
class RecordingGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // slots[i] = &pictures[i] for i < count.
  void fakeTextures(platform::Texture** slots, platform::Texture* pictures, int count);
  // A one-mesh record of `materials` default materials, untextured.
  void fakeModel(MeshRecord& record, platform::Mesh& mesh, int materials = 1);
  // Runs the rest of the test inside a fresh temp folder, tempDir (relative
  // picture paths land there); TearDown goes back last of all.
  void enterTempDir(const std::string& tag);

  std::string tempDir;

  bool startValues = true;
  bool quadBuffers = true;
  platform::RecordingDevice* rec = nullptr;

 private:
  std::vector<std::pair<platform::Texture**, int>> fakedTextures_;
  std::vector<MeshRecord*> fakedModels_;
  std::string oldDir_;
};

// Releases every picture slot and ship model the game loads from files.
void releaseLoadedPictures();

}  // namespace testsupport
