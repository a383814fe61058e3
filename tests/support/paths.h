// Where tests find the source tree, the build tree and the shared fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

std::string sourceDir();
std::string binaryDir();
// The public test corpora (real-world files for the loader tests): the folder
// VQR_FIXTURES names, a relative one taken from the project root; when unset,
// ../shared/fixtures beside the project. A clone alone has none.
std::string fixturesDir();
bool fixturesPresent();
// Names the folder looked for and how to point the tests at another.
std::string fixturesMissingMessage();
// A fresh empty folder under the system temp folder, removed at exit.
std::string makeTempDir(const std::string& tag);
// The whole file; empty when it cannot be read.
std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace testsupport

// First line of a test that exists to read the public corpora: without them
// the test skips, saying where it looked. tools/test says at its start and its
// end when the corpora are missing; it does not fail on it.
#define SKIP_WITHOUT_FIXTURES()          \
  if (testsupport::fixturesPresent()) { \
  } else                                \
    GTEST_SKIP() << testsupport::fixturesMissingMessage()
