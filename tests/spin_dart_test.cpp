// The spin dart: the dancer's cycle of spray, spin and aimed dash.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using Bullet = testsupport::LiveBullet;
using testsupport::liveBullets;

TEST_F(EnemiesTest, SpinDartDancerCycle) {
  const int s = place(3, EnemyType::SpinDart, 2, 0, 0.0f, 4.0f);
  setEnemyParams(s, 180.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 3);
  frames(2);  // ft 1: a % 90 == 3
  std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].kind, BulletKind::SpinningBullet);
  EXPECT_FLOAT_EQ(b[0].speed, 0.05f);
  frames(98);  // counter 101: spin with attack 2
  EXPECT_EQ(g.enemyAttackMode[s], 2);
  const float before = g.enemyRotZ[s];
  const float x = g.enemyX[s], y = g.enemyY[s];
  frames(1);
  EXPECT_EQ(g.enemyRotZ[s], before + 3.0f);
  EXPECT_EQ(g.enemyX[s], x);
  EXPECT_EQ(g.enemyY[s], y);
  frames(138);  // counter 240: aim at the player for the next dash
  EXPECT_EQ(g.enemyParamF0[s], headingTo(x, y, g.playerX, g.playerY));
}

}  // namespace
