#include <gtest/gtest.h>

#include <vector>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/enemy_fixture.h"

namespace {

using testsupport::clearBulletsAndLinks;
using testsupport::countBullets;
using testsupport::countEffects;

class MidBossTest : public testsupport::RecordingGameTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    buildUprightMatrix();
    g.gameMode = 1;
    g.difficulty = Difficulty::Normal;
    g.scoreFactor = 1.0f;
    g.playerX = 0.0f;
    g.playerY = -6.0f;
    seedRand15(11);
  }

  // As the stage 1 script spawns it.
  int twinGun() { return spawnEnemyEx(EnemyType::TwinGunMidBoss, 1, 1, 0.0f, 9.0f, 0.0f); }
};

TEST_F(MidBossTest, TwinGunDescendsAndOpensWithTheNeedleFans) {
  const int s = twinGun();
  runTwinGunMidBoss(s);
  EXPECT_EQ(g.enemyHp[s], 40000);
  EXPECT_EQ(g.enemyAttackMode[s], 2);
  EXPECT_EQ(g.enemyHittable[s], 0);
  EXPECT_EQ(countBullets(BulletKind::Needle), 2 * 7);  // Normal: i = 0 to 6, both muzzles
  for (int t = 2; t <= 100; ++t) runTwinGunMidBoss(s);
  EXPECT_NEAR(g.enemyY[s], 5.5f, 1e-4f);
  EXPECT_EQ(g.enemyHittable[s], 1);
  runTwinGunMidBoss(s);
  EXPECT_EQ(countBullets(BulletKind::Needle), 2 * 7 + 2 * 8);  // the second fan at a = 101
}

TEST_F(MidBossTest, TwinGunHomingShellsByDifficulty) {
  struct Case {
    int difficulty;
    std::vector<int> fired;
  } cases[] = {{Difficulty::Easy, {1, 41}}, {Difficulty::Normal, {1, 41}},
               {Difficulty::Hard, {1, 41, 81}}};
  for (const Case& c : cases) {
    SetUp();
    g.difficulty = c.difficulty;
    g.playerX = 30.0f;  // out of the close-defence box
    const int s = twinGun();
    for (int t = 1; t < 150; ++t) runTwinGunMidBoss(s);
    clearBulletsAndLinks();
    std::vector<int> fired;
    for (int a = 1; a <= 150; ++a) {
      const int before = countBullets(BulletKind::HomingShell);
      runTwinGunMidBoss(s);
      if (countBullets(BulletKind::HomingShell) != before) {
        fired.push_back(a);
        EXPECT_EQ(countBullets(BulletKind::HomingShell) - before, 2);
      }
    }
    EXPECT_EQ(fired, c.fired) << c.difficulty;
  }
}

TEST_F(MidBossTest, TwinGunCloseDefenceRingOnlyWhileThePlayerIsNear) {
  struct Case {
    float dx;
    int ring;
  } cases[] = {{2.5f, 36}, {2.6f, 0}};
  for (const Case& c : cases) {
    SetUp();
    const int s = twinGun();
    for (int t = 1; t < 120; ++t) runTwinGunMidBoss(s);
    g.playerX = g.enemyX[s] + c.dx;
    g.playerY = g.enemyY[s];
    const int before = countBullets(BulletKind::BigBullet);
    runTwinGunMidBoss(s);  // timer 120: not a ring frame
    EXPECT_EQ(countBullets(BulletKind::BigBullet), before);
    g.playerX = g.enemyX[s] + c.dx;
    g.playerY = g.enemyY[s];
    runTwinGunMidBoss(s);  // timer 121
    EXPECT_EQ(countBullets(BulletKind::BigBullet) - before, c.ring) << c.dx;
  }
}

TEST_F(MidBossTest, TwinGunDeathPaysClearsAndExplodesFor120Frames) {
  const int s = twinGun();
  for (int t = 1; t < 300; ++t) runTwinGunMidBoss(s);
  g.enemyHp[s] = 0;
  g.killMultiplier = 2;
  g.scoreFactor = 1.5f;
  runTwinGunMidBoss(s);
  EXPECT_EQ(g.score, 120000);
  EXPECT_EQ(g.killCount, 1);
  EXPECT_EQ(g.enemyMoveMode[s], 2);
  EXPECT_EQ(g.enemyHittable[s], 0);
  EXPECT_EQ(countEffects(EffectKind::MultiplierMark2), 1);
  EXPECT_EQ(g.bossPresent, 0);
  for (int a = 2; a < 120; ++a) runTwinGunMidBoss(s);
  EXPECT_EQ(g.enemyType[s], EnemyType::TwinGunMidBoss);
  EXPECT_EQ(countEffects(EffectKind::MeshExplosion), 10);
  runTwinGunMidBoss(s);
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.sndExplosion4, 1);
  EXPECT_EQ(countEffects(EffectKind::DeathRing), 1);
  EXPECT_EQ(g.killCount, 1);
}

// A kill on a frame where the schedule or the time-out would change the
// attack must still play the death to its end and free the slot.
TEST_F(MidBossTest, TwinGunKilledOnAScheduleFrameStillDies) {
  struct Case {
    int moveCounterBefore;
  } cases[] = {{149}, {4600}};
  for (const Case& c : cases) {
    SetUp();
    const int s = twinGun();
    for (int t = 1; t <= 100; ++t) runTwinGunMidBoss(s);
    g.enemyMoveCounter[s] = c.moveCounterBefore;
    g.enemyHp[s] = 0;
    runTwinGunMidBoss(s);
    EXPECT_EQ(g.enemyAttackMode[s], 100) << c.moveCounterBefore;
    for (int a = 2; a <= 120; ++a) runTwinGunMidBoss(s);
    EXPECT_EQ(g.enemyType[s], 0) << c.moveCounterBefore;
  }
}

TEST_F(MidBossTest, TwinGunTimesOutWithoutScore) {
  const int s = twinGun();
  for (int t = 1; t <= 4500; ++t) runTwinGunMidBoss(s);
  int frames = 0;
  while (g.enemyType[s] != 0 && frames < 500) {
    runTwinGunMidBoss(s);
    ++frames;
    EXPECT_EQ(g.enemyAttackMode[s], 0);
  }
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.killCount, 0);
  EXPECT_EQ(g.enemyHittable[s], 0);
}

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
  for (int t = 101; t < 4500 && g.enemyType[s] != 0; ++t) {
    runRoamingMidBoss(s);
    ASSERT_LE(g.enemyX[s], 7.5f + 0.2f);
    ASSERT_GE(g.enemyY[s], 3.0f - 0.2f);
    if (g.enemyMoveMode[s] == 2 && g.enemyMoveCounter[s] == 1) picks.push_back(g.enemyAttackMode[s]);
    if (g.enemyMoveMode[s] == 3 && g.enemyMoveCounter[s] == 1) {
      EXPECT_EQ(g.enemyAttackMode[s], 3);
    }
  }
  ASSERT_GE(picks.size(), 3u);
  for (int p : picks) EXPECT_TRUE(p == 1 || p == 2);
  clearBulletsAndLinks();
}

TEST_F(MidBossTest, RoamerDiesInTheFrameOfTheKill) {
  const int s = spawnEnemyAt(0, EnemyType::RoamingMidBoss, 0.0f, 0.0f, 0.0f);
  for (int t = 1; t <= 200; ++t) runRoamingMidBoss(s);
  g.bulletKind[7] = BulletKind::Needle;
  g.enemyHp[s] = -5;
  g.killMultiplier = 6;
  g.scoreFactor = 0.75f;
  runRoamingMidBoss(s);
  EXPECT_EQ(g.enemyType[s], 0);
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
    SetUp();
    g.difficulty = c.difficulty;
    const int s = spawnEnemyAt(0, EnemyType::RoamingMidBoss, 0.0f, 0.0f, 0.0f);
    for (int t = 1; t <= 100; ++t) runRoamingMidBoss(s);
    clearBulletsAndLinks();  // the roaming phase's first frame may have fired
    g.enemyMoveMode[s] = 3;
    g.enemyMoveCounter[s] = 0;
    for (int a = 1; a <= 50; ++a) runRoamingMidBoss(s);
    EXPECT_EQ(countBullets(BulletKind::Needle), 0);
    for (int a = 51; a < 51 + c.cycle; ++a) runRoamingMidBoss(s);
    EXPECT_EQ(countBullets(BulletKind::Needle), c.perCycle) << c.difficulty;
  }
}

}  // namespace
