// Boss 5: body phases and poses, patterns, the arm rig, hand attacks, side
// cannons, pods and the charge glow.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss5.h"
#include "enemies/enemies.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/enemy_fixture.h"

namespace {

using Shot = testsupport::LiveBullet;
using testsupport::countBullets;
using testsupport::liveBullets;

// Multiplies a row vector by the matrix with w taken as 1, so the translation comes from the
// fourth row. There is no divide by w, which suits world matrices but not a projection.
platform::Vector3 transformPoint(const platform::Matrix& m, float x, float y, float z) {
  return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
          x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
          x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]};
}

// Tests either step whole frames, where the body, arms and arm parts pass values down to one
// another, or call one step function on a slot. A direct call leaves the other slots and the
// bullets as they were, so a single counter value can be examined alone.
class Boss5Test : public testsupport::EnemyTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    // Factor and multiplier of 1 make a score gain equal to the plain points.
    g.scoreFactor = 1.0f;
    g.killMultiplier = 1;
    // 1200000 ticks a second divide evenly into 20000 per frame at 60 fps and 30000 at 40, the two
    // values the rate tests expect.
    g.qpcFrequency = 1200000;
    g.targetFps = 60;
    buildUprightMatrix();
  }

  // The body after its first frame: arms in 1 and 2, cannons in 3 and 4,
  // the arm parts in 5 to 10.
  void startBody() {
    spawnEnemyAt(0, EnemyType::Boss5Body, 0.0f, 0.0f, 0.0f);
    frames(1);
  }

  // A hand at a fixed tip for the attack tests.
  int placeHand(int mode, float x, float y) {
    // The hand stands without an arm or rod. That is enough for the attack function, which is
    // given its aim and side as arguments instead of reading them from the rig.
    const int hand = spawnEnemy(EnemyType::Boss5Hand, x, y, 0.0f);
    g.enemyAttackMode[hand] = mode;
    g.enemyAttackCounter[hand] = 0;
    return hand;
  }
  // Each call advances the counter by one, so the loop ends only for a mode that counts. No frame
  // runs in between, and bullets already fired stay where they are.
  void runHandTo(int hand, int c, float aim, int side) {
    while (g.enemyAttackCounter[hand] < c) runBoss5HandAttack(hand, aim, side);
  }
};

TEST_F(Boss5Test, FirstFrameSpawnsAndLinksEveryPart) {
  startBody();
  EXPECT_EQ(g.bossPresent, 2);
  EXPECT_EQ(g.enemyHp[0], 370000);
  EXPECT_EQ(g.bossHpMax, 370000);
  EXPECT_EQ(g.enemyHittable[0], 0);
  EXPECT_EQ(g.bossPhaseTimer, 0);
  EXPECT_EQ(g.enemyParamI9[0], 1);
  EXPECT_EQ(g.enemyParamI8[0], 2);
  EXPECT_EQ(g.enemyParamI7[0], 3);
  EXPECT_EQ(g.enemyParamI6[0], 4);
  for (int side = 0; side < 2; ++side) {
    const int arm = 1 + side;
    EXPECT_EQ(g.enemyType[arm], EnemyType::Boss5UpperArm);
    EXPECT_EQ(g.enemyType[3 + side], EnemyType::Boss5SideCannon);
    EXPECT_EQ(g.enemyParamI0[arm], side);
    EXPECT_EQ(g.enemyParamI0[3 + side], side);
    const int rod = g.enemyParamI9[arm], hand = g.enemyParamI8[arm], claw = g.enemyParamI7[arm];
    // Each arm's three parts take neighbouring slots, 5 to 7 for side 0 and 8 to 10 for side 1.
    EXPECT_EQ(rod, 5 + 3 * side);
    EXPECT_EQ(g.enemyType[rod], EnemyType::Boss5ArmRod);
    EXPECT_EQ(g.enemyType[hand], EnemyType::Boss5Hand);
    EXPECT_EQ(g.enemyType[claw], EnemyType::Boss5Claw);
    // The links also run back up the chain: the rod names its arm, the hand its rod and the claw
    // its hand.
    EXPECT_EQ(g.enemyParamI1[rod], arm);
    EXPECT_EQ(g.enemyParamI2[hand], rod);
    EXPECT_EQ(g.enemyParamI3[claw], hand);
    EXPECT_EQ(g.enemyParamI0[claw], side);
    EXPECT_EQ(g.enemyRotX[claw], 55.0f);
  }
  // The entrance's first frame: placed low and deep, pose 2 waiting for the next frame.
  EXPECT_EQ(g.enemyMoveMode[0], 1);
  EXPECT_EQ(g.enemyY[0], -30.0f);
  EXPECT_EQ(g.enemyZ[0], -12.5f);
  EXPECT_EQ(g.enemyRotZ[0], 180.0f);
  EXPECT_EQ(g.bossPose, 2);
  EXPECT_EQ(g.bossPoseFrame, 0);
  // A pose requested in one frame begins in the next, when the body counts its first pose frame
  // and hands the pose to both arms as their move mode.
  frames(1);
  EXPECT_EQ(g.bossPoseFrame, 1);
  EXPECT_EQ(g.enemyMoveMode[1], 2);
  EXPECT_EQ(g.enemyMoveMode[2], 2);
}

TEST_F(Boss5Test, EntranceRisesToRestThenPoseOneSwaysAndFightStarts) {
  startBody();
  // Together with the spawning frame this makes phase frame 175, the end of the rise.
  frames(174);
  EXPECT_EQ(g.enemyMoveMode[0], 0);
  EXPECT_NEAR(g.enemyY[0], 5.0f, 1e-3f);
  EXPECT_NEAR(g.enemyZ[0], 0.1f, 1e-6f);  // the last step adds 0.1 after z = 0
  EXPECT_EQ(g.enemyRotX[0], 0.0f);

  frames(190 - 175);  // phase frame 190: pose 1 starts in the same frame
  EXPECT_EQ(g.bossPose, 1);
  EXPECT_EQ(g.bossPoseFrame, 1);
  EXPECT_EQ(g.enemyMoveMode[1], 1);
  frames(49);  // pose frame 50: the sway starts at its top
  EXPECT_FLOAT_EQ(g.enemyParamF7[0], 10.0f);
  // Half a sway takes 45 frames, from +10 down to -10.
  frames(45);
  EXPECT_NEAR(g.enemyParamF7[0], -10.0f, 1e-4f);

  // 190 + 49 + 45 = 284 frames have passed, so this stops on phase frame 350, where the first
  // pattern opens.
  frames(350 - 284);
  EXPECT_EQ(g.enemyHittable[0], 1);
  EXPECT_EQ(g.enemyAttackMode[0], 1);
  EXPECT_EQ(g.enemyAttackCounter[0], 1);
  EXPECT_EQ(g.bossPose, -2);  // written by pattern 1, starts next frame
  EXPECT_EQ(g.bossPoseFrame, 0);
}

struct PhaseEndCase {
  int phase;
  int hp;
  int phaseTimer;  // before the frame
  int points;      // paid at scoreFactor 1
};

class Boss5PhaseEnd : public Boss5Test, public ::testing::WithParamInterface<PhaseEndCase> {};

// The body is put into the middle of a phase with its four direct children in an attack, so that
// the zeroes afterwards can only come from the phase end.
TEST_P(Boss5PhaseEnd, EndsByDamageOrTimeAndStopsTheChildren) {
  const PhaseEndCase& pc = GetParam();
  startBody();
  g.enemyPhase[0] = pc.phase;
  g.enemyHp[0] = pc.hp;
  g.bossPhaseTimer = pc.phaseTimer;
  // Away from the timer values at which a phase starts its own set-up.
  g.enemyTimer[0] = 500;
  for (int s = 1; s <= 4; ++s) g.enemyAttackMode[s] = 7;
  g.enemyAttackMode[0] = 0;
  const int scoreBefore = g.score;
  frames(1);
  EXPECT_EQ(g.enemyPhase[0], pc.phase + 1);
  EXPECT_EQ(g.enemyTimer[0], 0);
  EXPECT_EQ(g.bossPhaseTimer, 0);
  EXPECT_EQ(g.enemyHittable[0], 0);
  EXPECT_EQ(g.score - scoreBefore, pc.points);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(g.enemyAttackMode[s], 0) << s;
  EXPECT_EQ(g.killMultiplier, 1);
}

// The damage limits are 270000, 170000 and 0 hit points, and only they pay. The other row of each
// pair ends by time, as the timer steps from 9999 to 10000 in the first two phases and from 24999
// to 25000 in the third, and is worth nothing.
INSTANTIATE_TEST_SUITE_P(Phases, Boss5PhaseEnd,
                         ::testing::Values(PhaseEndCase{1, 270000, 5, 12340},
                                           PhaseEndCase{1, 300000, 9999, 0},
                                           PhaseEndCase{2, 170000, 5, 23450},
                                           PhaseEndCase{2, 200000, 9999, 0},
                                           PhaseEndCase{3, 0, 5, 100000},
                                           PhaseEndCase{3, 1, 24999, 0}));

TEST_F(Boss5Test, PhaseTwoOpensWithTransitionGlideAndPose) {
  startBody();
  g.enemyPhase[0] = 2;
  g.enemyTimer[0] = 0;
  // Stands for a slow-down left over from an earlier pattern. The start of the phase has to lift
  // it and restore 1200000 / 60 = 20000 ticks.
  g.targetFps = 40;
  g.enemyX[0] = 3.0f;
  g.enemyY[0] = 5.0f;
  frames(1);
  EXPECT_EQ(g.targetFps, 60);
  EXPECT_EQ(g.qpcTicksPerFrame, 20000u);
  EXPECT_EQ(g.enemyAttackMode[0], 50);
  EXPECT_EQ(g.enemyMoveMode[0], 2);
  EXPECT_EQ(g.bossPose, 1);
  EXPECT_EQ(g.bossPoseFrame, 1);  // a phase start's pose begins in the same frame
  // The glide back to x = 0 takes 50 frames, counting the one above.
  frames(49);
  EXPECT_EQ(g.enemyMoveMode[0], 0);
  EXPECT_NEAR(g.enemyX[0], 0.0f, 1e-4f);
  frames(110);  // phase frame 160: the transition ends
  EXPECT_EQ(g.enemyAttackMode[0], 0);
  // Phase frame 300: the body becomes hittable and pattern 6 starts.
  frames(140);
  EXPECT_EQ(g.enemyAttackMode[0], 6);
  EXPECT_EQ(g.enemyHittable[0], 1);
}

// A pose id without an entry changes nothing: the pose frame does not count, the joint angle
// stays, and the arm keeps the move mode it had instead of receiving a new one.
TEST_F(Boss5Test, UnknownPoseLeavesAnglesAndArms) {
  startBody();
  g.bossPose = 0;
  g.bossPoseFrame = 7;
  g.enemyParamF7[0] = 12.0f;
  g.enemyMoveMode[1] = 3;
  frames(1);
  EXPECT_EQ(g.bossPoseFrame, 7);
  EXPECT_EQ(g.enemyParamF7[0], 12.0f);
  EXPECT_EQ(g.enemyMoveMode[1], 3);
}

struct EndCase {
  int mode;
  int counterBefore;
  int liveBullets;
  int expectMode;
  int expectCounter;
};

class Boss5PatternEnd : public Boss5Test, public ::testing::WithParamInterface<EndCase> {};

// The pattern step raises the counter before it compares, so 939 is judged as 940. A pattern that
// ends writes its successor with counter 0. The early end needs both a late enough counter and an
// empty field, which is why one live bullet holds it off. The direct call keeps the bullet count
// as the row sets it.
TEST_P(Boss5PatternEnd, NormalAndEarlyEnds) {
  const EndCase& ec = GetParam();
  startBody();
  g.enemyAttackMode[0] = ec.mode;
  g.enemyAttackCounter[0] = ec.counterBefore;
  g.liveBulletCount = ec.liveBullets;
  runBoss5Pattern(0);
  EXPECT_EQ(g.enemyAttackMode[0], ec.expectMode);
  EXPECT_EQ(g.enemyAttackCounter[0], ec.expectCounter);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, Boss5PatternEnd,
    ::testing::Values(EndCase{2, 939, 0, 3, 0},     // early end at 940
                      EndCase{2, 938, 0, 2, 939},   // too soon
                      EndCase{2, 939, 1, 2, 940},   // bullets alive
                      EndCase{2, 999, 5, 3, 0},     // normal end
                      EndCase{5, 1149, 3, 1, 0},    // phase 1 loops back
                      EndCase{9, 699, 3, 6, 0},     // phase 2 loops back
                      EndCase{10, 1000, 0, 10, 1001},  // no early end
                      EndCase{50, 159, 0, 0, 0},    // the transition stops
                      EndCase{28, 5, 0, 28, 5}));   // no timeline: nothing runs

TEST_F(Boss5Test, PickPatternStaysInItsGroup) {
  startBody();
  // The seed has to be fixed: a draw of 32767 would give 22 and break the upper bound.
  seedRand15(12345);
  for (int i = 0; i < 2000; ++i) {
    const int p = boss5PickPattern(16);
    ASSERT_GE(p, 16);
    ASSERT_LE(p, 21);  // 22 only for rand15 = 32767
  }
}

TEST_F(Boss5Test, PatternHandsModesToArmsAndCannons) {
  startBody();
  g.enemyAttackMode[0] = 2;
  g.enemyAttackCounter[0] = 49;
  // Any bullet alive rules out the early end that waits for an empty field.
  g.liveBulletCount = 10;
  // Counter 50 is where pattern 2 writes its modes. Only the arms and cannons have them after this
  // call, because the hands get theirs from the arms.
  runBoss5Pattern(0);
  EXPECT_EQ(g.enemyAttackMode[1], 2);
  EXPECT_EQ(g.enemyAttackMode[2], 2);
  EXPECT_EQ(g.enemyAttackMode[3], 1);
  EXPECT_EQ(g.enemyAttackMode[4], 1);
  // The arm passes the mode to its hand on its next frame.
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[g.enemyParamI8[1]], 2);
  EXPECT_EQ(g.enemyAttackMode[g.enemyParamI8[2]], 2);
}

// Pattern 14's six poses of a 140-frame cycle and which arm gets mode 12, by side pick.
TEST_F(Boss5Test, SwayPatternPosesFollowTheSidePick) {
  struct Step {
    int m, pose0, pose1;
  };
  // Picking the other side negates the pose id, which mirrors the stance. Pose 12 is the same for
  // both picks.
  const Step steps[] = {{5, -11, 11}, {20, 12, 12}, {50, 10, -10},
                        {75, 11, -11}, {90, 12, 12}, {120, -10, 10}};
  startBody();
  for (int pick = 0; pick < 2; ++pick) {
    g.enemyAttackMode[0] = 14;
    g.enemyAttackCounter[0] = 0;
    g.liveBulletCount = 10;
    runBoss5Pattern(0);
    EXPECT_EQ(g.bossSwaySpeed, 6);
    EXPECT_EQ(g.enemyAttackMode[3], 8);
    // Written after the pattern's first frame so that the side is fixed for the frames that read
    // it.
    g.bossSidePick = pick;
    const int armA = pick == 0 ? 2 : 1;  // arm 1 (I8) on pick 0, arm 0 (I9) on pick 1
    const int armB = pick == 0 ? 1 : 2;
    for (const Step& st : steps) {
      // Uses the second cycle: for m = 5 the counter goes from 144 to 145, which is 5 within the
      // 140 frames.
      g.enemyAttackCounter[0] = 140 + st.m - 1;
      runBoss5Pattern(0);
      EXPECT_EQ(g.bossPose, pick == 0 ? st.pose0 : st.pose1) << "pick " << pick << " m " << st.m;
      EXPECT_EQ(g.bossPoseFrame, 0);
      // The first arm attacks from m = 5 until 20 and the other from 75 until 90, so the two never
      // attack together.
      if (st.m == 5 || st.m == 20) {
        EXPECT_EQ(g.enemyAttackMode[armA], st.m == 5 ? 12 : 0);
      }
      if (st.m == 75 || st.m == 90) {
        EXPECT_EQ(g.enemyAttackMode[armB], st.m == 75 ? 12 : 0);
      }
    }
    // Counter 861 is past the cycles: the pattern returns to pose 1 and starts the body's glide.
    g.enemyAttackCounter[0] = 860;
    runBoss5Pattern(0);
    EXPECT_EQ(g.bossPose, 1);
    EXPECT_EQ(g.enemyMoveMode[0], 2);
  }
}

TEST_F(Boss5Test, SlowDownInsidePatternWindow) {
  startBody();
  g.enemyAttackMode[0] = 4;
  g.enemyAttackCounter[0] = 100;
  g.liveBulletCount = 300;
  runBoss5Pattern(0);
  EXPECT_EQ(g.targetFps, 40);
  EXPECT_EQ(g.qpcTicksPerFrame, 30000u);
  // The 300 bullets are still counted, so it is leaving the window that restores 60 fps, not a
  // thinner field.
  g.enemyAttackCounter[0] = 550;  // outside the window from c = 551
  runBoss5Pattern(0);
  EXPECT_EQ(g.targetFps, 60);
}

TEST_F(Boss5Test, PodsOfPatternTen) {
  startBody();
  g.enemyAttackMode[0] = 10;
  g.enemyAttackCounter[0] = 79;
  // Counter 80 spawns the pods. They have not run yet, so they still show the modes they were
  // spawned with. A pod's own frames hold the attack mode back while it appears.
  runBoss5Pattern(0);
  EXPECT_EQ(g.bossPose, 17);
  int pods = 0;
  for (int s = 0; s < kEnemySlots; ++s) {
    if (g.enemyType[s] != EnemyType::Boss5Pod) continue;
    ++pods;
    // The pod on the right is spawned first and so has the lower slot.
    EXPECT_EQ(g.enemyX[s], pods == 1 ? 7.0f : -7.0f);
    EXPECT_EQ(g.enemyY[s], 7.0f);
    EXPECT_EQ(g.enemyMoveMode[s], 1);
    EXPECT_EQ(g.enemyAttackMode[s], 1);
    EXPECT_EQ(g.enemyParamF0[s], 700.0f);
  }
  EXPECT_EQ(pods, 2);
}

TEST_F(Boss5Test, DeathSequenceClearsTheField) {
  startBody();
  g.enemyPhase[0] = 4;
  g.enemyTimer[0] = 0;
  // An enemy that is no part of the boss shows that the end of the sequence empties the whole
  // table.
  spawnEnemy(1, 2.0f, 2.0f, 0.0f);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[0], 100);
  EXPECT_EQ(g.sndExplosion5, 1);
  frames(119);
  EXPECT_EQ(g.modeClock, StageClearClock);
  EXPECT_EQ(g.bossPresent, 0);
  for (int s = 0; s < kEnemySlots; ++s) EXPECT_EQ(g.enemyType[s], 0) << s;
}

// The hand's tip and aim come from the same chain as its drawing.
TEST_F(Boss5Test, HandTipFollowsTheDrawnChainOnBothSides) {
  startBody();
  // Position and joint angles are all away from zero, so a joint left out of the chain or applied
  // in the wrong order would move the tip.
  g.enemyX[0] = 1.0f;
  g.enemyY[0] = 2.0f;
  g.enemyZ[0] = 0.1f;
  g.enemyRotZ[0] = 170.0f;
  g.enemyRotX[0] = 5.0f;
  g.enemyParamF7[0] = 10.0f;
  g.enemyParamF9[0] = 20.0f;
  for (int side = 0; side < 2; ++side) {
    const int arm = 1 + side;
    const int rod = g.enemyParamI9[arm], hand = g.enemyParamI8[arm];
    g.enemyMoveMode[arm] = 0;  // no pose: the angles stay as set
    g.enemyRotX[arm] = 40.0f;
    g.enemyRotY[rod] = 10.0f;
    g.enemyRotZ[rod] = 115.0f;
    g.enemyRotY[hand] = 110.0f;
    g.enemyAttackMode[hand] = 0;
    rec->clearCalls();
    runBoss5Hand(hand);
    // Only the hand runs after the calls were cleared, and the last transform it sets is kept as
    // its world matrix.
    platform::Matrix world{};
    for (const auto& call : rec->calls())
      if (call.op == platform::CallOp::SetTransform) world = call.matrix;
    // Model point (0, -1.2, 0) is the frame's (0, 0, -3) after upright x 2.5.
    const platform::Vector3 tip = transformPoint(world, 0.0f, -1.2f, 0.0f);
    // The model's origin is the wrist. The stored aim is the heading from there to the tip,
    // measured in the x-y plane.
    const platform::Vector3 wrist = transformPoint(world, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(g.enemyX[hand], tip.x, 1e-4f) << side;
    EXPECT_NEAR(g.enemyY[hand], tip.y, 1e-4f) << side;
    EXPECT_NEAR(g.enemyZ[hand], tip.z, 1e-4f) << side;
    EXPECT_NEAR(g.enemyParamF9[hand], headingTo(wrist.x, wrist.y, tip.x, tip.y), 1e-2f) << side;
  }
}

TEST_F(Boss5Test, ArmPoseTurnsInItsDurationAndEnds) {
  startBody();
  g.bossPose = 5;
  g.bossPoseFrame = 0;
  // Pose 5 lasts 50 frames. The body runs first, then the arms, then the parts in the higher
  // slots, so a part sees what its arm has done in the same frame.
  frames(50);
  EXPECT_NEAR(g.enemyRotX[1], 40.0f, 1e-3f);
  EXPECT_NEAR(g.enemyRotX[2], 90.0f, 1e-3f);
  EXPECT_EQ(g.enemyMoveMode[1], 0);  // pose 5 ends after counter 50
  EXPECT_NEAR(g.enemyParamF9[0], 270.0f, 1e-3f);
  // The parts run after their arm: on counter 50 the arm has already ended
  // the pose, so they stop one step short of its targets.
  const int rod1 = g.enemyParamI9[2];
  // The missing step is the span over 50 frames: 90 / 50 = 1.8 for this rod, 70 / 50 = 1.4 for the
  // hand, and (55 - 10) / 50 = 0.9 for the closing claw.
  EXPECT_NEAR(g.enemyRotY[rod1], 90.0f - 1.8f, 1e-3f);
  EXPECT_NEAR(g.enemyRotY[g.enemyParamI8[1]], 70.0f - 1.4f, 1e-3f);  // hand, side 0
  EXPECT_NEAR(g.enemyRotX[g.enemyParamI7[2]], 55.0f, 1e-3f);  // claw of side 1 stays open
  EXPECT_NEAR(g.enemyRotX[g.enemyParamI7[1]], 10.0f + 0.9f, 1e-3f);  // side 0 closes
}

TEST_F(Boss5Test, RodFastEntryTakesTwentyFramesWhateverTheDuration) {
  startBody();
  g.bossPose = -16;  // 40 frames, rod side 0 at span x 0.05
  g.bossPoseFrame = 0;
  // At 0.05 of the span per frame the turn is complete after 20 frames, half of the pose's 40.
  frames(20);
  const int rod0 = g.enemyParamI9[1];
  EXPECT_NEAR(g.enemyRotY[rod0], 90.0f, 1e-3f);
  const int rod1 = g.enemyParamI9[2];
  // The other rod is only half way at this point, so it must still be more than a degree short of
  // 20.
  EXPECT_LT(g.enemyRotY[rod1], 20.0f - 1.0f);  // side 1 turns over the 40 frames
}

// Before any pose has run the pose duration is 0: a rig part given a pose id
// must not divide its span by it (0 / 0 would turn the joint into NaN).
TEST_F(Boss5Test, PoseTurnWithoutDurationStaysFinite) {
  startBody();
  // The first frame has requested pose 2. Clearing it keeps the body from starting that pose,
  // which would set a duration.
  g.bossPose = 0;
  g.bossPoseDuration = 0;
  for (int arm : {1, 2}) {
    g.enemyRotX[arm] = 90.0f;  // already on pose 2's target: span 0
    g.enemyMoveMode[arm] = 2;
    g.enemyMoveCounter[arm] = 0;
  }
  const int rod = g.enemyParamI9[1];
  // Here the span is 60, so dividing by the zero duration would give infinity. The joint has to
  // arrive at once instead.
  g.enemyRotY[rod] = 30.0f;
  frames(1);
  EXPECT_EQ(g.enemyRotX[1], 90.0f);
  EXPECT_EQ(g.enemyRotX[2], 90.0f);
  EXPECT_EQ(g.enemyRotY[rod], 90.0f);  // a span taken in one frame
}

// The random bursts draw speed before heading, each factor K / 32767 a float.
TEST_F(Boss5Test, SpinningBurstDrawsSpeedThenHeading) {
  const int hand = placeHand(6, 1.0f, 2.0f);
  // The same seed is replayed: four draws are noted, then the generator is reset so that the burst
  // consumes the same ones. The first two bullets use draws 0 and 1, then 2 and 3.
  seedRand15(777);
  std::vector<int> draws;
  for (int i = 0; i < 4; ++i) draws.push_back(rand15());
  seedRand15(777);
  runBoss5HandAttack(hand, 0.0f, 0);
  const std::vector<Shot> shots = liveBullets();
  ASSERT_EQ(shots.size(), 200u);
  // The factor is rounded to float before the multiplication, and the comparison below is exact,
  // so dividing after the product could differ in the last bit. Speeds run from 0.03 to 0.075.
  const float speedFactor = 0.045f / 32767.0f;
  const float headingFactor = 360.0f / 32767.0f;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(shots[i].speed, 0.03f + static_cast<float>(draws[2 * i]) * speedFactor) << i;
    EXPECT_EQ(shots[i].heading, static_cast<float>(draws[2 * i + 1]) * headingFactor) << i;
  }
}

TEST_F(Boss5Test, DeathEndsWithRingThenLargeExplosion) {
  startBody();
  g.enemyPhase[0] = 4;
  g.enemyTimer[0] = 0;
  frames(119);
  // Clears the effects of the earlier frames, so that slot order shows the order in which the last
  // frame spawned its own.
  for (int e = 0; e < kEffectSlots; ++e) g.effectKind[e] = 0;
  frames(1);
  std::vector<std::pair<int, float>> effects;
  for (int e = 0; e < kEffectSlots; ++e)
    if (g.effectKind[e] != 0) effects.push_back({g.effectKind[e], g.effectScale[e]});
  ASSERT_GE(effects.size(), 2u);
  EXPECT_EQ(effects[0].first, EffectKind::DeathRing);
  EXPECT_EQ(effects[1].first, EffectKind::Explosion);
  EXPECT_EQ(effects[1].second, 3.9f);
  EXPECT_EQ(g.sndExplosion4, 1);
}

struct HandCase {
  int mode;
  int difficulty;
  int counter;  // the frame that fires
  int kind;
  int count;
};

class Boss5HandAttack : public Boss5Test, public ::testing::WithParamInterface<HandCase> {};

// Runs to one frame before the volley, wipes the bullets and takes a single step more, so earlier
// volleys do not count. For mode 2 on Normal that is 29 calls, the wipe and the 30th. Comparing
// the total as well shows that no other kind was fired along with it.
TEST_P(Boss5HandAttack, VolleySize) {
  const HandCase& hc = GetParam();
  g.difficulty = hc.difficulty;
  const int hand = placeHand(hc.mode, 1.0f, 2.0f);
  runHandTo(hand, hc.counter - 1, 180.0f, 0);
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
  runHandTo(hand, hc.counter, 180.0f, 0);
  EXPECT_EQ(countBullets(hc.kind), hc.count);
  EXPECT_EQ(static_cast<int>(liveBullets().size()), hc.count);
}

// The firing frame can depend on difficulty too: mode 2 fires 12 needles at counter 30 on Normal
// and 16 at counter 25 on Hard. A count of 0 means the mode stays silent on that frame.
INSTANTIATE_TEST_SUITE_P(
    Modes, Boss5HandAttack,
    ::testing::Values(HandCase{2, 0, 30, BulletKind::Needle, 12},
                      HandCase{2, 1, 25, BulletKind::Needle, 16},
                      HandCase{4, 0, 2, BulletKind::Pellet, 57},
                      HandCase{6, -1, 1, BulletKind::SpinningBullet, 150},
                      HandCase{7, 0, 3, BulletKind::Needle, 6},
                      HandCase{8, 1, 12, BulletKind::LargeBullet, 26},
                      HandCase{10, -1, 2, BulletKind::SpinningBullet, 20},
                      HandCase{13, 0, 100, BulletKind::RingEmitter, 1},
                      HandCase{14, 0, 30, BulletKind::Needle, 14},
                      HandCase{14, 1, 25, BulletKind::Needle, 27},
                      HandCase{15, 1, 70, BulletKind::BurstBall, 8},
                      HandCase{16, -1, 111, BulletKind::Needle, 0},
                      HandCase{16, 0, 111, BulletKind::Needle, 40},
                      HandCase{16, 1, 111, BulletKind::Needle, 50},
                      HandCase{18, 1, 1, BulletKind::SpinningBullet, 270},
                      HandCase{19, 0, 3, BulletKind::Needle, 9},
                      HandCase{20, 1, 90, BulletKind::FanEmitter, 4}));

TEST_F(Boss5Test, HandFanHeadings) {
  // Mode 2 on Normal: pairs at a +- 10i; mode 14 on Hard runs from a - 67 to a + 97.
  const int hand = placeHand(2, 0.0f, 0.0f);
  runHandTo(hand, 30, 180.0f, 0);
  std::vector<Shot> shots = liveBullets();
  ASSERT_EQ(shots.size(), 12u);
  for (int i = 0; i < 6; ++i) {
    // For i = 0 both needles of the pair fly along the aim itself, so the twelve shots cover
    // eleven headings from 130 to 230.
    EXPECT_EQ(shots[2 * i].heading, 180.0f + 10.0f * i);
    EXPECT_EQ(shots[2 * i + 1].heading, 180.0f - 10.0f * i);
    EXPECT_EQ(shots[2 * i].speed, 0.05f);
  }
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
  g.difficulty = Difficulty::Hard;
  // A fresh hand starts from counter 0. The first one is no longer stepped and adds nothing.
  const int hand2 = placeHand(14, 0.0f, 0.0f);
  runHandTo(hand2, 25, 180.0f, 0);
  shots = liveBullets();
  ASSERT_EQ(shots.size(), 27u);
  float low = 1000.0f, high = -1000.0f;
  for (const Shot& sh : shots) {
    low = std::min(low, sh.heading);
    high = std::max(high, sh.heading);
  }
  EXPECT_EQ(low, 180.0f - 67.0f);
  EXPECT_EQ(high, 180.0f + 97.0f);
}

TEST_F(Boss5Test, ChargedOrbAndGlow) {
  startBody();
  // At rest on the field: a glow spawned off it is removed.
  g.enemyMoveMode[0] = 0;
  g.enemyX[0] = 0.0f;
  g.enemyY[0] = 5.0f;
  g.enemyZ[0] = 0.0f;
  // Away from 180, so the orb's heading can be told from one that ignores the body's turn.
  g.enemyRotZ[0] = 200.0f;
  const int hand = g.enemyParamI8[1];
  g.enemyAttackMode[hand] = 3;
  g.enemyAttackCounter[hand] = 0;
  g.enemyAttackMode[1] = 99;  // keep the arm from forwarding
  frames(50);
  EXPECT_EQ(g.sndCharge, 1);
  // Hand and glow know each other: the hand keeps the glow's slot, and the glow keeps the hand's.
  const int glow = g.enemyParamI5[hand];
  ASSERT_EQ(g.enemyType[glow], EnemyType::Boss5ChargeGlow);
  EXPECT_EQ(g.enemyParamI0[glow], hand);
  frames(100);
  EXPECT_NEAR(g.enemyParamF9[glow], 3.5f, 1e-3f);
  EXPECT_EQ(g.enemyMoveMode[glow], 0);
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
  // The orb leaves on frame 183 and the glow is freed in that same frame.
  frames(33);  // hand frame 183
  ASSERT_EQ(countBullets(BulletKind::OrbShot), 1);
  EXPECT_EQ(liveBullets()[0].heading, 200.0f);  // the body's heading, not the aim
  EXPECT_EQ(liveBullets()[0].speed, 0.45f);
  EXPECT_EQ(g.enemyType[glow], 0);
}

TEST_F(Boss5Test, GlowEndsWhenItsHandStops) {
  const int hand = placeHand(3, 0.0f, 0.0f);
  const int glow = spawnEnemy(EnemyType::Boss5ChargeGlow, 0.0f, 0.0f, 0.0f);
  // A full size of 3.5 over 100 frames makes each step 0.035.
  setEnemyParams(glow, 3.5f, 100.0f, 0, 0, 0, 0, 0, 0, 0, 0);
  g.enemyParamI0[glow] = hand;
  runBoss5ChargeGlow(glow);
  EXPECT_EQ(g.enemyType[glow], EnemyType::Boss5ChargeGlow);
  EXPECT_NEAR(g.enemyParamF9[glow], 0.035f, 1e-6f);
  // The glow reads its hand's attack mode on each step and removes itself once the hand has
  // stopped attacking.
  g.enemyAttackMode[hand] = 0;
  runBoss5ChargeGlow(glow);
  EXPECT_EQ(g.enemyType[glow], 0);
}

TEST_F(Boss5Test, CannonSitsOnTheBodyAndFiresItsShotgun) {
  startBody();
  g.enemyX[0] = 0.0f;
  g.enemyY[0] = 5.0f;
  g.enemyZ[0] = 0.0f;
  g.enemyRotZ[0] = 180.0f;
  g.enemyRotX[0] = 0.0f;
  // With the body's sway and joint angles at zero, only its position and its turn of 180 place the
  // cannons, so the two sides must mirror in x.
  g.enemyParamF7[0] = g.enemyParamF8[0] = g.enemyParamF9[0] = 0.0f;
  for (int side = 0; side < 2; ++side) {
    const int cannon = 3 + side;
    runBoss5SideCannon(cannon);
    EXPECT_NEAR(g.enemyX[cannon], side == 0 ? 1.1f : -1.1f, 1e-5f);
    EXPECT_NEAR(g.enemyY[cannon], 5.8f, 1e-5f);
    EXPECT_NEAR(g.enemyZ[cannon], 0.4f, 1e-5f);
  }
  for (int d : {-1, 0, 1}) {
    g.difficulty = d;
    for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
    g.enemyAttackMode[3] = 9;
    // The step raises this to 60, the frame on which the shotgun fires.
    g.enemyAttackCounter[3] = 59;
    runBoss5SideCannon(3);
    EXPECT_EQ(countBullets(BulletKind::SpinningBullet), d == 0 ? 7 : 14) << d;
  }
}

TEST_F(Boss5Test, PodGrowsFiresItsSweepAndVanishes) {
  const int right = spawnEnemyEx(EnemyType::Boss5Pod, 1, 1, 7.0f, 7.0f, 0.0f);
  setEnemyParams(right, 700.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const int left = spawnEnemyEx(EnemyType::Boss5Pod, 1, 1, -7.0f, 7.0f, 0.0f);
  setEnemyParams(left, 700.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  frames(74);
  EXPECT_EQ(g.enemyAttackMode[right], 0);  // withheld while it appears
  EXPECT_EQ(g.enemyHittable[right], 0);
  EXPECT_EQ(countBullets(BulletKind::Needle), 0);
  // The attack begins on frame 75, so frame 79 is its fifth.
  frames(5);  // attack frame 5
  std::vector<Shot> shots = liveBullets();
  ASSERT_EQ(shots.size(), 8u);  // four needles each on Normal
  EXPECT_EQ(shots[0].heading, 100.0f);
  // The right pod has the lower slot and fills the first four shots. The left pod's heading
  // mirrors it: 360 - 100 = 260. Within a volley each needle is 0.005 faster than the one before.
  EXPECT_EQ(shots[4].heading, 260.0f);
  EXPECT_EQ(shots[3].speed, 0.13f + 0.005f * 3.0f);
  frames(1);
  EXPECT_EQ(g.enemyHittable[right], 1);
  EXPECT_EQ(g.enemyHp[right], 5000);
  // Frame 80 has run, so this ends on frame 803, the last one on which the pod exists.
  frames(804 - 80 - 1);
  EXPECT_EQ(g.enemyType[right], EnemyType::Boss5Pod);
  EXPECT_LT(g.enemyParamF8[right], 0.0f);  // drawn mirrored at the end
  frames(1);
  EXPECT_EQ(g.enemyType[right], 0);
}

TEST_F(Boss5Test, PodLeavesWhenTheBodyDies) {
  spawnEnemyAt(0, 50007, 0.0f, 0.0f, 0.0f);  // inert stand-in for the dying body
  g.enemyPhase[0] = 4;
  const int pod = spawnEnemyEx(EnemyType::Boss5Pod, 1, 1, 7.0f, 3.0f, 0.0f);
  setEnemyParams(pod, 700.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // The pod reads the phase in slot 0. Phase 4 switches it to its leaving mode at once, and it is
  // gone on the 26th frame.
  frames(1);
  EXPECT_EQ(g.enemyMoveMode[pod], 100);
  frames(24);
  EXPECT_EQ(g.enemyType[pod], EnemyType::Boss5Pod);
  frames(1);
  EXPECT_EQ(g.enemyType[pod], 0);
}

TEST_F(Boss5Test, PodShotDownScores) {
  const int pod = spawnEnemyEx(EnemyType::Boss5Pod, 1, 1, 7.0f, 3.0f, 0.0f);
  setEnemyParams(pod, 700.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // Past frame 80, from which a pod can be hit.
  frames(100);
  g.enemyHp[pod] = 0;
  g.scoreFactor = 1.5f;
  g.killMultiplier = 2;
  const int before = g.score;
  const int kills = g.killCount;
  frames(1);
  // Unlike a destroyed part of boss 3, a pod shot down also adds to the kill count.
  EXPECT_EQ(g.score - before, 7830);
  EXPECT_EQ(g.killCount, kills + 1);
  EXPECT_EQ(g.enemyType[pod], 0);
  EXPECT_EQ(g.sndExplosion3, 1);
}

}  // namespace
