/*
 * Runs the stage script frame by frame and checks what it leaves in the shared game state g:
 * spawned enemies, clocks, wave, frame rate, score and player state, plus the banners drawn. A
 * test puts g just short of the frame of interest, calls runStageScript and reads the fields back.
 * The script counts its clocks up before it acts, so a test writes N - 1 to see frame N. Because g
 * outlives a table row, loops either call SetUp again or write the fields they depend on. Random
 * choices are checked by seeding rand15 first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "director/director.h"
#include "director/stage_script.h"
#include "enemies/enemy_types.h"
#include "support/draws.h"
#include "support/game_fixture.h"

namespace {

class StageScriptTest : public testsupport::RecordingGameTest {
 protected:
  // Tests also call this directly to get a fresh state between table rows. The base class goes
  // first so that the values written here are the ones that stand.
  void SetUp() override {
    RecordingGameTest::SetUp();
    fakeTextures(g.texScreen, screen, 20);
    // With 6000000 ticks a second, 60 frames a second come to 100000 ticks a frame, which keeps
    // the expected tick counts of the rate test simple.
    g.qpcFrequency = 6000000;
    g.targetFps = 60;
    g.playerState = PlayerState::Playing;
  }

  // Sets only the mode and the stage clock. Waves, enemies, difficulty and player state carry over
  // from whatever ran before.
  void startStage(int stage) {
    g.gameMode = stage;
    g.modeClock = 0;
  }

  // A slot is free when its type is 0, so clearing the type is enough. Positions, parameters and
  // hit points stay behind in the slot.
  static void emptyField() {
    for (int s = 0; s < kEnemySlots; ++s) g.enemyType[s] = 0;
  }

  // Runs frames of a fresh stage, the field emptied before each, until the
  // frame with modeClock == clock has run.
  void runTo(int stage, int clock) {
    // Emptying before each frame leaves only the last frame's spawns on the field, starting from
    // slot 0. It also lets the clock jump where the script skips ahead over an empty field; a
    // target inside a skipped stretch is never hit, and the check after the loop reports it.
    startStage(stage);
    while (g.modeClock < clock) {
      emptyField();
      runStageScript(stage);
    }
    ASSERT_EQ(g.modeClock, clock);
  }

  int drawsWith(int screenSlot) {
    int n = 0;
    for (const auto& d : testsupport::drawsOf(rec->calls(), platform::CallOp::DrawPrimitive)) {
      if (d.object == &screen[screenSlot]) ++n;
    }
    return n;
  }

  platform::Texture screen[20];
};

// One expected spawn. A move of 0 marks a row where only type and position are compared, and a
// negative p9 marks a value drawn at random.
struct ScheduleCase {
  int stage, clock, slot, type, move, attack;
  float x, y, z, p0, p4, p9;
};

TEST_F(StageScriptTest, ScheduleRowsSpawnWhereAndWhatTheScriptSays) {
  using namespace EnemyType;
  // The first row reads: on stage 1 at clock 600, slot 0 holds a TurretFlyer at (-6, 9, 0) with
  // move mode 1, attack mode 2 and a first parameter of 180. Floats are compared exactly, which is
  // why some rows spell out values such as 0.999999762f.
  const ScheduleCase cases[] = {
      {1, 600, 0, TurretFlyer, 1, 2, -6, 9, 0, 180, 0, 0},
      {1, 600, 2, TurretFlyer, 1, 2, 4, 9, 0, 180, 0, 0},
      {1, 950, 1, Fighter, 2, 1, -9, 5.5f, 0, -90, -1.5f, 0},
      {1, 1500, 30, FanCruiser, 1, 1, 0, 11, 0, 180, 0, 0},
      {1, 4200, 0, ItemCarrier, 1, 1, 0, 9, 0, 180, 0, 3},
      {1, 5500, 5, Fighter, 2, 1, 13, 0.999999762f, 0, 90, 1, 0},
      {1, 5650, 2, Fighter, 2, 1, -10, 4.5999999f, 0, -90, -0.519999981f, 0},
      {1, 11800, 0, HeavyGunship, 1, 1, 0, 9, 0, 0, 0.5f, 0},
      {1, 13500, 0, Boss1Body, 0, 0, 0, 0, 0, 0, 0, 0},
      {2, 1410, 1, Fighter, 1, 1, 9, 3.5f, 0, 135, 0, 0},
      {2, 5900, 30, FlowerCruiser, 1, 1, 5, 9, 0, 180, 0, 0},
      {2, 5700, 4, SpinDart, 1, 1, -9, 5, 0, 330, 0, 0},
      {2, 13450, 0, Boss2Body, 0, 0, 0, 0, 0, 0, 0, 0},
      {3, 500, 19, Fighter, 3, 1, -4.5f, -18, -9, 0, -0.15f, 0},
      {3, 2650, 0, DashShooter, 1, 1, -2, 9, 0, -5, 140, 0},
      {3, 3000, 30, HeavyGunship, 1, 1, -6, 9, 0, -6, 1, 0},
      {3, 12000, 31, DoorCarrier, 1, 1, -4, 9, 0, 180, 1300, 0},
      {3, 15100, 0, Boss3Body, 0, 0, 0, 0, 0, 0, 0, 0},
      {4, 1750, 7, Chaser, 1, 0, 5, 9, 0, 180, 0.02f, 0},
      {4, 2150, 0, ItemCarrier, 1, 1, 0, 9, 0, 180, 0, 3},
      {4, 15100, 2, ItemCarrier, 1, 1, -4, 9, 0, 180, 0, 1},
      {4, 15500, 0, TurretCarrier, 1, 1, 9, 6, 0, 90, 1, -1},  // p9 drawn at random
      {5, 200, 0, Boss1Body, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " clock " << c.clock);
    SetUp();
    fakeTextures(g.texScreen, screen, 20);
    runTo(c.stage, c.clock);
    const int s = c.slot;
    EXPECT_EQ(g.enemyType[s], c.type);
    EXPECT_EQ(g.enemyX[s], c.x);
    EXPECT_EQ(g.enemyY[s], c.y);
    EXPECT_EQ(g.enemyZ[s], c.z);
    // The boss bodies are the rows with move 0, so their modes and parameters are left unchecked.
    if (c.move != 0) {
      EXPECT_EQ(g.enemyMoveMode[s], c.move);
      EXPECT_EQ(g.enemyAttackMode[s], c.attack);
      EXPECT_EQ(g.enemyParamF0[s], c.p0);
      EXPECT_EQ(g.enemyParamF4[s], c.p4);
      if (c.p9 >= 0) EXPECT_EQ(g.enemyParamF9[s], c.p9);
      else EXPECT_TRUE(g.enemyParamF9[s] >= 1 && g.enemyParamF9[s] <= 7);
    }
  }
}

TEST_F(StageScriptTest, RisingMidBossGoesIntoSlot30WithoutParameters) {
  // A marker value. Emptying the field does not touch parameters, so the 42 survives to clock 2400
  // unless a spawn in slot 30 writes over it.
  g.enemyParamF0[30] = 42;
  runTo(4, 2400);
  EXPECT_EQ(g.enemyType[30], EnemyType::RisingMidBoss);
  EXPECT_EQ(g.enemyParamF0[30], 42);
}

TEST_F(StageScriptTest, GatedGroupSkippedWhileItsSlotIsHeld) {
  // Stops one frame short, so that slot 30 can be filled by hand before the gate is tested at
  // 1750.
  runTo(1, 1749);
  g.enemyType[30] = EnemyType::FanCruiser;
  runStageScript(1);  // 1750
  EXPECT_EQ(g.enemyType[0], 0);
  // Starts the stage over, which also frees slot 30. The same frame now spawns its group, and slot
  // 2 shows that the third member came too.
  runTo(1, 1750);
  EXPECT_EQ(g.enemyType[2], EnemyType::DashShooter);
}

struct GateGroupCase {
  int stage, clock, type, members;
};

// The gate is tested once for the whole group: a member that lands in the
// free gate slot (slots 0..29 busy) must not cancel the members after it.
TEST_F(StageScriptTest, GatedGroupSpawnsWholeWhenAMemberTakesTheGateSlot) {
  using namespace EnemyType;
  const GateGroupCase cases[] = {
      {1, 1750, DashShooter, 3},
      {2, 6600, LineShooter, 2},
      {3, 4250, SprayGunner, 7},
  };
  for (const GateGroupCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " clock " << c.clock);
    SetUp();
    runTo(c.stage, c.clock - 1);
    // With the first thirty slots taken, the members go into slot 30 and up. The seven
    // SprayGunners, for example, fill slots 30 to 36, the first of them in the very slot the gate
    // looked at.
    for (int s = 0; s < 30; ++s) g.enemyType[s] = Fighter;
    runStageScript(c.stage);
    for (int m = 0; m < c.members; ++m) EXPECT_EQ(g.enemyType[30 + m], c.type) << m;
  }
}

// The random forms, written out from raw rand15 values.
float formX(int r) { return static_cast<float>(r) * (140.0f / 32767.0f) * 0.1f - 7.0f; }
// Runs from 0 to about 7, where formX runs from -7 to about 7. The order of the float operations
// matters in these helpers, since the results are compared for exact equality.
float formY(int r) { return static_cast<float>(r) * (70.0f / 32767.0f) * 0.1f; }
// Gives 0 up to about n tenths: n = 60 covers 0 to 6 and n = 120 covers 0 to 12.
float formTenth(int r, int n) {
  return static_cast<float>(r) * (static_cast<float>(n) / 32767.0f) * 0.1f;
}
// Truncation gives whole numbers from 1 up, with 7 only at the very top of the range. A draw of
// 16384 gives 3.0001 + 1, cut to 4.
int formA6(int r) { return static_cast<int>(static_cast<float>(r) * (6.0f / 32767.0f) + 1.0f); }

// The draws a frame will make, read ahead from the same seed.
std::vector<int> drawsFrom(uint32_t seed, int n) {
  // Reading ahead uses up the sequence, so the seed is set again at the end. The script's next
  // frame then gets the same draws that are returned here.
  seedRand15(seed);
  std::vector<int> r;
  for (int i = 0; i < n; ++i) r.push_back(rand15());
  seedRand15(seed);
  return r;
}

TEST_F(StageScriptTest, RandomDrawsComeOnePerValueInTheRowsOrder) {
  constexpr uint32_t kSeed = 12345;
  {
    SCOPED_TRACE("stage 1 clock 10800: LineShooters at X / X + 7, then 6 - R120, then Y");
    SetUp();
    startStage(1);
    g.modeClock = 10799;
    // Three draws per ship: ship s takes r[3s] for its place, r[3s + 1] for F0 and r[3s + 2] for
    // F1. One draw more, less or out of order would shift the values after it and fail the
    // comparisons.
    const std::vector<int> r = drawsFrom(kSeed, 9);
    runStageScript(1);
    EXPECT_EQ(g.enemyX[0], formX(r[0]));
    EXPECT_EQ(g.enemyY[0], 9.0f);
    EXPECT_EQ(g.enemyX[1], 9.0f);
    EXPECT_EQ(g.enemyY[1], formX(r[3]) + 7.0f);
    EXPECT_EQ(g.enemyX[2], -9.0f);
    EXPECT_EQ(g.enemyY[2], formX(r[6]) + 7.0f);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(g.enemyParamF0[s], 6.0f - formTenth(r[3 * s + 1], 120)) << s;
      EXPECT_EQ(g.enemyParamF1[s], formY(r[3 * s + 2])) << s;
    }
  }
  {
    SCOPED_TRACE("stage 1 clock 4560 Normal: the Fighter pair's Y, Y, then A6 before X");
    SetUp();
    startStage(1);
    g.modeClock = 4559;
    // Both Y draws are taken before the TurretFlyer's two, and its attack mode is drawn before its
    // X, so swapping those two calls in the script would change both values.
    const std::vector<int> r = drawsFrom(kSeed, 4);
    runStageScript(1);
    EXPECT_EQ(g.enemyY[0], formY(r[0]));
    EXPECT_EQ(g.enemyY[1], formY(r[1]));
    EXPECT_EQ(g.enemyType[2], EnemyType::TurretFlyer);
    EXPECT_EQ(g.enemyAttackMode[2], formA6(r[2]));
    EXPECT_EQ(g.enemyX[2], formX(r[3]));
  }
  {
    SCOPED_TRACE("stage 3 clock 11400: one A6 per TurretFlyer");
    SetUp();
    startStage(3);
    g.modeClock = 11399;
    const std::vector<int> r = drawsFrom(kSeed, 2);
    runStageScript(3);
    EXPECT_EQ(g.enemyAttackMode[0], formA6(r[0]));
    EXPECT_EQ(g.enemyAttackMode[1], formA6(r[1]));
  }
  {
    SCOPED_TRACE("stage 4 wave 7: 0.1 R60 - 3, then 3 + 0.1 R20");
    SetUp();
    startStage(4);
    g.modeClock = 3000;
    g.waveIndex = 7;
    g.waveClock = 9;
    // The mid-boss has to be in slot 30, or the window would close and send the clock to 15000 in
    // place of running wave 7's entry at wave clock 10.
    g.enemyType[30] = EnemyType::RisingMidBoss;
    const std::vector<int> r = drawsFrom(kSeed, 2);
    runStageScript(4);
    EXPECT_EQ(g.enemyType[0], EnemyType::PanelGunship);
    EXPECT_EQ(g.enemyParamF0[0], formTenth(r[0], 60) - 3.0f);
    EXPECT_EQ(g.enemyParamF1[0], 3.0f + formTenth(r[1], 20));
  }
}

TEST_F(StageScriptTest, WaveEndsOnFirstEmptyFrameAndKillsChooseTheNext) {
  // The kill counts sit on either side of the limit: 7 leads to wave 2 and 8 to wave 1.
  for (int kills : {7, 8}) {
    SetUp();
    runTo(1, 2600);  // window A, wave 0: four DashShooters
    EXPECT_EQ(g.waveIndex, 0);
    EXPECT_EQ(countEnemies(), 4);
    runStageScript(1);
    EXPECT_EQ(g.waveIndex, 0) << "held while its enemies live";
    emptyField();
    g.killCount = kills;
    runStageScript(1);
    EXPECT_EQ(g.waveIndex, kills >= 8 ? 1 : 2);
    EXPECT_EQ(g.waveClock, 0);
  }
}

TEST_F(StageScriptTest, WaveWithMinimumLengthWaitsForIt) {
  startStage(3);
  g.modeClock = 5000;
  g.waveIndex = 3;  // BankingFighter stream, ends at >= 201
  // The two calls run wave clocks 200 and 201. The field is empty on the second, so the wave ends
  // on the first count that allows it.
  g.waveClock = 199;
  runStageScript(3);
  emptyField();
  runStageScript(3);  // 201
  EXPECT_EQ(g.waveIndex, 4);
}

TEST_F(StageScriptTest, Stage4FirstWindowLetsTheMidBossStay) {
  startStage(4);
  g.modeClock = 3000;
  g.waveIndex = 4;
  g.waveClock = 10;
  g.enemyType[30] = EnemyType::RisingMidBoss;
  // A Fighter in slot 5 holds the wave, while the mid-boss in slot 30 does not count against it.
  // Once slot 5 is free the wave moves on to one of the next pair, 5 or 6.
  g.enemyType[5] = EnemyType::Fighter;
  runStageScript(4);
  EXPECT_EQ(g.waveIndex, 4);
  g.enemyType[5] = 0;
  runStageScript(4);
  EXPECT_TRUE(g.waveIndex == 5 || g.waveIndex == 6) << g.waveIndex;

  g.enemyType[30] = 0;
  // A slowed rate is put in so that its return to 60 can be seen when the mid-boss is gone and the
  // window closes.
  g.targetFps = 35;
  runStageScript(4);
  EXPECT_EQ(g.modeClock, 15000);
  EXPECT_EQ(g.waveIndex, 0);
  EXPECT_EQ(g.targetFps, 60);
}

TEST_F(StageScriptTest, ClockJumpsOnlyOverAnEmptyField) {
  startStage(1);
  g.modeClock = 11800;
  g.enemyType[3] = EnemyType::Fighter;
  runStageScript(1);
  // One enemy anywhere on the field is enough to keep the clock counting by one. With slot 3 free,
  // the next frame goes straight to 13200.
  EXPECT_EQ(g.modeClock, 11801);
  g.enemyType[3] = 0;
  runStageScript(1);
  EXPECT_EQ(g.modeClock, 13200);
}

TEST_F(StageScriptTest, MidBossLifetimeMovesTheClock) {
  for (int waveClock : {1999, 2001}) {
    SetUp();
    startStage(1);
    g.modeClock = 7000;
    g.waveIndex = 0;
    g.waveClock = waveClock;
    runStageScript(1);
    // The wave clock counts up before the test, so 1999 is judged as 2000, still a short life, and
    // 2001 as 2002, a long one. The field is empty, which is what ends the wave.
    EXPECT_EQ(g.modeClock, waveClock + 1 <= 2000 ? 9501 : 10500);
    EXPECT_EQ(g.waveIndex, 1);
  }
}

TEST_F(StageScriptTest, ClearOutSendsEnemiesAwayButNotParts) {
  startStage(1);
  // The next frame is 2500, a clear-out. The Fighter gets move mode 100 with its counter back at
  // 0, while the ItemCapsule keeps its mode.
  g.modeClock = 2499;
  g.enemyType[3] = EnemyType::Fighter;
  g.enemyMoveMode[3] = 1;
  g.enemyMoveCounter[3] = 50;
  g.enemyType[4] = EnemyType::ItemCapsule;
  g.enemyMoveMode[4] = 1;
  runStageScript(1);
  EXPECT_EQ(g.enemyMoveMode[3], 100);
  EXPECT_EQ(g.enemyMoveCounter[3], 0);
  EXPECT_EQ(g.enemyMoveMode[4], 1);
}

// fpsBefore is part of the case because some steps depend on the present rate: 200 bullets in
// stage 4 leave a rate of 35 as it is.
struct RateCase {
  int stage, clock, difficulty, bullets, fpsBefore, fpsAfter;
};

TEST_F(StageScriptTest, SlowDownThresholdsOnLiveBullets) {
  // In stage 2 the drop to 50 comes at 150 bullets on difficulty 0, at 200 on 1 and at 100 on -1.
  // Rows just below a limit, such as 149, show the rate going back up. Stage 1 keeps 60 even with
  // 900 bullets.
  const RateCase cases[] = {
      {2, 100, 0, 150, 60, 50}, {2, 100, 0, 149, 50, 60}, {2, 100, 1, 199, 60, 60},
      {2, 100, 1, 200, 60, 50}, {2, 100, -1, 100, 60, 50}, {2, 13445, 0, 500, 60, 60},
      {3, 100, 0, 250, 60, 40}, {3, 100, 0, 249, 40, 50}, {3, 100, 0, 149, 50, 60},
      {4, 3000, 0, 230, 60, 35}, {4, 3000, 0, 200, 35, 35}, {4, 3000, 0, 100, 60, 45},
      {4, 3000, 0, 74, 35, 60},  {1, 100, 0, 900, 60, 60},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " bullets " << c.bullets);
    startStage(c.stage);
    g.modeClock = c.clock - 1;
    g.difficulty = c.difficulty;
    g.liveBulletCount = c.bullets;
    g.targetFps = c.fpsBefore;
    g.qpcTicksPerFrame = 6000000 / c.fpsBefore;
    g.enemyType[30] = EnemyType::RisingMidBoss;
    g.enemyType[31] = EnemyType::Fighter;  // keeps the windows from moving on
    runStageScript(c.stage);
    EXPECT_EQ(g.targetFps, c.fpsAfter);
    // The tick count has to follow the rate. The division drops the remainder, so 35 frames a
    // second give 171428 ticks.
    EXPECT_EQ(g.qpcTicksPerFrame, static_cast<uint32_t>(6000000 / c.fpsAfter));
  }
}

TEST_F(StageScriptTest, StageEndWaitsForThePlayerThenStartsTheNextStage) {
  startStage(1);
  // Two frames short of the end. The continue prompt holds the stage on the second call, and the
  // third, with the prompt gone, still ends it although the clock has passed 1000500.
  g.modeClock = StageClearClock + 398;
  g.enemyType[7] = EnemyType::Fighter;
  g.bulletKind[100] = 1;
  g.shotKind[5] = 1;
  g.effectKind[2] = 1;
  g.playerState = PlayerState::ContinuePrompt;
  runStageScript(1);
  runStageScript(1);  // 1000500, but the prompt is up
  EXPECT_EQ(g.gameMode, GameMode::Stage1);
  g.playerState = PlayerState::Destroyed;
  runStageScript(1);
  EXPECT_EQ(g.gameMode, GameMode::StageStart2);
  EXPECT_EQ(g.modeClock, 0);
  EXPECT_EQ(g.enemyType[7], 0);
  // Freed enemy slots also get their hit points set to -10, so the clean-up writes more than the
  // type.
  EXPECT_EQ(g.enemyHp[7], -10);
  EXPECT_EQ(g.bulletKind[100], 0);
  EXPECT_EQ(g.shotKind[5], 0);
  EXPECT_EQ(g.effectKind[2], 1) << "effects run out on their own";
}

// Used by two tests. midway goes into startedMidway and hitMode into hitCountMode; mode and state
// are the game mode and player state expected afterwards.
struct EndCase {
  int stage, midway, hitMode, mode, state;
};

TEST_F(StageScriptTest, StageEndsIntoNextStageOrRanking) {
  // A game started midway does not go on to the next stage: the mode stays and the player state
  // enters a ranking, the score or the hit one by hitMode.
  const EndCase cases[] = {
      {2, 0, 0, GameMode::StageStart3, PlayerState::Playing},
      {3, 0, 1, GameMode::StageStart4, PlayerState::Playing},
      {2, 1, 0, GameMode::Stage2, PlayerState::EnterScoreRanking},
      {3, 1, 1, GameMode::Stage3, PlayerState::EnterHitRanking},
  };
  for (const EndCase& c : cases) {
    startStage(c.stage);
    g.startedMidway = c.midway;
    g.hitCountMode = c.hitMode;
    g.playerState = PlayerState::Playing;
    g.modeClock = StageClearClock + 399;
    runStageScript(c.stage);
    EXPECT_EQ(g.gameMode, c.mode);
    EXPECT_EQ(g.playerState, c.state);
  }
}

TEST_F(StageScriptTest, LastWaveOfStage4AndBossRushEntersRanking) {
  // Only stage 4 played from the start gives the AllClear states. In stage 5 the midway flag makes
  // no difference to the kind of ranking entered.
  const EndCase cases[] = {
      {4, 0, 0, GameMode::Stage4, PlayerState::EnterScoreRankingAllClear},
      {4, 0, 1, GameMode::Stage4, PlayerState::EnterHitRankingAllClear},
      {4, 1, 0, GameMode::Stage4, PlayerState::EnterScoreRanking},
      {5, 0, 0, GameMode::Stage5, PlayerState::EnterScoreRanking},
      {5, 1, 1, GameMode::Stage5, PlayerState::EnterHitRanking},
  };
  for (const EndCase& c : cases) {
    startStage(c.stage);
    g.modeClock = c.stage == 4 ? 20000 : 5000;
    g.waveIndex = c.stage == 4 ? 7 : 9;
    // The first call runs wave clock 499 and must change nothing; the second reaches 500 and
    // enters the ranking. The counter starts at 9 so that its reset to 0 shows.
    g.waveClock = 498;
    g.startedMidway = c.midway;
    g.hitCountMode = c.hitMode;
    g.playerState = PlayerState::Playing;
    g.playerStateCounter = 9;
    runStageScript(c.stage);
    EXPECT_EQ(g.playerState, PlayerState::Playing);
    runStageScript(c.stage);
    EXPECT_EQ(g.playerState, c.state);
    EXPECT_EQ(g.playerStateCounter, 0);
    EXPECT_EQ(g.gameMode, c.mode);
  }
}

TEST_F(StageScriptTest, EasyEndsAfterBoss4) {
  for (int difficulty : {-1, 0}) {
    startStage(5);
    g.modeClock = 100;
    g.difficulty = difficulty;
    g.waveIndex = 6;
    g.waveClock = 210;
    runStageScript(5);
    // Difficulty -1 goes straight to the closing wave, 9 in stage 5 and 7 in stage 4, where
    // difficulty 0 takes the next wave in turn.
    EXPECT_EQ(g.waveIndex, difficulty < 0 ? 9 : 7);
    startStage(4);
    g.modeClock = 20000;
    g.waveIndex = 5;
    g.waveClock = 210;
    runStageScript(4);
    EXPECT_EQ(g.waveIndex, difficulty < 0 ? 7 : 6);
  }
}

TEST_F(StageScriptTest, BossRushBonusEveryTenthFrameOfABossWave) {
  startStage(5);
  g.modeClock = 10;
  // Each bonus is 100 times k times this factor: 100 * 2 * 1.5 = 300.
  g.scoreFactor = 1.5f;
  g.score = 0;
  g.waveIndex = 2;  // boss 2, k = 2
  g.waveClock = 199;
  runStageScript(5);  // 200: the entry and the first bonus
  EXPECT_EQ(g.enemyType[0], EnemyType::Boss2Body);
  EXPECT_EQ(g.score, 300);
  // Wave clocks 201 to 209 pay nothing. The next call runs 210 and brings the total to 600.
  for (int i = 0; i < 9; ++i) runStageScript(5);
  EXPECT_EQ(g.score, 300);
  runStageScript(5);  // 210
  EXPECT_EQ(g.score, 600);
}

// clock is the frame to be run, but waveClock is the value before it, so a row with 299 runs wave
// clock 300. The last two fields are the draws expected of screen textures 15 and 16.
struct BannerCase {
  int stage, clock, waveIndex, waveClock, stageDraws, clearDraws;
};

TEST_F(StageScriptTest, BannersShowOnTheirFrames) {
  const BannerCase cases[] = {
      {1, 300, 0, 0, 1, 0},          {1, 450, 0, 0, 1, 0},          {1, 451, 0, 0, 0, 0},
      {2, 1000300, 0, 0, 1, 1},      {3, 1000450, 0, 0, 1, 1},      {3, 1000451, 0, 0, 0, 0},
      {4, 20000, 7, 299, 1, 1},      {4, 20000, 7, 450, 0, 0},      {5, 20, 9, 299, 0, 1},
      {5, 20, 0, 299, 0, 0},
  };
  for (const BannerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " clock " << c.clock);
    startStage(c.stage);
    g.modeClock = c.clock - 1;
    g.waveIndex = c.waveIndex;
    g.waveClock = c.waveClock;
    // An enemy on the field keeps the wave from ending and the clock from jumping on the frame
    // under test.
    g.enemyType[31] = EnemyType::Fighter;
    // Drops the draws of earlier rows, so the counts below belong to this one frame.
    rec->clearCalls();
    runStageScript(c.stage);
    EXPECT_EQ(drawsWith(15), c.stageDraws);
    EXPECT_EQ(drawsWith(16), c.clearDraws);
  }
}


// A seed whose first rand15 draw is below 16384 (low) or not (high).
uint32_t seedWithFirstDraw(bool high) {
  // The search ends because rand15 reaches both halves of its range, 0 to 32767. Seeding again
  // puts the tested draw back at the front, so the caller can use the generator at once and ignore
  // the returned seed.
  for (uint32_t seed = 1;; ++seed) {
    seedRand15(seed);
    if ((rand15() >= 16384) == high) {
      seedRand15(seed);
      return seed;
    }
  }
}

struct PairCase {
  int from;
  bool high;
  int to;
};

// The walk through the pairs: the lower member on a low draw, and back to
// the first pair after (21, 22).
TEST_F(StageScriptTest, Stage4PairWalkWrapsAroundAfterTheLastPair) {
  // Both members of a pair lead to the same next pair: 19 and 20 go to 21 on a low draw or 22 on a
  // high one. From 21 or 22 the walk returns to 1 or 2.
  const PairCase cases[] = {
      {1, false, 3}, {2, true, 4}, {20, false, 21}, {21, false, 1}, {22, true, 2}, {19, true, 22},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from wave " << c.from);
    SetUp();
    startStage(4);
    g.modeClock = 5000;
    g.enemyType[30] = EnemyType::RisingMidBoss;
    g.waveIndex = c.from;
    g.waveClock = 200;  // past every minimum and every entry
    // Comes last before the call, so that the script's choice of wave takes the draw that was
    // picked.
    seedWithFirstDraw(c.high);
    runStageScript(4);
    EXPECT_EQ(g.waveIndex, c.to);
    EXPECT_EQ(g.waveClock, 0);
  }
}

struct MidBossCase {
  int stage, windowClock, waveClockBefore, clockAfter, waveAfter;
};

// How long the mid-boss lived decides how far the clock moves when its wave
// ends (stage 2's late mid-boss only closes the window).
TEST_F(StageScriptTest, MidBossWaveEndMovesTheClockByItsLifetime) {
  // The limits differ in which side holds the round number. Counted up, 2000 in stage 1 and 3000
  // in stage 2 are still short lives, but 4000 in stage 3 is already a long one.
  const MidBossCase cases[] = {
      {1, 7000, 1999, 9501, 1},  {1, 7000, 2000, 10500, 1}, {2, 9000, 2999, 11001, 1},
      {2, 9000, 3000, 13000, 0}, {3, 6000, 3998, 8001, 1},  {3, 6000, 3999, 11000, 1},
  };
  for (const MidBossCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " wave clock " << c.waveClockBefore);
    SetUp();
    startStage(c.stage);
    g.modeClock = c.windowClock;
    g.waveIndex = 0;
    g.waveClock = c.waveClockBefore;
    // A rate other than 60 is needed here, or the check below would pass without the script doing
    // anything.
    g.targetFps = 50;
    runStageScript(c.stage);
    EXPECT_EQ(g.modeClock, c.clockAfter);
    EXPECT_EQ(g.waveIndex, c.waveAfter);
    if (c.stage != 1) {
      EXPECT_EQ(g.targetFps, 60) << "the mid-boss wave holds 60";
    }
  }
}

struct SideCase {
  int stage, wave;
  float playerX;
  int next;
};

TEST_F(StageScriptTest, PlayerSideChoosesTheNextWave) {
  // The rows sit on the edges. In stage 1 a player at exactly 0 gets wave 7 and one at 0.01 gets
  // wave 6. Stage 3 splits three ways, with -2.5 and 2.5 both belonging to the middle.
  const SideCase cases[] = {
      {1, 5, 0.0f, 7},   {1, 5, 0.01f, 6},   {2, 1, 0.0f, 2},    {2, 4, -0.01f, 6},
      {2, 7, 3.0f, 8},   {3, 1, -2.51f, 2},  {3, 1, -2.5f, 20},  {3, 1, 2.5f, 20},
      {3, 1, 2.51f, 30},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " x " << c.playerX);
    SetUp();
    startStage(c.stage);
    // Each stage needs a clock inside the window that holds the wave, since wave numbers mean
    // something only there.
    g.modeClock = c.stage == 1 ? 3000 : c.stage == 2 ? 4000 : 6000;
    g.waveIndex = c.wave;
    g.waveClock = 130;
    g.playerX = c.playerX;
    runStageScript(c.stage);
    EXPECT_EQ(g.waveIndex, c.next);
  }
}

// 2000 and 2075 aim their DashShooters with headingTo.
TEST_F(StageScriptTest, Stage1AimedDashShooters) {
  runTo(1, 2000);
  EXPECT_EQ(g.enemyType[0], EnemyType::DashShooter);
  EXPECT_NEAR(g.enemyParamF4[0], 195.26f, 0.01f);
  EXPECT_EQ(g.enemyX[0], -9.0f);
  EXPECT_EQ(g.enemyY[0], -5.0f);
  // This runs the stage again from the start, so slot 0 now holds the ship of 2075 and not the one
  // of 2000. The angles depend on where the fixture puts the player.
  runTo(1, 2075);
  EXPECT_NEAR(g.enemyParamF4[0], 159.44f, 0.01f);
  EXPECT_EQ(g.enemyParamF0[0], 5.0f);
}

struct StreamCase {
  int difficulty, firstClock;
};

TEST_F(StageScriptTest, Stage3SpinDartStreamStartsByDifficulty) {
  const StreamCase cases[] = {{1, 1821}, {0, 1801}, {-1, 1871}};
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    startStage(3);
    g.difficulty = c.difficulty;
    int first = 0;
    // The limit of 2000 ends the search when no stream comes, and first then stays 0 and fails the
    // comparison. Emptying each frame makes the pair land in slots 0 and 1.
    while (g.modeClock < 2000 && first == 0) {
      emptyField();
      runStageScript(3);
      if (g.modeClock >= 1800 && g.enemyType[0] == EnemyType::SpinDart) first = g.modeClock;
    }
    EXPECT_EQ(first, c.firstClock);
    EXPECT_EQ(g.enemyX[0], 9.0f);
    EXPECT_EQ(g.enemyX[1], -9.0f);
    EXPECT_EQ(g.enemyParamF0[1], 270.0f);
  }
}

// The final window's first heavy wave: Chasers keep it alive until its own
// clear-out, its slow-down runs first, and its end restores 60.
TEST_F(StageScriptTest, Stage4FinalHeavyWave) {
  startStage(4);
  g.modeClock = 16000;
  g.waveIndex = 1;
  g.waveClock = 499;
  g.liveBulletCount = 200;
  runStageScript(4);  // 500
  EXPECT_EQ(g.enemyType[0], EnemyType::Chaser);
  EXPECT_EQ(g.enemyParamF6[0], 0.1f);
  EXPECT_EQ(g.targetFps, 40);
  // 200 bullets gave a rate of 40; 150 now ask for 50.
  g.liveBulletCount = 150;
  runStageScript(4);
  EXPECT_EQ(g.targetFps, 50) << "the 50 step also raises the rate from 40";
  // Jumps close to the clear-out at 3300 with the Chaser still in slot 0. It is sent away by move
  // mode 100, but as it is still on the field the wave goes on.
  g.waveClock = 3299;
  g.enemyMoveMode[0] = 1;
  runStageScript(4);  // 3300
  EXPECT_EQ(g.enemyMoveMode[0], 100);
  EXPECT_EQ(g.waveIndex, 1);
  emptyField();
  g.liveBulletCount = 0;
  // A slow rate and no bullets, so that the 60 afterwards belongs to the end of the wave.
  g.targetFps = 45;
  runStageScript(4);
  EXPECT_EQ(g.waveIndex, 2);
  EXPECT_EQ(g.targetFps, 60);
}

// The first window's closing frame: a mid-boss gone before the window's
// first frame still sends the clock to 15000, and the final window begins
// with its carriers at 15500.
TEST_F(StageScriptTest, Stage4WindowsHandOver) {
  runTo(4, 2699);
  runStageScript(4);  // 2700 with slot 30 empty
  EXPECT_EQ(g.modeClock, 15000);
  EXPECT_EQ(g.waveIndex, 0);
  startStage(4);
  g.modeClock = 15499;
  // Leftover values that the window's first frame must drop: the wave goes to 0, and its clock
  // restarts and counts to 1 on the same frame.
  g.waveIndex = 3;
  g.waveClock = 77;
  runStageScript(4);
  EXPECT_EQ(g.waveIndex, 0);
  EXPECT_EQ(g.waveClock, 1);
  EXPECT_EQ(g.enemyType[0], EnemyType::TurretCarrier);
  EXPECT_EQ(g.enemyType[2], EnemyType::TurretCarrier);
  EXPECT_EQ(g.enemyX[2], 0.0f);
  EXPECT_EQ(g.enemyParamF4[1], -1.0f);
}


// A bonus past the score's range stops at its end instead of wrapping.
TEST_F(StageScriptTest, BossRushBonusDoesNotWrapTheScore) {
  startStage(5);
  g.modeClock = 10;
  g.scoreFactor = 1.0f;
  // Wave 0 pays 100 with a factor of 1, but there is room for only 50, so a plain signed addition
  // would overflow.
  g.score = std::numeric_limits<int32_t>::max() - 50;
  g.waveIndex = 0;
  g.waveClock = 209;
  g.enemyType[0] = EnemyType::Boss1Body;
  runStageScript(5);
  EXPECT_EQ(g.score, std::numeric_limits<int32_t>::max());
}


// Stage 3's wave 3 streams a BankingFighter every fourth wave-clock frame
// below 200 and cannot end before 201; a boss-rush wave pays its bonus on
// every tenth frame from the entry to its last frame.
TEST_F(StageScriptTest, WaveClockStreamsAndBonusesCountTheirFrames) {
  startStage(3);
  g.modeClock = 6000;
  g.waveIndex = 3;
  g.waveClock = 0;
  int ships = 0;
  while (g.waveIndex == 3) {
    // Counts the ships of the previous frame before they are cleared. They come at wave clocks 4,
    // 8 and so on up to 196, which makes 49, and the wave ends at 201 with the stage clock at 6000
    // + 201.
    for (int s = 0; s < kEnemySlots; ++s) {
      if (g.enemyType[s] == EnemyType::BankingFighter) ++ships;
    }
    emptyField();
    runStageScript(3);
  }
  EXPECT_EQ(ships, 49);
  EXPECT_EQ(g.modeClock, 6201);

  startStage(5);
  g.modeClock = 10;
  g.scoreFactor = 1.0f;
  g.score = 0;
  g.waveIndex = 0;
  g.waveClock = 0;
  while (g.waveClock < 1000) {
    // The boss is put back before each frame to keep the wave alive. Bonuses fall on wave clocks
    // 200, 210 and so on to 1000, 81 in all at 100 each.
    g.enemyType[0] = EnemyType::Boss1Body;
    runStageScript(5);
  }
  emptyField();
  runStageScript(5);  // 1001: the first empty frame ends the wave
  EXPECT_EQ(g.waveIndex, 1);
  EXPECT_EQ(g.score, 81 * 100);
}

}  // namespace
