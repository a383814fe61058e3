// Boss 3: the fight's set-up, entrance and schedule, the phase ends, the
// parts' patterns and deaths, the rotor's drawing and the dying sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemies.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/draws.h"
#include "tests/support/enemy_fixture.h"

namespace {

using Bullet = testsupport::LiveBullet;
using testsupport::clearBulletsAndLinks;
using testsupport::effectsOf;
using testsupport::liveBullets;

class Boss3Test : public testsupport::EnemyTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    g.gameMode = 3;
    g.difficulty = 0;
    g.scoreFactor = 1.5f;
    g.playerX = 0.0f;
    g.playerY = -5.0f;
    g.targetFps = 60;
    seedRand15(7);
  }

  // The body in slot 0 after its first frame: parts in slots 1 to 5.
  void startFight() {
    spawnEnemyAt(0, EnemyType::Boss3Body, 0.0f, 0.0f, 0.0f);
    frames(1);
  }

  // Jumps the body to phase frame `timer` - 1 of `phase`, so the next frame is `timer`.
  void jumpTo(int phase, int timer) {
    g.enemyPhase[0] = phase;
    g.enemyTimer[0] = timer - 1;
  }

  int wing(int side) { return side == 0 ? g.enemyParamI9[0] : g.enemyParamI8[0]; }
  int sideGun(int side) { return side == 0 ? g.enemyParamI6[0] : g.enemyParamI5[0]; }
  int rotor() { return g.enemyParamI7[0]; }

  // A side gun on its own, hung on an inert stand-in body at (bx, by, 0).
  int loneSideGun(int side, float bx, float by) {
    spawnEnemyAt(0, 2, bx, by, 0.0f);
    const int s = spawnEnemyAt(5, EnemyType::Boss3SideGun, 0.0f, 0.0f, 0.0f);
    g.enemyParamI0[s] = side;
    frames(1);
    return s;
  }
};

TEST_F(Boss3Test, FirstFrameSpawnsAndPlacesTheFiveParts) {
  startFight();
  EXPECT_EQ(g.bossPresent, 2);
  EXPECT_EQ(g.enemyHp[0], 250000);
  EXPECT_EQ(g.bossHpMax, 250000);
  EXPECT_EQ(g.enemyHittable[0], 0);
  EXPECT_EQ(g.enemyMoveMode[0], 1);
  EXPECT_FLOAT_EQ(g.enemyZ[0], -15.0f);

  struct PartCase {
    int slot, type, side, hp;
    float offX, offZ;
  };
  const PartCase parts[] = {
      {wing(0), EnemyType::Boss3WingGun, 0, 35000, -2.5f, 1.1f},
      {wing(1), EnemyType::Boss3WingGun, 1, 35000, 2.5f, 1.1f},
      {rotor(), EnemyType::Boss3Rotor, 0, 5000, 0.0f, 0.0f},
      {sideGun(0), EnemyType::Boss3SideGun, 0, 55000, -2.5f, 0.0f},
      {sideGun(1), EnemyType::Boss3SideGun, 1, 55000, 2.5f, 0.0f},
  };
  for (const PartCase& p : parts) {
    SCOPED_TRACE(p.type);
    ASSERT_GE(p.slot, 1);
    ASSERT_LE(p.slot, 5);
    EXPECT_EQ(g.enemyType[p.slot], p.type);
    EXPECT_EQ(g.enemyParamI0[p.slot], p.side);
    // Slots above the body run in the body's own first frame.
    EXPECT_EQ(g.enemyHp[p.slot], p.hp);
    EXPECT_EQ(g.enemyHittable[p.slot], 0);
    float ex, ey, ez;
    const float offY = p.type == EnemyType::Boss3Rotor ? 3.0f : 0.0f;
    rotateOffsetYZX(g.enemyX[0], g.enemyY[0], g.enemyZ[0], p.offX, offY, p.offZ, 0.0f, 0.0f,
                    g.enemyRotZ[0], &ex, &ey, &ez);
    EXPECT_FLOAT_EQ(g.enemyX[p.slot], ex);
    EXPECT_FLOAT_EQ(g.enemyY[p.slot], ey);
    EXPECT_FLOAT_EQ(g.enemyZ[p.slot], ez);
  }
  EXPECT_EQ(g.enemyMoveMode[wing(0)], 1);
  EXPECT_EQ(g.enemyBombImmune[rotor()], 1);
  EXPECT_FLOAT_EQ(g.enemyRotX[rotor()], -45.0f);
  EXPECT_FLOAT_EQ(g.enemyRotY[rotor()], 3.5f);
  // During the entrance the wing guns copy the body's heading, barrel back.
  EXPECT_FLOAT_EQ(g.enemyRotZ[wing(1)], g.enemyRotZ[0]);
  EXPECT_FLOAT_EQ(g.enemyParamF0[wing(1)], 180.0f);
}

TEST_F(Boss3Test, EntranceEndsFacingDownThenScheduleOpensTheFight) {
  startFight();
  frames(349);  // timer 350: move counter 350
  EXPECT_EQ(g.enemyMoveMode[0], 0);
  EXPECT_FLOAT_EQ(g.enemyZ[0], -1.1f);
  EXPECT_FLOAT_EQ(g.enemyRotZ[0], 180.0f);
  EXPECT_NEAR(g.enemyX[0], 0.0f, 0.1f);
  EXPECT_NEAR(g.enemyY[0], 7.0f, 0.1f);
  EXPECT_EQ(g.enemyHittable[0], 0);

  frames(50);  // timer 400
  EXPECT_EQ(g.enemyHittable[0], 1);
  EXPECT_EQ(g.enemyHittable[wing(0)], 1);
  EXPECT_EQ(g.enemyHittable[wing(1)], 1);
  EXPECT_EQ(g.enemyMoveMode[wing(0)], 0);
  EXPECT_EQ(g.enemyHittable[sideGun(0)], 0);
  EXPECT_EQ(g.enemyHittable[rotor()], 0);
  // Heading 180: the second hit circle lies 2 below the centre.
  EXPECT_NEAR(g.bossWorkF0, 0.0f, 1e-5f);
  EXPECT_FLOAT_EQ(g.bossWorkF1, -2.0f);

  frames(31);  // timer 431: attack 1 relayed to both wing guns on its first frame
  EXPECT_EQ(g.enemyAttackMode[0], 1);
  EXPECT_EQ(g.enemyAttackMode[wing(0)], 1);
  EXPECT_EQ(g.enemyAttackMode[wing(1)], 1);
  EXPECT_EQ(g.enemyAttackCounter[wing(1)], 1);

  jumpTo(1, 3400);
  const int anger = g.bossAnger;
  frames(1);
  EXPECT_EQ(g.enemyTimer[0], 401);
  EXPECT_EQ(g.bossAnger, anger + 1);
}

TEST_F(Boss3Test, PhaseEndsPayOnTimeOutTooAndClearEverything) {
  struct EndCase {
    int phase, timeLimit, points;
    bool bossGone;
  };
  const EndCase cases[] = {
      {1, 13600, 10500, false},
      {2, 17500, 15200, false},
      {3, 15000, 71200, true},
  };
  for (const EndCase& e : cases) {
    SCOPED_TRACE(e.phase);
    SetUp();
    startFight();
    clearBulletsAndLinks();
    g.bulletKind[0] = BulletKind::BombLaser;
    g.bulletLinks[3].state = 2;
    g.bulletKind[700] = 1;
    jumpTo(e.phase, 300);
    g.enemyAttackMode[sideGun(0)] = 6;
    g.bossPhaseTimer = e.timeLimit - 1;
    g.bossAnger = 1;
    g.score = 0;
    g.killMultiplier = 2;
    frames(1);
    EXPECT_EQ(g.score, ftol(2.0f * 1.5f * static_cast<float>(e.points)));
    EXPECT_EQ(effectsOf(EffectKind::MultiplierMark2), 1);
    EXPECT_EQ(g.enemyPhase[0], e.phase + 1);
    EXPECT_EQ(g.enemyTimer[0], 0);
    EXPECT_EQ(g.bossPhaseTimer, 0);
    EXPECT_EQ(g.bossAnger, 0);
    EXPECT_EQ(g.enemyHittable[0], 0);
    EXPECT_EQ(g.enemyAttackMode[sideGun(0)], 0);
    EXPECT_EQ(g.bossPresent, e.bossGone ? 0 : 2);
    EXPECT_EQ(g.killMultiplier, 1);
    EXPECT_EQ(g.bulletKind[0], 0);
    EXPECT_EQ(g.bulletKind[700], 0);
    EXPECT_EQ(g.bulletLinks[3].state, 0);
  }
}

TEST_F(Boss3Test, LostWingGunLeavesItsSideGunSprayingAtFieldDepth) {
  startFight();
  frames(400);
  g.enemyType[wing(0)] = 0;
  clearBulletsAndLinks();
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[sideGun(0)], 3);
  EXPECT_NE(g.enemyAttackMode[sideGun(1)], 3);
  const auto sprayed = liveBullets(1);
  ASSERT_EQ(sprayed.size(), 2u);
  for (const Bullet& b : sprayed) {
    EXPECT_FLOAT_EQ(b.z, 0.0f);
    EXPECT_FLOAT_EQ(b.speed, 0.05f);
    EXPECT_FLOAT_EQ(b.x, g.enemyX[sideGun(0)]);
  }
}

TEST_F(Boss3Test, DestroyedPartClearsBulletsAndPaysWithoutCountingAKill) {
  struct DeathCase {
    int side;  // which link: 0 side gun 0, 1 wing gun 1, 2 rotor
    int points;
    float blast;
  };
  const DeathCase cases[] = {{0, 46570, 3.0f}, {1, 32570, 2.0f}, {2, 32570, 2.0f}};
  for (const DeathCase& dc : cases) {
    SCOPED_TRACE(dc.side);
    SetUp();
    startFight();
    const int s = dc.side == 0 ? sideGun(0) : dc.side == 1 ? wing(1) : rotor();
    clearBulletsAndLinks();
    g.bulletKind[10] = 3;
    g.bulletKind[20] = BulletKind::BombBlast;
    g.enemyHp[s] = 0;
    g.enemyAttackMode[s] = 0;
    g.score = 0;
    g.killCount = 0;
    g.sndExplosion5 = 0;
    frames(1);
    EXPECT_EQ(g.enemyType[s], 0);
    EXPECT_EQ(g.enemyHittable[s], 0);
    EXPECT_EQ(g.enemyTimer[s], 0);
    EXPECT_EQ(g.score, ftol(1.5f * static_cast<float>(dc.points)));
    EXPECT_EQ(g.killCount, 0);
    EXPECT_EQ(g.sndExplosion5, 1);
    float scale = 0.0f;
    EXPECT_EQ(effectsOf(EffectKind::MeshExplosion, &scale), 1);
    EXPECT_FLOAT_EQ(scale, dc.blast);
    EXPECT_EQ(g.bulletKind[10], 0);
    EXPECT_EQ(g.bulletKind[20], 0);
    EXPECT_EQ(g.enemyType[0], EnemyType::Boss3Body);
  }
}

TEST_F(Boss3Test, SideGunVolleys) {
  struct VolleyCase {
    int mode, side, difficulty, anger, counter;  // counter: c of the frame that fires
    size_t count;
    int kind;
    float firstSpeed;
  };
  const VolleyCase cases[] = {
      {1, 0, 0, 0, 50, 3, 4, 0.06f},    // a + 2d + 3 at the aim
      {1, 1, 1, 1, 40, 6, 4, 0.06f},
      {6, 0, 0, 0, 40, 7, 1, 0.04f},    // 2d + 7
      {7, 0, 0, 0, 50, 7, 4, 0.05f},    // the 7 of the full period
      {7, 0, 0, 0, 25, 8, 4, 0.05f},    // the 8 half a period later
      {8, 0, -1, 0, 4, 2, 3, 0.05f},    // d + 3
      {9, 1, 0, 0, 1, 14, 9, 0.03f},    // pairs k = 0 .. 6
      {10, 0, 0, 0, 100, 90, 2, 0.03f}, // 15 arms of 6
      {11, 0, 0, 1, 7, 11, 6, 0.06f},   // 3d + 9 + 2a
      {12, 0, 0, 0, 1, 7, 8, 0.04f},    // Normal V: 7 darts, outer ones slowest
      {14, 0, 0, 0, 16, 36, 1, 0.05f},  // ring of 36, second step
      {15, 0, 0, 0, 11, 8, 3, 0.045f},  // pairs k = 0 .. 3
      {16, 0, 1, 0, 6, 12, 9, 0.03f},   // 3d + 9
  };
  for (const VolleyCase& v : cases) {
    SCOPED_TRACE(v.mode * 100 + v.counter);
    SetUp();
    g.difficulty = v.difficulty;
    g.bossAnger = v.anger;
    const int s = loneSideGun(v.side, 0.0f, 5.0f);
    g.enemyAttackMode[s] = v.mode;
    g.enemyAttackCounter[s] = v.counter - 1;
    clearBulletsAndLinks();
    frames(1);
    const auto shots = liveBullets();
    ASSERT_EQ(shots.size(), v.count);
    EXPECT_EQ(shots[0].kind, v.kind);
    EXPECT_FLOAT_EQ(shots[0].speed, v.firstSpeed);
    // Nothing fires on the frame after.
    clearBulletsAndLinks();
    if (v.mode != 12 && v.mode != 14) {
      frames(1);
      EXPECT_TRUE(liveBullets().empty());
    }
  }
}

TEST_F(Boss3Test, SideGunDartVeeIsFastestInTheMiddle) {
  const int s = loneSideGun(0, 0.0f, 5.0f);
  g.enemyAttackMode[s] = 12;
  g.enemyAttackCounter[s] = 0;
  clearBulletsAndLinks();
  frames(1);
  const float aim = headingTo(g.enemyX[s], g.enemyY[s], g.playerX, g.playerY);
  auto v = liveBullets(8);
  ASSERT_EQ(v.size(), 7u);
  for (int m = 0; m < 7; ++m) {
    EXPECT_FLOAT_EQ(v[m].heading, aim + 24.0f - 8.0f * m);
    EXPECT_FLOAT_EQ(v[m].speed, 0.1f - 0.02f * static_cast<float>(std::abs(m - 3)));
  }
  // P = 60: the inverted V at c = 31.
  g.enemyAttackCounter[s] = 30;
  clearBulletsAndLinks();
  frames(1);
  v = liveBullets(8);
  ASSERT_EQ(v.size(), 7u);
  EXPECT_FLOAT_EQ(v[3].speed, 0.03f);
  EXPECT_FLOAT_EQ(v[0].speed, 0.09f);
}

TEST_F(Boss3Test, SideGunClosingStreamsWaitOnSideOne) {
  const int s = loneSideGun(1, 0.0f, 5.0f);
  g.enemyAttackMode[s] = 13;
  g.enemyAttackCounter[s] = 0;
  clearBulletsAndLinks();
  frames(70);
  EXPECT_TRUE(liveBullets().empty());
  frames(7);  // c 77: Q = 7 fires; c 71 kept the aim and half-angle 70.5
  const auto pair = liveBullets(1);
  ASSERT_EQ(pair.size(), 2u);
  const float half = 70.5f - 3.525f;
  EXPECT_FLOAT_EQ(g.enemyParamF3[s], half);
  EXPECT_FLOAT_EQ(pair[0].heading, g.enemyParamF4[s] - half);
  EXPECT_FLOAT_EQ(pair[1].heading, g.enemyParamF4[s] + half);
}

TEST_F(Boss3Test, RingPatternSlowsTheFrameRateUnderLoad) {
  const int s = loneSideGun(0, 0.0f, 5.0f);
  g.enemyAttackMode[s] = 14;
  g.enemyAttackCounter[s] = 5;
  g.liveBulletCount = 300;
  frames(1);
  EXPECT_EQ(g.targetFps, 45);
  g.liveBulletCount = 10;
  frames(1);
  EXPECT_EQ(g.targetFps, 60);
}

TEST_F(Boss3Test, BeamSweepFiresBallsFromTheMuzzle) {
  startFight();
  jumpTo(2, 250);
  frames(1);
  ASSERT_EQ(g.enemyAttackMode[0], 6);
  EXPECT_EQ(g.enemyHittable[0], 1);
  EXPECT_FLOAT_EQ(g.beamWidth, 1.0f);
  EXPECT_EQ(g.enemyMoveMode[0], 5);
  frames(99);  // c 100: charge, side guns closing streams, rotor spins up
  EXPECT_EQ(g.sndCharge, 1);
  EXPECT_EQ(g.enemyAttackMode[sideGun(0)], 13);
  EXPECT_EQ(g.enemyParamI0[rotor()], 2);
  EXPECT_GE(effectsOf(EffectKind::ChargeParticle), 1);
  clearBulletsAndLinks();
  g.enemyAttackCounter[0] = 151;  // next c is 152, a multiple of 4
  frames(1);
  const auto balls = liveBullets(BulletKind::BeamBall);
  ASSERT_EQ(balls.size(), 1u);
  const float h = balls[0].heading;
  EXPECT_FLOAT_EQ(balls[0].speed, 0.6f);
  float bx = g.enemyX[0], by = g.enemyY[0];
  moveByHeading(h, 4.2f, &bx, &by);
  EXPECT_FLOAT_EQ(balls[0].x, bx);
  EXPECT_FLOAT_EQ(balls[0].y, by);
}

TEST_F(Boss3Test, DyingFreesOnlyItsOwnSlotsAfter240Frames) {
  startFight();
  const int stranger = spawnEnemyAt(20, 2, 1.0f, 1.0f, 0.0f);
  g.enemyPhase[0] = 4;
  g.enemyTimer[0] = 0;
  g.bossPhaseTimer = 0;
  g.modeClock = 5;
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[0], 102);
  frames(238);
  EXPECT_EQ(g.enemyType[0], EnemyType::Boss3Body);
  EXPECT_EQ(g.modeClock, 5);
  frames(1);
  EXPECT_EQ(g.modeClock, StageClearClock);
  EXPECT_EQ(g.enemyType[0], 0);
  EXPECT_EQ(g.enemyType[rotor()], 0);
  EXPECT_EQ(g.enemyType[sideGun(0)], 0);
  EXPECT_EQ(g.enemyType[sideGun(1)], 0);
  EXPECT_EQ(g.enemyType[wing(0)], EnemyType::Boss3WingGun);  // removed in phase 2 normally
  EXPECT_EQ(g.enemyType[stranger], 2);
  EXPECT_EQ(effectsOf(EffectKind::DeathRing), 0);
  EXPECT_EQ(g.sndExplosion4, 0);
  EXPECT_EQ(g.bossPhaseTimer, 0);  // the dying phase does not count it
}

TEST_F(Boss3Test, Phase2TransitionRemovesTheWingGuns) {
  startFight();
  g.enemyMoveMode[0] = 0;
  g.enemyZ[0] = -1.1f;
  jumpTo(2, 1);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[0], 100);
  frames(148);
  EXPECT_EQ(g.enemyType[wing(0)], EnemyType::Boss3WingGun);
  g.sndExplosion5 = 0;
  frames(1);
  EXPECT_EQ(g.enemyType[wing(0)], 0);
  EXPECT_EQ(g.enemyType[wing(1)], 0);
  EXPECT_EQ(g.sndExplosion5, 1);
  frames(50);
  EXPECT_EQ(g.enemyAttackMode[0], 0);
  EXPECT_FLOAT_EQ(g.enemyZ[0], 0.0f);
}

// The relay of the rest modes also runs on the frame a phase ends, when the
// body's attack goes to 0 with the phase already counted on.
TEST_F(Boss3Test, PhaseOneEndSilencesTheWingGuns) {
  startFight();
  frames(529);  // timer 530: the wing guns are in pattern 1
  ASSERT_EQ(g.enemyAttackMode[wing(0)], 1);
  g.bossPhaseTimer = 13599;
  frames(1);
  ASSERT_EQ(g.enemyPhase[0], 2);
  for (int side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    EXPECT_EQ(g.enemyAttackMode[wing(side)], 0);
    EXPECT_EQ(g.enemyAttackCounter[wing(side)], 1);
  }
  // The transition up to the wing guns' removal fires nothing.
  clearBulletsAndLinks();
  frames(149);  // transition counter 149
  EXPECT_EQ(g.enemyType[wing(0)], EnemyType::Boss3WingGun);
  EXPECT_TRUE(liveBullets().empty());
}

// A full table gives every part link 39; the body writes its settings there.
TEST_F(Boss3Test, FullTableLinksEveryPartToSlot39) {
  for (int s = 1; s < kEnemySlots; ++s) spawnEnemyAt(s, 777, 0.0f, 0.0f, 0.0f);
  startFight();
  for (int link : {wing(0), wing(1), rotor(), sideGun(0), sideGun(1)}) EXPECT_EQ(link, 39);
  EXPECT_EQ(g.enemyType[39], 777);
  EXPECT_EQ(g.enemyParamI0[39], 1);
  EXPECT_EQ(g.enemyMoveMode[39], 1);
  frames(600);  // past timer 431: the relay writes slot 39 too
  EXPECT_EQ(g.enemyType[0], EnemyType::Boss3Body);
  EXPECT_EQ(g.enemyAttackMode[39], 1);
}

TEST_F(Boss3Test, RotorDrawsFourBladesAndItsFlashLastsFiveFrames) {
  platform::Mesh mesh;
  fakeModel(g.meshBoss3Part2, mesh);
  startFight();
  const int r = rotor();
  g.enemyHitFlash[r] = 100;
  g.enemyHitFlashCounter[r] = 0;
  for (int f = 1; f <= 5; ++f) {
    SCOPED_TRACE(f);
    rec->clearCalls();
    frames(1);
    EXPECT_EQ(testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset).size(), 4u);
    EXPECT_EQ(g.enemyHitFlash[r], f < 5 ? 100 : 0);
  }
}

}  // namespace

namespace {

// With no damage dealt, the three time limits carry the fight through every
// pattern to the cleared stage.
TEST_F(Boss3Test, TimeOutsCarryAnUntouchedFightToTheClearedStage) {
  g.difficulty = 1;
  startFight();
  int frame = 1;
  while (g.modeClock != StageClearClock && frame < 50000) {
    frames(1);
    ++frame;
  }
  EXPECT_EQ(g.modeClock, StageClearClock);
  EXPECT_EQ(frame, 13600 + 17500 + 15000 + 240);
  EXPECT_EQ(g.score, ftol(1.5f * 10500.0f) + ftol(1.5f * 15200.0f) + ftol(1.5f * 71200.0f));
  EXPECT_EQ(countEnemies(), 0);
}

}  // namespace
