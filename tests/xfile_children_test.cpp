// The loader's child processes: a fork refused while other children run is
// tried again once one of them ends; the sanitized builds' memory watch
// counts what a child holds of its own, not what it shares with the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3dx.h"
#include "tests/support/paths.h"
#include "tests/support/standin_files.h"
#include "tools/testdata/bad_xfiles.h"

using namespace platform;

namespace {

constexpr size_t kMiB = size_t{1} << 20;

// A fork that refuses the calls the test names (counting from 1), as it
// fails for a user at the limit of processes.
std::function<bool(int)> gRefuses;
int gForkCalls = 0;

int refusingFork() {
  if (gRefuses(++gForkCalls)) {
    errno = EAGAIN;
    return -1;
  }
  return fork();
}

class XLoadFork : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = xLoadLimits();
    gForkCalls = 0;
    detail::setForkForTests(refusingFork);
  }
  void TearDown() override {
    detail::setForkForTests(nullptr);
    setXLoadLimits(saved);
  }
  XLoadLimits saved;
};

const std::string kNotStarted = "the .X reader could not be started";

TEST_F(XLoadFork, ARefusedForkWaitsForAChildToEndAndTriesAgain) {
  const std::string dir = testsupport::makeTempDir("xfork");
  testsupport::writeStandInModel(dir + "/ship.x", "Xfile/ziki1.X");
  // Busy past the one-second deadline: its child ends last, killed.
  const std::vector<uint8_t> slow = testdata::bad::slowTextureName(2u << 20);
  std::ofstream(dir + "/slow.x", std::ios::binary).write(reinterpret_cast<const char*>(slow.data()), long(slow.size()));
  const std::vector<std::string> ships(5, dir + "/ship.x");
  std::vector<std::string> slowFirst = ships;
  slowFirst[0] = dir + "/slow.x";
  const std::string tookTooLong = "the .X reader took too long on the file (over 1.0 s)";
  const struct {
    const char* what;
    std::vector<std::string> files;
    std::function<bool(int)> refuses;
    int forkCalls;
    std::vector<std::string> errors;
  } cases[] = {
      {"the third file's first two tries: with two children running, then with the slow one",
       slowFirst, [](int call) { return call == 3 || call == 4; }, 7, {tookTooLong, "", "", "", ""}},
      {"every try: none running, every file fails at once", ships, [](int) { return true; }, 5,
       {kNotStarted, kNotStarted, kNotStarted, kNotStarted, kNotStarted}},
      {"every try after the first: the second file waits for the first, the rest fail at once", ships,
       [](int call) { return call > 1; }, 6, {"", kNotStarted, kNotStarted, kNotStarted, kNotStarted}},
  };
  setXLoadLimits({1.0, 0.0, 3});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gRefuses = c.refuses;
    gForkCalls = 0;
    std::vector<std::string> errors;
    loadMeshesFromX(c.files, [&](size_t, XLoad& load) {
      errors.push_back(load.mesh ? "" : load.error);
      releaseMesh(nullptr, load.mesh);
    });
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(gForkCalls, c.forkCalls);
  }
}

// What /proc/PID/statm gives as the resident size, shared pages and all.
size_t residentWithShared(pid_t pid) {
  long size = 0, resident = 0;
  if (FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/statm").c_str(), "r")) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// A parent holding 300 MB it has written forks a child, which writes
// `ownBytes` of its own and waits.
TEST(XLoadChildMemory, AChildsOwnMemoryLeavesOutThePagesItSharesWithItsParent) {
  const std::vector<uint8_t> parentMemory(300 * kMiB, 1);
  for (size_t ownBytes : {size_t{0}, 100 * kMiB}) {
    SCOPED_TRACE(ownBytes);
    int ready[2], finish[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(finish), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(finish[1]);
      const std::vector<uint8_t> own(ownBytes, 2);
      char c = 0;
      if (write(ready[1], &c, 1) != 1 || read(finish[0], &c, 1) < 0) _exit(1);
      _exit(own.empty() ? 0 : own[own.size() / 2] - 2);
    }
    close(finish[0]);
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1) << "the child ended early";
    const size_t own = detail::ownMemoryBytes(pid);
    EXPECT_GE(residentWithShared(pid), 300 * kMiB);
    EXPECT_GE(own, ownBytes);
    EXPECT_LT(own, ownBytes + 50 * kMiB);
    close(finish[1]);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(ready[0]);
  }
  EXPECT_EQ(parentMemory[parentMemory.size() / 2], 1);
}

}  // namespace
