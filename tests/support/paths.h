// Where tests find the source tree, the build tree and the shared fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

std::string sourceDir();
std::string binaryDir();
// The real-world loader fixtures beside the project: ../shared/fixtures.
std::string fixturesDir();
// A fresh empty folder under the system temp folder, removed at exit.
std::string makeTempDir(const std::string& tag);
// The whole file; empty when it cannot be read.
std::vector<uint8_t> readBytes(const std::string& path);

}  // namespace testsupport
