// The whole game started on the headless backend with a draw-counting
// recording device, inside a fresh temp folder with a Save folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "frame/startup.h"

namespace testsupport {

// The launch the fixture starts the game with.
LaunchOptions headlessLaunch();

class HeadlessGameTest : public ::testing::Test {
 protected:
  explicit HeadlessGameTest(std::string tempTag) : tempTag_(std::move(tempTag)) {}

  // Fresh state, headless platform with fake segments and the counter at
  // 1000, the game started, no pause hook.
  void SetUp() override;
  // Closes the window and lets the loop end (unless the game already quit),
  // shuts the platform down and goes back to the old folder.
  void TearDown() override;

  // Runs passes until one frame has run; false if the loop ended first.
  bool runOneFrame();

 private:
  std::string tempTag_;
  std::filesystem::path old_;
};

}  // namespace testsupport
