// The panel gunship and its panels: opening, closing and following, its
// missiles and spray, its early death, and the panels' world matrices.
#include <gtest/gtest.h>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"
#include "tests/support/draws.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using testsupport::liveBullets;

// Follows one gunship from entry to removal. The parameters send it from y = 12 to y = 5 over 10
// frames and set the attack length to 120.
TEST_F(EnemiesTest, GunshipSpawnsPanelsThatOpenCloseAndFollowTheirOwner) {
  platform::Mesh mesh;
  fakeModel(g.meshEnemy4Part1, mesh);
  setTier(1, 0);  // ft 1: missiles
  const int s = place(0, EnemyType::PanelGunship, 2, 0, 0.0f, 12.0f);
  setEnemyParams(s, 0.0f, 5.0f, 10.0f, 120.0f, 0.1f, 0, 0, 0, 0, 0);
  rec->clearCalls();
  frames(1);
  // The two slots point at each other: I9 of the gunship holds the panels' slot and I0 of the
  // panels holds the gunship's.
  const int p = g.enemyParamI9[s];
  ASSERT_EQ(p, 1);
  EXPECT_EQ(g.enemyType[p], EnemyType::PanelGunshipPanels);
  EXPECT_EQ(g.enemyParamI0[p], s);
  EXPECT_EQ(g.enemyTimer[p], 1);  // ran in the frame of its spawn
  EXPECT_EQ(g.enemyRotX[p], -90.0f);
  EXPECT_EQ(g.enemyBombImmune[p], 1);
  EXPECT_EQ(testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset).size(), 4u);

  frames(9);  // glide ends on counter 10: attack 2 opens the panels
  EXPECT_NEAR(g.enemyX[s], 0.0f, 1e-6f);
  EXPECT_NEAR(g.enemyY[s], 5.0f, 1e-5f);
  EXPECT_EQ(g.enemyAttackMode[s], 2);
  // In the panels' slot this field carries the order to move: 2 opens, 1 closes, and it returns to
  // 0 once the movement is over.
  EXPECT_EQ(g.enemyHitFlash[p], 2);
  frames(19);
  EXPECT_EQ(g.enemyRotX[p], 0.0f);
  frames(20);
  EXPECT_EQ(g.enemyHitFlash[p], 0);
  EXPECT_EQ(g.enemyParamF0[p], 0.0f);
  EXPECT_EQ(g.enemyParamF1[p], 0.9f);
  // a = 50: the right muzzle's three comets.
  frames(9);
  EXPECT_TRUE(liveBullets().empty());
  frames(1);
  EXPECT_EQ(g.enemyAttackCounter[s], 50);
  EXPECT_EQ(liveBullets(BulletKind::HomingComet).size(), 3u);

  g.enemyX[s] = 12.5f;  // off the field: the panels go with it
  frames(1);
  // Type 0 marks a free slot. The panels sit in a higher slot than their owner, so they see it
  // gone within the same frame.
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.enemyType[p], 0);
}

TEST_F(EnemiesTest, GunshipMissilesOnlyAtTiersOneAndTwoButPanelsMoveAlways) {
  setTier(2, -1);  // ft 0
  const int s = place(0, EnemyType::PanelGunship, 2, 0, 0.0f, 5.0f);
  // A glide of one frame starts the attack at once, with the counter at 1. After 148 more frames
  // it is 149, and the next one reaches the length of 150 and orders the panels to close.
  setEnemyParams(s, 0.0f, 5.0f, 1.0f, 150.0f, 0.1f, 0, 0, 0, 0, 0);
  frames(1);
  const int p = g.enemyParamI9[s];
  EXPECT_EQ(g.enemyHitFlash[p], 2);
  frames(148);
  EXPECT_EQ(g.enemyAttackMode[s], 2);
  frames(1);  // a = 150 = F3
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  EXPECT_EQ(g.enemyHitFlash[p], 1);
  EXPECT_TRUE(liveBullets().empty());
}

TEST_F(EnemiesTest, GunshipMoveThreeStartsItsSprayOneFrameLate) {
  const int s = place(0, EnemyType::PanelGunship, 3, 0, 0.0f, 12.0f);
  setEnemyParams(s, 180.0f, 0.1f, 30.0f, 60.0f, 0.02f, 0.1f, 0, 0, 0, 0);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  // The turn already works in the first frame, before the attack mode is set in the second.
  EXPECT_NE(g.enemyRotZ[s], 180.0f);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 3);
  // The expected angle starts again from 180 at the present position, not from the angle of the
  // frame before.
  EXPECT_EQ(g.enemyRotZ[s], turnTowardPoint(g.enemyX[s], g.enemyY[s], 180.0f, 0.0f, -5.0f, 1.0f));
}

TEST_F(EnemiesTest, GunshipKilledEarlyDiesOnFrameTenAndPanelsFollowNextFrame) {
  // Placed in slot 5 so that the panels get the free slot 0 and run before their owner in each
  // frame.
  const int s = place(5, EnemyType::PanelGunship, 0, 0, 0.0f, 0.0f);
  frames(1);
  const int p = g.enemyParamI9[s];
  ASSERT_EQ(p, 0);  // below the gunship: it sees the death a frame later
  // Zero or fewer hit points do not remove the gunship at once: it is still there after frame 9
  // and gone after frame 10. The panels ran earlier in that frame, so they last until frame 11.
  g.enemyHp[s] = -5;
  frames(8);
  EXPECT_EQ(g.enemyType[s], EnemyType::PanelGunship);
  frames(1);
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.enemyType[p], EnemyType::PanelGunshipPanels);
  frames(1);
  EXPECT_EQ(g.enemyType[p], 0);
}

// Rebuilds each panel's matrix with the same calls in the same order and compares exactly.
// Rotation and translation do not commute, and regrouping the products could also change the last
// bits.
TEST_F(EnemiesTest, PanelWorldMatricesMultiplyLeftToRight) {
  platform::Mesh mesh;
  fakeModel(g.meshEnemy4Part1, mesh);
  buildUprightMatrix();
  const int owner = place(3, EnemyType::PanelGunship, 0, 0, 1.3f, 2.1f, -0.7f);
  g.enemyRotY[owner] = 13.0f;
  g.enemyRotZ[owner] = 37.0f;
  g.enemyRotX[owner] = 7.0f;
  const int p = place(4, EnemyType::PanelGunshipPanels, 0, 0, 0.0f, 0.0f);
  g.enemyTimer[p] = 5;
  g.enemyRotX[p] = -57.0f;
  g.enemyParamF0[p] = 0.37f;
  g.enemyParamF1[p] = 0.93f;
  g.enemyParamI0[p] = owner;
  rec->clearCalls();
  // Called directly, so the owner's own step cannot alter the pose set above.
  runPanelGunshipPanels(p);
  const auto draws = testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset);
  ASSERT_EQ(draws.size(), 4u);
  const float rotY[4] = {0.0f, 3.1415927f, 0.0f, 3.1415927f};
  // The sign mirrors the panels of a pair. Panel 1 is turned by half a circle, folds by +57
  // degrees instead of -57, and sits at z = -0.93.
  const float fold[4] = {1.0f, -1.0f, 1.0f, -1.0f};
  const float px[4] = {-2.15f, -2.15f, 2.15f, 2.15f};
  for (int k = 0; k < 4; ++k) {
    platform::Matrix m, t;
    platform::matrixScaling(&t, 0.5f, 0.55f, 1.3f);
    platform::matrixMultiply(&m, &uprightMatrix, &t);
    platform::matrixRotationY(&t, rotY[k]);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixRotationX(&t, fold[k] * -57.0f * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixTranslation(&t, px[k], 0.37f, fold[k] * 0.93f);
    platform::matrixMultiply(&m, &m, &t);
    // From here on the owner's pose is applied: rotation about Y, Z, then X, and its position
    // last. Everything before places the panel relative to the gunship.
    platform::matrixRotationY(&t, 13.0f * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixRotationZ(&t, 37.0f * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixRotationX(&t, 7.0f * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixTranslation(&t, 1.3f, 2.1f, -0.7f);
    platform::matrixMultiply(&m, &m, &t);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(draws[k].world.m[i / 4][i % 4], m.m[i / 4][i % 4]) << "panel " << k << " " << i;
  }
}

}  // namespace
