#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/draws.h"
#include "tests/support/enemy_fixture.h"

namespace {

using Bullet = testsupport::LiveBullet;
using testsupport::clearBullets;
using testsupport::liveBullets;

void runSlot(int s) {
  switch (g.enemyType[s]) {
    case EnemyType::HomingGunship: runHomingGunship(s); break;
    case EnemyType::BankingFighter: runBankingFighter(s); break;
    case EnemyType::FanPlatform: runFanPlatform(s); break;
    case EnemyType::DoorCarrier: runDoorCarrier(s); break;
    case EnemyType::DoorCarrierDoors: runDoorCarrierDoors(s); break;
    default: break;
  }
}

// One enemy pass over every slot, as the frame runs it.
void frame() {
  for (int s = 0; s < kEnemySlots; ++s) runSlot(s);
}

class Enemies20to23Test : public testsupport::RecordingGameTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    buildUprightMatrix();
    g.gameMode = 2;
    g.difficulty = Difficulty::Normal;
    g.shotPower = 1;
    g.scoreFactor = 1.0f;
    g.playerX = 0.0f;
    g.playerY = -6.0f;
  }
};

// ---- HomingGunship -------------------------------------------------------------------

int spawnGunship(float x, float y, float homingFrames = 60.0f) {
  const int s = spawnEnemyEx(EnemyType::HomingGunship, 1, 1, x, y, 0.0f);
  // facing 180, entry down at 0.1 for 30 frames, then homing at 0.05, 2 degrees a frame.
  setEnemyParams(s, 180.0f, 180.0f, 0.1f, 30.0f, 0.05f, 2.0f, homingFrames, 0.0f, 0.0f, 0.0f);
  return s;
}

TEST_F(Enemies20to23Test, GunshipVolleyComesOnTheFirstFrameInsideTheField) {
  const int s = spawnGunship(3.0f, 9.55f);
  int fireFrame = 0;
  float yBefore = 0.0f;
  for (int f = 1; f <= 30 && fireFrame == 0; ++f) {
    yBefore = g.enemyY[s];
    runHomingGunship(s);
    if (!liveBullets().empty()) fireFrame = f;
  }
  EXPECT_EQ(g.enemyHp[s], 650);
  ASSERT_GT(fireFrame, 0);
  EXPECT_GT(yBefore, 8.0f);
  EXPECT_LE(g.enemyY[s], 8.0f);
  const auto b = liveBullets();
  ASSERT_EQ(b.size(), 4u);  // fire tier 2: two pairs
  const float speeds[4] = {0.09f, 0.09f, 0.1f, 0.1f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b[i].kind, BulletKind::Needle);
    EXPECT_FLOAT_EQ(b[i].heading, 180.0f);
    EXPECT_FLOAT_EQ(b[i].speed, speeds[i]);
    EXPECT_NEAR(b[i].y, g.enemyY[s], 1e-4f);  // side muzzles
    EXPECT_NEAR(std::abs(b[i].x - g.enemyX[s]), 0.9f, 1e-4f);
  }
  EXPECT_EQ(g.enemyAttackMode[s], 0);
}

TEST_F(Enemies20to23Test, GunshipVolleySizeByFireTier) {
  struct Case {
    int gameMode, difficulty;
    size_t bullets;
    int modeAfter;
  } cases[] = {
      {1, Difficulty::Easy, 0, 0}, {2, Difficulty::Easy, 0, 0}, {4, Difficulty::Normal, 8, 0},
      {5, Difficulty::Hard, 0, 1},  // tier 7 selects nothing
  };
  for (const Case& c : cases) {
    SetUp();
    g.gameMode = c.gameMode;
    g.difficulty = c.difficulty;
    const int s = spawnGunship(0.0f, 5.0f);
    runHomingGunship(s);
    EXPECT_EQ(liveBullets().size(), c.bullets) << c.gameMode << " " << c.difficulty;
    EXPECT_EQ(g.enemyAttackMode[s], c.modeAfter);
  }
}

TEST_F(Enemies20to23Test, GunshipHomesFiresThenTurnsAwayFromTheCentre) {
  const int s = spawnGunship(3.0f, 5.0f, 200.0f);
  std::vector<int> fireFrames;
  for (int f = 1; f <= 230; ++f) {
    clearBullets();
    runHomingGunship(s);
    const auto b = liveBullets();
    if (f > 30 && !b.empty()) {
      fireFrames.push_back(f);
      ASSERT_EQ(b.size(), 2u);
      EXPECT_FLOAT_EQ(b[0].speed, 0.08f + 0.003f * 2.0f);
      EXPECT_EQ(g.enemyAttackMode[s], 2);
    }
  }
  // The attack counter runs on from the entry volley (counter 1 on frame 1).
  EXPECT_EQ(fireFrames, (std::vector<int>{93, 157, 221}));
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  const float away = headingTo(0.0f, 0.0f, g.enemyX[s], g.enemyY[s]);
  EXPECT_FLOAT_EQ(g.enemyParamF9[s], away);
  const float x90 = g.enemyX[s], y90 = g.enemyY[s];
  for (int f = 231; f <= 260; ++f) runHomingGunship(s);
  EXPECT_FLOAT_EQ(g.enemyX[s], x90);  // turns in place
  EXPECT_FLOAT_EQ(g.enemyY[s], y90);
  EXPECT_NEAR(angleDifference(g.enemyRotZ[s], away), 0.0f, 1e-3f);
  runHomingGunship(s);
  EXPECT_NEAR(distance2D(x90, y90, g.enemyX[s], g.enemyY[s]), 0.1f, 1e-5f);
}

TEST_F(Enemies20to23Test, GunshipClearOutTurnsInPlaceThenLeavesUnhittable) {
  const int s = spawnGunship(4.0f, 3.0f);
  for (int f = 0; f < 40; ++f) runHomingGunship(s);
  g.enemyMoveMode[s] = LeaveMoveMode;
  g.enemyMoveCounter[s] = 0;
  const float x0 = g.enemyX[s], y0 = g.enemyY[s];
  for (int f = 0; f < 20; ++f) runHomingGunship(s);
  EXPECT_FLOAT_EQ(g.enemyX[s], x0);
  EXPECT_FLOAT_EQ(g.enemyY[s], y0);
  EXPECT_FLOAT_EQ(g.enemyParamF9[s], headingTo(0.0f, 0.0f, x0, y0));
  runHomingGunship(s);
  EXPECT_NEAR(distance2D(x0, y0, g.enemyX[s], g.enemyY[s]), 0.2f, 1e-5f);
  EXPECT_EQ(g.enemyHittable[s], 0);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
}

// ---- Deaths of the four types --------------------------------------------------------

TEST_F(Enemies20to23Test, DeathScoresWithMultiplierAndFactor) {
  struct Case {
    int type;
    int points;
    uint8_t* sound;
    float size;
  } cases[] = {
      {EnemyType::HomingGunship, 2080, &g.sndExplosion3, 1.9f},
      {EnemyType::BankingFighter, 880, &g.sndExplosion2, 0.9f},
      {EnemyType::FanPlatform, 14780, &g.sndExplosion5, 3.5f},
      {EnemyType::DoorCarrier, 30720, &g.sndExplosion5, 3.5f},
  };
  for (const Case& c : cases) {
    SetUp();
    g.scoreFactor = 0.75f;
    const int s = spawnEnemyExAt(5, c.type, 0, 1, 1.0f, 2.0f, 0.0f);
    runSlot(s);
    g.enemyHp[s] = 0;
    g.killMultiplier = 4;
    runSlot(s);
    EXPECT_EQ(g.enemyType[s], 0) << c.type;
    EXPECT_EQ(g.score, static_cast<int>(4.0f * 0.75f * static_cast<float>(c.points))) << c.type;
    EXPECT_EQ(g.killCount, 1);
    EXPECT_EQ(*c.sound, 1);
    EXPECT_EQ(g.killMultiplier, 1);
    bool explosion = false, mark = false;
    for (int e = 0; e < kEffectSlots; ++e) {
      if (g.effectKind[e] == EffectKind::Explosion && g.effectScale[e] == c.size) explosion = true;
      if (g.effectKind[e] == EffectKind::MultiplierMark4) mark = true;
    }
    EXPECT_TRUE(explosion) << c.type;
    EXPECT_TRUE(mark) << c.type;
    if (c.type == EnemyType::FanPlatform || c.type == EnemyType::DoorCarrier) {
      EXPECT_EQ(g.enemyAttackMode[s], 0);
    }
  }
}

// ---- BankingFighter ------------------------------------------------------------------

TEST_F(Enemies20to23Test, FighterBanksAgainstItsTurnAndLevelsAfter) {
  struct Case {
    float rate, fullBank;
  } cases[] = {{-2.0f, 66.0f}, {2.0f, -66.0f}};
  for (const Case& c : cases) {
    SetUp();
    const int s = spawnEnemyEx(EnemyType::BankingFighter, 1, 0, 0.0f, 5.0f, 0.0f);
    // heading 180 at 0.05; the turn from timer 10 for 40 frames.
    setEnemyParams(s, 180.0f, 0.05f, 10.0f, 40.0f, c.rate, 0.05f, 0, 0, 0, 0);
    for (int f = 1; f <= 9; ++f) runBankingFighter(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], 0.0f);
    EXPECT_EQ(g.enemyAttackMode[s], 0);
    runBankingFighter(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], c.fullBank / 22.0f);
    EXPECT_EQ(g.enemyAttackMode[s], 1);
    EXPECT_FLOAT_EQ(g.enemyRotZ[s], 180.0f + c.rate);
    for (int f = 11; f <= 50; ++f) runBankingFighter(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], c.fullBank);
    runBankingFighter(s);
    EXPECT_EQ(g.enemyAttackMode[s], 0);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], c.fullBank - c.fullBank / 22.0f);
    for (int f = 0; f < 30; ++f) runBankingFighter(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], 0.0f);
  }
}

TEST_F(Enemies20to23Test, FighterTurnGunsFireOnTheSlotsPhase) {
  const int s = spawnEnemyExAt(4, EnemyType::BankingFighter, 1, 0, 0.0f, 5.0f, 0.0f);
  setEnemyParams(s, 180.0f, 0.0f, 1.0f, 30.0f, 1.0f, 0.0f, 0, 0, 0, 0);
  std::vector<int> fired;
  for (int f = 1; f <= 31; ++f) {
    clearBullets();
    runBankingFighter(s);
    const auto b = liveBullets();
    if (b.empty()) continue;
    fired.push_back(f);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].kind, BulletKind::DartB);
    EXPECT_FLOAT_EQ(b[0].speed, 0.08f);
    EXPECT_FLOAT_EQ(b[0].heading, g.enemyRotZ[s]);
  }
  // a mod 12 == 4 mod 3 (fire tier 2): attack counter 1, 13, 25.
  EXPECT_EQ(fired, (std::vector<int>{1, 13, 25}));
}

TEST_F(Enemies20to23Test, FighterHomingGunsHoldNearThePlayerAndLowOnTheField) {
  g.gameMode = 0;  // fire tier 0: guard 1.2, floor y = -1
  struct Case {
    float playerDx, y;
    bool fires;
  } cases[] = {{1.1f, 2.0f, false}, {1.2f, 2.0f, true}, {3.0f, -1.5f, false}, {3.0f, -1.0f, true}};
  for (const Case& c : cases) {
    SetUp();
    g.gameMode = 0;
    const int s = spawnEnemyEx(EnemyType::BankingFighter, 2, 0, 0.0f, c.y, 0.0f);
    setEnemyParams(s, 180.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0);
    g.playerX = c.playerDx;
    g.playerY = c.y;
    for (int f = 0; f < 40; ++f) runBankingFighter(s);  // slot 0 fires at a mod 40 == 0
    const auto b = liveBullets();
    EXPECT_EQ(b.size(), c.fires ? 2u : 0u) << c.playerDx << " " << c.y;
    if (!b.empty()) {
      EXPECT_EQ(b[0].kind, BulletKind::DartA);
    }
  }
}

// ---- FanPlatform -------------------------------------------------------------------

TEST_F(Enemies20to23Test, FanPlatformVolleysByFireTier) {
  struct Case {
    int gameMode, difficulty;
    size_t atOne, atHalf;
    int halfFrame;
  } cases[] = {
      {0, Difficulty::Normal, 14, 0, 25},
      {2, Difficulty::Normal, 14, 16, 25},
      {5, Difficulty::Normal, 40, 44, 25},
      {5, Difficulty::Hard, 0, 0, 25},  // tier 7
  };
  for (const Case& c : cases) {
    SetUp();
    g.gameMode = c.gameMode;
    g.difficulty = c.difficulty;
    const int s = spawnEnemyEx(EnemyType::FanPlatform, 0, 1, 0.0f, 4.0f, 0.0f);
    runFanPlatform(s);
    EXPECT_EQ(liveBullets().size(), c.atOne) << c.gameMode;
    clearBullets();
    for (int f = 2; f <= c.halfFrame; ++f) runFanPlatform(s);
    EXPECT_EQ(liveBullets().size(), c.atHalf) << c.gameMode;
  }
}

TEST_F(Enemies20to23Test, FanPlatformPairsStartBesideTheCentreAndSpread) {
  g.gameMode = 5;
  const int s = spawnEnemyEx(EnemyType::FanPlatform, 0, 1, 1.0f, 4.0f, 0.0f);
  runFanPlatform(s);
  const auto b = liveBullets();
  ASSERT_EQ(b.size(), 40u);
  // pair 1, first copy: 0.4 further out, 7 degrees apart, at 0.09; second copy at 0.08
  EXPECT_FLOAT_EQ(b[4].x, 1.0f - 0.7f - 0.4f);
  EXPECT_FLOAT_EQ(b[5].x, 1.0f + 0.7f + 0.4f);
  EXPECT_FLOAT_EQ(b[4].y, 3.5f);
  EXPECT_FLOAT_EQ(b[4].heading, -7.0f);
  EXPECT_FLOAT_EQ(b[5].heading, 7.0f);
  EXPECT_FLOAT_EQ(b[4].speed, 0.09f);
  EXPECT_FLOAT_EQ(b[6].speed, 0.08f);
  EXPECT_EQ(b[4].kind, BulletKind::MediumBullet);
}

TEST_F(Enemies20to23Test, FanPlatformSlidesInHoldsAndSlidesBackOut) {
  const int s = spawnEnemyEx(EnemyType::FanPlatform, 1, 1, 10.0f, 4.0f, 0.0f);
  setEnemyParams(s, 0.1f, 60.0f, 100.0f, 0, 0, 0, 0, 0, 0, 0);
  runFanPlatform(s);
  EXPECT_FLOAT_EQ(g.enemyRotY[s], 45.0f);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  EXPECT_EQ(g.enemyParamI9[s], 1);
  for (int f = 2; f <= 60; ++f) runFanPlatform(s);
  EXPECT_FLOAT_EQ(g.enemyRotY[s], 0.0f);
  EXPECT_NEAR(g.enemyX[s], 4.0f, 1e-3f);
  EXPECT_EQ(g.enemyAttackMode[s], 1);
  EXPECT_EQ(g.enemyAttackCounter[s], 1);  // reset, then the pattern's first frame
  const float hold = g.enemyX[s];
  for (int f = 61; f <= 160; ++f) runFanPlatform(s);
  EXPECT_FLOAT_EQ(g.enemyX[s], hold);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  runFanPlatform(s);
  EXPECT_GT(g.enemyX[s], hold);
  EXPECT_FLOAT_EQ(g.enemyRotY[s], 1.5f);
}

TEST_F(Enemies20to23Test, FanPlatformClearOutLeavesOnItsOwnSide) {
  struct Case {
    float x, bank, dir;
  } cases[] = {{0.0f, 45.0f, 1.0f}, {-2.0f, -45.0f, -1.0f}};
  for (const Case& c : cases) {
    SetUp();
    const int s = spawnEnemyEx(EnemyType::FanPlatform, LeaveMoveMode, 1, c.x, 4.0f, 0.0f);
    for (int f = 0; f < 20; ++f) runFanPlatform(s);
    EXPECT_FLOAT_EQ(g.enemyRotY[s], c.bank);
    EXPECT_NEAR((g.enemyX[s] - c.x) * c.dir, 4.0f, 1e-3f);
    EXPECT_EQ(g.enemyHittable[s], 0);
    EXPECT_TRUE(liveBullets().empty());
  }
}

// ---- DoorCarrier ---------------------------------------------------------------------

TEST_F(Enemies20to23Test, CarrierSpawnsAndLinksItsDoors) {
  const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 1, 1, 0.0f, 10.0f, 0.0f);
  runDoorCarrier(s);
  EXPECT_EQ(g.enemyHp[s], 14000);
  const int doors = g.enemyParamI9[s];
  EXPECT_EQ(doors, 0);
  EXPECT_EQ(g.enemyType[doors], EnemyType::DoorCarrierDoors);
  EXPECT_EQ(g.enemyParamI1[doors], s);
}

TEST_F(Enemies20to23Test, CarrierInAFullTableLinksSlot39) {
  for (int i = 0; i < kEnemySlots; ++i) g.enemyType[i] = 2;
  const int s = spawnEnemyExAt(10, EnemyType::DoorCarrier, 1, 1, 0.0f, 10.0f, 0.0f);
  runDoorCarrier(s);
  EXPECT_EQ(g.enemyParamI9[s], 39);
  EXPECT_EQ(g.enemyParamI1[39], 10);
  EXPECT_EQ(g.enemyType[39], 2);
}

TEST_F(Enemies20to23Test, CarrierFirstClosedVolleyComesOnItsSlotPhase) {
  const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 1, 0, 0.0f, 4.0f, 0.0f);
  setEnemyParams(s, 0.0f, 0.0f, 1.0f, 0.0f, 10000.0f, 0, 0, 0, 0, 0);
  int first = 0;
  for (int f = 1; f <= 60 && first == 0; ++f) {
    frame();
    if (!liveBullets().empty()) first = f;
  }
  EXPECT_EQ(first, 28);
  const auto b = liveBullets();
  EXPECT_EQ(b.size(), 28u);  // fire tier 2: seven volleys of four
  EXPECT_EQ(b[0].kind, BulletKind::SpinningBullet);
  EXPECT_FLOAT_EQ(b[0].y, 4.0f - 4.5f);
  EXPECT_FLOAT_EQ(b[1].heading, 190.0f);
  EXPECT_FLOAT_EQ(b[4].speed, 0.085f);
}

TEST_F(Enemies20to23Test, CarrierOpenSweepTurnsAt275AndAt90) {
  spawnEnemyExAt(7, EnemyType::DoorCarrier, 0, 2, 0.0f, 4.0f, 0.0f);
  std::vector<float> sweeps;
  for (int f = 1; f <= 599; ++f) {
    clearBullets();
    frame();
    for (const Bullet& b : liveBullets())
      if (b.kind == BulletKind::Pellet && b.x < 0.0f && b.speed == 0.04f) {
        sweeps.push_back(b.heading);
        EXPECT_FLOAT_EQ(b.y, 4.5f);
      }
  }
  std::vector<float> expected;
  float a = 90.0f, step = 10.0f;
  while (expected.size() < sweeps.size()) {
    a += step;
    if (a > 270.0f) {
      a = 275.0f;
      step = -10.0f;
    }
    if (a < 90.0f) {
      a = 90.0f;
      step = 10.0f;
    }
    expected.push_back(a);
  }
  ASSERT_GT(sweeps.size(), 40u);
  EXPECT_EQ(sweeps, expected);
  EXPECT_FLOAT_EQ(sweeps[0], 100.0f);
  EXPECT_FLOAT_EQ(sweeps[17], 270.0f);
  EXPECT_FLOAT_EQ(sweeps[18], 275.0f);
  EXPECT_FLOAT_EQ(sweeps[37], 90.0f);
}

TEST_F(Enemies20to23Test, DoorsOpenAndCloseIn20Frames) {
  const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 0, 2, 0.0f, 4.0f, 0.0f);
  frame();  // the doors land in slot 0 and first run next frame
  const int doors = g.enemyParamI9[s];
  frame();
  g.enemyMoveMode[doors] = 2;  // the carrier's first open command went before the doors' set-up
  for (int f = 0; f < 19; ++f) frame();
  EXPECT_GT(g.enemyParamF0[doors], -0.5f);
  frame();
  EXPECT_FLOAT_EQ(g.enemyParamF0[doors], -0.5f);
  EXPECT_EQ(g.enemyMoveMode[doors], 0);
  // the leave command closes them, from the doors' next run on
  g.enemyMoveMode[s] = LeaveMoveMode;
  g.enemyMoveCounter[s] = 0;
  frame();
  for (int f = 0; f < 19; ++f) frame();
  EXPECT_LT(g.enemyParamF0[doors], 0.0f);
  frame();
  EXPECT_FLOAT_EQ(g.enemyParamF0[doors], 0.0f);
}

TEST_F(Enemies20to23Test, DoorsFreeThemselvesWhenTheCarrierIsGone) {
  const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 0, 0, 0.0f, 4.0f, 0.0f);
  frame();
  frame();
  const int doors = g.enemyParamI9[s];
  g.enemyHp[s] = 0;
  frame();
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.enemyType[doors], EnemyType::DoorCarrierDoors);  // ran before the kill
  frame();
  EXPECT_EQ(g.enemyType[doors], 0);
}

TEST_F(Enemies20to23Test, DoorHalvesDrawOnTheCarrierWithItsFlash) {
  platform::Mesh part1, part2;
  fakeModel(g.meshEnemy23Part1, part1, 2);
  fakeModel(g.meshEnemy23Part2, part2, 1);
  platform::Texture tex;
  g.meshEnemy23Part1.textures[1] = &tex;
  g.meshEnemy23Part1.materials[0].diffuse = {0.2f, 0.4f, 0.6f, 1.0f};
  g.enemyType[3] = EnemyType::DoorCarrier;
  g.enemyX[3] = 2.0f;
  g.enemyY[3] = 1.0f;
  g.enemyType[5] = EnemyType::DoorCarrierDoors;
  g.enemyParamI1[5] = 3;
  g.enemyTimer[5] = 1;  // past its set-up
  g.enemyParamF0[5] = -0.5f;

  struct Case {
    int flash;
    size_t subsets;
    bool tinted;
  } cases[] = {{0, 4, false}, {100, 4, true}, {1, 0, false}};
  for (const Case& c : cases) {
    g.enemyHitFlash[3] = c.flash;
    g.enemyTimer[5] = 1;  // the next run is an even frame
    rec->clearCalls();
    runDoorCarrierDoors(5);
    const auto d = testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset);
    ASSERT_EQ(d.size(), c.subsets) << c.flash;
    if (d.empty()) continue;
    EXPECT_EQ(d[0].object, &part2);  // half 0
    EXPECT_EQ(d[2].object, &part1);  // half 1
    EXPECT_FLOAT_EQ(d[0].world.m[3][0], 2.5f);
    EXPECT_FLOAT_EQ(d[2].world.m[3][0], 1.5f);
    EXPECT_FLOAT_EQ(d[0].world.m[3][1], 1.5f);
    EXPECT_EQ(d[1].texture, c.tinted ? nullptr : &tex);
    const platform::Material* last = nullptr;
    for (const auto& call : rec->calls())
      if (call.op == platform::CallOp::SetMaterial) {
        last = &call.material;
        break;
      }
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->diffuse.r, c.tinted ? 1.0f : 0.2f);
    EXPECT_FLOAT_EQ(last->diffuse.g, c.tinted ? 0.2f : 0.4f);
  }
}


// Normal halves draw as any model does (material, then texture); flash frames
// set the texture first, tinted or not.
TEST_F(Enemies20to23Test, DoorHalvesSetMaterialAndTextureInTheDrawOrder) {
  platform::Mesh part1, part2;
  fakeModel(g.meshEnemy23Part1, part1, 2);
  fakeModel(g.meshEnemy23Part2, part2, 1);
  g.enemyType[3] = EnemyType::DoorCarrier;
  g.enemyType[5] = EnemyType::DoorCarrierDoors;
  g.enemyParamI1[5] = 3;
  struct Case {
    int flash;
    int timerBefore;
    const char* ops;
  } cases[] = {
      {0, 1, "TMXDMXDTMXDMXD"},
      {100, 1, "TXMDXMDTXMDXMD"},  // even door frame: tinted
      {100, 2, "TXMDXMDTXMDXMD"},  // odd door frame: plain look, flash order
  };
  for (const Case& c : cases) {
    g.enemyHitFlash[3] = c.flash;
    g.enemyTimer[5] = c.timerBefore;
    rec->clearCalls();
    runDoorCarrierDoors(5);
    std::string ops;
    for (const auto& call : rec->calls()) {
      switch (call.op) {
        case platform::CallOp::SetTransform: ops += 'T'; break;
        case platform::CallOp::SetMaterial: ops += 'M'; break;
        case platform::CallOp::SetTexture: ops += 'X'; break;
        case platform::CallOp::DrawSubset: ops += 'D'; break;
        default: break;
      }
    }
    EXPECT_EQ(ops, c.ops) << c.flash << " " << c.timerBefore;
  }
}

// Slot links are plain numbers: a broken one must never index outside the table.
TEST_F(Enemies20to23Test, BrokenSlotLinksStayInsideTheTable) {
  for (const int link : {-1, kEnemySlots, 1 << 30}) {
    SetUp();
    g.enemyType[5] = EnemyType::DoorCarrierDoors;
    g.enemyParamI1[5] = link;
    runDoorCarrierDoors(5);
    EXPECT_EQ(g.enemyType[5], 0) << link;

    const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 1, 0, 0.0f, 4.0f, 0.0f);
    runDoorCarrier(s);
    g.enemyParamI9[s] = link;
    runDoorCarrier(s);  // attack 0 commands the doors
    g.enemyMoveMode[s] = LeaveMoveMode;
    g.enemyMoveCounter[s] = 0;
    runDoorCarrier(s);
    EXPECT_EQ(g.enemyType[s], EnemyType::DoorCarrier) << link;
  }
}

}  // namespace

// The carrier's second circle lies 2.0 ahead along its heading (0 on its first
// frame): a shot 3.5 ahead hurts it, one 3.5 behind or beside does not.
TEST_F(Enemies20to23Test, CarrierFrontCircleLiesAheadAlongItsHeading) {
  struct Case {
    float shotHeading, shotDistance;
    bool hits;
  };
  const Case cases[] = {
      {0.0f, 3.5f, true}, {180.0f, 3.5f, false}, {90.0f, 3.5f, false}, {0.0f, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shotHeading);
    for (int i = 0; i < kEnemySlots; ++i) g.enemyType[i] = 0;
    const int s = spawnEnemyExAt(4, EnemyType::DoorCarrier, 0, 0, -1.0f, 1.5f, 0.0f);
    g.enemyHittable[s] = 1;
    g.shotKind[0] = 1;
    g.shotAge[0] = 1;
    g.shotHitClass[0] = 1;
    g.shotDamage[0] = 9;
    g.shotHalfWidth[0] = 0.0f;
    g.shotX[0] = -1.0f + headingX(c.shotHeading, c.shotDistance);
    g.shotY[0] = 1.5f + headingY(c.shotHeading, c.shotDistance);
    frame();
    EXPECT_EQ(g.enemyHp[s], c.hits ? 2000 + 12000 - 9 : 2000 + 12000);
  }
}
