// The whole game, headless, on the stand-in data: in hit-count mode the ship
// cannot be destroyed, so holding the shot plays stages 1 to 4 with their
// bosses to the end of the game and back to the title.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/paths.h"

namespace {

int fieldOf(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\":";
  const size_t at = line.find(key);
  return at == std::string::npos ? -99999 : std::atoi(line.c_str() + at + key.size());
}

TEST(GameRun, HitCountModePlaysEveryStageToTheEnd) {
  const std::string dir = testsupport::makeTempDir("gamerun");
  const std::string bin = testsupport::binaryDir();
  ASSERT_EQ(std::system((bin + "/make-test-data " + dir + "/data > /dev/null").c_str()), 0);
  std::ofstream(dir + "/keys.txt") << "2 Z     # START\n12 Z    # ship 1\n300-200000 Z\n";
  const std::string cmd = bin + "/vqr-sim --data " + dir + "/data --keys " + dir +
                          "/keys.txt --set playerStock=0 --frames 100000 --trace " + dir +
                          "/trace.jsonl --fields gameMode,playerState,bossPresent,hitCount" +
                          " > " + dir + "/out.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);

  std::ifstream in(dir + "/trace.jsonl");
  std::string line;
  std::vector<int> stages;       // the stage modes in the order they were entered
  std::vector<int> bossStages;   // the stages in which a boss fight began
  int lastMode = -1000, lastBoss = 0, lastState = 0, hits = 0;
  long frames = 0;
  while (std::getline(in, line)) {
    ++frames;
    const int mode = fieldOf(line, "gameMode");
    const int boss = fieldOf(line, "bossPresent");
    if (mode >= 1 && mode <= 5 && mode != lastMode) stages.push_back(mode);
    if (boss == 2 && lastBoss != 2) bossStages.push_back(mode);
    if (mode >= 1 && mode <= 5) {
      EXPECT_NE(fieldOf(line, "playerState"), 0) << "the ship was destroyed in hit-count mode";
    }
    lastMode = mode;
    lastBoss = boss;
    lastState = fieldOf(line, "playerState");
    hits = fieldOf(line, "hitCount");
  }
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 4}));
  // Bosses 1 to 3 in their stages; stage 4 brings boss 4 and then boss 5.
  EXPECT_EQ(bossStages, (std::vector<int>{1, 2, 3, 4, 4}));
  EXPECT_EQ(lastMode, 0);  // back on the title
  EXPECT_GT(hits, 0);
  EXPECT_EQ(frames, 100000);
  // 326 hits do not place in the hit ranking: the game returns to the title.
  EXPECT_EQ(lastState, 6);
}

}  // namespace
