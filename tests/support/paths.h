// Where tests find the source tree, the build tree and the shared fixtures.
#pragma once

#include <string>

namespace testsupport {

std::string sourceDir();
std::string binaryDir();
// The real-world loader fixtures beside the project: ../shared/fixtures.
std::string fixturesDir();
// A fresh empty folder under the system temp folder, removed at exit.
std::string makeTempDir(const std::string& tag);

}  // namespace testsupport
