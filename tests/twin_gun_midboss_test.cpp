// The twin gun: its descent and patterns, the close defence, its death and
// its time-out.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/game_state.h"
#include "enemies/enemy_types.h"
#include "tests/support/midboss_fixture.h"

namespace {

using MidBossTest = testsupport::TwinGunAndRoamerTest;
using testsupport::clearBulletsAndLinks;
using testsupport::countBullets;
using testsupport::countEffects;

TEST_F(MidBossTest, TwinGunDescendsAndOpensWithTheNeedleFans) {
  const int s = twinGun();
  runTwinGunMidBoss(s);
  EXPECT_EQ(g.enemyHp[s], 40000);
  EXPECT_EQ(g.enemyAttackMode[s], 2);
  EXPECT_EQ(g.enemyHittable[s], 0);
  EXPECT_EQ(countBullets(BulletKind::Needle), 2 * 7);  // Normal: i = 0 to 6, both muzzles
  // Starts at 2 because the call above was the first, so 100 calls have been made when the loop
  // ends. By then the descent is over and the boss can be hit.
  for (int t = 2; t <= 100; ++t) runTwinGunMidBoss(s);
  EXPECT_NEAR(g.enemyY[s], 5.5f, 1e-4f);
  EXPECT_EQ(g.enemyHittable[s], 1);
  runTwinGunMidBoss(s);
  // The boss routine runs without any bullet update, so the first fan is still in the table and
  // the total is 14 + 16 = 30.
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
    // Stops after 149 calls, one short of the change to the homing attack, so that a == 1 below is
    // the first frame of that attack.
    for (int t = 1; t < 150; ++t) runTwinGunMidBoss(s);
    // Empties the table of the opening attack's bullets before the new attack is measured.
    clearBulletsAndLinks();
    std::vector<int> fired;
    for (int a = 1; a <= 150; ++a) {
      const int before = countBullets(BulletKind::HomingShell);
      runTwinGunMidBoss(s);
      // Comparing the count before and after a call finds the firing frames: volleys come 40
      // frames apart, and Hard adds a third at 81.
      if (countBullets(BulletKind::HomingShell) != before) {
        fired.push_back(a);
        EXPECT_EQ(countBullets(BulletKind::HomingShell) - before, 2);
      }
    }
    EXPECT_EQ(fired, c.fired) << c.difficulty;
  }
}

TEST_F(MidBossTest, TwinGunCloseDefenceRingOnlyWhileThePlayerIsNear) {
  // The two distances lie just inside and just outside the edge of the defence box.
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
    // The player is placed again relative to the boss, so any movement in the call before cannot
    // shift the distance across the edge.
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
  // 40000 times the multiplier 2 times the factor 1.5.
  EXPECT_EQ(g.score, 120000);
  EXPECT_EQ(g.killCount, 1);
  EXPECT_EQ(g.enemyMoveMode[s], 2);
  EXPECT_EQ(g.enemyHittable[s], 0);
  EXPECT_EQ(countEffects(EffectKind::MultiplierMark2), 1);
  // Cleared on the kill frame itself, not when the explosions end.
  EXPECT_EQ(g.bossPresent, 0);
  // The kill was death frame 1, so this loop ends after frame 119 with the boss still in its slot.
  // The next call is frame 120, which frees it.
  for (int a = 2; a < 120; ++a) runTwinGunMidBoss(s);
  EXPECT_EQ(g.enemyType[s], EnemyType::TwinGunMidBoss);
  EXPECT_EQ(countEffects(EffectKind::MeshExplosion), 10);
  runTwinGunMidBoss(s);
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.sndExplosion4, 1);
  EXPECT_EQ(countEffects(EffectKind::DeathRing), 1);
  // Still 1 after the whole death sequence: the kill is counted once, on its first frame.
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
    // Jumps the counter to just before the critical frame; the next call moves it on to 150 or
    // 4601 while also seeing the hit points at 0.
    g.enemyMoveCounter[s] = c.moveCounterBefore;
    g.enemyHp[s] = 0;
    runTwinGunMidBoss(s);
    // 100 is the attack mode of a dying boss. If the schedule overwrote it on this frame, the
    // death could not run to its end.
    EXPECT_EQ(g.enemyAttackMode[s], 100) << c.moveCounterBefore;
    for (int a = 2; a <= 120; ++a) runTwinGunMidBoss(s);
    EXPECT_EQ(g.enemyType[s], 0) << c.moveCounterBefore;
  }
}

TEST_F(MidBossTest, TwinGunTimesOutWithoutScore) {
  const int s = twinGun();
  for (int t = 1; t <= 4500; ++t) runTwinGunMidBoss(s);
  int frames = 0;
  // The limit of 500 keeps the test from hanging if the boss never leaves.
  while (g.enemyType[s] != 0 && frames < 500) {
    runTwinGunMidBoss(s);
    ++frames;
    // Checked after every call, so the boss may not attack at any point on its way out.
    EXPECT_EQ(g.enemyAttackMode[s], 0);
  }
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.killCount, 0);
  EXPECT_EQ(g.enemyHittable[s], 0);
}

}  // namespace
