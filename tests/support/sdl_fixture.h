// The SDL backend for the platform tests: windowed, dummy audio, and skipped
// where there is no display (CI runs the tests under Xvfb).
#pragma once

#include <gtest/gtest.h>

namespace testsupport {

// A derived SetUp calls this first and returns if IsSkipped().
class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace testsupport
