// updateDirector: the mode-clock protocol, each screen's first-frame set-up
// and picture slots, the title's resets and the ship-select turn.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "director/director.h"
#include "director/texture_sets.h"
#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "render/letter_table.h"
#include "render/render.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/game_fixture.h"

using namespace platform;

namespace {

using testsupport::writeBmp;

// Runs updateDirector against the recording device from a temporary folder: the picture paths are
// relative, so a test finds the files it wrote itself.
class DirectorTest : public testsupport::RecordingGameTest {
 protected:
  DirectorTest() { quadBuffers = false; }
  void SetUp() override {
    RecordingGameTest::SetUp();
    enterTempDir("director");
  }
  void TearDown() override {
    testsupport::releaseLoadedPictures();
    RecordingGameTest::TearDown();
  }
  // Every picture the menu screens name, one pixel wide.
  void writeScreenPictures() {
    for (const TextureSet* set : {&kTitleTextures, &kRankingTextures, &kOptionsTextures,
                                  &kShipSelectTextures, &kDigitTextures})
      for (int i = 0; i < set->count; ++i) writeBmp(set->rows[i].path, 1);
    for (int i = 0; i < kLetterCount; ++i) writeBmp(kLetterFiles[i], 1);
  }
  // Puts the clock at 0 and runs one frame, the one on which a screen sets itself up.
  void enter(int mode) {
    g.gameMode = mode;
    g.modeClock = 0;
    updateDirector();
  }
  // A loaded picture to seed a slot with.
  Texture* picture(int width) {
    // A new file name per seed keeps the seeds from overwriting pictures the test wrote.
    const std::string path = "seed" + std::to_string(seeds++) + ".bmp";
    writeBmp(path, width);
    Texture* t = nullptr;
    loadScreenTexture(&t, path.c_str());
    return t;
  }
  int seeds = 0;
};

TEST_F(DirectorTest, ModeClockProtocol) {
  struct Case {
    int mode;
    int modeAfter;
    int clockAfter;
  };
  // Three groups: held modes count from 0 to 1; the start modes 10000, 10002 and 10004 turn into
  // 1, 3 and 5 with the clock still 0; the rest, such as 6, 99 or 10005, leave both untouched.
  const Case cases[] = {
      {0, 0, 1},         {-1, -1, 1},       {-2, -2, 1},       {-3, -3, 1},
      {-4, -4, 1},       {100, 100, 1},     {500, 500, 1},     {1, 1, 1},
      {3, 3, 1},         {5, 5, 1},         {10000, 1, 0},     {10002, 3, 0},
      {10004, 5, 0},     {6, 6, 0},         {-5, -5, 0},       {9999, 9999, 0},
      {10005, 10005, 0}, {99, 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    enter(c.mode);
    EXPECT_EQ(g.gameMode, c.modeAfter);
    EXPECT_EQ(g.modeClock, c.clockAfter);
  }
  // A stage start hands 0 on, so the stage's first frame sees 1.
  enter(GameMode::StageStart2);
  updateDirector();
  EXPECT_EQ(g.gameMode, 2);
  EXPECT_EQ(g.modeClock, 1);
  updateDirector();
  EXPECT_EQ(g.modeClock, 2);
}

TEST_F(DirectorTest, TitleFirstFrameResetsAndFreesTheInGamePictures) {
  writeScreenPictures();
  g.texBackground = picture(2);
  g.texDigit[3] = picture(2);
  g.texEnemyBullet[19] = picture(2);
  g.texLetter[0] = picture(2);
  Texture* shot = picture(2);
  // Not among the pictures the title frees, so the same pointer must survive.
  g.texPlayerShot[0] = shot;
  // 6000000 / 60 = 100000 ticks per frame: the title goes back to 60 frames a second whatever the
  // stale 150000 said, while targetFps keeps its 50.
  g.qpcFrequency = 6000000;
  g.qpcTicksPerFrame = 150000;
  g.targetFps = 50;
  g.menuCursor = 5.5f;
  g.bombActive = g.bombFrames = g.powerShotActive = g.powerShotFrames = 1;
  g.shotBurstActive = g.shotBurstFrames = g.shieldOn = 1;
  g.continuePromptShown = 1;  // left up by F12 during the prompt

  enter(GameMode::Title);
  EXPECT_EQ(g.texBackground, nullptr);
  EXPECT_EQ(g.texDigit[3], nullptr);
  EXPECT_EQ(g.texEnemyBullet[19], nullptr);
  EXPECT_EQ(g.texLetter[0], nullptr);
  EXPECT_EQ(g.texPlayerShot[0], shot);
  EXPECT_EQ(g.qpcTicksPerFrame, 100000u);
  EXPECT_EQ(g.targetFps, 50);
  EXPECT_EQ(g.menuCursor, -2.5f);
  for (int v : {g.bombActive, g.bombFrames, g.powerShotActive, g.powerShotFrames,
                g.shotBurstActive, g.shotBurstFrames, g.shieldOn})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(g.continuePromptShown, 0);
  for (int i = 0; i < 4; ++i) EXPECT_NE(g.texScreen[i], nullptr) << i;
  EXPECT_EQ(g.texScreen[4], nullptr);

  // Later frames set nothing up again.
  g.menuCursor = -3.5f;
  // An unlikely value, so a second run of the set-up would show by overwriting it.
  g.qpcTicksPerFrame = 7;
  Texture* logo = g.texScreen[0];
  updateDirector();
  EXPECT_EQ(g.modeClock, 2);
  EXPECT_EQ(g.menuCursor, -3.5f);
  EXPECT_EQ(g.qpcTicksPerFrame, 7u);
  EXPECT_EQ(g.texScreen[0], logo);
}

TEST_F(DirectorTest, EachScreenFillsItsSlotsAndLeavesTheRest) {
  writeScreenPictures();
  // A few pictures told apart by width, to see which file went where.
  writeBmp("Bmp/title.bmp", 2);
  writeBmp("Bmp/矢印.bmp", 4);
  writeBmp("Bmp/mozi_SCORE.bmp", 8);
  writeBmp("Bmp/mozi_hidann.bmp", 16);
  writeBmp("Bmp/option_PLAYER.bmp", 32);
  writeBmp("Dds/suzi7.dds", 64);
  struct Case {
    int mode;
    int firstUntouched;  // texScreen slots below it are loaded
    bool digits;
    bool letters;
    std::vector<std::pair<int, int>> widths;  // (texScreen slot, width)
  };
  // The order of the rows matters: the title empties the letters and the ranking pages load them,
  // so the last two rows have real letter pictures to find untouched.
  const Case cases[] = {
      {GameMode::Title, 4, false, false, {{0, 2}, {3, 4}}},
      {GameMode::RankingPage1, 10, true, true, {{8, 16}, {9, 8}}},
      {GameMode::RankingPage4, 10, true, true, {{8, 16}, {9, 8}}},
      {GameMode::Options, 17, true, false, {{5, 32}, {8, 4}, {16, 16}}},
      {GameMode::ShipSelect, 2, true, false, {{0, 32}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The title frees digits and letters; seed them to see what each screen loads.
    for (auto& t : g.texScreen) releaseTextureSlot(&t);
    // Slots are compared by pointer, so each needs a picture of its own beforehand, also those the
    // screen leaves alone.
    for (int i = 0; i < 20; ++i) g.texScreen[i] = picture(1);
    Texture* before[20];
    for (int i = 0; i < 20; ++i) before[i] = g.texScreen[i];
    Texture* digit0 = g.texDigit[0];
    Texture* letter0 = g.texLetter[0];

    enter(c.mode);
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(i);
      ASSERT_NE(g.texScreen[i], nullptr);
      if (i < c.firstUntouched) EXPECT_NE(g.texScreen[i], before[i]);
      else EXPECT_EQ(g.texScreen[i], before[i]);
    }
    // The width tells the file: in the ranking rows 16 in slot 8 is mozi_hidann.bmp and 8 in slot
    // 9 is mozi_SCORE.bmp.
    for (const auto& w : c.widths) EXPECT_EQ(g.texScreen[w.first]->width, w.second) << w.first;
    if (c.digits) {
      ASSERT_NE(g.texDigit[7], nullptr);
      // Width 64 is suzi7.dds, so that file must land in slot 7 and not a neighbour.
      EXPECT_EQ(g.texDigit[7]->width, 64);
      EXPECT_NE(g.texDigit[0], nullptr);
    } else {
      EXPECT_EQ(g.texDigit[0], c.mode == GameMode::Title ? nullptr : digit0);
    }
    if (c.letters) {
      for (int i = 0; i < kLetterCount; ++i) EXPECT_NE(g.texLetter[i], nullptr) << i;
    } else {
      // Options and ship select keep the letters the ranking pages loaded; the title empties them.
      EXPECT_EQ(g.texLetter[0], c.mode == GameMode::Title ? nullptr : letter0);
    }
  }
}

TEST_F(DirectorTest, MissingPictureKeepsTheSlotsOldPicture) {
  writeScreenPictures();
  enter(GameMode::RankingPage1);
  Texture* game = g.texScreen[0];
  ASSERT_NE(game, nullptr);
  // A failed load must not empty its slot: slot 0 keeps the ranking picture, while slot 1 still
  // gets its new one.
  ASSERT_EQ(unlink("Bmp/title.bmp"), 0);
  enter(GameMode::Title);
  EXPECT_EQ(g.texScreen[0], game);
  EXPECT_NE(g.texScreen[1], nullptr);
}

TEST_F(DirectorTest, RankingPagesReloadOnEveryPage) {
  writeScreenPictures();
  enter(GameMode::RankingPage1);
  Texture* heading = g.texScreen[9];
  Texture* letter = g.texLetter[5];
  updateDirector();  // second frame: nothing reloads
  EXPECT_EQ(g.texScreen[9], heading);
  EXPECT_EQ(g.texLetter[5], letter);
  // Page 2 is a mode of its own and starts at clock 0, so its first frame loads heading and
  // letters afresh.
  enter(GameMode::RankingPage2);
  EXPECT_NE(g.texScreen[9], heading);
  EXPECT_NE(g.texLetter[5], nullptr);
  EXPECT_NE(g.texLetter[5], letter);
}

TEST_F(DirectorTest, OptionsPutTheCursorOnGameLevelOnce) {
  // No picture files are written in this test; placing the cursor does not depend on them.
  enter(GameMode::Options);
  EXPECT_EQ(g.menuCursor, 5.5f);
  g.menuCursor = 1.5f;
  updateDirector();
  EXPECT_EQ(g.menuCursor, 1.5f);
  enter(GameMode::Title);
  EXPECT_EQ(g.menuCursor, -2.5f);
}

TEST_F(DirectorTest, ShipSelectTurnsThreeDegreesPerFrame) {
  // X and Y start off target so that the first frame's reset to -45 and 0 shows; Z starts at 0 and
  // gains its first 3 degrees on that same frame.
  g.playerRotX = 10.0f;
  g.playerRotY = 20.0f;
  g.playerRotZ = 0.0f;
  enter(GameMode::ShipSelect);
  EXPECT_EQ(g.playerRotX, -45.0f);
  EXPECT_EQ(g.playerRotY, 0.0f);
  EXPECT_EQ(g.playerRotZ, 3.0f);
  for (int n = 2; n <= 40; ++n) {
    g.playerRotY = 7.0f;  // only the first frame resets the bank
    updateDirector();
  }
  // The first frame plus 39 more make 40, and 40 x 3 = 120 degrees.
  EXPECT_EQ(g.modeClock, 40);
  EXPECT_EQ(g.playerRotZ, 120.0f);
  EXPECT_EQ(g.playerRotY, 7.0f);
  EXPECT_EQ(g.playerRotX, -45.0f);
}

}  // namespace
