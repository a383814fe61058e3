// The riser: the rise into place, its fans, its hittable gaps, leaving
// while a bomb runs, its death and its anger.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemy_types.h"
#include "tests/support/midboss_fixture.h"

namespace {

using MidBossTest = testsupport::PodAndRiserTest;
using Shot = testsupport::LiveBullet;
using testsupport::countEffects;
using testsupport::liveBullets;

class RisingMidBossTest : public MidBossTest {
 protected:
  // Puts the riser in slot 30, which the tests then step directly, without running a whole game
  // frame.
  void spawnRiser() { spawnEnemyExAt(30, EnemyType::RisingMidBoss, 1, 1, 0.0f, 9.0f, 0.0f); }
};

TEST_F(RisingMidBossTest, RisesFromBelowIntoPlace) {
  spawnRiser();
  runRisingMidBoss(30);
  EXPECT_EQ(g.enemyAttackMode[30], 0);
  // The first step overrides the spawn height of 9 and starts the riser far below and behind its
  // place.
  EXPECT_FLOAT_EQ(g.enemyY[30], -19.8f);
  EXPECT_FLOAT_EQ(g.enemyZ[30], -5.0f);
  // With the call above this makes 310 steps, in which y climbs from -19.8 to 6. It fires nothing
  // on the way and cannot be hit yet.
  for (int i = 1; i < 310; ++i) runRisingMidBoss(30);
  EXPECT_NEAR(g.enemyY[30], 6.0f, 1e-3f);
  EXPECT_NEAR(g.enemyZ[30], 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(g.enemyRotZ[30], 180.0f);
  EXPECT_EQ(g.enemyMoveMode[30], 0);
  EXPECT_EQ(g.enemyHittable[30], 0);
  EXPECT_TRUE(liveBullets().empty());
  // Thirty more steps, 340 in all, before it can be hit and starts its next movement.
  for (int i = 310; i < 340; ++i) runRisingMidBoss(30);
  EXPECT_EQ(g.enemyHittable[30], 1);
  EXPECT_EQ(g.enemyMoveMode[30], 2);
}

// Each case sets the riser up one step before a volley, then checks the count, the first heading,
// the speed and the spacing.
TEST_F(RisingMidBossTest, FanGrowsWithDifficultyAndAnger) {
  struct Case {
    int difficulty, anger, period, count;
    float speed;
  } cases[] = {{-1, 0, 50, 5, 0.04f}, {0, 0, 40, 9, 0.08f}, {0, 3, 25, 15, 0.14f},
               {1, 5, 5, 23, 0.22f}};
  for (const Case& c : cases) {
    SetUp();
    spawnRiser();
    g.difficulty = c.difficulty;
    g.enemyTimer[30] = 400;
    // Plenty of hit points, so the step cannot turn into a death.
    g.enemyHp[30] = 60000;
    g.enemyMoveMode[30] = 0;
    g.enemyAttackMode[30] = 1;
    // One short of the period, so the single step below completes it and fires.
    g.enemyAttackCounter[30] = c.period - 1;
    g.enemyRotZ[30] = 180.0f;
    g.bossAnger = c.anger;
    runRisingMidBoss(30);
    const std::vector<Shot> shots = liveBullets();
    ASSERT_EQ(static_cast<int>(shots.size()), c.count) << c.difficulty << " " << c.anger;
    // Difficulty weighs twice as much as anger. For difficulty 1 and anger 5, gl is 7 and the fan
    // starts at 180 - 50 - 35 = 95 degrees.
    const int gl = c.anger + 2 * c.difficulty;
    EXPECT_FLOAT_EQ(shots[0].heading, 180.0f - 50.0f - 5.0f * static_cast<float>(gl));
    EXPECT_FLOAT_EQ(shots[0].speed, c.speed);
    EXPECT_EQ(shots[0].kind, BulletKind::LargeBullet);
    // The spacing is an integer division before the cast: 10 * 17 / 23 gives 7 degrees, not 7.39.
    EXPECT_FLOAT_EQ(shots[1].heading - shots[0].heading,
                    static_cast<float>(10 * (gl + 10) / c.count));
  }
}

TEST_F(RisingMidBossTest, HittableDropsOnEveryFiftiethFrameWhileAttacking) {
  spawnRiser();
  // Two steps take the timer to 399 and then 400. Only 400 is a multiple of 50, so only the second
  // drops the hittable flag.
  g.enemyTimer[30] = 398;
  g.enemyMoveMode[30] = 0;
  g.enemyAttackMode[30] = 1;
  g.enemyHp[30] = 60000;
  runRisingMidBoss(30);
  EXPECT_EQ(g.enemyHittable[30], 1);
  runRisingMidBoss(30);
  EXPECT_EQ(g.enemyHittable[30], 0);
}

TEST_F(RisingMidBossTest, LeavesUpwardWhileABombRuns) {
  spawnRiser();
  // The step brings the timer to 350, where the running bomb sends the riser away.
  g.enemyTimer[30] = 349;
  g.enemyHp[30] = 60000;
  g.enemyMoveMode[30] = 2;
  g.enemyAttackMode[30] = 1;
  g.enemyX[30] = 0.0f;
  g.enemyY[30] = 6.0f;
  g.bombActive = 1;
  runRisingMidBoss(30);
  EXPECT_EQ(g.enemyMoveMode[30], 100);
  EXPECT_EQ(g.enemyAttackMode[30], 0);
  EXPECT_EQ(g.enemyHittable[30], 0);
  // The leave moves it in the same step, by 0.2 upward.
  EXPECT_FLOAT_EQ(g.enemyY[30], 6.2f);
  // The limit of 40 steps keeps a riser that never leaves from hanging the test. Leaving pays no
  // score.
  for (int i = 0; i < 40 && g.enemyType[30] != 0; ++i) runRisingMidBoss(30);
  EXPECT_EQ(g.enemyType[30], 0);
  EXPECT_EQ(g.score, 0);
}

TEST_F(RisingMidBossTest, DeathExplodesInTheFrameOfTheKill) {
  spawnRiser();
  g.enemyTimer[30] = 500;
  g.enemyHp[30] = 0;
  g.enemyMoveMode[30] = 2;
  g.enemyAttackMode[30] = 1;
  g.modeClock = 123;
  g.scoreFactor = 0.75f;
  runRisingMidBoss(30);
  EXPECT_EQ(g.enemyType[30], 0);
  EXPECT_EQ(g.killCount, 1);
  EXPECT_EQ(g.modeClock, 10000);
  // The kill is worth 60000 before the factor: 60000 * 0.75 = 45000.
  EXPECT_EQ(g.score, 45000);
  EXPECT_EQ(g.sndExplosion5, 1);
  EXPECT_EQ(countEffects(EffectKind::Explosion), 1);
  EXPECT_EQ(countEffects(EffectKind::DeathRing), 1);
}

TEST_F(RisingMidBossTest, AngerRisesEvery1200FramesUpToFive) {
  spawnRiser();
  g.enemyHp[30] = 60000;
  runRisingMidBoss(30);
  g.enemyMoveMode[30] = 0;
  g.enemyAttackMode[30] = 0;
  // The step makes the timer 1200, the first multiple at which anger rises.
  g.enemyTimer[30] = 1199;
  runRisingMidBoss(30);
  EXPECT_EQ(g.bossAnger, 1);
  g.bossAnger = 5;
  // 7200 is the sixth multiple of 1200, so anger would go to 6 without the cap.
  g.enemyTimer[30] = 7199;
  runRisingMidBoss(30);
  EXPECT_EQ(g.bossAnger, 5);
}

// The bomb's damage lands before the enemy pass, so the riser can reach 0 hit
// points on the very frame its leave begins. It dies once, in that frame: the
// leave must not cancel the death and let the kill be paid again next frame.
TEST_F(RisingMidBossTest, KilledAsItsLeaveBeginsDiesOnce) {
  struct Case {
    const char* what;
    int timer;
    int bomb, playerState;
  };
  // Three separate causes of leaving, each with the timer placed so that the next step begins the
  // leave while hit points are already 0.
  const Case cases[] = {
      {"bomb", 349, 1, PlayerState::Playing},
      {"ship destroyed", 400, 0, PlayerState::Destroyed},
      {"time-out", 9999, 0, PlayerState::Playing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    spawnRiser();
    g.enemyTimer[30] = c.timer;
    g.enemyHp[30] = 0;
    g.enemyMoveMode[30] = 2;
    g.enemyAttackMode[30] = 1;
    g.enemyHittable[30] = 1;
    g.enemyX[30] = 0.0f;
    g.enemyY[30] = 6.0f;
    g.bombActive = c.bomb;
    g.playerState = c.playerState;
    g.scoreFactor = 1.0f;
    runRisingMidBoss(30);
    EXPECT_EQ(g.enemyType[30], 0);
    // Runs only if the riser outlived the first step. A second payment would then show up in the
    // kill count and score below.
    for (int i = 0; i < 40 && g.enemyType[30] != 0; ++i) runRisingMidBoss(30);
    EXPECT_EQ(g.killCount, 1);
    EXPECT_EQ(g.score, 60000);
    EXPECT_EQ(countEffects(EffectKind::DeathRing), 1);
  }
}

}  // namespace
