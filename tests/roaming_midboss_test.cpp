// The roamer: the rise and the roam, its death, its time-out and its needle
// lines.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemy_types.h"
#include "tests/support/midboss_fixture.h"

namespace {

using MidBossTest = testsupport::TwinGunAndRoamerTest;
using testsupport::clearBulletsAndLinks;
using testsupport::countBullets;
using testsupport::countEffects;

// The roamer moves one step per runRoamingMidBoss call, so the loop index t is its age in calls:
// by call 75 it has risen from y 0 to y 5 and turned to 180 degrees, it waits there unhittable
// through call 99, and call 100 opens the roaming phase.
TEST_F(MidBossTest, RoamerRisesThenRoamsWithAFreshAttack) {
  const int s = spawnEnemyAt(0, EnemyType::RoamingMidBoss, 0.0f, 0.0f, 0.0f);
  for (int t = 1; t <= 75; ++t) runRoamingMidBoss(s);
  EXPECT_NEAR(g.enemyY[s], 5.0f, 1e-3f);
  EXPECT_NEAR(g.enemyRotZ[s], 180.0f, 1e-3f);
  EXPECT_EQ(g.enemyMoveMode[s], 0);
  for (int t = 76; t < 100; ++t) runRoamingMidBoss(s);
  EXPECT_NEAR(g.enemyY[s], 5.0f, 1e-3f);
  EXPECT_EQ(g.enemyHittable[s], 0);
  runRoamingMidBoss(s);  // timer 100
  EXPECT_EQ(g.enemyMoveMode[s], 2);
  EXPECT_EQ(g.enemyHittable[s], 1);
  std::vector<int> picks;
  // Stops one call short of 4500, where the time-out would switch the move mode to 4.
  for (int t = 101; t < 4500 && g.enemyType[s] != 0; ++t) {
    runRoamingMidBoss(s);
    ASSERT_LE(g.enemyX[s], 7.5f + 0.2f);
    ASSERT_GE(g.enemyY[s], 3.0f - 0.2f);
    // A move counter of 1 marks the first frame of a phase, so each roaming phase adds one attack
    // pick, not one per frame.
    if (g.enemyMoveMode[s] == 2 && g.enemyMoveCounter[s] == 1) picks.push_back(g.enemyAttackMode[s]);
    if (g.enemyMoveMode[s] == 3 && g.enemyMoveCounter[s] == 1) {
      EXPECT_EQ(g.enemyAttackMode[s], 3);
    }
  }
  // Without this minimum the check of the picks below could pass on an empty list.
  ASSERT_GE(picks.size(), 3u);
  for (int p : picks) EXPECT_TRUE(p == 1 || p == 2);
  clearBulletsAndLinks();
}

TEST_F(MidBossTest, RoamerDiesInTheFrameOfTheKill) {
  const int s = spawnEnemyAt(0, EnemyType::RoamingMidBoss, 0.0f, 0.0f, 0.0f);
  for (int t = 1; t <= 200; ++t) runRoamingMidBoss(s);
  // A needle planted by hand in slot 7, so that the wipe at the kill can be seen.
  g.bulletKind[7] = BulletKind::Needle;
  g.enemyHp[s] = -5;
  g.killMultiplier = 6;
  g.scoreFactor = 0.75f;
  runRoamingMidBoss(s);
  EXPECT_EQ(g.enemyType[s], 0);
  // 6 * 0.75 * 50000 gives 225000.
  EXPECT_EQ(g.score, static_cast<int>(6.0f * 0.75f * 50000.0f));
  EXPECT_EQ(g.killCount, 1);
  EXPECT_EQ(g.sndExplosion4, 1);
  EXPECT_EQ(g.bulletKind[7], 0);  // wiped
  EXPECT_EQ(countEffects(EffectKind::MultiplierMark6), 1);
  EXPECT_EQ(countEffects(EffectKind::DeathRing), 1);
  EXPECT_EQ(countEffects(EffectKind::Explosion), 1);
}

TEST_F(MidBossTest, RoamerTimesOutUnhittableAndLeavesWithoutScore) {
  const int s = spawnEnemyAt(0, EnemyType::RoamingMidBoss, 0.0f, 0.0f, 0.0f);
  for (int t = 1; t <= 4500; ++t) runRoamingMidBoss(s);
  EXPECT_EQ(g.enemyMoveMode[s], 4);
  EXPECT_EQ(g.enemyHittable[s], 0);
  int frames = 0;
  // The cap of 200 calls keeps a roamer that never leaves from hanging the test; the type check
  // below then fails instead.
  while (g.enemyType[s] != 0 && frames < 200) {
    runRoamingMidBoss(s);
    ++frames;
  }
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.killCount, 0);
}

TEST_F(MidBossTest, RoamerStandingNeedleLinesByDifficulty) {
  struct Case {
    int difficulty;
    int perCycle;  // needles over one 30 (or 20) frame cycle
    int cycle;
  } cases[] = {{Difficulty::Easy, 4, 30}, {Difficulty::Normal, 12, 30}, {Difficulty::Hard, 20, 20}};
  for (const Case& c : cases) {
    // GoogleTest runs SetUp once per test, so it is called again by hand to start each difficulty
    // from a fresh state.
    SetUp();
    g.difficulty = c.difficulty;
    const int s = spawnEnemyAt(0, EnemyType::RoamingMidBoss, 0.0f, 0.0f, 0.0f);
    for (int t = 1; t <= 100; ++t) runRoamingMidBoss(s);
    clearBulletsAndLinks();  // the roaming phase's first frame may have fired
    g.enemyMoveMode[s] = 3;
    // Forces the standing phase from its start, whatever phase the roamer would have picked.
    g.enemyMoveCounter[s] = 0;
    for (int a = 1; a <= 50; ++a) runRoamingMidBoss(s);
    EXPECT_EQ(countBullets(BulletKind::Needle), 0);
    // The first 50 calls fire no needle, so the cycle is counted from call 51: Easy runs calls 51
    // to 80 for 4 needles, Hard calls 51 to 70 for 20.
    for (int a = 51; a < 51 + c.cycle; ++a) runRoamingMidBoss(s);
    EXPECT_EQ(countBullets(BulletKind::Needle), c.perCycle) << c.difficulty;
  }
}

}  // namespace
