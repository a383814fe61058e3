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

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "tests/support/paths.h"

namespace fs = std::filesystem;

namespace {

using Frame = std::map<std::string, std::string>;

// Scalar fields of one JSON Lines record (enough for the runner's flat
// objects; arrays are kept as their text).
Frame parseLine(const std::string& line) {
  Frame out;
  // Parsing starts behind the opening brace, and at the top of each turn i stands on the quote
  // that opens a key. The layout must have no spaces: in {"frame":1} the key's closing quote is at
  // 7, so the value starts at 7 + 2 = 9, past the quote and the colon.
  size_t i = 1;
  while (i < line.size() && line[i] != '}') {
    const size_t keyEnd = line.find('"', i + 1);
    const std::string key = line.substr(i + 1, keyEnd - i - 1);
    size_t v = keyEnd + 2;
    size_t end = v;
    // An array holds commas of its own, so its end is found by counting brackets: in
    // [[0,1],[3,10]] the depth returns to 0 at the last bracket, not at the one after the 1.
    if (line[v] == '[') {
      int depth = 0;
      for (; end < line.size(); ++end) {
        if (line[end] == '[') ++depth;
        if (line[end] == ']' && --depth == 0) break;
      }
      // The loop stops on the closing bracket; one step more takes that bracket into the value.
      ++end;
    } else {
      // A scalar runs to the next comma or brace and is kept as text, which is why the tests
      // compare with strings such as "-3.5". A string value would keep its quotes and be cut at a
      // comma inside it.
      end = line.find_first_of(",}", v);
    }
    out[key] = line.substr(v, end - v);
    i = end;
    if (line[i] == ',') ++i;
  }
  return out;
}

// The outcome of one runner process. exitCode is the raw status from std::system, so it can be
// compared with 0 as it stands, but a particular exit code has to be taken out with exitStatus.
// frames[i] is the trace's line i + 1, which is frame i + 1 as long as no pause leaves frames
// without a line.
struct SimRun {
  int exitCode = -1;
  std::vector<Frame> frames;
  std::string dir;
};

// Runs vqr-sim as a separate process in a temporary directory made for this call and waits for it,
// then reads the whole trace back. The directory stays in the result, so tests can look at the
// save files and the captured output afterwards.
SimRun runSim(const std::string& keys, int frames, const std::string& extra = "") {
  SimRun run;
  run.dir = testsupport::makeTempDir("sim");
  // The save tests find the written files in this folder, and the refusal tests take its staying
  // empty as proof that nothing was saved.
  fs::create_directory(run.dir + "/Save");
  const std::string keyFile = run.dir + "/keys.txt";
  std::ofstream(keyFile) << keys;
  const std::string trace = run.dir + "/trace.jsonl";
  // extra goes through the shell unquoted, so one string can carry several options. It stands
  // after the standard options, so a test can give --frames or --fields a second time. The
  // redirection comes last and catches both output streams for runOutput.
  const std::string cmd = testsupport::binaryDir() + "/vqr-sim --data " + run.dir + " --keys " +
                          keyFile + " --frames " + std::to_string(frames) + " --trace " + trace +
                          " --fields gameMode,modeClock,menuCursor,difficulty,playerStock,bombStock,"
                          "hitCountMode,startStage,selectedShip,playerState " +
                          extra + " > " + run.dir + "/out.txt 2>&1";
  run.exitCode = std::system(cmd.c_str());
  // If the runner wrote no trace, the first getline fails and frames stays empty. Tests that index
  // frames therefore assert the size first, since an index past the end of a vector is undefined.
  std::ifstream in(trace);
  std::string line;
  while (std::getline(in, line)) run.frames.push_back(parseLine(line));
  return run;
}

// Each key acts on the frame it is scripted for, and frame n is at index n - 1: the DOWN of frame
// 2 shows in frames[1], the Z of frame 4 in frames[3].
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
  // The press on frame 16 changes the mode within that frame, but the title cursor is checked one
  // frame later, where it is back on START and not on OPTION, from which the menu was opened.
  EXPECT_EQ(run.frames[16].at("menuCursor"), "-2.5");
}

TEST(Sim, RankingPagesTurnOnEachNewPress) {
  // X is held over frames 4 to 6 to show that holding turns one page, not three: the mode goes to
  // -2 on frame 4 and stays there until the new press on frame 8. The fifth press, on frame 12,
  // leaves the last page for the title.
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
  // The same Z that opens the ship select in the other tests must leave the mode at 0 here. RIGHT
  // on frame 10 then moves the ship from 2 to 3, which shows that the keyboard counts again after
  // SPACE.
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
  // The record's word starts at offset 44 and is stored low byte first, so a value of 5 shows in
  // this byte alone.
  EXPECT_EQ(bytes[44], 5);  // maxStartStage is always 5 after a run
}

TEST(Sim, RejectsUnknownKeysAndFields) {
  // A non-zero raw status is enough here; the exact code and messages are checked by the refusal
  // tests below.
  EXPECT_NE(runSim("1 JUMP\n", 3).exitCode, 0);
  EXPECT_NE(runSim("", 3, "--set noSuchField=1").exitCode, 0);
}

TEST(Sim, SetAssignsAStateFieldBeforeTheFirstFrame) {
  const SimRun run = runSim("", 2, "--set playerStock=5");
  ASSERT_EQ(run.frames.size(), 2u);
  EXPECT_EQ(run.frames[0].at("playerStock"), "5");
}

int exitStatus(const SimRun& run) {
  // The wait status packs the exit code together with other bits; on Linux an exit code of 2
  // arrives as 512. A process that did not exit normally gives -1, which no real exit code can
  // equal.
  return WIFEXITED(run.exitCode) ? WEXITSTATUS(run.exitCode) : -1;
}

std::string runOutput(const SimRun& run) {
  std::ifstream in(run.dir + "/out.txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The [slot, type] pairs of a trace line's enemies, e.g. "[[0,1,x,y,hp],[3,10,...]]".
std::map<int, int> enemyTypes(const Frame& frame) {
  std::map<int, int> types;
  const std::string& text = frame.at("enemies");
  // The search starts at 1 to skip the outer bracket, so each bracket found opens one enemy, and
  // an empty list "[]" gives an empty map. sscanf takes the first two numbers and leaves the rest
  // of the entry unread. This relies on enemies holding no nested arrays.
  for (size_t open = text.find('[', 1); open != std::string::npos; open = text.find('[', open + 1)) {
    int slot = 0, type = 0;
    if (std::sscanf(text.c_str() + open, "[%d,%d", &slot, &type) == 2) types[slot] = type;
  }
  return types;
}

TEST(Sim, AtAssignsJustBeforeTheFrameNamed) {
  // The later frame is given first on purpose: the assignments go by frame number, not by their
  // place on the command line.
  const SimRun run = runSim("", 8, "--at 5:modeClock=100 --at 3:playerStock=6");
  ASSERT_EQ(exitStatus(run), 0);
  ASSERT_EQ(run.frames.size(), 8u);
  EXPECT_EQ(run.frames[1].at("playerStock"), "3");
  EXPECT_EQ(run.frames[2].at("playerStock"), "6");
  EXPECT_EQ(run.frames[7].at("playerStock"), "6");
  // The director counts first thing in the frame, so frame 5 already ran on 100.
  EXPECT_EQ(run.frames[3].at("modeClock"), "4");
  EXPECT_EQ(run.frames[4].at("modeClock"), "101");
  EXPECT_EQ(run.frames[5].at("modeClock"), "102");
}

TEST(Sim, RepeatedAtAppliesInCommandLineOrderAfterEverySet) {
  // On frame 4 bombStock gets 6 and then 3, so the last one given stands. playerStock ends as 1
  // although --set playerStock=4 comes later on the line, because every --set is made before the
  // --at of frame 1.
  const SimRun run = runSim("", 5,
                            "--at 4:bombStock=6 --at 2:bombStock=5 --at 4:bombStock=3 "
                            "--at 1:playerStock=1 --set playerStock=4 --set difficulty=1");
  ASSERT_EQ(exitStatus(run), 0);
  ASSERT_EQ(run.frames.size(), 5u);
  const char* bombStock[] = {"2", "5", "5", "3", "3"};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(run.frames[i].at("bombStock"), bombStock[i]) << "frame " << i + 1;
  EXPECT_EQ(run.frames[0].at("playerStock"), "1");
  EXPECT_EQ(run.frames[0].at("difficulty"), "1");
}

TEST(Sim, TableEntriesForSetFieldsAndAt) {
  // The title screen leaves the tables alone, so each value stands as set.
  const SimRun run = runSim(
      "", 4,
      "--set enemyHp.39=-7 --set bulletX.1535=2.5 --set enemyBombImmune.3=200 "
      "--set bulletLinks.511.params.9=0.25 --at 3:shotKind.500=3 --at 3:effectScale.59=1.5 "
      "--at 3:bulletKind.1030=4 --at 3:scoreRanking.19.name.4=7 "
      "--fields enemyHp.39,bulletX.1535,enemyBombImmune.3,bulletLinks.511.params.9,shotKind.500,"
      "effectScale.59,bulletKind.1030,scoreRanking.19.name.4");
  ASSERT_EQ(exitStatus(run), 0);
  ASSERT_EQ(run.frames.size(), 4u);
  const Frame& first = run.frames[0];
  EXPECT_EQ(first.at("enemyHp.39"), "-7");
  EXPECT_EQ(first.at("bulletX.1535"), "2.5");
  EXPECT_EQ(first.at("enemyBombImmune.3"), "200");
  EXPECT_EQ(first.at("bulletLinks.511.params.9"), "0.25");
  struct Case {
    const char* field;
    const char* after;
  } cases[] = {
      {"shotKind.500", "3"},
      {"effectScale.59", "1.5"},
      {"bulletKind.1030", "4"},
      {"scoreRanking.19.name.4", "7"},
  };
  for (const Case& c : cases) {
    // Frame 2 must not yet hold the value, or the check on frame 3 could pass without --at having
    // done anything.
    EXPECT_NE(run.frames[1].at(c.field), c.after) << c.field;
    EXPECT_EQ(run.frames[2].at(c.field), c.after) << c.field;
  }
  // The ranking entry is the real row: the save file written at the end holds it.
  const std::vector<uint8_t> score = testsupport::readBytes(run.dir + "/Save/SCORE.sav");
  ASSERT_EQ(score.size(), 1040u);
  // Rows are 52 bytes and name entries 4 bytes, so name.4 of row 19 starts at 19 * 52 + 16 = 1004,
  // with its low byte first.
  EXPECT_EQ(score[19 * 52 + 4 * 4], 7);
}

TEST(Sim, AtKillsAnEnemyOnTheFrameNamed) {
  const std::string keys = "2 Z\n12 Z\n";
  const std::string fields = "--fields gameMode,killCount,score";
  // The undisturbed run serves twice: it shows which slot holds a suitable enemy and when, and it
  // is the baseline for the second run. This works because the same keys give the same frames.
  const SimRun plain = runSim(keys, 700, fields);
  ASSERT_EQ(plain.frames.size(), 700u);
  // A fighter (type 1) that lives through three frames in one slot.
  size_t at = 0;
  int slot = -1;
  // The bounds leave a neighbour on both sides of i. The break below ends just the inner loop; the
  // slot test here ends the outer one, so the first match is kept.
  for (size_t i = 1; i + 1 < plain.frames.size() && slot < 0; ++i) {
    for (const auto& [s, type] : enemyTypes(plain.frames[i])) {
      // The slot must still be occupied on the following frame, so that the enemy's absence in the
      // second run comes from the kill and not from its leaving by itself.
      if (type == 1 && enemyTypes(plain.frames[i - 1]).count(s) &&
          enemyTypes(plain.frames[i - 1]).at(s) == 1 && enemyTypes(plain.frames[i + 1]).count(s)) {
        at = i;
        slot = s;
        break;
      }
    }
  }
  ASSERT_GE(slot, 0) << "no fighter in the first 700 frames";
  // Index at is frame at + 1. The second run needs at + 2 frames, one more than the frame of the
  // kill.
  const std::string frame = std::to_string(at + 1);
  const SimRun killed =
      runSim(keys, static_cast<int>(at + 2), fields + " --at " + frame + ":enemyHp." + std::to_string(slot) + "=0");
  ASSERT_EQ(killed.frames.size(), at + 2);
  // Whole records must match up to the kill; otherwise the differences checked below could come
  // from runs that had already drifted apart.
  for (size_t i = 0; i < at; ++i) ASSERT_EQ(plain.frames[i], killed.frames[i]) << "frame " << i + 1;
  SCOPED_TRACE("kill at frame " + frame + " in slot " + std::to_string(slot));
  EXPECT_EQ(std::stoi(killed.frames[at].at("killCount")), std::stoi(plain.frames[at].at("killCount")) + 1);
  EXPECT_GT(std::stoi(killed.frames[at].at("score")), std::stoi(plain.frames[at].at("score")));
  EXPECT_EQ(enemyTypes(killed.frames[at]).count(slot), 0u);
}

TEST(Sim, AtDuringThePauseIsMadeBeforeItsPoll) {
  // Frame 100 pauses; frames 101 to 110 are polls of its pause loop, and
  // 110 resumes it. Its trace line comes after them.
  const SimRun run = runSim("2 Z\n12 Z\n100 ENTER\n110 ENTER\n", 112,
                            "--at 105:playerStock=6 --fields playerStock,paused");
  ASSERT_EQ(exitStatus(run), 0);
  // The ten polls, frames 101 to 110, count as frames but leave no line of their own: 112 - 10 =
  // 102. After the pause the index therefore lags further behind, and frames[100] is frame 111.
  ASSERT_EQ(run.frames.size(), 102u);
  EXPECT_EQ(run.frames[98].at("frame"), "99");
  EXPECT_EQ(run.frames[98].at("playerStock"), "3");
  EXPECT_EQ(run.frames[99].at("frame"), "100");
  // The value assigned at frame 105 shows in the line of frame 100, because that line is written
  // after the pause loop has ended.
  EXPECT_EQ(run.frames[99].at("playerStock"), "6");
  EXPECT_EQ(run.frames[100].at("frame"), "111");
}

// Exit code 2 and the message first; nothing ran: no trace and no save files.
void expectRefusedBeforeTheRun(const SimRun& run, const std::string& message) {
  EXPECT_EQ(exitStatus(run), 2);
  const std::string output = runOutput(run);
  // The first line alone is compared, so the runner may print more after the message. With no
  // newline at all, find gives npos and substr takes the whole output.
  EXPECT_EQ(output.substr(0, output.find('\n')), "vqr-sim: " + message);
  EXPECT_FALSE(fs::exists(run.dir + "/trace.jsonl"));
  EXPECT_TRUE(fs::is_empty(run.dir + "/Save"));
}

TEST(Sim, RefusesBadNamesIndicesValuesAndFramesBeforeTheRun) {
  // The cases run with --frames 3, which makes frame 4 the first one past the end. Many of the
  // values sit right at a limit, such as index 40 in a table of 0 to 39, or seed 4294967296 where
  // 4294967295 is the largest allowed.
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"--set noSuchField=1", "--set noSuchField=1: unknown field noSuchField"},
      {"--at 2:noSuch.3=1", "--at 2:noSuch.3=1: unknown field noSuch.3"},
      {"--fields score,enemyHq.0", "--fields: unknown field enemyHq.0"},
      {"--set enemyHp=1", "--set enemyHp=1: enemyHp is a table: write enemyHp.INDEX (INDEX 0 to 39)"},
      {"--set score.2=1", "--set score.2=1: score is not a table, so score.2 takes no index"},
      {"--at 2:enemyHp.40=0", "--at 2:enemyHp.40=0: index 40 out of range in enemyHp.40 (0 to 39)"},
      {"--set bulletKind.1536=1",
       "--set bulletKind.1536=1: index 1536 out of range in bulletKind.1536 (0 to 1535)"},
      {"--fields bulletLinks.5.params.10",
       "--fields: index 10 out of range in bulletLinks.5.params.10 (0 to 9)"},
      {"--at 2:enemyHp.-1=0", "--at 2:enemyHp.-1=0: index -1 out of range in enemyHp.-1 (0 to 39)"},
      {"--set enemyType.x=1", "--set enemyType.x=1: bad index 'x' in enemyType.x"},
      {"--fields bulletLinks.5.speed",
       "--fields: unknown member 'speed' in bulletLinks.5.speed: write bulletLinks.INDEX.MEMBER "
       "(INDEX 0 to 511; MEMBER state, params.0 to params.9)"},
      {"--at 2:enemyHp.0=abc", "--at 2:enemyHp.0=abc: bad value for enemyHp.0: abc"},
      {"--set enemyBombImmune.0=256",
       "--set enemyBombImmune.0=256: bad value for enemyBombImmune.0: 256"},
      {"--set bulletX.0=1e40", "--set bulletX.0=1e40: bad value for bulletX.0: 1e40"},
      {"--at 0:score=1", "--at 0:score=1: bad frame '0' (frames count from 1)"},
      {"--at -2:score=1", "--at -2:score=1: bad frame '-2' (frames count from 1)"},
      {"--at x:score=1", "--at x:score=1: bad frame 'x' (frames count from 1)"},
      {"--at 4:score=1", "--at 4:score=1: frame 4 lies past the last frame (--frames 3)"},
      {"--at score=1", "--at score=1: needs FRAME:NAME=VALUE"},
      {"--at 2:score", "--at 2:score: needs NAME=VALUE"},
      {"--set score", "--set score: needs NAME=VALUE"},
      {"--frames 3x", "bad --frames '3x' (a whole number from 1 to 1000000000)"},
      {"--frames -3", "bad --frames '-3' (a whole number from 1 to 1000000000)"},
      {"--frames +3", "bad --frames '+3' (a whole number from 1 to 1000000000)"},
      {"--frames 0", "bad --frames '0' (a whole number from 1 to 1000000000)"},
      {"--frames 99999999999999999999", "bad --frames '99999999999999999999' (a whole number from 1 to 1000000000)"},
      {"--seed -1", "bad --seed '-1' (a whole number from 0 to 4294967295)"},
      {"--seed 4294967296", "bad --seed '4294967296' (a whole number from 0 to 4294967295)"},
      {"--seed 1e3", "bad --seed '1e3' (a whole number from 0 to 4294967295)"},
      {"--seed 0x10", "bad --seed '0x10' (a whole number from 0 to 4294967295)"},
      {"--shot 2x:a.png", "--shot 2x:a.png: bad frame '2x' (a whole number from 1 to 1000000000)"},
      {"--shot :a.png", "--shot :a.png: bad frame '' (a whole number from 1 to 1000000000)"},
      {"--shot 2:", "--shot 2:: needs FRAME:FILE.png"},
      {"--shot 4:a.png", "--shot 4:a.png: frame 4 lies past the last frame (--frames 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    expectRefusedBeforeTheRun(runSim("", 3, c.args), c.message);
  }
}

TEST(Sim, RefusesKeyScriptFramesThatAreNotPlainNumbers) {
  // A dash separates the two ends of a range, as in "4-6 X". That is why "-3" is reported as an
  // empty first frame and not as a negative number, and "2-x" as the bad frame 'x'.
  const struct {
    const char* keys;
    const char* message;
  } cases[] = {
      {"0 Z\n", "line 1: bad frame '0' (a whole number from 1 to 1000000000)"},
      {"2 Z\n-3 Z\n", "line 2: bad frame '' (a whole number from 1 to 1000000000)"},
      {"2-x Z\n", "line 1: bad frame 'x' (a whole number from 1 to 1000000000)"},
      {"+2 Z\n", "line 1: bad frame '+2' (a whole number from 1 to 1000000000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    expectRefusedBeforeTheRun(runSim(c.keys, 3), c.message);
  }
}

}  // namespace
