#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "frame/saves.h"
#include "tests/support/paths.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

int32_t wordAt(const Bytes& bytes, size_t offset) {
  int32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// Runs each test in a fresh working directory with an empty Save/ folder.
class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = testsupport::makeTempDir("saves");
    fs::current_path(dir_);
    fs::create_directory("Save");
    resetGameState();
  }
  void TearDown() override { fs::current_path(old_); }

  fs::path old_;
  std::string dir_;
};

TEST_F(SaveFiles, FirstStartCreatesTheDefaults) {
  loadSaveFiles();

  const Bytes score = readBytes("Save/SCORE.sav");
  const Bytes hits = readBytes("Save/HIDAN.sav");
  const Bytes system = readBytes("Save/SYSTEME.sav");
  ASSERT_EQ(score.size(), 1040u);
  ASSERT_EQ(hits.size(), 1040u);
  ASSERT_EQ(system.size(), 88u);

  for (int j = 0; j < 20; ++j) {
    const size_t row = 52u * j;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(wordAt(score, row + 4 * k), j);
    EXPECT_EQ(wordAt(score, row + 20), 12000 - 500 * j);
    EXPECT_EQ(wordAt(hits, row + 20), 81 + j);
    EXPECT_EQ(wordAt(score, row + 24), j % 3 + 1);
    EXPECT_EQ(wordAt(score, row + 28), 0);
    EXPECT_EQ(wordAt(score, row + 32), 0);
    for (size_t r = 36; r < 52; r += 4) EXPECT_EQ(wordAt(score, row + r), 0);
  }
  for (size_t i = 0; i < 44; ++i) EXPECT_EQ(system[i], 0) << i;
  EXPECT_EQ(wordAt(system, 44), 1);
  for (size_t i = 48; i < 88; i += 4) EXPECT_EQ(wordAt(system, i), 0);

  EXPECT_EQ(g.scoreRanking[0].value, 12000);
  EXPECT_EQ(g.scoreRanking[19].value, 2500);
  EXPECT_EQ(g.scoreRanking[19].name[0], 19);  // TTTTT
  EXPECT_EQ(g.hitRanking[19].value, 100);
  EXPECT_EQ(g.systemRecord.maxStartStage, 1);
}

TEST_F(SaveFiles, ShortFileFillsOnlyWhatItHolds) {
  loadSaveFiles();
  Bytes score = readBytes("Save/SCORE.sav");
  score.resize(100);
  writeBytes("Save/SCORE.sav", score);

  resetGameState();
  loadSaveFiles();
  EXPECT_EQ(g.scoreRanking[0].value, 12000);
  EXPECT_EQ(g.scoreRanking[1].value, 11500);
  EXPECT_EQ(g.scoreRanking[1].ship, 2);
  EXPECT_EQ(g.scoreRanking[1].reserved[3], 0);  // bytes 48..51 of row 1 lie past the end
  for (int j = 2; j < 20; ++j) {
    EXPECT_EQ(g.scoreRanking[j].name[0], 0);
    EXPECT_EQ(g.scoreRanking[j].value, 0);
    EXPECT_EQ(g.scoreRanking[j].ship, 0);
  }
  // The short file is kept, not replaced by defaults.
  EXPECT_EQ(readBytes("Save/SCORE.sav").size(), 100u);
}

TEST_F(SaveFiles, ExitWriteKeepsBytesTheGameNeverTouches) {
  loadSaveFiles();
  Bytes score = readBytes("Save/SCORE.sav");
  score.resize(1040 + 7, 0xAB);
  score[36] = 0x5A;  // a reserved word of row 0
  writeBytes("Save/SCORE.sav", score);
  Bytes system = readBytes("Save/SYSTEME.sav");
  system[3] = 0x77;  // before the record: never written
  writeBytes("Save/SYSTEME.sav", system);

  resetGameState();
  loadSaveFiles();
  g.scoreRanking[4].value = 999999;
  g.systemRecord.maxStartStage = 5;
  writeSaveFiles();

  const Bytes after = readBytes("Save/SCORE.sav");
  ASSERT_EQ(after.size(), 1047u);
  EXPECT_EQ(wordAt(after, 52 * 4 + 20), 999999);
  EXPECT_EQ(after[36], 0x5A);
  for (size_t i = 1040; i < 1047; ++i) EXPECT_EQ(after[i], 0xAB);
  const Bytes systemAfter = readBytes("Save/SYSTEME.sav");
  EXPECT_EQ(systemAfter[3], 0x77);
  EXPECT_EQ(wordAt(systemAfter, 44), 5);
  // Written by replacement: no temporary file is left behind.
  for (const auto& entry : fs::directory_iterator("Save")) {
    EXPECT_EQ(entry.path().extension(), ".sav") << entry.path();
  }
}

TEST_F(SaveFiles, FileMissingAtExitIsNotRecreated) {
  loadSaveFiles();
  fs::remove("Save/SCORE.sav");
  g.hitRanking[0].value = 3;
  writeSaveFiles();
  EXPECT_FALSE(fs::exists("Save/SCORE.sav"));
  EXPECT_EQ(wordAt(readBytes("Save/HIDAN.sav"), 20), 3);
  EXPECT_EQ(readBytes("Save/SYSTEME.sav").size(), 88u);
}

TEST_F(SaveFiles, NoSaveFolderRunsOnDefaultsWithStageOne) {
  fs::remove("Save");
  loadSaveFiles();
  EXPECT_FALSE(fs::exists("Save"));
  EXPECT_EQ(g.scoreRanking[0].value, 12000);
  EXPECT_EQ(g.scoreRanking[0].stageReached, 1);
  EXPECT_EQ(g.hitRanking[19].stageReached, 1);
  EXPECT_EQ(g.systemRecord.maxStartStage, 1);
  writeSaveFiles();
  EXPECT_FALSE(fs::exists("Save"));
}

TEST_F(SaveFiles, CorruptValuesAreReadAsTheyStand) {
  // The files carry no checks: whatever the words hold is the ranking.
  Bytes score(1040, 0xFF);
  writeBytes("Save/SCORE.sav", score);
  loadSaveFiles();
  EXPECT_EQ(g.scoreRanking[0].value, -1);
  EXPECT_EQ(g.scoreRanking[19].name[4], -1);
  EXPECT_EQ(readBytes("Save/SCORE.sav"), score);
}

TEST_F(SaveFiles, ReadOnlyFileIsReadAndNeverOverwritten) {
  Bytes score(1040, 0);
  score[20] = 42;  // row 0 value 42
  writeBytes("Save/SCORE.sav", score);
  fs::permissions("Save/SCORE.sav", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The game's run: it must see the stored row, and its exit write must fail
  // quietly rather than put the defaults or its new rows there.
  auto run = [] {
    loadSaveFiles();
    const bool readIt = g.scoreRanking[0].value == 42;
    g.scoreRanking[0].value = 7;
    writeSaveFiles();
    return readIt;
  };
  if (geteuid() == 0) {
    // Root may write any file: play the run as an ordinary user.
    const fs::perms open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(dir_, open);
    fs::permissions("Save", open);
    EXPECT_EXIT(
        {
          if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
          _exit(run() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  } else {
    EXPECT_TRUE(run());
  }
  EXPECT_EQ(readBytes("Save/SCORE.sav"), score);
  fs::permissions("Save/SCORE.sav", fs::perms::owner_all);
}

TEST_F(SaveFiles, CaseDifferencesInTheFolderNameAreFound) {
  fs::remove("Save");
  fs::create_directory("save");
  loadSaveFiles();
  EXPECT_EQ(readBytes("save/SCORE.sav").size(), 1040u);
}

// A save path that is a folder (or a pipe) is a file the game can neither
// read nor create: the defaults with stage 1, as without a Save folder, and
// the path is left as it is. The other files are not held up by it.
TEST_F(SaveFiles, ASaveFileThatIsNoPlainFileRunsOnDefaultsWithStageOne) {
  struct Case {
    const char* what;
    void (*make)(const char* path);
    bool (*stillThere)(const char* path);
  };
  const Case cases[] = {
      {"folder", [](const char* p) { fs::create_directory(p); },
       [](const char* p) { return fs::is_directory(p) && fs::is_empty(p); }},
      {"pipe", [](const char* p) { ASSERT_EQ(::mkfifo(p, 0644), 0); },
       [](const char* p) { return fs::is_fifo(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.make("Save/SCORE.sav");
    loadSaveFiles();
    EXPECT_EQ(g.scoreRanking[0].value, 12000);
    EXPECT_EQ(g.scoreRanking[0].name[0], 0);
    EXPECT_EQ(g.scoreRanking[19].value, 2500);
    EXPECT_EQ(g.scoreRanking[0].stageReached, 1);
    EXPECT_EQ(g.scoreRanking[19].stageReached, 1);
    EXPECT_EQ(g.hitRanking[0].stageReached, 0);  // created as usual
    EXPECT_EQ(readBytes("Save/HIDAN.sav").size(), 1040u);

    g.scoreRanking[0].value = 7;
    writeSaveFiles();
    EXPECT_TRUE(c.stillThere("Save/SCORE.sav"));
    EXPECT_FALSE(fs::exists("Save/SCORE.sav.tmp"));
  }
}

// A save file that is a link is read and written through to the link's
// target, and stays a link.
TEST_F(SaveFiles, ALinkedSaveFileIsWrittenThroughToItsTarget) {
  fs::create_directory("elsewhere");
  Bytes score(1100, 0);
  score[20] = 42;    // row 0 value 42
  score[1099] = 9;   // beyond the rows: kept
  writeBytes("elsewhere/scores", score);
  fs::create_symlink("../elsewhere/scores", "Save/SCORE.sav");

  loadSaveFiles();
  EXPECT_EQ(g.scoreRanking[0].value, 42);
  g.scoreRanking[0].value = 7;
  writeSaveFiles();

  EXPECT_TRUE(fs::is_symlink("Save/SCORE.sav"));
  EXPECT_EQ(fs::read_symlink("Save/SCORE.sav"), fs::path("../elsewhere/scores"));
  const Bytes after = readBytes("elsewhere/scores");
  ASSERT_EQ(after.size(), 1100u);
  EXPECT_EQ(wordAt(after, 20), 7);
  EXPECT_EQ(after[1099], 9);
  EXPECT_FALSE(fs::exists("elsewhere/scores.tmp"));
  EXPECT_FALSE(fs::exists("Save/SCORE.sav.tmp"));

  // The next run reads what the last one wrote.
  resetGameState();
  loadSaveFiles();
  EXPECT_EQ(g.scoreRanking[0].value, 7);
}

// A save file grown far past its rows (here a sparse 64 MiB file) is not
// copied through memory and onto the disk at every exit: its rows are
// written in place and every other byte, the last one included, stays.
TEST_F(SaveFiles, AHugeSaveFileIsWrittenInPlace) {
  loadSaveFiles();
  constexpr off_t kSize = off_t(64) << 20;
  ASSERT_EQ(::truncate("Save/SCORE.sav", kSize), 0);
  {
    std::fstream end("Save/SCORE.sav", std::ios::in | std::ios::out | std::ios::binary);
    end.seekp(kSize - 1);
    end.put(char(0x5A));
  }
  resetGameState();
  loadSaveFiles();
  EXPECT_EQ(g.scoreRanking[3].value, 12000 - 500 * 3);
  g.scoreRanking[3].value = 4242;
  writeSaveFiles();

  struct stat st {};
  ASSERT_EQ(::stat("Save/SCORE.sav", &st), 0);
  EXPECT_EQ(st.st_size, kSize);
  EXPECT_LT(off_t(st.st_blocks) * 512, off_t(1) << 20) << "the file's holes were written out";
  std::ifstream in("Save/SCORE.sav", std::ios::binary);
  Bytes head(1040);
  in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
  EXPECT_EQ(wordAt(head, 3 * 52 + 20), 4242);
  in.seekg(kSize - 1);
  EXPECT_EQ(in.get(), 0x5A);
}

}  // namespace
