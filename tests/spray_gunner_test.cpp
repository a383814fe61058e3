// The spray gunner: the glide in, the spray and the way back out.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using Bullet = testsupport::LiveBullet;
using testsupport::liveBullets;

TEST_F(EnemiesTest, SprayGunnerGlidesFiresAndBacksOut) {
  setTier(3, 0);  // ft 3: a % 9 == 1
  const int s = place(8, EnemyType::SprayGunner, 1, 1, -6.0f, 8.0f);
  setEnemyParams(s, -2.0f, 4.0f, 20.0f, 30.0f, 2.0f, 0, 0, 0, 0, 0);
  frames(19);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  frames(1);
  EXPECT_NEAR(g.enemyX[s], -2.0f, 1e-5f);
  EXPECT_NEAR(g.enemyY[s], 4.0f, 1e-5f);
  EXPECT_EQ(g.enemyAttackMode[s], 1);
  const float stopX = g.enemyX[s];
  std::vector<Bullet> b = liveBullets(BulletKind::SpinningBullet);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_GE(b[0].speed, 0.04f);
  EXPECT_LE(b[0].speed, 0.1f);
  frames(9);
  EXPECT_EQ(liveBullets().size(), 2u);
  frames(20);  // counter 49: still
  EXPECT_EQ(g.enemyX[s], stopX);
  frames(1);  // counter 50 = F2 + F3: back along the way in
  EXPECT_LT(g.enemyX[s], stopX);
  EXPECT_GT(g.enemyY[s], 4.0f);

  SetUp();
  setTier(1, -1);  // ft -1: silent
  const int q = place(8, EnemyType::SprayGunner, 0, 1, 0.0f, 3.0f);
  frames(200);
  EXPECT_TRUE(liveBullets().empty());
  EXPECT_EQ(g.enemyRotY[q], 2000.0f);
}

}  // namespace
