// The fighter: needles by fire tier and their hold-fire rules, the banked turn
// and the half loop, and its shading by depth.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_types.h"
#include "tests/support/draws.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using Bullet = testsupport::LiveBullet;
using testsupport::clearBulletsAndLinks;
using testsupport::liveBullets;

// Places fighters through the fixture, steps them with frames and compares needles, motion and
// draw calls with values worked out beside the checks. The firing tests pin the phase in
// enemyParamI0 after the first frame, since that frame sets it, and then count frames to the
// expected volley. The motion test rebuilds the banked turn step by step and checks the half loop
// at its last two frames. The shading tests read the recorded device calls.
TEST_F(EnemiesTest, FighterNeedlesByFireTier) {
  struct Case {
    int mode, difficulty, period, needles;
    float speed;
  } cases[] = {
      {1, -1, 140, 1, 0.05f},  // ft -1
      {2, 0, 100, 1, 0.07f},   // ft 2
      {3, 0, 100, 3, 0.07f},   // ft 3
      {4, 1, 60, 5, 0.12f},    // ft 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.difficulty);
    SetUp();
    setTier(c.mode, c.difficulty);
    const int s = place(4, EnemyType::Fighter, 0, 1, 0.0f, 5.0f);
    frames(1);
    EXPECT_GE(g.enemyParamI0[s], 0);
    EXPECT_LE(g.enemyParamI0[s], c.period);
    // The first frame may leave any phase from 0 to the period, so it is fixed at 7 here: frames 2
    // to 6 stay quiet and frame 7 fires.
    g.enemyParamI0[s] = 7;
    frames(5);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);
    const std::vector<Bullet> b = liveBullets(BulletKind::Needle);
    ASSERT_EQ(static_cast<int>(b.size()), c.needles);
    const float aim = headingTo(0.0f, 5.0f, g.playerX, g.playerY);
    // The needles stand one degree apart around the aim: five run from -2 to +2, and a single one
    // has the offset (1 - 1) / 2 = 0.
    for (int i = 0; i < c.needles; ++i) {
      EXPECT_EQ(b[i].heading, aim - static_cast<float>((c.needles - 1) / 2) +
                                  static_cast<float>(i));
      EXPECT_FLOAT_EQ(b[i].speed, c.speed);
    }
    clearBulletsAndLinks();
    frames(c.period - 1);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);
    EXPECT_EQ(static_cast<int>(liveBullets().size()), c.needles);
  }
}

TEST_F(EnemiesTest, FighterHoldsFireWhenPhaseIsThePeriodBelowTheFloorOrTooClose) {
  const int s = place(4, EnemyType::Fighter, 0, 1, 0.0f, 5.0f);
  frames(1);
  // The first frame may set a phase equal to the period, and such a fighter never fires; 400
  // frames span more than three periods.
  g.enemyParamI0[s] = 120;  // ft 1: period 120
  frames(400);
  EXPECT_TRUE(liveBullets().empty());

  SetUp();  // ft 1: floor -3.5
  const int low = place(4, EnemyType::Fighter, 0, 1, 0.0f, -3.6f);
  frames(1);
  g.enemyParamI0[low] = 2;
  // Moving the ship down leaves 4.4 between it and the fighter, so the floor and not the closeness
  // guard must be what holds fire.
  g.playerY = -8.0f;
  frames(300);
  EXPECT_TRUE(liveBullets().empty());

  SetUp();  // guard 1.2 around the player
  g.playerY = -3.0f;
  const int near = place(4, EnemyType::Fighter, 0, 1, 1.1f, -3.0f);
  frames(1);
  g.enemyParamI0[near] = 2;
  frames(300);
  EXPECT_TRUE(liveBullets().empty());
  // The guard's edge counts as outside, so 1.2 fires where 1.1 did not. One period of 120 frames
  // meets the phase whatever the counter has reached.
  g.enemyX[near] = 1.2f;
  frames(120);
  EXPECT_FALSE(liveBullets().empty());

  SetUp();
  setTier(5, 1);  // ft 7: no row, the counter stands still
  const int top = place(4, EnemyType::Fighter, 0, 1, 0.0f, 5.0f);
  frames(200);
  EXPECT_TRUE(liveBullets().empty());
  EXPECT_EQ(g.enemyAttackCounter[top], 0);
}

TEST_F(EnemiesTest, FighterBankedTurnAndHalfLoop) {
  const int s = place(3, EnemyType::Fighter, 2, 0, 0.0f, 6.0f);
  setEnemyParams(s, 180.0f, 0.1f, 5.0f, 10.0f, 9.0f, 0.05f, 0, 0, 0, 0);
  // The expected position is summed in floats frame by frame, not in closed form, because the
  // comparisons below are exact.
  float x = 0.0f, y = 6.0f;
  for (int t = 1; t <= 30; ++t) {
    frames(1);
    float h = 180.0f;
    // Both ends of the turn count: frames 5 to 15 are 11 steps, and 11 * 9 gives the 99 degrees
    // kept afterwards.
    if (t >= 5 && t <= 15) {
      h = 180.0f + 9.0f * static_cast<float>(t - 4);
      moveByHeading(h, 0.05f, &x, &y);
    } else {
      h = t < 5 ? 180.0f : 180.0f + 99.0f;
      moveByHeading(h, 0.1f, &x, &y);
    }
    ASSERT_EQ(g.enemyRotZ[s], h) << t;
    ASSERT_EQ(g.enemyX[s], x) << t;
    ASSERT_EQ(g.enemyY[s], y) << t;
    if (t == 15) {
      EXPECT_EQ(g.enemyRotY[s], -33.0f);  // 11 banking frames of 3
    }
  }
  EXPECT_EQ(g.enemyRotY[s], 0.0f);

  SetUp();
  const int l = place(3, EnemyType::Fighter, 3, 1, 0.0f, -6.0f, -9.0f);
  setEnemyParams(l, 0.0f, 0.1f, 10.0f, 20.0f, 0.08f, 0, 0, 0, 0, 0);
  // One frame short of the end, the loop has already carried the fighter from depth -9 to 0 and
  // turned it by 180, yet it can be neither hit nor in its attack mode.
  frames(29);
  EXPECT_EQ(g.enemyAttackMode[l], 0);
  EXPECT_EQ(g.enemyHittable[l], 0);
  EXPECT_NEAR(g.enemyZ[l], 0.0f, 1e-4f);
  EXPECT_NEAR(g.enemyRotX[l], 180.0f, 1e-3f);
  frames(1);  // timer 30 = F2 + F3
  EXPECT_EQ(g.enemyHittable[l], 1);
  EXPECT_EQ(g.enemyAttackMode[l], 1);
}

TEST_F(EnemiesTest, FighterShadesItsMaterialsByDepth) {
  platform::Mesh mesh;
  fakeModel(g.meshEnemy1, mesh);
  g.meshEnemy1.materials[0].diffuse = {1.0f, 0.5f, 1.0f, 0.25f};
  for (float z : {-5.0f, -10.0f}) {
    SCOPED_TRACE(z);
    const int s = place(2, EnemyType::Fighter, 0, 0, 0.0f, 0.0f, z);
    rec->clearCalls();
    frames(1);
    // Depth -5 gives 1 - 0.35 = 0.65. The floor of 0.37 joins the slope without a jump, as 1 -
    // 0.07 * 9 = 0.37.
    const float f = z <= -9.0f ? 0.37f : 1.0f + 0.07f * z;
    int drawn = 0;
    const platform::Material* last = nullptr;
    for (const auto& call : rec->calls()) {
      // A subset is drawn with the material set last, so the latest one is kept and checked at the
      // draw.
      if (call.op == platform::CallOp::SetMaterial) last = &call.material;
      if (call.op == platform::CallOp::DrawSubset) {
        ++drawn;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->diffuse.r, 1.0f * f);
        EXPECT_EQ(last->diffuse.g, 0.5f * f);
        EXPECT_EQ(last->diffuse.a, 0.25f);
        EXPECT_EQ(call.object, g.meshEnemy1.drawMesh);
      }
    }
    EXPECT_EQ(drawn, 1);
    // Clearing the type retires this fighter, as each depth expects a single draw.
    g.enemyType[s] = 0;
  }
}

TEST_F(EnemiesTest, FighterShadingDrawsEverySubsetOfALargeModel) {
  // More materials than the scratch table holds, and a record whose texture
  // list is shorter than its material count: every subset with both is drawn.
  platform::Mesh mesh;
  fakeModel(g.meshEnemy1, mesh, kMaterialScratch + 2);
  place(2, EnemyType::Fighter, 0, 0, 0.0f, 0.0f, -5.0f);
  rec->clearCalls();
  frames(1);
  EXPECT_EQ(testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset).size(),
            static_cast<size_t>(kMaterialScratch + 2));

  // With three textures left, the shorter list sets the number of draws.
  g.meshEnemy1.textures.resize(3);
  rec->clearCalls();
  frames(1);
  EXPECT_EQ(testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset).size(), 3u);
}

}  // namespace
