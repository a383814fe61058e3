// The dash shooter: the dash in, its fans and the dash back.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/game_state.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies10To19Test;
using Bullet = testsupport::LiveBullet;
using testsupport::clearBullets;
using testsupport::liveBullets;

TEST_F(Enemies10To19Test, DashShooterDashesInFiresItsFanAndDashesBack) {
  setTier(4);
  const int s = place(5, EnemyType::DashShooter, 1, 1, 4.0f, 6.0f,
                      {4.0f, 2.0f, 8.0f, 40.0f, 180.0f});
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  EXPECT_EQ(g.enemyParamI9[s], 1);
  EXPECT_EQ(g.enemyRotZ[s], 180.0f);
  frames(6);
  EXPECT_TRUE(liveBullets().empty());
  frames(1);  // counter 8: at the target, attack back, first volley at a == 1
  EXPECT_NEAR(g.enemyX[s], 4.0f, 1e-5f);
  EXPECT_NEAR(g.enemyY[s], 2.0f, 1e-5f);
  EXPECT_EQ(g.enemyAttackMode[s], 1);
  std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 5u);
  const float expected[5] = {136.0f, 158.0f, 180.0f, 202.0f, 224.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(b[i].heading, expected[i]);
    EXPECT_EQ(b[i].speed, 0.06f);
    EXPECT_EQ(b[i].kind, BulletKind::SpinningBullet);
  }
  clearBullets();
  frames(32);  // a == 33: the second volley of four
  EXPECT_EQ(liveBullets().size(), 4u);
  frames(7);
  EXPECT_EQ(g.enemyAttackMode[s], 1);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 0);  // counter 48 reached: backing out
  EXPECT_NEAR(g.enemyY[s], 2.5f, 1e-5f);
}

}  // namespace
