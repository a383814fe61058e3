// The headless runner end to end: key scripts drive the real game through
// the menus; the trace shows where each frame left it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/paths.h"

namespace fs = std::filesystem;

namespace {

using Frame = std::map<std::string, std::string>;

// Scalar fields of one JSON Lines record (enough for the runner's flat
// objects; arrays are kept as their text).
Frame parseLine(const std::string& line) {
  Frame out;
  size_t i = 1;
  while (i < line.size() && line[i] != '}') {
    const size_t keyEnd = line.find('"', i + 1);
    const std::string key = line.substr(i + 1, keyEnd - i - 1);
    size_t v = keyEnd + 2;
    size_t end = v;
    if (line[v] == '[') {
      int depth = 0;
      for (; end < line.size(); ++end) {
        if (line[end] == '[') ++depth;
        if (line[end] == ']' && --depth == 0) break;
      }
      ++end;
    } else {
      end = line.find_first_of(",}", v);
    }
    out[key] = line.substr(v, end - v);
    i = end;
    if (line[i] == ',') ++i;
  }
  return out;
}

struct SimRun {
  int exitCode = -1;
  std::vector<Frame> frames;
  std::string dir;
};

SimRun runSim(const std::string& keys, int frames, const std::string& extra = "") {
  SimRun run;
  run.dir = testsupport::makeTempDir("sim");
  fs::create_directory(run.dir + "/Save");
  const std::string keyFile = run.dir + "/keys.txt";
  std::ofstream(keyFile) << keys;
  const std::string trace = run.dir + "/trace.jsonl";
  const std::string cmd = testsupport::binaryDir() + "/vqr-sim --data " + run.dir + " --keys " +
                          keyFile + " --frames " + std::to_string(frames) + " --trace " + trace +
                          " --fields gameMode,modeClock,menuCursor,difficulty,playerStock,bombStock,"
                          "hitCountMode,startStage,selectedShip,playerState " +
                          extra + " > " + run.dir + "/out.txt 2>&1";
  run.exitCode = std::system(cmd.c_str());
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) run.frames.push_back(parseLine(line));
  return run;
}

TEST(Sim, WalksThroughTheOptionsAndBack) {
  const SimRun run = runSim(
      "2 DOWN        # title cursor to OPTION\n"
      "4 Z           # open the options\n"
      "6 RIGHT       # GAME LEVEL: normal -> hard\n"
      "8 DOWN\n"
      "10 LEFT       # PLAYER STOCK 3 -> 2\n"
      "12 UP         # back to GAME LEVEL\n"
      "14 UP         # wraps to EXIT\n"
      "16 Z          # leave: buttons differ, so the options apply\n",
      20);
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.frames.size(), 20u);
  EXPECT_EQ(run.frames[0].at("gameMode"), "0");
  EXPECT_EQ(run.frames[1].at("menuCursor"), "-3.5");
  EXPECT_EQ(run.frames[3].at("gameMode"), "100");
  EXPECT_EQ(run.frames[3].at("modeClock"), "1");
  EXPECT_EQ(run.frames[3].at("menuCursor"), "5.5");
  EXPECT_EQ(run.frames[5].at("difficulty"), "1");
  EXPECT_EQ(run.frames[9].at("playerStock"), "2");
  EXPECT_EQ(run.frames[13].at("menuCursor"), "-1.5");
  EXPECT_EQ(run.frames[15].at("gameMode"), "0");
  EXPECT_EQ(run.frames[16].at("menuCursor"), "-2.5");
}

TEST(Sim, RankingPagesTurnOnEachNewPress) {
  const SimRun run = runSim("2 X\n4-6 X\n8 X\n10 X\n12 X\n", 13);
  ASSERT_EQ(run.frames.size(), 13u);
  const char* expected[] = {"0", "-1", "-1", "-2", "-2", "-2", "-2", "-3", "-3", "-4", "-4", "0", "0"};
  for (size_t i = 0; i < 13; ++i) EXPECT_EQ(run.frames[i].at("gameMode"), expected[i]) << "frame " << i + 1;
}

TEST(Sim, ShipSelectStartsTheGameAtTheStageStart) {
  const SimRun run = runSim("2 Z\n4 RIGHT\n6 Z\n", 9);
  ASSERT_EQ(run.frames.size(), 9u);
  EXPECT_EQ(run.frames[1].at("gameMode"), "500");
  EXPECT_EQ(run.frames[3].at("selectedShip"), "2");
  // The ship-select press runs the one-frame stage start on the same frame's
  // director pass; the stage's own first frame follows.
  EXPECT_EQ(run.frames[6].at("gameMode"), "1");
  EXPECT_EQ(run.frames[7].at("modeClock"), "2");
}

TEST(Sim, AJoystickDrivesTheMenusUntilSpaceIsPressed) {
  const SimRun run = runSim(
      "2 Z           # the joystick drives: the keyboard's shot does nothing\n"
      "4 JOY.B0      # START with the shot button\n"
      "6 JOY.RIGHT   # ship 2\n"
      "8 SPACE       # the keyboard takes over\n"
      "10 RIGHT      # ship 3\n",
      11);
  ASSERT_EQ(run.frames.size(), 11u);
  EXPECT_EQ(run.frames[1].at("gameMode"), "0");
  EXPECT_EQ(run.frames[3].at("gameMode"), "500");
  EXPECT_EQ(run.frames[5].at("selectedShip"), "2");
  EXPECT_EQ(run.frames[9].at("selectedShip"), "3");
}

TEST(Sim, EscapeQuitsAndWritesTheSaveFiles) {
  const SimRun run = runSim("5 ESC\n", 50);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.frames.size(), 5u);  // the Escape frame is the last one traced
  EXPECT_EQ(fs::file_size(run.dir + "/Save/SCORE.sav"), 1040u);
  EXPECT_EQ(fs::file_size(run.dir + "/Save/SYSTEME.sav"), 88u);
  std::ifstream in(run.dir + "/Save/SYSTEME.sav", std::ios::binary);
  char bytes[88];
  in.read(bytes, 88);
  EXPECT_EQ(bytes[44], 5);  // maxStartStage is always 5 after a run
}

TEST(Sim, RejectsUnknownKeysAndFields) {
  EXPECT_NE(runSim("1 JUMP\n", 3).exitCode, 0);
  EXPECT_NE(runSim("", 3, "--set noSuchField=1").exitCode, 0);
}

TEST(Sim, SetAssignsAStateFieldBeforeTheFirstFrame) {
  const SimRun run = runSim("", 2, "--set playerStock=5");
  ASSERT_EQ(run.frames.size(), 2u);
  EXPECT_EQ(run.frames[0].at("playerStock"), "5");
}

}  // namespace
