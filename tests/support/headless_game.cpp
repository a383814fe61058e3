/*
 * Runs the real main loop on the headless backend with a recording device, in a temp folder with
 * its own Save folder. Time moves only when the test advances the counter.
 */
#include "tests/support/headless_game.h"

#include "core/game_state.h"
#include "frame/main_loop.h"
#include "platform/platform.h"
#include "tests/support/paths.h"

namespace fs = std::filesystem;
namespace hl = platform::headless;

namespace testsupport {

LaunchOptions headlessLaunch() {
  LaunchOptions launch;
  launch.backend = platform::Backend::Headless;
  launch.device = platform::DeviceKind::Recording;
  launch.countDrawsOnly = true;
  return launch;
}

void HeadlessGameTest::SetUp() {
  old_ = fs::current_path();
  fs::current_path(makeTempDir(tempTag_));
  fs::create_directory("Save");
  resetGameState();
  ASSERT_TRUE(platform::initPlatform(platform::Backend::Headless));
  hl::setFakeSegments(true);
  hl::setCounter(1000);
  ASSERT_TRUE(startGame(headlessLaunch()));
  setPausePollHook(nullptr);
}

void HeadlessGameTest::TearDown() {
  setPausePollHook(nullptr);
  // A game still running is asked to close and gets up to ten passes to wind down before the
  // platform goes.
  if (!g.quitRequested) {
    hl::requestClose();
    for (int i = 0; i < 10 && mainLoopPass(); ++i) {
    }
  }
  platform::shutDownPlatform();
  fs::current_path(old_);
}

bool HeadlessGameTest::runOneFrame() {
  const long before = framesRun();
  for (int i = 0; i < 100; ++i) {
    // One tick more than a frame lasts; the loop still goes by framesRun, and gives up after 100
    // passes.
    hl::advanceCounter(g.qpcTicksPerFrame + 1);
    if (!mainLoopPass()) return false;
    if (framesRun() != before) return true;
  }
  return false;
}

}  // namespace testsupport
