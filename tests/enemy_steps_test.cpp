/*
 * Exercises the shared per-enemy step functions by writing slots of the global state g, calling
 * one function and reading g back. Drawing is checked through rec, which records the device calls
 * so that their order, materials, textures and meshes can be compared. Since g outlives a single
 * call, a case that counts effects or bullets runs SetUp() again first, and a slot freed by one
 * call has to be placed again before the next. The sections follow an enemy's life: bounds and
 * fire tier, shots and kills, leaving, drawing, the boss's end, and finally the pass over the
 * slots.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemies.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"
#include "tests/support/game_fixture.h"

using platform::CallOp;
using platform::Material;
using platform::RecordedCall;

namespace {

// Adds slot, effect, call-list and model helpers to the recording fixture. The tests reach the
// state through g, so two slots set up in one test live side by side in the same tables.
class EnemyStepsTest : public testsupport::RecordingGameTest {
 protected:
  // The base set-up runs first, then the upright matrix is built; the world matrix test and the
  // last test depend on it. Several tests call this again inside a loop to start a case from fresh
  // state.
  void SetUp() override {
    RecordingGameTest::SetUp();
    buildUprightMatrix();
  }

  // A slot occupied by a test type at (x, y, z).
  int place(int slot, float x, float y, float z = 0.0f) {
    // Writes type, position and phase and nothing else. Timer, hit points, rotation, hittable and
    // flash keep their former values, so a test that places the same slot twice carries them over
    // and must set the ones it relies on.
    g.enemyType[slot] = EnemyType::Fighter;
    g.enemyX[slot] = x;
    g.enemyY[slot] = y;
    g.enemyZ[slot] = z;
    g.enemyPhase[slot] = 1;
    return slot;
  }

  // The effects alive of one kind, in slot order.
  static std::vector<int> effectsOfKind(int kind) {
    // Slot order doubles as creation order where a test starts with an empty effect table: a lower
    // index then means the effect was spawned earlier.
    std::vector<int> out;
    for (int i = 0; i < kEffectSlots; ++i)
      if (g.effectKind[i] == kind) out.push_back(i);
    return out;
  }

  // Filters the recording by operation but keeps its order, so entry i of the materials, textures
  // and subsets belongs to subset i.
  std::vector<RecordedCall> callsOf(CallOp op) const {
    std::vector<RecordedCall> out;
    for (const auto& c : rec->calls())
      if (c.op == op) out.push_back(c);
    return out;
  }

  // A two-material model, subset 1 textured.
  void makeModel() {
    // The loaded mesh and the draw mesh are two different objects, so the object recorded with
    // DrawSubset tells which one was drawn. The materials differ in their channels and alphas, so
    // a mixed-up channel or a lost alpha shows in a comparison.
    fakeModel(model, mesh, 2);
    model.mesh = &loaded;
    model.drawMesh = &mesh;
    model.materials[0].diffuse = {0.2f, 0.4f, 0.6f, 0.7f};
    model.materials[0].ambient = {0.2f, 0.4f, 0.6f, 0.7f};
    model.materials[0].specular = {0.1f, 0.1f, 0.1f, 1.0f};
    model.materials[0].emissive = {0.0f, 0.8f, 0.2f, 0.5f};
    model.materials[0].power = 12.0f;
    model.materials[1].diffuse = {0.9f, 0.9f, 0.9f, 1.0f};
    model.textures[1] = &picture;
  }

  MeshRecord model;
  platform::Mesh mesh;
  platform::Mesh loaded;
  platform::Texture picture;
  MeshRecord many;
  platform::Mesh big;
};

// Exact comparison is intended: expected colours are either plain copies or come from the same
// single multiplication by 0.5, so no tolerance is needed.
bool sameColor(const platform::ColorValue& a, const platform::ColorValue& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool sameMaterial(const Material& a, const Material& b) {
  return sameColor(a.diffuse, b.diffuse) && sameColor(a.ambient, b.ambient) &&
         sameColor(a.specular, b.specular) && sameColor(a.emissive, b.emissive) &&
         a.power == b.power;
}

// The hit tint: red goes to full, green and blue are halved, alpha is kept. For example {0.2, 0.4,
// 0.6, 0.7} becomes {1.0, 0.2, 0.3, 0.7}.
platform::ColorValue tintOf(platform::ColorValue c) { return {1.0f, c.g * 0.5f, c.b * 0.5f, c.a}; }

// ---- offScreenRemoval, hittableBox, playerBoxGuard, fireTier ------------------------------

TEST_F(EnemyStepsTest, OffScreenRemovalFromTimer50WithInclusiveBounds) {
  // Removal needs both a timer of at least 50 and a coordinate at or past the limit on either
  // axis. At timer 49, x = 12 still stays, which gives enemies that enter from outside time to
  // arrive; at timer 50, x = 10.0 is already out while 9.99 is in.
  struct Case {
    int timer;
    float x, y;
    bool freed;
  } cases[] = {
      {49, 12.0f, 0.0f, false},  {50, 10.0f, 0.0f, true},  {50, -10.0f, 0.0f, true},
      {50, 0.0f, 10.0f, true},   {50, 0.0f, -10.0f, true}, {50, 9.99f, -9.99f, false},
      {400, 0.0f, 0.0f, false},  {51, -30.0f, 30.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer " << c.timer << " at " << c.x << "," << c.y);
    place(3, c.x, c.y);
    g.enemyTimer[3] = c.timer;
    g.enemyHittable[3] = 1;
    offScreenRemoval(3, 10.0f);
    EXPECT_EQ(g.enemyType[3], c.freed ? 0 : EnemyType::Fighter);
    EXPECT_EQ(g.enemyHittable[3], 1);  // the plain form leaves it
    // The first call may have freed the slot, so it is placed again. The timer and the hittable
    // flag of 1 carry over from above.
    place(3, c.x, c.y);
    // With the third argument true a removal also clears the hittable flag; an enemy that stays
    // keeps it.
    offScreenRemoval(3, 10.0f, true);
    EXPECT_EQ(g.enemyHittable[3], c.freed ? 0 : 1);
  }
  // Leaving the field is not a kill, so neither score nor kill count moves.
  EXPECT_EQ(g.score, 0);
  EXPECT_EQ(g.killCount, 0);
}

TEST_F(EnemyStepsTest, HittableBoxIsInclusive) {
  struct Case {
    float x, y;
    int hittable;
  } cases[] = {{9.0f, -9.0f, 1}, {-9.0f, 9.0f, 1}, {0.0f, 0.0f, 1},
               {9.001f, 0.0f, 0}, {0.0f, -9.001f, 0}, {20.0f, 20.0f, 0}};
  for (const Case& c : cases) {
    place(2, c.x, c.y);
    // Starts from the opposite value, so the function has to write the flag in both directions:
    // set it inside the box and clear it outside.
    g.enemyHittable[2] = 1 - c.hittable;
    hittableBox(2, 9.0f);
    EXPECT_EQ(g.enemyHittable[2], c.hittable) << c.x << "," << c.y;
  }
}

TEST_F(EnemyStepsTest, PlayerBoxGuardHasStrictBounds) {
  // With the player at (1, -2) and a half size of 1.25 the box runs from -0.25 to 2.25 in x and
  // from -3.25 to -0.75 in y. Those edges are exact in binary, so the cases that lie on them
  // really test that an edge counts as outside.
  g.playerX = 1.0f;
  g.playerY = -2.0f;
  struct Case {
    float x, y;
    bool guarded;
  } cases[] = {{1.0f, -2.0f, true},   {2.2f, -0.8f, true},   {2.25f, -2.0f, false},
               {-0.25f, -2.0f, false}, {1.0f, -0.75f, false}, {1.0f, -3.25f, false},
               {-0.24f, -3.24f, true}};
  for (const Case& c : cases) {
    place(4, c.x, c.y);
    EXPECT_EQ(playerBoxGuard(4, 1.25f), c.guarded) << c.x << "," << c.y;
  }
}

TEST_F(EnemyStepsTest, FireTierRowsCoverTiersMinusOneToSixOnly) {
  struct Case {
    int mode, difficulty, tier;
    bool inTable;
  } cases[] = {{1, -1, -1, true}, {0, 0, 0, true}, {4, 1, 6, true}, {5, 1, 7, false},
               {-2, 0, -2, false}, {6, 1, 8, false}, {1000000, 2, 1000004, false}};
  // The tier is gameMode + 2 * difficulty: mode 4 with difficulty 1 gives 6, mode 1 with
  // difficulty -1 gives -1. Tables have a row for tiers -1 to 6, found at tier + 1, hence rows 0
  // to 7.
  for (const Case& c : cases) {
    g.gameMode = c.mode;
    g.difficulty = c.difficulty;
    EXPECT_EQ(fireTier(), c.tier);
    // A marker value shows that the index is left untouched when the tier has no row; a caller
    // must test the return value before using it.
    int index = -99;
    EXPECT_EQ(fireTierIndex(&index), c.inTable);
    if (c.inTable) EXPECT_EQ(index, c.tier + 1);
    else EXPECT_EQ(index, -99);
  }
}

// ---- enemyShotTests, killSequence ------------------------------------------------------

TEST_F(EnemyStepsTest, ShotTestsClearMarksAndHitTheExtraCircles) {
  // With no shot in play the call still clears both hit marks and leaves the hit points alone, so
  // the marks describe the current frame's tests.
  place(6, 0.0f, 0.0f);
  g.enemyHittable[6] = 1;
  g.enemyHp[6] = 1000;
  g.enemyHitMarkA[6] = 1;
  g.enemyHitMarkB[6] = 1;
  enemyShotTests(6, 0.5f);
  EXPECT_EQ(g.enemyHitMarkA[6], 0);
  EXPECT_EQ(g.enemyHitMarkB[6], 0);
  EXPECT_EQ(g.enemyHp[6], 1000);

  // Two class-1 shots, one far in the last slot on the extra circle, one on the centre.
  for (int shot : {0, 511}) {
    g.shotKind[shot] = 1;
    g.shotAge[shot] = 1;
    g.shotHitClass[shot] = 1;
    g.shotDamage[shot] = 30;
    g.shotHalfWidth[shot] = 0.1f;
  }
  // Both shots lie 0.2 from the centre of their circle, inside its radius of 0.5. Shot 511 is far
  // from the enemy's own circle, so its hit can come only from the extra one.
  g.shotX[0] = 0.2f;
  g.shotY[0] = 0.0f;
  g.shotX[511] = 4.0f;
  g.shotY[511] = 3.0f;
  const HitCircle extra[] = {{4.0f, 3.2f, 0.5f}};
  enemyShotTests(6, 0.5f, extra, 1);
  // Both hits count in the same call: 1000 - 2 * 30 = 940. The flash value 100 is the one that
  // starts the tinted drawing tested further down, and both shots are used up.
  EXPECT_EQ(g.enemyHp[6], 940);
  EXPECT_EQ(g.enemyHitFlash[6], 100);
  EXPECT_EQ(g.shotKind[0], 0);
  EXPECT_EQ(g.shotKind[511], 0);
}

TEST_F(EnemyStepsTest, KillSequenceScoresMarksCountsAndFrees) {
  struct Case {
    int multiplier;
    int markKind;  // 0: none
  } cases[] = {{1, 0},
               {2, EffectKind::MultiplierMark2},
               {4, EffectKind::MultiplierMark4},
               {6, EffectKind::MultiplierMark6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    // A fresh state per case, because the effects and the sound request of the previous kill would
    // otherwise be counted again.
    SetUp();
    place(8, 2.5f, -3.0f, 0.75f);
    g.enemyHittable[8] = 1;
    g.killMultiplier = c.multiplier;
    g.scoreFactor = 1.5f;
    g.score = 100;
    g.killCount = 7;
    killSequence(8, 300, &g.sndExplosion3, 1.4f);
    // 300 points times the factor 1.5 give 450, then the multiplier applies: at 4 the score goes
    // from 100 to 1900.
    EXPECT_EQ(g.score, 100 + c.multiplier * 450);
    EXPECT_EQ(g.killCount, 8);
    EXPECT_EQ(g.enemyType[8], 0);
    EXPECT_EQ(g.enemyHittable[8], 0);
    EXPECT_EQ(g.sndExplosion3, 1);
    const auto booms = effectsOfKind(EffectKind::Explosion);
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(g.effectScale[booms[0]], 1.4f);
    EXPECT_EQ(g.effectX[booms[0]], 2.5f);
    EXPECT_EQ(g.effectY[booms[0]], -3.0f);
    EXPECT_EQ(g.effectZ[booms[0]], 0.75f);
    int marks = 0;
    for (int kind : {EffectKind::MultiplierMark2, EffectKind::MultiplierMark4,
                     EffectKind::MultiplierMark6})
      marks += static_cast<int>(effectsOfKind(kind).size());
    EXPECT_EQ(marks, c.markKind ? 1 : 0);
    if (c.markKind) {
      const auto mark = effectsOfKind(c.markKind);
      ASSERT_EQ(mark.size(), 1u);
      EXPECT_LT(mark[0], booms[0]);  // the mark comes first
      EXPECT_EQ(g.effectX[mark[0]], 2.5f);
      EXPECT_EQ(g.effectY[mark[0]], -3.0f);
      // The mark takes the enemy's x and y but a fixed z of 1.0, while the explosion above keeps
      // the enemy's own z of 0.75.
      EXPECT_EQ(g.effectZ[mark[0]], 1.0f);
    }
  }
}

TEST_F(EnemyStepsTest, KillScoreIsTheSinglePrecisionProductTruncated) {
  // 6 x 0.7f = 4.20000029f; x 150 = 630.000061f -> 630. 2 x 1.1f x 15 = 33.0000019f -> 33.
  struct Case {
    int multiplier;
    float factor;
    int points, gained;
  } cases[] = {{6, 0.7f, 150, 630}, {2, 1.1f, 15, 33}, {1, 0.3f, 10, 3}, {6, 0.0f, 900, 0}};
  for (const Case& c : cases) {
    // The slot is placed again for each case because the kill frees it. A null sound pointer is
    // accepted and means that no sound is requested.
    place(1, 0.0f, 0.0f);
    g.score = 0;
    g.killMultiplier = c.multiplier;
    g.scoreFactor = c.factor;
    killSequence(1, c.points, nullptr, 1.0f);
    EXPECT_EQ(g.score, c.gained) << c.multiplier << " x " << c.factor << " x " << c.points;
  }
}

TEST_F(EnemyStepsTest, ScoreStopsAtTheTopInsteadOfWrapping) {
  place(1, 0.0f, 0.0f);
  // Leaves room for 647 points while the kill is worth 6 * 2 * 100000 = 1200000. The sum would
  // pass the largest 32-bit signed value, so the score must stop at 2147483647 and not turn
  // negative.
  g.score = 2147483000;
  g.killMultiplier = 6;
  g.scoreFactor = 2.0f;
  killSequence(1, 100000, nullptr, 1.0f);
  EXPECT_EQ(g.score, 2147483647);
}

// ---- leave mode --------------------------------------------------------------------------

TEST_F(EnemyStepsTest, TurnAwayTurnsTwentyFramesThenLeaves) {
  place(5, 3.0f, -3.0f);  // away from the centre: heading 225 on screen
  g.enemyRotZ[5] = 10.0f;
  g.enemyAttackMode[5] = 4;
  g.enemyHittable[5] = 1;
  g.enemyMoveMode[5] = LeaveMoveMode;
  g.enemyMoveCounter[5] = 0;
  // The target is the direction from the field's centre to the enemy, so following it leads
  // outward by the nearest side rather than across the field.
  const float target = headingTo(0.0f, 0.0f, 3.0f, -3.0f);
  float previous = g.enemyRotZ[5];
  for (int frame = 1; frame <= 20; ++frame) {
    leaveTurnAway(5, 0.0f, 0.2f);
    EXPECT_EQ(g.enemyMoveCounter[5], frame);
    EXPECT_EQ(g.enemyX[5], 3.0f);  // turning speed 0 turns in place
    EXPECT_EQ(g.enemyY[5], -3.0f);
    EXPECT_NE(g.enemyRotZ[5], previous) << frame;
    previous = g.enemyRotZ[5];
    // The enemy can neither be hit nor attack from the first turning frame on, not just once it
    // starts to move.
    EXPECT_EQ(g.enemyHittable[5], 0);
    EXPECT_EQ(g.enemyAttackMode[5], 0);
  }
  // The rotation is reached in twenty steps, so it is compared with a tolerance; the stored target
  // and the stored angle difference are single results and must match exactly.
  EXPECT_NEAR(g.enemyRotZ[5], target, 1e-3f);
  EXPECT_EQ(g.enemyParamF7[5], target);
  EXPECT_EQ(g.enemyParamF6[5], angleDifference(10.0f, target));

  const float heading = g.enemyRotZ[5];
  float x = 3.0f, y = -3.0f;
  moveByHeading(heading, 0.2f, &x, &y);
  // Set again to show that the moving stage clears the flag too, so nothing can make a leaving
  // enemy hittable for longer than a frame.
  g.enemyHittable[5] = 1;
  leaveTurnAway(5, 0.0f, 0.2f);
  // Call 21 no longer turns: it keeps the heading reached and moves by the leave speed of 0.2,
  // here to larger x and smaller y.
  EXPECT_EQ(g.enemyRotZ[5], heading);
  EXPECT_EQ(g.enemyX[5], x);
  EXPECT_EQ(g.enemyY[5], y);
  EXPECT_EQ(g.enemyHittable[5], 0);
  EXPECT_GT(g.enemyX[5], 3.0f);
  EXPECT_LT(g.enemyY[5], -3.0f);
}

TEST_F(EnemyStepsTest, TurnAwayWithATurningSpeedMovesWhileTurningAndKeepsItsOwnStorage) {
  place(5, -2.0f, 4.0f);
  g.enemyRotZ[5] = 180.0f;
  // A value the enemy's own routine might keep in F7. With 9 passed as the storage index the
  // target goes to F9 and this 55 has to survive; a routine that already uses the default places
  // must pass others.
  g.enemyParamF7[5] = 55.0f;
  float x = -2.0f, y = 4.0f;
  for (int frame = 1; frame <= 21; ++frame) {
    leaveTurnAway(5, 0.1f, 0.2f, 9, 8);
    // The position follows the rotation as it stands after that frame's turn, so the path is a
    // curve at 0.1 for twenty frames and a straight line at 0.2 from the 21st.
    if (frame <= 20) moveByHeading(g.enemyRotZ[5], 0.1f, &x, &y);
    else moveByHeading(g.enemyRotZ[5], 0.2f, &x, &y);
    EXPECT_EQ(g.enemyX[5], x) << frame;
    EXPECT_EQ(g.enemyY[5], y) << frame;
  }
  EXPECT_EQ(g.enemyParamF9[5], headingTo(0.0f, 0.0f, -2.0f, 4.0f));
  EXPECT_EQ(g.enemyParamF7[5], 55.0f);
}

// ---- world matrix and drawing ------------------------------------------------------------

platform::Vector3 transformPoint(const platform::Matrix& m, float x, float y, float z) {
  return {x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0],
          x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1],
          x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2]};
}

TEST_F(EnemyStepsTest, WorldMatrixStandsTheModelUpThenScalesTurnsAndPlaces) {
  place(9, 1.0f, 2.0f, 3.0f);
  // Model y (its height) becomes world z before the scale: scale z applies to it.
  auto p = transformPoint(meshWorldMatrix(9, 2.0f, 3.0f, 4.0f), 0.0f, 1.0f, 0.0f);
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 7.0f, 1e-5f);
  // RotY, then RotZ: model x scaled to 2, turned by Y 90 to z -2, untouched by Z.
  g.enemyRotY[9] = 90.0f;
  g.enemyRotZ[9] = 90.0f;
  p = transformPoint(meshWorldMatrix(9, 2.0f, 3.0f, 4.0f), 1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 3.0f - 2.0f, 1e-5f);
  // Z alone turns model x to y.
  g.enemyRotY[9] = 0.0f;
  // RotZ is still 90 here, so the scaled x of 2 lands on y: 2 + 2 = 4.
  p = transformPoint(meshWorldMatrix(9, 2.0f, 3.0f, 4.0f), 1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 4.0f, 1e-5f);
  EXPECT_NEAR(p.z, 3.0f, 1e-5f);

  rec->clearCalls();
  makeModel();
  // The full draw sets the world transform a single time for the whole model, and it is the same
  // matrix as computed above.
  drawEnemy(9, model, EnemyLook{}, 2.0f, 3.0f, 4.0f);
  const auto transforms = callsOf(CallOp::SetTransform);
  ASSERT_EQ(transforms.size(), 1u);
  EXPECT_EQ(transforms[0].a, platform::D3DTS_WORLD);
  const auto q = transformPoint(transforms[0].matrix, 1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(q.y, 4.0f, 1e-5f);
}

TEST_F(EnemyStepsTest, NormalDrawUsesTheCloneOrTheLoadedMesh) {
  makeModel();
  place(0, 0.0f, 0.0f);
  for (bool fromLoaded : {false, true}) {
    rec->clearCalls();
    EnemyLook look;
    look.fromLoadedMesh = fromLoaded;
    drawEnemyModel(0, model, look);
    const auto& calls = rec->calls();
    // Two subsets with three calls each: material, texture, draw. Call 3 * i therefore starts
    // subset i.
    ASSERT_EQ(calls.size(), 6u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(calls[3 * i].op, CallOp::SetMaterial);
      EXPECT_TRUE(sameMaterial(calls[3 * i].material, model.materials[i]));
      EXPECT_EQ(calls[3 * i + 1].op, CallOp::SetTexture);
      EXPECT_EQ(calls[3 * i + 1].object, model.textures[i]);
      EXPECT_EQ(calls[3 * i + 2].op, CallOp::DrawSubset);
      EXPECT_EQ(calls[3 * i + 2].a, static_cast<uint32_t>(i));
      EXPECT_EQ(calls[3 * i + 2].object, fromLoaded ? &loaded : &mesh);
    }
  }
}

TEST_F(EnemyStepsTest, HitFlashAlternatesOverFiveFramesFromTheTimersParity) {
  makeModel();
  for (bool textured : {false, true}) {
    for (int startTimer : {1, 2}) {  // the frame of the hit: odd shows the normal look first
      SCOPED_TRACE(testing::Message() << "textured " << textured << " timer " << startTimer);
      place(0, 0.0f, 0.0f);
      // The timer's parity picks the look: even is tinted, odd is normal. Starting at 1 gives two
      // tinted frames out of five, starting at 2 gives three.
      g.enemyTimer[0] = startTimer;
      g.enemyHitFlash[0] = 100;
      g.enemyHitFlashCounter[0] = 0;
      EnemyLook look;
      look.texturedFlash = textured;
      for (int frame = 0; frame < 5; ++frame) {
        rec->clearCalls();
        drawEnemyModel(0, model, look);
        const bool tinted = g.enemyTimer[0] % 2 == 0;
        const auto materials = callsOf(CallOp::SetMaterial);
        const auto textures = callsOf(CallOp::SetTexture);
        const auto subsets = callsOf(CallOp::DrawSubset);
        ASSERT_EQ(materials.size(), 2u);
        ASSERT_EQ(subsets.size(), 2u);
        // The flash sets the texture before the material and the normal draw does the reverse, so
        // the first recorded call tells which path ran, even on frames whose look is normal.
        EXPECT_EQ(rec->calls()[0].op, CallOp::SetTexture);  // texture first in the flash
        for (int i = 0; i < 2; ++i) {
          Material want = model.materials[i];
          if (tinted) {
            want.diffuse = tintOf(want.diffuse);
            want.ambient = tintOf(want.ambient);
            want.specular = tintOf(want.specular);
            want.emissive = tintOf(want.emissive);
          }
          EXPECT_TRUE(sameMaterial(materials[i].material, want)) << frame << " subset " << i;
          // The plain flash drops the texture on tinted frames so that the flat colour shows; with
          // texturedFlash the picture stays and just the material changes.
          const void* wantTexture = (tinted && !textured) ? nullptr : model.textures[i];
          EXPECT_EQ(textures[i].object, wantTexture) << frame << " subset " << i;
          EXPECT_EQ(subsets[i].object, &mesh);
        }
        // The fifth draw still shows the flash look and then ends it, setting both flash and
        // counter back to 0. Drawing counts the frames but does not advance the enemy's timer, so
        // the test does that itself.
        EXPECT_EQ(g.enemyHitFlash[0], frame < 4 ? 100 : 0);
        g.enemyTimer[0] += 1;
      }
      EXPECT_EQ(g.enemyHitFlashCounter[0], 0);
      // The tint is built in the scratch table, which still holds it after the last tinted frame.
      // The model's own materials stay unchanged; they are shared by whatever draws the model, and
      // a tint written there would remain.
      EXPECT_TRUE(sameMaterial(g.materialScratch[0], [&] {
        Material m = model.materials[0];
        m.diffuse = tintOf(m.diffuse);
        m.ambient = tintOf(m.ambient);
        m.specular = tintOf(m.specular);
        m.emissive = tintOf(m.emissive);
        return m;
      }()));
      // The sixth frame is the normal draw again.
      rec->clearCalls();
      drawEnemyModel(0, model, look);
      EXPECT_EQ(rec->calls()[0].op, CallOp::SetMaterial);
    }
  }
}

// The flash is counted per draw call, not per subset, so a model with no materials also ends it
// after five frames.
TEST_F(EnemyStepsTest, HitFlashOfAnEmptyModelStillEnds) {
  MeshRecord empty;
  place(0, 0.0f, 0.0f);
  g.enemyHitFlash[0] = 100;
  for (int frame = 0; frame < 5; ++frame) drawEnemyModel(0, empty, EnemyLook{});
  EXPECT_EQ(g.enemyHitFlash[0], 0);
  EXPECT_EQ(rec->drawCount(), 0u);
}

TEST_F(EnemyStepsTest, OtherFlashValuesAreNotDrawn) {
  makeModel();
  // A flash of 0 draws normally and 100 draws the flash; these other values issue no device call
  // and are left as they are, so the enemy stays undrawn until something else changes the value.
  for (int flash : {7, 1, 2, -1, 99, 101}) {
    place(0, 0.0f, 0.0f);
    g.enemyHitFlash[0] = flash;
    rec->clearCalls();
    drawEnemyModel(0, model, EnemyLook{});
    EXPECT_EQ(rec->callCount(), 0u) << flash;
    EXPECT_EQ(g.enemyHitFlash[0], flash);
  }
}

// The blink starts strictly below half of the starting hit points, 17500 of 35000, and shows on
// timers that are multiples of the period. The periods noted in the cases fit 5 * (q + 1): q = 4
// gives 25 and q = 0 gives 5. Negative hit points must hold the period at 5, since a period of
// zero or less could not serve as a divisor.
TEST_F(EnemyStepsTest, DamageBlinkBelowHalfWithItsPeriod) {
  makeModel();
  struct Case {
    int hp, timer;
    bool red;
  } cases[] = {
      {17500, 25, false},  // exactly half: normal
      {17499, 25, true},   // one below: q 4, period 25
      {17499, 24, false},  {17499, 50, true},
      {3000, 5, true},     // q 0: every 5 frames
      {3000, 6, false},    {0, 10, true},
      {-3000, 5, true},    // q -1 and below keep the fastest blink
      {-3000, 7, false},   {-2000000000, 15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hp " << c.hp << " timer " << c.timer);
    place(0, 0.0f, 0.0f);
    g.enemyHp[0] = c.hp;
    g.enemyTimer[0] = c.timer;
    EnemyLook look;
    look.blinkStartHp = 35000;
    // The blink can be reached through the look's blinkStartHp or by calling damageBlink directly;
    // both forms must record the same materials and textures, including the normal look when no
    // blink is due.
    for (int form = 0; form < 2; ++form) {
      rec->clearCalls();
      if (form == 0) drawEnemyModel(0, model, look);
      else damageBlink(0, model, 35000);
      const auto materials = callsOf(CallOp::SetMaterial);
      const auto textures = callsOf(CallOp::SetTexture);
      ASSERT_EQ(materials.size(), 2u);
      ASSERT_EQ(callsOf(CallOp::DrawSubset).size(), 2u);
      for (int i = 0; i < 2; ++i) {
        const Material& got = materials[i].material;
        if (c.red) {
          // Pure red replaces the colour but keeps the material's alpha, so a translucent subset
          // stays translucent. The texture is removed as well, or it would darken the red.
          const platform::ColorValue red = {1.0f, 0.0f, 0.0f, model.materials[i].diffuse.a};
          EXPECT_TRUE(sameColor(got.diffuse, red));
          EXPECT_EQ(got.emissive.a, model.materials[i].emissive.a);
          EXPECT_EQ(got.power, model.materials[i].power);
          EXPECT_EQ(textures[i].object, nullptr);
        } else {
          EXPECT_TRUE(sameMaterial(got, model.materials[i]));
          EXPECT_EQ(textures[i].object, model.textures[i]);
        }
      }
    }
  }
}

TEST_F(EnemyStepsTest, ManyMaterialsDrawPastTheScratchTable) {
  fakeModel(many, big, 40);
  place(0, 0.0f, 0.0f);
  // An even timer with a running flash picks the tinted path, the one that uses the scratch table.
  // All 40 subsets must still be drawn.
  g.enemyTimer[0] = 2;
  g.enemyHitFlash[0] = 100;
  drawEnemyModel(0, many, EnemyLook{});
  EXPECT_EQ(callsOf(CallOp::DrawSubset).size(), 40u);
  // Fewer entries than numMaterials claims: only the ones that exist are drawn.
  many.materials.resize(3);
  rec->clearCalls();
  g.enemyHitFlash[0] = 0;
  drawEnemyModel(0, many, EnemyLook{});
  EXPECT_EQ(callsOf(CallOp::DrawSubset).size(), 3u);
}

// ---- boss frame ---------------------------------------------------------------------------

void fillBullets() {
  const int kinds[] = {5, BulletKind::BombLaser, BulletKind::BombLaserTrail, BulletKind::BombBlast,
                       1001};
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = kinds[i % 5];
  for (int r = 0; r < kLinkRecords; ++r) g.bulletLinks[r].state = r % 3;
}

TEST_F(EnemyStepsTest, BulletClearAllTakesTheBombPiecesThatTheWipeKeeps) {
  fillBullets();
  bulletWipe();
  int kept = 0, keptLinks = 0;
  for (int i = 0; i < kBulletSlots; ++i) kept += g.bulletKind[i] != 0;
  for (int r = 0; r < kLinkRecords; ++r) keptLinks += g.bulletLinks[r].state != 0;
  // Some bullets and links must survive the wipe; otherwise the second half would not show any
  // difference between the two functions.
  EXPECT_GT(kept, 0);
  EXPECT_GT(keptLinks, 0);

  // Filled again because the wipe has already emptied part of the tables.
  fillBullets();
  bulletClearAll();
  for (int i = 0; i < kBulletSlots; ++i) ASSERT_EQ(g.bulletKind[i], 0) << i;
  for (int r = 0; r < kLinkRecords; ++r) ASSERT_EQ(g.bulletLinks[r].state, 0) << r;
}

TEST_F(EnemyStepsTest, BossKillBonusPaysOnlyWhenPaidButAlwaysMarks) {
  // Payment, mark and bullet clearing are independent. The mark depends on the multiplier, not on
  // paid: an unpaid kill at 4 still shows it, a paid one at 1 does not. The wipe removes the
  // ordinary bullet but keeps the bomb laser, ClearAll removes both, None touches neither. The
  // first case earns 4 * 2 * 10000 = 80000.
  struct Case {
    bool paid;
    int multiplier;
    BulletClear clear;
    int gained;
    bool marked;
    int bombPieceLeft;  // bullet 1 holds a bomb laser
  } cases[] = {
      {true, 4, BulletClear::Wipe, 4 * 2 * 10000, true, BulletKind::BombLaser},
      {false, 4, BulletClear::ClearAll, 0, true, 0},
      {false, 1, BulletClear::None, 0, false, BulletKind::BombLaser},
      {true, 1, BulletClear::None, 2 * 10000, false, BulletKind::BombLaser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "paid " << c.paid << " x" << c.multiplier);
    SetUp();
    place(0, 1.5f, 6.0f, 2.0f);
    g.enemyType[0] = EnemyType::Boss2Body;
    g.scoreFactor = 2.0f;
    g.killMultiplier = c.multiplier;
    g.score = 5;
    g.bulletKind[0] = 3;
    g.bulletKind[1] = BulletKind::BombLaser;
    bossKillBonus(0, 10000, c.paid, c.clear);
    EXPECT_EQ(g.score, 5 + c.gained);
    EXPECT_EQ(g.bulletKind[0], c.clear == BulletClear::None ? 3 : 0);
    EXPECT_EQ(g.bulletKind[1], c.bombPieceLeft);
    const auto marks = effectsOfKind(EffectKind::MultiplierMark4);
    EXPECT_EQ(marks.size(), c.marked ? 1u : 0u);
    if (c.marked) {
      EXPECT_EQ(g.effectX[marks[0]], 1.5f);
      EXPECT_EQ(g.effectY[marks[0]], 6.0f);
      // The boss is at z = 2.0, but the mark is again put at the fixed z of 1.0.
      EXPECT_EQ(g.effectZ[marks[0]], 1.0f);
    }
    EXPECT_EQ(g.enemyType[0], EnemyType::Boss2Body);  // the caller moves the phase on
    EXPECT_EQ(g.killMultiplier, c.multiplier);
  }
}

TEST_F(EnemyStepsTest, BossDeathClearFreesAllFortySlotsAndClearsTheStage) {
  // A scale of 0 stands for the call without a second argument, which makes the ring but no
  // explosion.
  for (float scale : {0.0f, 3.9f}) {
    SetUp();
    for (int s = 0; s < kEnemySlots; ++s) place(s, 0.1f * s, 0.0f);
    // A boss, an item capsule and an id without a routine: the clear goes by slot and makes no
    // exception for type.
    g.enemyType[0] = EnemyType::Boss1Body;
    g.enemyType[12] = EnemyType::ItemCapsule;
    g.enemyType[39] = 2;
    // The ring and the explosion take the boss's place, so the values differ from those of the
    // other slots.
    g.enemyX[0] = -1.0f;
    g.enemyY[0] = 4.0f;
    g.enemyZ[0] = 0.5f;
    g.bossPresent = 2;
    if (scale > 0.0f) bossDeathClear(0, scale);
    else bossDeathClear(0);
    for (int s = 0; s < kEnemySlots; ++s) EXPECT_EQ(g.enemyType[s], 0) << s;
    EXPECT_EQ(countEnemies(), 0);
    EXPECT_EQ(g.bossPresent, 0);
    EXPECT_EQ(g.sndExplosion4, 1);
    // Freeing the slots is not enough to end the stage: the mode clock is also set to
    // StageClearClock and bossPresent drops to 0 from whatever count it held.
    EXPECT_EQ(g.modeClock, StageClearClock);
    const auto ring = effectsOfKind(EffectKind::DeathRing);
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ(g.effectScale[ring[0]], 0.0f);
    EXPECT_EQ(g.effectX[ring[0]], -1.0f);
    EXPECT_EQ(g.effectY[ring[0]], 4.0f);
    EXPECT_EQ(g.effectZ[ring[0]], 0.5f);
    const auto booms = effectsOfKind(EffectKind::Explosion);
    ASSERT_EQ(booms.size(), scale > 0.0f ? 1u : 0u);
    if (scale > 0.0f) {
      // The ring takes the earlier effect slot, so it is created before the explosion.
      EXPECT_GT(booms[0], ring[0]);
      EXPECT_EQ(g.effectScale[booms[0]], 3.9f);
    }
  }
}

// ---- the pass ----------------------------------------------------------------------------

TEST_F(EnemyStepsTest, PassTurnsLightingOnAndLeavesInertIdsAlone) {
  g.d3dDevice->setRenderState(platform::D3DRS_LIGHTING, 0);
  // Ids for which the pass has no routine. They must be neither drawn, timed nor freed. Countable
  // and inert are separate matters: the positive ones still count as enemies, while -5 does not.
  for (int id : {2, 16, 100, 50007, -5, 10010}) {
    SCOPED_TRACE(id);
    for (int s = 0; s < kEnemySlots; ++s) g.enemyType[s] = 0;
    place(7, 1.0f, 2.0f);
    g.enemyType[7] = id;
    // Past 50, so together with x = 30 an off-screen check would free the slot if one ran.
    g.enemyTimer[7] = 60;
    g.enemyX[7] = 30.0f;  // off the field: only a routine would free it
    rec->clearCalls();
    updateDrawEnemies();
    EXPECT_EQ(g.enemyType[7], id);
    EXPECT_EQ(g.enemyTimer[7], 60);
    EXPECT_EQ(rec->drawCount(), 0u);
    EXPECT_EQ(rec->renderState(platform::D3DRS_LIGHTING), 1u);
    EXPECT_EQ(countEnemies(), id > 0 ? 1 : 0);
  }
  // The upright matrix is a quarter turn about X. The comparison is exact because the same
  // function and the same float angle are expected to yield identical entries.
  platform::Matrix upright;
  platform::matrixRotationX(&upright, 1.5707964f);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(uprightMatrix.m[r][c], upright.m[r][c]);
}

}  // namespace
