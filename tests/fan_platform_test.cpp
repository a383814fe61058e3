// The fan platform: volleys by tier, its pairs, the slide in and out, the
// clear-out.
#include <gtest/gtest.h>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies20to23Test;
using testsupport::clearBullets;
using testsupport::liveBullets;

// Steps one fan platform directly with runFanPlatform and reads bullets, motion and flags back
// from the global state g. Each call advances the enemy by one frame, so the loops number frames
// from the first call after the spawn. The tests cover when each tier fires, the layout of a full
// volley, the timed slide with its hold, and the clear-out move mode. Tests with a case table call
// SetUp again so that no case inherits the last one's state.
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
    // Emptying the table makes the second count cover frames 2 to 25 alone: mode 5 on Normal adds
    // 44 bullets there, mode 0 none.
    clearBullets();
    for (int f = 2; f <= c.halfFrame; ++f) runFanPlatform(s);
    EXPECT_EQ(liveBullets().size(), c.atHalf) << c.gameMode;
  }
}

TEST_F(Enemies20to23Test, FanPlatformPairsStartBesideTheCentreAndSpread) {
  g.gameMode = 5;
  const int s = spawnEnemyEx(EnemyType::FanPlatform, 0, 1, 1.0f, 4.0f, 0.0f);
  runFanPlatform(s);
  // A pair is four bullets, so pair 1 begins at index 4, with its mirrored first copies at 4 and 5
  // and a second copy at 6.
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
  // At 0.1 a frame for 60 frames, x runs from 10 to 10 - 6 = 4; the hold of 100 frames then lasts
  // until frame 160.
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
    // Multiplying by dir makes both exits positive: 4 units outward over the 20 frames.
    EXPECT_NEAR((g.enemyX[s] - c.x) * c.dir, 4.0f, 1e-3f);
    EXPECT_EQ(g.enemyHittable[s], 0);
    EXPECT_TRUE(liveBullets().empty());
  }
}

}  // namespace
