/*
 * Resolves the test folders from roots fixed at compile time and one environment override, hands
 * out temp folders that last until the process ends, and reads whole files.
 */
#include "tests/support/paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace testsupport {
namespace {

struct TempDirs {
  std::vector<std::filesystem::path> dirs;
  // Runs at static destruction, after the tests. The error_code overload reports failure without
  // throwing, so one folder that cannot be removed does not stop the rest.
  ~TempDirs() {
    std::error_code ec;
    for (const auto& d : dirs) std::filesystem::remove_all(d, ec);
  }
};
TempDirs tempDirs;

}  // namespace

std::string sourceDir() { return VQR_SOURCE_DIR; }
std::string binaryDir() { return VQR_BINARY_DIR; }

std::string fixturesDir() {
  const char* env = std::getenv("VQR_FIXTURES");
  // Tests change the working folder, so a relative name is pinned to the root.
  const std::filesystem::path dir = env && *env ? env : "../shared/fixtures";
  // Joining an absolute path discards the root, so /data/x stays /data/x, while ../shared/fixtures
  // under /home/proj becomes /home/shared/fixtures.
  return (std::filesystem::path(VQR_SOURCE_DIR) / dir).lexically_normal().string();
}

bool fixturesPresent() {
  std::error_code ec;
  return std::filesystem::is_directory(fixturesDir(), ec);
}

std::string fixturesMissingMessage() {
  return "no public test corpora at " + fixturesDir() + " (set VQR_FIXTURES to their folder)";
}

std::string makeTempDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("vqr-" + tag + "-XXXXXX")).string();
  // mkdtemp writes the chosen name over the six X's, so it needs a writable, terminated buffer.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  char* made = mkdtemp(buf.data());
  if (!made) std::abort();
  tempDirs.dirs.emplace_back(made);
  return made;
}

std::vector<uint8_t> readBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  // A missing file and an empty one look the same to the caller.
  if (f == nullptr) return bytes;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  return bytes;
}

}  // namespace testsupport
