// The pod carrier, its pods and its core: links, the cycle, the survivor's
// speed-up, the deaths and the time-out.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_types.h"
#include "tests/support/midboss_fixture.h"

namespace {

using MidBossTest = testsupport::PodAndRiserTest;
using Shot = testsupport::LiveBullet;
using testsupport::countEffects;
using testsupport::liveBullets;

TEST_F(MidBossTest, PodBossFirstFrameLinksPodsAndCore) {
  podBossUntil(1);
  EXPECT_EQ(g.enemyHp[0], 70000);
  // Slot 0 is the body, slots 1 and 2 the pods, slot 3 the core. The body keeps the slots of its
  // three children here, and each child checked below points back to slot 0 through enemyParamI1.
  EXPECT_EQ(g.enemyParamI9[0], 1);
  EXPECT_EQ(g.enemyParamI8[0], 2);
  EXPECT_EQ(g.enemyParamI7[0], 3);
  EXPECT_EQ(g.enemyParamI0[1], 0);
  EXPECT_EQ(g.enemyParamI0[2], 1);
  EXPECT_EQ(g.enemyParamI1[1], 0);
  EXPECT_EQ(g.enemyParamI1[3], 0);
  EXPECT_EQ(g.enemyType[3], EnemyType::PodMidBossCore);
  EXPECT_FLOAT_EQ(g.enemyX[0], -11.9f);
  EXPECT_FLOAT_EQ(g.enemyY[0], 5.0f);
  EXPECT_FLOAT_EQ(g.enemyRotY[0], -60.0f);
  // The pods ride on the body, 3.3 to each side in its turned frame.
  EXPECT_NEAR(g.enemyY[1], 5.0f, 1e-4f);
  EXPECT_NEAR(g.enemyY[2], 5.0f, 1e-4f);
  // The two side offsets are mirror images, so they cancel in the sum whatever the body's turn.
  // This checks the placement without working out the turned offset itself.
  EXPECT_NEAR(g.enemyX[1] + g.enemyX[2], 2.0f * g.enemyX[0], 1e-3f);
}

TEST_F(MidBossTest, PodBossEntersLevelThenStartsItsCycleAt150) {
  podBossUntil(120);
  EXPECT_NEAR(g.enemyX[0], 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(g.enemyRotY[0], 0.0f);
  EXPECT_EQ(g.enemyMoveMode[0], 0);
  // The body is already level and at the centre by frame 120, yet it can't be hit until the cycle
  // starts.
  EXPECT_EQ(g.enemyHittable[0], 0);
  for (int i = 120; i < 150; ++i) passPodBoss();
  EXPECT_EQ(g.enemyHittable[0], 1);
  EXPECT_EQ(g.enemyHittable[1], 1);
  EXPECT_EQ(g.enemyHittable[2], 1);
  EXPECT_EQ(g.enemyMoveMode[0], 2);
  // Frame 150 is the cycle's first frame: each pod gets 1 or 2, the core 1 to 3.
  for (int pod : {1, 2}) {
    EXPECT_GE(g.enemyAttackMode[pod], 1);
    EXPECT_LE(g.enemyAttackMode[pod], 2);
  }
  EXPECT_GE(g.enemyAttackMode[3], 1);
  EXPECT_LE(g.enemyAttackMode[3], 3);
  // Patterns stop at cycle frame 500 (body timer 649); the cycle restarts at 650 (799).
  for (int i = 150; i < 649; ++i) passPodBoss();
  // Cycle frame 1 is body timer 150, so cycle frame n falls on timer 149 + n: 500 gives 649 and
  // 650 gives 799.
  EXPECT_EQ(g.enemyAttackMode[1], 0);
  EXPECT_EQ(g.enemyAttackMode[3], 0);
  for (int i = 649; i < 799; ++i) passPodBoss();
  EXPECT_EQ(g.enemyAttackMode[0], 1);
  EXPECT_EQ(g.enemyAttackCounter[0], 0);
}

TEST_F(MidBossTest, PodDoubleFanFasterForTheSurvivor) {
  struct Case {
    bool partnerGone;
    int period;
    float speed;
  } cases[] = {{false, 90, 0.055f}, {true, 55, 0.065f}};
  for (const Case& c : cases) {
    // Each case needs fresh state, since bullets left by the previous one would break the empty
    // check and the count of 14.
    SetUp();
    podBossUntil(1);
    g.enemyRotZ[0] = 180.0f;
    // A pod counts as gone once its type is 0. Only pod 1 is run below, so it has to notice the
    // free slot by itself.
    if (c.partnerGone) g.enemyType[2] = 0;
    g.enemyAttackMode[1] = 1;
    // The first call brings the counter to period - 1 and must stay silent; the second reaches the
    // period and fires. For the survivor that is 53, 54, then 55.
    g.enemyAttackCounter[1] = c.period - 2;
    runPodMidBossPod(1);
    EXPECT_TRUE(liveBullets().empty());
    runPodMidBossPod(1);
    const std::vector<Shot> shots = liveBullets();
    ASSERT_EQ(shots.size(), 14u);
    const float aim = headingTo(g.enemyX[1], g.enemyY[1], g.playerX, g.playerY);
    EXPECT_EQ(shots[0].kind, BulletKind::Pellet);
    EXPECT_FLOAT_EQ(shots[0].heading, aim - 4.5f);
    EXPECT_FLOAT_EQ(shots[1].heading, aim + 4.5f);
    // Shots come in pairs 9 degrees apart around the aim. Index 12 opens the seventh pair, six
    // steps of 9 degrees further out, hence 54.
    EXPECT_FLOAT_EQ(shots[12].heading, aim - 4.5f - 54.0f);
    EXPECT_FLOAT_EQ(shots[0].speed, c.speed);
  }
}

TEST_F(MidBossTest, CoreTurnsHardOnceBothPodsAreGone) {
  podBossUntil(1);
  g.enemyType[1] = 0;
  g.enemyType[2] = 0;
  // The core starts in an ordinary pattern to show that losing both pods overrides it. The switch
  // to mode 4 must keep the counter, because 5 steps to 6 and the volley leaves in this same call.
  g.enemyAttackMode[3] = 1;
  g.enemyAttackCounter[3] = 5;  // (8 x 2 - 10) = 6: this frame fires with k = 2
  runPodMidBossCore(3);
  EXPECT_EQ(g.enemyAttackMode[3], 4);
  const std::vector<Shot> shots = liveBullets();
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(shots[0].kind, BulletKind::MediumBullet);
  EXPECT_FLOAT_EQ(shots[0].speed, 0.09f);
  EXPECT_FLOAT_EQ(shots[1].heading - shots[0].heading, 15.0f);
  EXPECT_FLOAT_EQ(g.enemyRotZ[3], 80.0f);
}

TEST_F(MidBossTest, PodDeathScoresWithoutKillCountAndClearsBullets) {
  podBossUntil(1);
  spawnEnemyBullet(0.0f, 0.0f, 0.0f, 0.0f, 0.1f, BulletKind::Needle);
  g.scoreFactor = 1.5f;
  g.enemyHp[1] = 0;
  g.killMultiplier = 4;  // as a power shot's hit would leave it
  const int kills = g.killCount;
  runPodMidBossPod(1);
  EXPECT_EQ(g.enemyType[1], 0);
  // 4 x 1.5 x 25130 = 150780. The multiplier has to be applied before it drops back to 1, which is
  // checked below.
  EXPECT_EQ(g.score, static_cast<int>(4.0f * 1.5f * 25130.0f));
  EXPECT_EQ(g.killCount, kills);
  EXPECT_EQ(g.sndExplosion3, 1);
  EXPECT_EQ(g.killMultiplier, 1);
  EXPECT_EQ(countEffects(EffectKind::MultiplierMark4), 1);
  EXPECT_EQ(countEffects(EffectKind::MeshExplosion), 1);
  EXPECT_TRUE(liveBullets().empty());
  // The partner is the survivor from its next frame on.
  runPodMidBossPod(2);
  // The flag is set when the partner itself runs, so the order of these two calls matters.
  EXPECT_EQ(g.enemyParamI2[2], 1);
}

TEST_F(MidBossTest, PodBossDeathRunsItsSequenceThenFreesEverything) {
  podBossUntil(200);
  g.enemyHp[0] = -5;
  const int kills = g.killCount;
  // One frame is enough to pay the score, count the kill and silence the pods and core; the slots
  // stay in use until the sequence ends.
  passPodBoss();
  EXPECT_EQ(g.enemyMoveMode[0], 4);
  EXPECT_EQ(g.killCount, kills + 1);
  EXPECT_EQ(g.score, 60000);
  EXPECT_EQ(g.enemyAttackMode[0], 100);
  EXPECT_EQ(g.enemyHittable[1], 0);
  EXPECT_EQ(g.enemyAttackMode[3], 0);
  // The death frame above was the first of 120, so 119 more finish the sequence.
  for (int i = 1; i < 120; ++i) passPodBoss();
  EXPECT_EQ(g.enemyType[0], 0);
  EXPECT_EQ(g.enemyType[1], 0);
  EXPECT_EQ(g.enemyType[2], 0);
  EXPECT_EQ(g.enemyType[3], 0);
  // Freeing the pods and core along with the body must not add kills of their own.
  EXPECT_EQ(g.killCount, kills + 1);
  EXPECT_EQ(g.sndExplosion4, 1);
  EXPECT_EQ(countEffects(EffectKind::DeathRing), 1);
}

TEST_F(MidBossTest, PodBossTimesOutDownwardWithoutScore) {
  podBossUntil(6000);
  EXPECT_EQ(g.enemyMoveMode[0], 3);
  EXPECT_EQ(g.enemyHittable[0], 0);
  // The limit of 200 frames keeps a boss that never leaves from hanging the test; the type check
  // below then fails instead.
  for (int i = 0; i < 200 && g.enemyType[0] != 0; ++i) passPodBoss();
  EXPECT_EQ(g.enemyType[0], 0);
  EXPECT_EQ(g.enemyType[1], 0);
  EXPECT_EQ(g.enemyType[3], 0);
  EXPECT_EQ(g.score, 0);
}

// A kill in the last frames before the time-out at enemy timer 6000 still
// dies once: one bonus, one kill, one wipe, one 120-frame sequence.
TEST_F(MidBossTest, PodBossKilledJustBeforeItsTimeOutDiesOnce) {
  // A sequence begun at frame n ends at n + 119, so 5881 is the earliest kill whose last frame
  // lands on 6000. With 6000 the death and the time-out fall on the same frame, and the death must
  // win.
  for (int killedAt : {5881, 5950, 5999, 6000}) {
    SCOPED_TRACE(killedAt);
    SetUp();
    podBossUntil(killedAt - 1);
    g.enemyHp[0] = -5;
    const int kills = g.killCount;
    passPodBoss();
    ASSERT_EQ(g.enemyMoveMode[0], 4);
    ASSERT_EQ(g.score, 60000);
    // The pass that killed the boss is already frame 1.
    int frames = 1;
    while (g.enemyType[0] != 0 && frames < 400) {
      // A bullet alive at the time-out shows that no second wipe runs.
      if (g.enemyTimer[0] == 5999) spawnEnemyBullet(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1);
      passPodBoss();
      ++frames;
      // The move mode matters only while the slot is in use, so a freed body passes too. Leaving
      // mode 4 earlier would mean the time-out had taken over.
      ASSERT_EQ(g.enemyMoveMode[0] == 4 || g.enemyType[0] == 0, true) << "frame " << frames;
    }
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(g.killCount, kills + 1);
    EXPECT_EQ(g.score, 60000);
    EXPECT_EQ(countEffects(EffectKind::DeathRing), 1);
    // For a kill at 6000 the timer is past 5999 before the loop starts, so no test bullet is
    // spawned.
    if (killedAt < 6000) {
      EXPECT_EQ(liveBullets().size(), 1u);
    }
    for (int s = 0; s < 4; ++s) EXPECT_EQ(g.enemyType[s], 0) << s;
  }
}

}  // namespace
