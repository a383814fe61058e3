/*
 * Starts the SDL backend for a test or skips the test, setting the environment before initPlatform
 * so that start-up sees it.
 */
#include "tests/support/sdl_fixture.h"

#include <cstdlib>

#include "platform/platform.h"

namespace testsupport {

void SdlPlatformTest::SetUp() {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  setenv("VQR_WINDOWED", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (!platform::initPlatform(platform::Backend::Sdl)) GTEST_SKIP() << "no window";
}

// googletest calls this even after SetUp has skipped.
void SdlPlatformTest::TearDown() { platform::shutDownPlatform(); }

}  // namespace testsupport
