/*
 * Drives boss 4's body and its four mounts frame by frame through the shared global state g, then
 * checks the slots, bullets, effects and drawn matrices that come out. The body is either spawned
 * and stepped through its entrance, or written straight into a chosen phase and attack mode with
 * its part links aimed at a spare slot. The mount tests instead leave slot 0 without a type, so
 * that a mount has a fixed position to hang on. Tests with a table of cases call SetUp again for
 * each row, because the rows all write to the same g.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemies.h"
#include "enemies/enemy_types.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/matrices.h"

namespace {

using platform::Matrix;
using namespace testsupport;

class Boss4Test : public testsupport::EnemyTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    standardFight();
    g.gameMode = GameMode::Stage4;
    // 6000000 ticks a second give 100000 per frame at 60 fps and 133333, cut to a whole number, at
    // 45. The slow-down test repeats this division.
    g.qpcFrequency = 6000000;
    g.targetFps = 60;
    seedRand15(11);
  }
  // The count includes the spawning frame: spawnBoss(1) stops with the mounts just linked,
  // spawnBoss(200) in the middle of the entrance turn.
  void spawnBoss(int n) {
    spawnEnemyAt(0, EnemyType::Boss4Body, 0.0f, 0.0f, 0.0f);
    frames(n);
  }
  // A body in place after its entrance, running the given attack mode.
  void bodyAt(int phase, int attackMode, int attackCounter) {
    spawnEnemyAt(0, EnemyType::Boss4Body, 0.0f, 6.0f, -0.5f);
    g.enemyPhase[0] = phase;
    // Well past frame 350, where the entrance test finds the body hittable and attacking.
    g.enemyTimer[0] = 1000;
    // Above the 150000 at which phase 1 ends by damage, so a phase changes only in tests that
    // lower the hit points or raise the phase timer themselves.
    g.enemyHp[0] = 200000;
    g.enemyRotZ[0] = 180.0f;
    g.enemyAttackMode[0] = attackMode;
    g.enemyAttackCounter[0] = attackCounter;
    // Slot 38 stays unused in these tests, so values the body passes on to its parts land there. A
    // link of 0 would name the body's own slot.
    g.enemyParamI6[0] = g.enemyParamI7[0] = g.enemyParamI8[0] = g.enemyParamI9[0] = 38;
  }
};

TEST_F(Boss4Test, FirstFrameSpawnsFourPartsAndTheEntranceEndsInPlace) {
  spawnBoss(1);
  const struct {
    int link, type, side;
  } parts[] = {{g.enemyParamI9[0], EnemyType::Boss4SideGun, 0},
               {g.enemyParamI8[0], EnemyType::Boss4SideGun, 1},
               {g.enemyParamI7[0], EnemyType::Boss4Turret, 0},
               {g.enemyParamI6[0], EnemyType::Boss4Turret, 1}};
  for (int i = 0; i < 4; ++i) {
    // The table holds only the body at this point, so the mounts take slots 1 to 4 in the order of
    // the rows. Later checks use these slot numbers directly.
    EXPECT_EQ(parts[i].link, i + 1);
    EXPECT_EQ(g.enemyType[parts[i].link], parts[i].type);
    EXPECT_EQ(g.enemyParamI0[parts[i].link], parts[i].side);
  }
  EXPECT_EQ(g.bossPresent, 2);
  EXPECT_EQ(g.bossHpMax, 300000);
  // The first frame both places the body at -20 and takes the first step of 0.13.
  EXPECT_FLOAT_EQ(g.enemyY[0], -20.0f + 0.13f);
  frames(299);
  EXPECT_NEAR(g.enemyX[0], 0.0f, 1e-4f);
  EXPECT_NEAR(g.enemyY[0], 6.0f, 1e-3f);
  EXPECT_FLOAT_EQ(g.enemyZ[0], -0.5f);
  EXPECT_FLOAT_EQ(g.enemyRotZ[0], 180.0f);
  EXPECT_EQ(g.enemyMoveMode[0], 0);
  // Facing down the screen, side 0's gun sits on the +x flank above the centre.
  EXPECT_NEAR(g.enemyX[1], 1.3f, 1e-3f);
  // The body's turn of 180 flips the mount offset (-1.3, 2.4) to (1.3, -2.4), which puts gun 0 at
  // x 1.3, y 3.6. Turret 1's x offset of 2.6 becomes -2.6 in the same way.
  EXPECT_NEAR(g.enemyY[1], 6.0f - 2.4f, 1e-3f);
  EXPECT_NEAR(g.enemyX[4], -2.6f, 1e-3f);
  EXPECT_EQ(g.enemyHittable[0], 0);
  // Frame 350: the body can be hit and starts attack 1, while the mounts stay unhittable.
  frames(50);
  EXPECT_EQ(g.enemyHittable[0], 1);
  EXPECT_EQ(g.enemyAttackMode[0], 1);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(g.enemyHittable[s], 0);
}

// Each row's step times one less than its count is 210: 50 x 4.2, 70 x 3.0 and 84 x 2.5. The fan
// therefore runs from 75 to 285, centred on straight down at 180, and difficulty changes only how
// dense it is.
TEST_F(Boss4Test, OpeningFanCoversTwoHundredTenDegrees) {
  const struct {
    int difficulty, count;
    float step;
  } cases[] = {{Difficulty::Easy, 51, 4.2f}, {Difficulty::Normal, 71, 3.0f}, {Difficulty::Hard, 85, 2.5f}};
  for (const auto& c : cases) {
    SetUp();
    g.difficulty = c.difficulty;
    bodyAt(1, 1, 0);
    frames(1);
    ASSERT_EQ(countBullets(BulletKind::LargeBullet), c.count) << c.difficulty;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < kBulletSlots; ++i) {
      if (g.bulletKind[i] != BulletKind::LargeBullet) continue;
      lo = std::min(lo, g.bulletHeading[i]);
      hi = std::max(hi, g.bulletHeading[i]);
      EXPECT_FLOAT_EQ(g.bulletSpeed[i], 0.05f);
      // The tight tolerance also shows that a bullet does not move in the frame that fires it.
      EXPECT_NEAR(g.bulletY[i], 6.0f - 0.4f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(lo, 75.0f);
    EXPECT_NEAR(hi, 75.0f + c.step * (c.count - 1), 1e-3f);
    // Counters 2 to 20 add nothing and counter 21 fires the second fan. The first has travelled
    // only about one unit by then, so both are still counted.
    frames(19);
    EXPECT_EQ(countBullets(BulletKind::LargeBullet), c.count);
    frames(1);
    EXPECT_EQ(countBullets(BulletKind::LargeBullet), 2 * c.count);
  }
}

// Phase 1 ends at 150000 hit points and phase 2 at 0, or either one when its timer reaches 20500.
// The rows with one hit point too many end by time and pay nothing. The mark follows a multiplier
// of 2, whether or not the phase paid.
TEST_F(Boss4Test, PhaseEndsPayOnlyForDamageButAlwaysShowTheMark) {
  const struct {
    int phase, hp, phaseTimer, multiplier, score, marks;
  } cases[] = {
      {1, 150000, 10, 1, 11360, 0},
      {1, 150001, 20499, 2, 0, 1},
      {2, 0, 10, 2, 160000, 1},
      {2, 1, 20499, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    bodyAt(c.phase, 0, 0);
    g.enemyHp[0] = c.hp;
    g.bossPhaseTimer = c.phaseTimer;
    g.killMultiplier = c.multiplier;
    frames(1);
    EXPECT_EQ(g.score, c.score) << c.phase << " " << c.hp;
    EXPECT_EQ(countEffects(EffectKind::MultiplierMark2), c.marks);
    EXPECT_EQ(g.enemyPhase[0], c.phase + 1);
    EXPECT_EQ(g.enemyTimer[0], 0);
    EXPECT_EQ(g.enemyHittable[0], 0);
  }
}

TEST_F(Boss4Test, EndDependsOnDifficulty) {
  for (int d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
    SetUp();
    g.difficulty = d;
    bodyAt(2, 0, 0);
    g.enemyHp[0] = 0;
    spawnEnemyBullet(0.0f, 0.0f, 0.0f, 180.0f, 0.1f, BulletKind::Needle);
    frames(1);
    ASSERT_EQ(g.enemyPhase[0], 3);
    EXPECT_EQ(countBullets(BulletKind::Needle), 1);  // the wipe comes with the next phase
    frames(1);
    EXPECT_EQ(countBullets(BulletKind::Needle), 0);
    const int frameCount = d == Difficulty::Easy ? 120 : 300;
    // One frame of phase 3 has already run, so this stops one frame short of the end: frame 119 on
    // Easy, 299 otherwise.
    frames(frameCount - 2);
    EXPECT_EQ(g.enemyType[0], EnemyType::Boss4Body) << d;
    frames(1);
    for (int s = 0; s < kEnemySlots; ++s) EXPECT_EQ(g.enemyType[s], 0) << s;
    EXPECT_EQ(g.bossPresent, 0);
    EXPECT_EQ(g.modeClock, StageClearClock);
    const bool easy = d == Difficulty::Easy;
    EXPECT_EQ(g.sndExplosion4, easy ? 1 : 0) << d;
    EXPECT_EQ(countEffects(EffectKind::DeathRing), easy ? 1 : 0) << d;
    if (!easy) {
      // Freeing the slot leaves its coordinates readable. Above Easy the body has sunk off the
      // bottom of the field instead of ending in a blast.
      EXPECT_LT(g.enemyY[0], -9.0f);
    }
  }
}

// The rate drops to 45 from 300 live bullets on Easy, 250 on Normal and 200 on Hard, and returns
// to 60 below that. The last row shows that a rate already at 40 is left alone.
TEST_F(Boss4Test, SpiralPatternSlowsTheGameByDifficulty) {
  const struct {
    int difficulty, liveBullets, startFps, fps;
  } cases[] = {
      {Difficulty::Easy, 299, 60, 60},   {Difficulty::Easy, 300, 60, 45},
      {Difficulty::Normal, 250, 60, 45}, {Difficulty::Hard, 200, 60, 45},
      {Difficulty::Hard, 199, 45, 60},   {Difficulty::Normal, 400, 40, 40},
  };
  for (const auto& c : cases) {
    SetUp();
    g.difficulty = c.difficulty;
    g.targetFps = c.startFps;
    // Set to match the starting rate, since a row that keeps its rate may never have the tick
    // count rewritten.
    g.qpcTicksPerFrame = static_cast<uint32_t>(6000000 / c.startFps);
    bodyAt(2, 7, 10);
    g.liveBulletCount = c.liveBullets;
    frames(1);
    EXPECT_EQ(g.targetFps, c.fps) << c.difficulty << " " << c.liveBullets;
    EXPECT_EQ(g.qpcTicksPerFrame, static_cast<uint32_t>(6000000 / g.targetFps)) << c.fps;
  }
}

TEST_F(Boss4Test, PhaseTwoStartBlowsUpTheSideGuns) {
  spawnBoss(1);
  g.enemyHp[0] = 150000;
  frames(1);
  ASSERT_EQ(g.enemyPhase[0], 2);
  // The phase change took its own frame, so these are transition counters 1 to 159. The side guns
  // go on 160, and the turrets stay for phase 2.
  frames(159);
  EXPECT_EQ(g.enemyAttackCounter[0], 159);
  EXPECT_EQ(g.enemyType[1], EnemyType::Boss4SideGun);
  frames(1);
  EXPECT_EQ(g.enemyType[1], 0);
  EXPECT_EQ(g.enemyType[2], 0);
  EXPECT_EQ(g.enemyType[3], EnemyType::Boss4Turret);
  EXPECT_EQ(g.enemyType[4], EnemyType::Boss4Turret);
  EXPECT_EQ(countEffects(EffectKind::MeshExplosion), 2);
  EXPECT_EQ(g.enemyAttackMode[0], 0);
}

TEST_F(Boss4Test, MountsSitOnTheTurningBodyAsTheyAreDrawn) {
  spawnBoss(200);  // mid-turn toward 180
  // A tilt the body never takes by itself, so that all three angles count.
  g.enemyRotY[0] = -15.0f;
  g.enemyRotX[0] = 20.0f;
  // Headings unlike the body's make the subtraction in the expected mount matrix count.
  g.enemyRotZ[1] = 150.0f;
  g.enemyRotZ[3] = 210.0f;
  rec->clearCalls();
  frames(1);
  ASSERT_GT(g.enemyRotZ[0], 0.0f);
  ASSERT_LT(g.enemyRotZ[0], 180.0f);
  const Matrix body = bodyFrame();
  const struct {
    int slot;
    Point offset;
    float scaleX, scaleY, scaleZ;
  } mounts[] = {{1, {-1.3f, 2.4f, 0.7f}, 1.0f, 0.8f, 1.0f},
                {2, {1.3f, 2.4f, 0.7f}, 1.0f, 0.8f, 1.0f},
                {3, {-2.6f, -0.3f, 0.5f}, 1.3f, 1.3f, 1.3f},
                {4, {2.6f, -0.3f, 0.5f}, 1.3f, 1.3f, 1.3f}};
  const std::vector<Matrix> world = worldTransforms(rec);
  // The body draws first and the mounts follow in slot order, so a slot number is also the index
  // of its matrix.
  ASSERT_EQ(world.size(), 5u);
  expectMatrix(world[0], product({rotX(90.0f), scaling(6.0f), body}), "body");
  for (const auto& m : mounts) {
    expectAt(m.slot, apply(body, m.offset));
    const int s = m.slot;
    // A mount's heading is stored as a world angle, but the body matrix at the end of the chain
    // turns it once more. The body's heading is therefore taken off first.
    expectMatrix(world[s],
                 product({rotX(90.0f), scaling(m.scaleX, m.scaleY, m.scaleZ),
                          rotZ(g.enemyRotZ[s] - g.enemyRotZ[0]), rotY(g.enemyRotY[s]),
                          rotX(g.enemyRotX[s]), translation(m.offset.x, m.offset.y, m.offset.z),
                          body}),
                 "mount");
  }
}

// Mounts in slot 1 on a body slot that holds only a position (type 0, not
// run), so nothing moves the body.
class Boss4PartTest : public Boss4Test {
 protected:
  int turret(int side, int mode) { return mount(EnemyType::Boss4Turret, side, mode); }
  int mount(int type, int side, int mode) {
    g.enemyY[0] = 6.0f;
    g.enemyZ[0] = -0.5f;
    g.enemyRotZ[0] = 180.0f;
    const int s = spawnEnemyAt(1, type, 0.0f, 0.0f, 0.0f);
    g.enemyParamI0[s] = side;
    frames(1);  // first frame: angles and attack mode 0
    // Heading and mode are written after the first frame because that frame sets them itself. With
    // the counter at 0, the next frame is c = 1.
    g.enemyRotZ[s] = 180.0f;
    g.enemyAttackMode[s] = mode;
    g.enemyAttackCounter[s] = 0;
    return s;
  }
};

TEST_F(Boss4PartTest, MineSpiralOpensFiftyFramesThenLaysMines) {
  const int s = turret(1, 7);
  frames(49);
  // 49 turning frames of 2 % of the 179-degree span each.
  EXPECT_NEAR(g.enemyRotZ[s], 180.0f + 49 * 3.58f, 1e-2f);
  // From c = 50 the turn is a steady 3 degrees. No mine has appeared although c = 48 was a
  // multiple of 3, so laying waits for the opening to finish.
  frames(1);
  EXPECT_NEAR(g.enemyRotZ[s], 180.0f + 49 * 3.58f + 3.0f, 1e-2f);
  EXPECT_EQ(countBullets(BulletKind::DelayedMine), 0);
  frames(1);  // c = 51, a multiple of 3 on Normal
  ASSERT_EQ(countBullets(BulletKind::DelayedMine), 1);
  for (int i = 0; i < kBulletSlots; ++i) {
    if (g.bulletKind[i] != BulletKind::DelayedMine) continue;
    EXPECT_FLOAT_EQ(g.bulletSpeed[i], 0.08f);
    // A bullet's extra parameters sit in a separate record, found through its link index.
    EXPECT_FLOAT_EQ(g.bulletLinks[g.bulletLink[i]].params[0].f, 1.8f);
    EXPECT_FLOAT_EQ(g.bulletLinks[g.bulletLink[i]].params[1].f, 1.2f);
  }
}

TEST_F(Boss4PartTest, SwingPatternFiresParallelNeedlesAtZeroSwing) {
  const int s = turret(0, 3);
  // Normal: a volley every 5 frames, the swing 30 -> 28 -> ... -> 0 on the 15th (c = 71).
  frames(70);
  // Volleys fall on c = 1, 6, ... 66, which is 14 so far, and each takes 2 off the swing before it
  // fires: 30 - 28 = 2.
  EXPECT_FLOAT_EQ(g.enemyParamF0[s], 2.0f);
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
  frames(1);
  EXPECT_FLOAT_EQ(g.enemyParamF0[s], 0.0f);
  ASSERT_EQ(countBullets(BulletKind::Needle), 10);
  for (int i = 0; i < kBulletSlots; ++i)
    if (g.bulletKind[i] == BulletKind::Needle) {
      EXPECT_FLOAT_EQ(g.bulletHeading[i], g.enemyRotZ[s]);
      EXPECT_FLOAT_EQ(g.bulletSpeed[i], 0.06f);
    }
  // The swing turns back once it passes -30.
  frames(5 * 15);
  EXPECT_FLOAT_EQ(g.enemyParamF0[s], -30.0f);
  EXPECT_FLOAT_EQ(g.enemyParamF1[s], -2.0f);
  // The next step would reach -32, so the direction flips and the swing stands at -30 again, now
  // with a step of +2.
  frames(5);
  EXPECT_FLOAT_EQ(g.enemyParamF0[s], -30.0f);
  EXPECT_FLOAT_EQ(g.enemyParamF1[s], 2.0f);
}

TEST_F(Boss4PartTest, ShotsPassThroughTheMounts) {
  for (int type : {EnemyType::Boss4SideGun, EnemyType::Boss4Turret}) {
    SCOPED_TRACE(type);
    SetUp();
    const int s = mount(type, 0, 0);
    g.enemyHp[s] = 500;
    // The shot-test step clears a slot's hit marks before its tests, so marks
    // still set after the frame show the mount ran none.
    g.enemyHitMarkA[s] = 1;
    g.enemyHitMarkB[s] = 1;
    // A live shot lies on the mount's centre with a box of half size 0.5, so a hit test that ran
    // would find it and take the 500 hit points to 400.
    g.shotKind[0] = 1;
    g.shotAge[0] = 1;
    g.shotX[0] = g.enemyX[s];
    g.shotY[0] = g.enemyY[s];
    g.shotDamage[0] = 100;
    g.shotHalfWidth[0] = 0.5f;
    g.shotHalfHeight[0] = 0.5f;
    g.shotHitClass[0] = 1;
    frames(1);
    EXPECT_EQ(g.enemyHittable[s], 0);
    EXPECT_EQ(g.enemyHitMarkA[s], 1);
    EXPECT_EQ(g.enemyHitMarkB[s], 1);
    // Even with its flag forced on, a mount has no hit test of its own.
    g.enemyHittable[s] = 1;
    frames(1);
    EXPECT_EQ(g.shotKind[0], 1);
    EXPECT_EQ(g.shotX[0], g.enemyX[s]);
    EXPECT_EQ(g.enemyHp[s], 500);
    EXPECT_EQ(g.enemyHitFlash[s], 0);
    EXPECT_EQ(g.sndShotHit, 0);
    EXPECT_EQ(g.enemyHitMarkA[s], 1);
    EXPECT_EQ(g.enemyHitMarkB[s], 1);
  }
}

}  // namespace
