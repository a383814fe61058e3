// The stage starts: table clears, the player set-up, the new-game values and
// score factor, and which pictures each start loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "director/director.h"
#include "director/stage_start.h"
#include "director/texture_sets.h"
#include "frame/draw_screen.h"
#include "platform/recording_device.h"
#include "render/letter_table.h"
#include "render/mesh.h"
#include "render/render.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/game_fixture.h"
#include "tests/support/standin_files.h"

using namespace platform;

namespace {

// The loader goes by the signature, so a BMP also serves for the .dds names.
using testsupport::writeBmp;

// The rows split into a stock and bomb part times a difficulty part: stock 3 with 2 bombs gives
// 1.0, which difficulty 1 makes 1.5 and difficulty -1 makes 0.5. Each stock below 3 adds 0.09, so
// {1, 2, -1} is 1.18 * 0.5 = 0.59. With stock 0 the bombs make no difference: {0, 6, 1} is 1.27 *
// 1.5 = 1.905.
TEST(ScoreFactor, FromDifficultyAndStocks) {
  struct Case {
    int stock, bombs, difficulty;
    float factor;
  };
  const Case cases[] = {
      {3, 2, 0, 1.0f},  {0, 2, 0, 1.27f}, {6, 6, 1, 0.375f}, {1, 2, -1, 0.59f},
      {3, 2, 1, 1.5f},  {3, 2, -1, 0.5f}, {0, 6, 1, 1.905f}, {6, 2, 0, 0.73f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(newGameScoreFactor(c.stock, c.bombs, c.difficulty), c.factor)
        << c.stock << " " << c.bombs << " " << c.difficulty;
}

// Runs stage starts against the recording device inside a fresh temp folder, so a picture exists
// only if the test wrote it. Turning quadBuffers off also stops the base class from releasing the
// buffers, which is why TearDown does that here.
class StageStartTest : public testsupport::RecordingGameTest {
 protected:
  // The stage start makes the quad buffers itself.
  StageStartTest() { quadBuffers = false; }
  void SetUp() override {
    RecordingGameTest::SetUp();
    enterTempDir("stage_start");
  }
  void TearDown() override {
    // Pictures and buffers go before the base TearDown, which destroys the device they were made
    // on.
    testsupport::releaseLoadedPictures();
    releaseQuadBuffers();
    RecordingGameTest::TearDown();
  }
  // A game in progress: every table holds something.
  void fillTables() {
    // Every slot gets a value that differs from its cleared one, so a clear that stops short shows
    // up at the first slot it missed.
    for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 1;
    for (auto& link : g.bulletLinks) link.state = 2;
    for (int i = 0; i < kEnemySlots; ++i) {
      g.enemyType[i] = 5;
      g.enemyHp[i] = 300;
    }
    for (int i = 0; i < kEffectSlots; ++i) g.effectKind[i] = 1;
    for (int i = 0; i < kShotSlots; ++i) g.shotKind[i] = 3;
    g.leftWeaponActive = g.rightWeaponActive = 1;
    g.playerState = PlayerState::Playing;
    g.playerStateCounter = 500;
    g.playerRotX = g.playerRotY = g.playerRotZ = 12.0f;
    g.bossPresent = 2;
  }
  // The player's running values, set so a start that keeps them shows it.
  void midGame() {
    g.score = 12340;
    g.lives = 1;
    g.bombs = 5;
    // Shot power 1 is neither the 0 of a new game from stage 1 nor the 2 of a midway start, so a
    // kept value can't be mistaken for a reset one.
    g.shotPower = 1;
    g.chargeGauge = 90000;
    g.hitCount = 7;
    g.scoreFactor = 0.3f;
  }
  void start(int stage) {
    // Stage 3 gives StageStart1 + 2. One director pass then does the start and leaves gameMode at
    // the plain stage number.
    g.gameMode = GameMode::StageStart1 + stage - 1;
    g.modeClock = 0;
    updateDirector();
  }
  // An empty slot reads as width 0, which no picture written by these tests has.
  static int widthOf(const Texture* t) { return t ? t->width : 0; }
};

TEST_F(StageStartTest, EveryStartClearsTheTablesAndSetsThePlayerWaiting) {
  for (int stage = 1; stage <= 5; ++stage) {
    SCOPED_TRACE(stage);
    fillTables();
    // Stages 3 and 5 start midway while 2 and 4 go on from the stage before, so the clearing is
    // checked for both kinds of start.
    g.startedMidway = stage == 1 ? 0 : (stage % 2);
    start(stage);
    EXPECT_EQ(g.gameMode, stage);
    EXPECT_EQ(g.modeClock, 0);
    EXPECT_EQ(g.playerState, PlayerState::StageStartWait);
    EXPECT_EQ(g.playerStateCounter, 0);
    EXPECT_EQ(g.playerRotX, 0.0f);
    EXPECT_EQ(g.playerRotY, 0.0f);
    EXPECT_EQ(g.playerRotZ, 0.0f);
    EXPECT_EQ(g.bossPresent, 0);
    EXPECT_EQ(g.leftWeaponActive, 0);
    EXPECT_EQ(g.rightWeaponActive, 0);
    for (int i = 0; i < kBulletSlots; ++i) ASSERT_EQ(g.bulletKind[i], 0) << i;
    for (const auto& link : g.bulletLinks) ASSERT_EQ(link.state, 0);
    for (int i = 0; i < kEnemySlots; ++i) {
      ASSERT_EQ(g.enemyType[i], 0);
      // A free enemy slot holds -10 hit points, not 0.
      ASSERT_EQ(g.enemyHp[i], -10);
    }
    for (int i = 0; i < kEffectSlots; ++i) ASSERT_EQ(g.effectKind[i], 0);
    for (int i = 0; i < kShotSlots; ++i) ASSERT_EQ(g.shotKind[i], 0);
  }
}

TEST_F(StageStartTest, NewGameValuesByStartAndMode) {
  struct Case {
    int stage, midway, stock, bombStock, hitCountMode;
    int lives, bombs, shotPower;
    float factor;
  };
  // Lives are the stock less the one in play, so stock 3 gives 2 and stock 0 gives -1. Shot power
  // is 0 from stage 1, whatever the midway flag says, and 2 from a later stage. The row with stock
  // 0 also sets hitCountMode, and expects 2 bombs although bombStock is 4.
  const Case cases[] = {
      {1, 0, 3, 2, 0, 2, 2, 0, 1.0f},
      {1, 1, 3, 2, 0, 2, 2, 0, 1.0f},
      {3, 1, 3, 2, 0, 2, 2, 2, 1.0f},
      {2, 1, 5, 4, 0, 4, 4, 2, newGameScoreFactor(5, 4, 0)},
      {4, 1, 0, 4, 1, -1, 2, 2, newGameScoreFactor(0, 4, 0)},
      {5, 1, 3, 3, 0, 2, 3, 2, newGameScoreFactor(3, 3, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " stock " << c.stock);
    // Dirties the running values before each case, so that no row passes on what the row before it
    // left behind.
    midGame();
    g.startedMidway = c.midway;
    g.playerStock = c.stock;
    g.bombStock = c.bombStock;
    g.hitCountMode = c.hitCountMode;
    start(c.stage);
    EXPECT_EQ(g.lives, c.lives);
    EXPECT_EQ(g.bombs, c.bombs);
    EXPECT_EQ(g.shotPower, c.shotPower);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.hitCount, 0);
    EXPECT_EQ(g.chargeGauge, 0);
    EXPECT_FLOAT_EQ(g.scoreFactor, c.factor);
  }
}

TEST_F(StageStartTest, GoingOnToTheNextStageKeepsTheGameAndLoadsNothing) {
  // The background file has to exist: without it the slot would stay null even if the start did
  // try to load.
  writeBmp("Bmp/haikei_uchiu.bmp", 3);
  for (int stage = 2; stage <= 4; ++stage) {
    SCOPED_TRACE(stage);
    midGame();
    g.startedMidway = 0;
    start(stage);
    EXPECT_EQ(g.score, 12340);
    EXPECT_EQ(g.lives, 1);
    EXPECT_EQ(g.bombs, 5);
    EXPECT_EQ(g.shotPower, 1);
    EXPECT_EQ(g.chargeGauge, 90000);
    EXPECT_FLOAT_EQ(g.scoreFactor, 0.3f);
    EXPECT_EQ(g.texBackground, nullptr);
  }
}

// Stage 5 reached without the midway flag is a mixed case: the gauge goes from 90000 to 0 and the
// factor from 0.3 to 1.0, while score, lives and shot power stay as midGame set them.
TEST_F(StageStartTest, BossRushAlwaysResetsGaugeAndFactorButKeepsTheRestUnlessMidway) {
  midGame();
  g.startedMidway = 0;
  start(5);
  EXPECT_EQ(g.chargeGauge, 0);
  EXPECT_FLOAT_EQ(g.scoreFactor, 1.0f);
  EXPECT_EQ(g.score, 12340);
  EXPECT_EQ(g.lives, 1);
  EXPECT_EQ(g.shotPower, 1);
}

class StagePictures : public StageStartTest {
 protected:
  // Every picture a stage start can load, each with its own width.
  void writeAll() {
    int w = 1;
    auto add = [&](const TextureFile& row) {
      writeBmp(row.path, w);
      // The width goes up only after it is stored, so file and map agree. A path listed twice is
      // rewritten with the later width in both places.
      widths[row.path] = w++;
    };
    for (const TextureSet* set : {&kStageTextures, &kStageTexturesTail, &kPlayerShotTextures[0],
                                  &kPlayerShotTextures[1], &kPlayerShotTextures[2]})
      for (int i = 0; i < set->count; ++i) add(set->rows[i]);
    add(kStageScoreLabel);
    add(kStageHitCountLabel);
    add(kStage5Label);
    // The letters share one width, which stays distinct as long as the counted widths don't reach
    // 500.
    for (int i = 0; i < kLetterCount; ++i) writeBmp(kLetterFiles[i], 500);
  }
  // at() throws for a path that writeAll never wrote, so a mistyped name fails the test instead of
  // reading as width 0.
  int widthFor(const char* path) { return widths.at(path); }
  std::map<std::string, int> widths;
};

TEST_F(StagePictures, ScoreOrHitLabelAndTheBossRushSlot) {
  writeAll();
  struct Case {
    int stage, hitCountMode;
    const char* label;
    bool slot17;
  };
  const Case cases[] = {{1, 0, "Bmp/mozi_SCORE.bmp", false},
                        {3, 1, "Bmp/mozi_hidann.bmp", false},
                        {5, 0, "Bmp/mozi_SCORE.bmp", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    // Empties the slots first, or a picture from the case before could satisfy the width checks,
    // and slot 17 could not be shown to stay empty.
    for (auto& t : g.texScreen) releaseTextureSlot(&t);
    // Stage 1 loads its pictures without the midway flag; the later stages need it.
    g.startedMidway = c.stage == 1 ? 0 : 1;
    g.hitCountMode = c.hitCountMode;
    start(c.stage);
    EXPECT_EQ(widthOf(g.texScreen[9]), widthFor(c.label));
    EXPECT_EQ(widthOf(g.texScreen[17]), c.slot17 ? widthFor("Bmp/mozi_ONLYBOSS.bmp") : 0);
    EXPECT_EQ(widthOf(g.texBackground), widthFor("Bmp/haikei_uchiu.bmp"));
    EXPECT_EQ(widthOf(g.texRing[1]), widthFor("Bmp/ring6.bmp"));
    EXPECT_EQ(widthOf(g.texScreen[5]), widthFor("dds/mozi_kakeru2.dds"));
    EXPECT_EQ(widthOf(g.texScreen[16]), widthFor("Bmp/mozi_CLEAR.bmp"));
    EXPECT_EQ(widthOf(g.texLetter[0]), 500);
  }
}

TEST_F(StagePictures, ShotPicturesBySelectedShip) {
  writeAll();
  // Lives on the test's stack and only serves as a recognisable address, so it must never reach
  // releaseTextureSlot.
  Texture earlier;
  struct Case {
    int ship;
    int slot;
    const char* path;  // null: the slot keeps what it held
  };
  // Ships 1 to 3 have a picture set each. Ship 4 has none, so its slot must come through
  // untouched, as must the slots that a ship's own set leaves out.
  const Case cases[] = {
      {1, 0, "Dds/ziki1_tama1.dds"}, {1, 9, "Bmp/ziki1_lazer2.bmp"},
      {2, 0, "Dds/ziki2_tama2.dds"}, {2, 2, nullptr},
      {2, 9, nullptr},               {2, 8, "Bmp/ziki2_tama6.3.bmp"},
      {3, 1, "Dds/ziki3_tama1.dds"}, {3, 5, "Bmp/s95.bmp"},
      {3, 6, nullptr},               {4, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ship " << c.ship << " slot " << c.slot);
    for (auto& t : g.texPlayerShot) releaseTextureSlot(&t);
    // A slot that is loaded releases what it held, so only the kept ones get
    // a picture the test owns.
    if (!c.path) g.texPlayerShot[c.slot] = &earlier;
    g.selectedShip = c.ship;
    g.startedMidway = 0;
    start(1);
    if (c.path) {
      EXPECT_EQ(widthOf(g.texPlayerShot[c.slot]), widthFor(c.path));
    } else {
      EXPECT_EQ(g.texPlayerShot[c.slot], &earlier);
      // Takes the stack texture out again before the next case's release loop, or TearDown, gets
      // to it.
      g.texPlayerShot[c.slot] = nullptr;
    }
  }
}

// The director runs before the frame is drawn, so the start's frame already
// draws the stage it switched to; the stage script's first frame is the next.
TEST_F(StageStartTest, TheStartFrameDrawsTheStageAndHandsClockZeroOn) {
  // The fixture leaves the buffers out, but this test draws a frame; TearDown releases them.
  createQuadBuffers();
  RecordingDevice* rec = asRecording(g.d3dDevice);
  ASSERT_NE(rec, nullptr);
  midGame();
  // The last digit is not zero, so the stage frame's rounding shows as 1239 becoming 1230.
  g.score = 1239;
  g.hitCountMode = 0;
  g.startedMidway = 0;
  g.gameMode = GameMode::StageStart2;
  g.modeClock = 0;
  // Drops the calls made so far, so the draw count below belongs to this one frame.
  rec->clearCalls();
  updateDirector();
  drawScreen();
  EXPECT_EQ(g.gameMode, 2);
  EXPECT_EQ(g.modeClock, 0);
  EXPECT_GT(rec->drawCount(), 0u);
  EXPECT_EQ(g.score, 1230);  // the stage frame's rounding ran
  updateDirector();
  EXPECT_EQ(g.modeClock, 1);
}

TEST_F(StageStartTest, OnlyTheMidwayStageThreeStartWithShipThreeReloadsItsModel) {
  for (const char* path : {"Xfile/ziki1.X", "Xfile/ziki2.X", "Xfile/ziki3.X"})
    testsupport::writeStandInModel(path, path);
  ASSERT_EQ(loadMesh(g.meshShip1, "Xfile/ziki1.X"), 1);
  ASSERT_EQ(loadMesh(g.meshShip2, "Xfile/ziki2.X"), 1);
  // An unchanged address after each start shows that the models of ships 1 and 2 were left alone.
  Mesh* ship1 = g.meshShip1.mesh;
  Mesh* ship2 = g.meshShip2.mesh;
  struct Case {
    int stage, midway, ship;
    bool reloads;
  };
  // Only the first row meets all three conditions; the others each break at least one of stage,
  // midway flag and ship.
  const Case cases[] = {{3, 1, 3, true},  {3, 1, 2, false}, {3, 0, 3, false},
                        {2, 1, 3, false}, {4, 1, 3, false}, {5, 1, 3, false},
                        {1, 0, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " midway " << c.midway
                                    << " ship " << c.ship);
    // Starts each case with no ship 3 model, so a mesh found afterwards was loaded by this very
    // start.
    releaseMesh(g.meshShip3);
    g.startedMidway = c.midway;
    g.selectedShip = c.ship;
    start(c.stage);
    EXPECT_EQ(g.meshShip3.mesh != nullptr, c.reloads);
    EXPECT_EQ(g.meshShip1.mesh, ship1);
    EXPECT_EQ(g.meshShip2.mesh, ship2);
  }
}

}  // namespace
