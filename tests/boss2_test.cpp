/*
 * Plays the second boss through its entrance, both phases, the transformation between them and its
 * death, and checks where its parts are placed and drawn. The body in slot 0 spawns and links its
 * parts on its first frame, and later replaces most of them with arms that spawn hands. Tests
 * reach a state either by running the fight to it or by writing phase, timer and links straight
 * into the table. The whole table is then stepped, so parts in higher slots see what lower slots
 * did in the same frame. The last two tests rebuild the expected matrices and compare them with
 * the recorded world transforms.
 */
#include <gtest/gtest.h>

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

class Boss2Test : public testsupport::EnemyTest {
 protected:
  // Run again by the tests with several cases, so that each case starts from a fresh fight with
  // the same random sequence.
  void SetUp() override {
    RecordingGameTest::SetUp();
    standardFight();
    g.gameMode = GameMode::Stage2;
    seedRand15(7);
  }
  void spawnBoss(int n) {
    spawnEnemyAt(0, EnemyType::Boss2Body, 0.0f, 0.0f, 0.0f);
    frames(n);
  }
  // A body already in phase 2 without parts; its part links point at free
  // slots at the end of the table.
  void phase2Body(int attackMode, int attackCounter) {
    spawnEnemyAt(0, EnemyType::Boss2Body, 0.0f, 4.0f, -1.0f);
    g.enemyPhase[0] = 2;
    // Timer 1000 is well past the 120 frames of the transformation, so the body fights at once and
    // does not try to swap its parts.
    g.enemyTimer[0] = 1000;
    g.enemyHp[0] = 60000;
    g.enemyRotZ[0] = 180.0f;
    g.enemyHittable[0] = 1;
    g.enemyAttackMode[0] = attackMode;
    g.enemyAttackCounter[0] = attackCounter;
    // A link left at 0 would name the body's own slot, so the three links are set to an empty one.
    g.enemyParamI3[0] = g.enemyParamI4[0] = g.enemyParamI5[0] = 38;
  }
};

TEST_F(Boss2Test, FirstFrameSpawnsLinksAndSidesTheParts) {
  spawnBoss(1);
  // I9 down to I5 name slots 1 to 5, while I2 and I1 name the fins in 6 and 7. I4 and I3 are left
  // out here because they later name the arms. A side of -1 marks the single centre gun, which has
  // none to check.
  const struct {
    int link, type, side;
  } parts[] = {
      {g.enemyParamI9[0], EnemyType::Boss2TurretA, 0}, {g.enemyParamI8[0], EnemyType::Boss2TurretA, 1},
      {g.enemyParamI7[0], EnemyType::Boss2TurretB, 0}, {g.enemyParamI6[0], EnemyType::Boss2TurretB, 1},
      {g.enemyParamI5[0], EnemyType::Boss2CenterGun, -1}, {g.enemyParamI2[0], EnemyType::Boss2Fin, 0},
      {g.enemyParamI1[0], EnemyType::Boss2Fin, 1},
  };
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(parts[i].link, i + 1);
    EXPECT_EQ(g.enemyType[parts[i].link], parts[i].type) << i;
    if (parts[i].side >= 0) {
      EXPECT_EQ(g.enemyParamI0[parts[i].link], parts[i].side) << i;
    }
  }
  EXPECT_EQ(g.bossPresent, 2);
  EXPECT_EQ(g.enemyHp[0], 190000);
  EXPECT_EQ(g.bossHpMax, 190000);
  EXPECT_EQ(g.enemyHp[1], 21000);
  EXPECT_EQ(g.enemyHp[3], 36000);
  EXPECT_EQ(g.enemyHittable[0], 0);
  // The glide from (-20, 20) takes its first step on the first frame.
  EXPECT_FLOAT_EQ(g.enemyParamF9[0], -20.0f);
  EXPECT_FLOAT_EQ(g.enemyParamF8[0], 20.0f);
  // The glide covers the 15 units from -16 to -1 in 200 frames, which is 0.075 a frame.
  EXPECT_FLOAT_EQ(g.enemyZ[0], -16.0f + 0.075f);
  // The turn has not begun yet. Its 51 steps of 1.2 degrees add up to 61.2, which is why it ends
  // at 1.2 and not at 0.
  EXPECT_FLOAT_EQ(g.enemyRotY[0], -60.0f);
}

TEST_F(Boss2Test, EntranceGlidesInAndBecomesHittableAtFrame380) {
  spawnBoss(200);
  EXPECT_NEAR(g.enemyX[0], 0.0f, 1e-3f);
  EXPECT_NEAR(g.enemyY[0], 2.0f, 1e-3f);
  EXPECT_NEAR(g.enemyZ[0], -1.0f, 1e-3f);
  // The turn runs 51 frames and so overshoots 0 by one step.
  EXPECT_NEAR(g.enemyRotY[0], 1.2f, 1e-3f);
  EXPECT_NEAR(g.enemyRotX[0], 1.2f, 1e-3f);
  // The frames add up: 200 + 130 reaches 330, where the rise to y = 5 is over, and 49 more stop at
  // 379, one before the fight opens.
  frames(130);
  EXPECT_NEAR(g.enemyY[0], 5.0f, 1e-3f);
  EXPECT_EQ(g.enemyMoveMode[0], 0);
  frames(49);
  EXPECT_EQ(g.enemyHittable[0], 0);
  frames(1);
  EXPECT_EQ(g.enemyHittable[0], 1);
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(g.enemyHittable[s], 1) << s;
  // The centre gun stays closed when the four turrets open. It waits until both A turrets are
  // gone.
  EXPECT_EQ(g.enemyHittable[5], 0);
  EXPECT_EQ(g.enemyMoveMode[0], 2);
}

TEST_F(Boss2Test, PhaseOneEndPaysOnlyForTheHpEnd) {
  const struct {
    // The hit-point end includes 70000 itself, while 70001 needs the timer to end the phase. The
    // bonus is 10000 times the multiplier, and a multiplier above 1 leaves one mark even when the
    // phase timed out and paid nothing.
    int hp, phaseTimer, multiplier, score, marks;
  } cases[] = {
      {70000, 100, 1, 10000, 0},
      {70000, 100, 2, 20000, 1},
      {70001, 19999, 1, 0, 0},
      {70001, 19999, 4, 0, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    spawnBoss(1);
    g.enemyHp[0] = c.hp;
    g.bossPhaseTimer = c.phaseTimer;
    g.killMultiplier = c.multiplier;
    frames(1);
    EXPECT_EQ(g.score, c.score) << c.hp << " x" << c.multiplier;
    EXPECT_EQ(countEffects(EffectKind::MultiplierMark2) + countEffects(EffectKind::MultiplierMark4),
              c.marks);
    EXPECT_EQ(g.enemyPhase[0], 2);
    EXPECT_EQ(g.enemyTimer[0], 0);
    EXPECT_EQ(g.killMultiplier, 1);
    // The turrets and the centre gun are silenced and closed at once, so they cannot fire or be
    // hit during the transformation.
    for (int s = 1; s <= 5; ++s) {
      EXPECT_EQ(g.enemyHittable[s], 0);
      EXPECT_EQ(g.enemyAttackMode[s], 0);
    }
  }
}

TEST_F(Boss2Test, TransformationSwapsTurretsAndFinsForArmsWithHands) {
  spawnBoss(1);
  g.enemyHp[0] = 1;  // ends phase 1 on the next frame
  frames(1);
  ASSERT_EQ(g.enemyPhase[0], 2);
  // The phase change resets the timer to 0, and 119 more frames bring the swap to its end.
  frames(119);
  EXPECT_EQ(g.enemyAttackMode[0], 0);
  EXPECT_EQ(g.sndExplosion5, 1);
  const int arm0 = g.enemyParamI4[0], arm1 = g.enemyParamI3[0];
  EXPECT_EQ(g.enemyType[arm0], EnemyType::Boss2Arm);
  EXPECT_EQ(g.enemyType[arm1], EnemyType::Boss2Arm);
  EXPECT_EQ(g.enemyParamI0[arm0], 0);
  EXPECT_EQ(g.enemyParamI0[arm1], 1);
  for (int arm : {arm0, arm1}) {
    // Arm and hand name each other through the same parameter, so either can find its partner.
    const int hand = g.enemyParamI9[arm];
    EXPECT_EQ(g.enemyType[hand], EnemyType::Boss2Hand);
    EXPECT_EQ(g.enemyParamI9[hand], arm);
  }
  // The centre gun is the one part of phase 1 that survives the swap, still in its old slot.
  EXPECT_EQ(g.enemyType[5], EnemyType::Boss2CenterGun);
  int turrets = 0, fins = 0;
  for (int s = 0; s < kEnemySlots; ++s) {
    turrets += g.enemyType[s] == EnemyType::Boss2TurretA || g.enemyType[s] == EnemyType::Boss2TurretB;
    fins += g.enemyType[s] == EnemyType::Boss2Fin;
  }
  EXPECT_EQ(turrets, 0);
  EXPECT_EQ(fins, 0);
  // 11 double bursts during the transformation, four turrets at its end.
  EXPECT_EQ(countEffects(EffectKind::MeshExplosion), 26);
}

TEST_F(Boss2Test, DestroyedTurretAPaysAndArmsItsSibling) {
  spawnBoss(380);
  // Leaves only the turret's own points in the score.
  g.score = 0;
  g.enemyHp[1] = 0;
  frames(1);
  EXPECT_EQ(g.enemyType[1], 0);
  EXPECT_EQ(g.score, 25570);
  EXPECT_EQ(g.killCount, 0);
  EXPECT_EQ(g.sndExplosion5, 1);
  EXPECT_EQ(g.enemyParamI1[2], 1);  // the sibling runs later in the same pass
  EXPECT_EQ(g.enemyParamI9[5], 0);  // the centre gun waits for both
  g.enemyHp[2] = 0;
  // The gun's slot comes after both turrets, so it learns of the second loss in the frame in which
  // it happens.
  frames(1);
  EXPECT_EQ(g.enemyParamI9[5], 1);
}

TEST_F(Boss2Test, OrbFliesToTheSpecialPointAndEndsOnItsLastFrame) {
  const int orb = spawnEnemyEx(EnemyType::Boss2Orb, 1, 1, 2.0f, -1.0f, 4.0f);
  // The first three parameters are the target x, the target y and the flight time: from (2, -1, 4)
  // to (0, 3, 0) in 50 frames.
  setEnemyParams(orb, 0.0f, 3.0f, 50.0f, 0, 0, 0, 0, 0, 0, 0);
  frames(49);
  EXPECT_EQ(g.enemyType[orb], EnemyType::Boss2Orb);
  frames(1);
  EXPECT_EQ(g.enemyType[orb], 0);
  // Freeing the slot clears only its type, so the final position can still be read.
  EXPECT_NEAR(g.enemyX[orb], 0.0f, 1e-4f);
  EXPECT_NEAR(g.enemyY[orb], 3.0f, 1e-4f);
  EXPECT_NEAR(g.enemyZ[orb], 0.0f, 1e-4f);
  EXPECT_NEAR(g.enemyParamF5[orb], 0.1f, 1e-4f);
}

TEST_F(Boss2Test, SpecialsStartFromTheFixedPoint) {
  const struct {
    // The pose selects the special: a vortex, a homing orb or rings of large bullets, and pose 3
    // starts none of these. Difficulty 1 raises the bullets from 150 to 240.
    int pose, difficulty, largeBullets, orbs, vortices;
  } cases[] = {
      {0, 0, 0, 0, 1},
      {1, 0, 0, 1, 0},
      {2, 0, 3 * 50, 0, 0},
      {2, 1, 4 * 60, 0, 0},
      {3, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    g.difficulty = c.difficulty;
    // The special starts when the attack counter reaches 250, so it is set one short.
    phase2Body(6, 249);
    g.bossPose = c.pose;
    frames(1);
    EXPECT_EQ(countBullets(BulletKind::LargeBullet), c.largeBullets) << c.pose;
    EXPECT_EQ(countBullets(BulletKind::HomingOrb), c.orbs) << c.pose;
    EXPECT_EQ(countEffects(EffectKind::Vortex), c.vortices) << c.pose;
    for (int i = 0; i < kBulletSlots; ++i) {
      if (g.bulletKind[i] != BulletKind::HomingOrb) continue;
      EXPECT_FLOAT_EQ(g.bulletX[i], 0.0f);
      EXPECT_FLOAT_EQ(g.bulletY[i], 3.0f);
      EXPECT_FLOAT_EQ(g.bulletHeading[i], headingTo(0.0f, 3.0f, g.playerX, g.playerY));
      EXPECT_FLOAT_EQ(g.bulletSpeed[i], 0.02f);
      // The bullet holds only an index. Its extra parameters live in the link record that the
      // index names.
      EXPECT_FLOAT_EQ(g.bulletLinks[g.bulletLink[i]].params[0].f, 100.0f);
    }
    const int move = g.enemyMoveMode[0];
    EXPECT_TRUE(move == 2 || move == -2 || move == -6) << move;
  }
}

TEST_F(Boss2Test, PhaseTwoTimeOutKillsWithoutPointsAndClearsVortices) {
  phase2Body(0, 0);
  spawnEffect(EffectKind::Vortex, 0.0f, 0.0f, 3.0f, 0.0f);
  spawnEnemyBullet(0.0f, 0.0f, 0.0f, 180.0f, 0.1f, BulletKind::Needle);
  // The vortex, the needle and this fighter are there to be cleared. The first two go on the frame
  // the phase ends, while the fighter has to be gone only once the death has played out.
  spawnEnemy(EnemyType::Fighter, 5.0f, 5.0f, 0.0f);
  g.bossPhaseTimer = 15499;
  frames(1);
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.enemyPhase[0], 3);
  EXPECT_EQ(countEffects(EffectKind::Vortex), 0);
  EXPECT_EQ(countBullets(BulletKind::Needle), 0);
  frames(119);
  EXPECT_EQ(g.enemyType[0], EnemyType::Boss2Body);
  frames(1);
  for (int s = 0; s < kEnemySlots; ++s) EXPECT_EQ(g.enemyType[s], 0) << s;
  EXPECT_EQ(g.bossPresent, 0);
  EXPECT_EQ(g.sndExplosion4, 1);
  EXPECT_EQ(g.modeClock, StageClearClock);
  EXPECT_EQ(countEffects(EffectKind::DeathRing), 1);
}

TEST_F(Boss2Test, PatternPickOf32767LeavesTheBodySilent) {
  phase2Body(5, 799);
  // Find a seed whose next draw is 32767 for the pick at c = 800.
  uint32_t seed = 0;
  // Each trial draw uses up the number it tests, so the found seed is set again below to make
  // 32767 the next draw.
  for (;; ++seed) {
    seedRand15(seed);
    if (rand15() == 32767) break;
  }
  seedRand15(seed);
  // This body has no other parts to draw random numbers first, so the pick gets the prepared
  // value. It lands on mode 7, in which neither darts nor needles are fired.
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[0], 7);
  EXPECT_EQ(countBullets(BulletKind::DartB) + countBullets(BulletKind::Needle), 0);
}

TEST_F(Boss2Test, PartsSitOnTheTiltedBodyAsTheyAreDrawn) {
  spawnBoss(160);  // mid-turn: the body's Y and X angles are off zero
  // Non-zero angles of their own expose a wrong order of rotations, which would not show with
  // angles of zero.
  g.enemyRotZ[1] = 200.0f;
  g.enemyRotX[1] = 10.0f;
  g.enemyRotZ[4] = 30.0f;
  g.enemyRotX[4] = -15.0f;
  rec->clearCalls();
  frames(1);
  ASSERT_NE(g.enemyRotY[0], 0.0f);
  ASSERT_NE(g.enemyRotX[0], 0.0f);
  // Built after the frame, because the body moves first and its parts are placed with its new
  // position and angles.
  const Matrix body = bodyFrame();
  const Matrix up = rotX(90.0f);
  const float bz = g.enemyRotZ[0];

  const struct {
    int slot;
    Point offset;
  } turrets[] = {{1, {-3.5f, -2.0f, 0.1f}},
                 {2, {3.5f, -2.0f, 0.1f}},
                 {3, {-3.0f, 0.7f, 0.0f}},
                 {4, {3.0f, 0.7f, 0.0f}}};
  // The position kept in the table must match the drawn one, so the offset is carried through the
  // body's full tilt.
  for (const auto& t : turrets) expectAt(t.slot, apply(body, t.offset));

  const std::vector<Matrix> world = worldTransforms(rec);
  // One body, four turrets, one gun and two fins drawn twice each, half a turn apart, make ten.
  ASSERT_EQ(world.size(), 10u);
  auto turret = [&](int slot, float scale, float ownZ, float yTurn, Point o) {
    // The factors stand in the order they are applied: the turret is scaled and turned about its
    // own centre, then moved to its place on the body, and only then carried along by the body.
    // Moving it before the turns would swing it round the body.
    return product({up, scaling(scale), rotZ(ownZ), rotY(yTurn), rotX(g.enemyRotX[slot]),
                    translation(o.x, o.y, o.z), body});
  };
  auto fin = [&](int slot, float k, float ox) {
    return product({up, scaling(1.0f, 2.0f, 1.7f), rotZ(k + g.enemyRotZ[slot]),
                    rotY(g.enemyRotY[slot]), rotX(g.enemyRotX[slot]),
                    translation(ox, -1.3f, -0.1f), body});
  };
  const struct {
    const char* what;
    Matrix want;
  } draws[] = {
      {"body", product({up, scaling(6.0f, 6.0f, 8.0f), body})},
      // TurretA turns relative to the body, TurretB by its own angle.
      {"turretA 0", turret(1, 1.5f, g.enemyRotZ[1] - bz, -20.0f, turrets[0].offset)},
      {"turretA 1", turret(2, 1.5f, g.enemyRotZ[2] - bz, 20.0f, turrets[1].offset)},
      {"turretB 0", turret(3, 0.8f, g.enemyRotZ[3], -20.0f, turrets[2].offset)},
      {"turretB 1", turret(4, 0.8f, g.enemyRotZ[4], 20.0f, turrets[3].offset)},
      {"centre gun", product({up, scaling(1.3f), rotZ(g.enemyRotZ[5] - bz), rotY(g.enemyRotY[5]),
                              rotX(g.enemyRotX[5]), translation(0.0f, -0.5f, 1.0f), body})},
      {"fin 0 k0", fin(6, 0.0f, 1.5f)},
      {"fin 0 k180", fin(6, 180.0f, 1.5f)},
      {"fin 1 k0", fin(7, 0.0f, -1.5f)},
      {"fin 1 k180", fin(7, 180.0f, -1.5f)},
  };
  for (size_t i = 0; i < world.size(); ++i) expectMatrix(world[i], draws[i].want, draws[i].what);
}

TEST_F(Boss2Test, HandTipFollowsTheArmChainOnATiltedBody) {
  spawnEnemyAt(0, EnemyType::Boss2Body, 1.0f, 4.0f, -1.0f);
  g.enemyPhase[0] = 2;
  g.enemyTimer[0] = 1000;
  g.enemyHp[0] = 60000;
  g.enemyRotY[0] = 25.0f;
  g.enemyRotZ[0] = 170.0f;
  g.enemyRotX[0] = -35.0f;
  g.enemyParamI5[0] = 38;
  const int arm0 = spawnEnemy(EnemyType::Boss2Arm, 0.0f, 0.0f, 0.0f);
  const int arm1 = spawnEnemy(EnemyType::Boss2Arm, 0.0f, 0.0f, 0.0f);
  g.enemyParamI4[0] = arm0;
  g.enemyParamI3[0] = arm1;
  g.enemyParamI0[arm0] = 0;
  g.enemyParamI0[arm1] = 1;
  frames(1);  // the arms spawn their hands
  const int hand0 = g.enemyParamI9[arm0], hand1 = g.enemyParamI9[arm1];
  ASSERT_EQ(g.enemyType[hand0], EnemyType::Boss2Hand);
  // The hands must come after both arms in the table. That fixes the order of the draws below as
  // body, two arms, two hands.
  ASSERT_GT(hand0, arm1);
  ASSERT_EQ(hand1, hand0 + 1);

  const struct {
    int arm, hand, armMode;
    // The sign mirrors the second arm: it flips the sideways offset and the Y and Z turns, but not
    // the X turn.
    float s, handY, handZ, handX;
  } cases[] = {{arm0, hand0, 3, 1.0f, 15.0f, -20.0f, 40.0f},
               {arm1, hand1, 6, -1.0f, -10.0f, 30.0f, 70.0f}};
  for (const auto& c : cases) {
    g.enemyMoveMode[c.arm] = c.armMode;  // held open: exact angles every frame
    g.enemyMoveMode[c.hand] = 1;         // turns X only, after its placement
    g.enemyRotY[c.hand] = c.handY;
    g.enemyRotZ[c.hand] = c.handZ;
    g.enemyRotX[c.hand] = c.handX;
  }
  rec->clearCalls();
  frames(1);
  const Matrix body = bodyFrame();
  const std::vector<Matrix> world = worldTransforms(rec);
  ASSERT_EQ(world.size(), 5u);
  expectMatrix(world[0], product({rotX(90.0f), scaling(6.0f, 6.0f, 8.0f), body}), "body");
  for (size_t i = 0; i < 2; ++i) {
    const auto& c = cases[i];
    // Read after the frame, since both the drawing and the tip use the arm's angles of this frame.
    const float ax = g.enemyRotX[c.arm], ay = g.enemyRotY[c.arm], az = g.enemyRotZ[c.arm];
    ASSERT_NE(ax, 0.0f);
    const Matrix armFrame = product({rotZ(c.s * az), rotY(c.s * ay), rotX(ax),
                                     translation(1.5f * c.s, 0.1f, 0.25f), body});
    // The tip is placed with the hand's angles from before this frame's turn.
    const Matrix tipFrame = product({rotY(c.handY), rotZ(c.handZ), rotX(c.handX),
                                     translation(0.0f, -3.0f, 0.0f), armFrame});
    // The hand turns about a point 3 below the arm's origin, and its tip lies 3 above that point.
    // With all hand angles at zero the two cancel and the tip sits on the arm's origin.
    expectAt(c.hand, apply(tipFrame, {0.0f, 3.0f, 0.0f}));
    EXPECT_FLOAT_EQ(g.enemyRotX[c.hand], c.handX + 0.425f);
    expectMatrix(world[1 + i], product({rotX(90.0f), scaling(0.2f, 1.5f, 0.2f), armFrame}), "arm");
    // Unlike the tip, the drawn hand uses its angles after this frame's turn of 0.425 degrees, so
    // the two lag by one step.
    expectMatrix(world[3 + i],
                 product({rotX(90.0f), scaling(3.4f, 2.5f, 3.4f), rotY(g.enemyRotY[c.hand]),
                          rotZ(g.enemyRotZ[c.hand]), rotX(g.enemyRotX[c.hand]),
                          translation(0.0f, -3.0f, 0.0f), armFrame}),
                 "hand");
  }
}

}  // namespace
