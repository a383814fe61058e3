// The hover turret ship: the drop to the player and the bob, volleys by tier.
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
using testsupport::clearBulletsAndLinks;
using testsupport::liveBullets;

TEST_F(EnemiesTest, HoverShipDropsToThePlayerAndBobs) {
  const int s = place(7, EnemyType::HoverTurretShip, 2, 0, 2.0f, 10.0f);
  setEnemyParams(s, 3.0f, 0.2f, 0.05f, 1.0f, 2.0f, 400.0f, 0, 0, 0, 0);
  frames(1);
  EXPECT_EQ(g.enemyHittable[s], 1);  // even above the field
  EXPECT_EQ(g.enemyMoveMode[s], 2);
  // The cap of 100 frames keeps a ship that never reaches its height from looping forever; the
  // assertion below then reports it.
  for (int i = 0; i < 100 && g.enemyMoveMode[s] == 2; ++i) frames(1);
  ASSERT_EQ(g.enemyMoveMode[s], 3);
  EXPECT_EQ(g.enemyParamI9[s], 90);
  const float centre = g.enemyParamF7[s];
  frames(1);
  EXPECT_EQ(g.enemyParamI9[s], 92);
  EXPECT_EQ(g.enemyX[s], 2.0f);
  // The height is built from the centre as moved this frame and the phase before its step: 90,
  // although the field already reads 92.
  EXPECT_EQ(g.enemyY[s], g.enemyParamF7[s] + headingY(90.0f, 1.0f));
  EXPECT_NEAR(g.enemyParamF7[s], centre, 0.06f);
}

TEST_F(EnemiesTest, HoverShipVolleysByTier) {
  setTier(1, 0);  // ft 1: P = 110, needles on 1, darts on 55
  const int s = place(7, EnemyType::HoverTurretShip, 0, 1, 0.0f, 3.0f);
  frames(1);
  std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].kind, BulletKind::Needle);
  // The pair is spread 20 degrees to either side of the ship's present facing, the plus side
  // listed first.
  EXPECT_EQ(b[0].heading, g.enemyRotZ[s] + 20.0f);
  EXPECT_EQ(b[1].heading, g.enemyRotZ[s] - 20.0f);
  EXPECT_FLOAT_EQ(b[0].speed, 0.05f);
  // Takes the needles away so that the count of two on frame 55, reached by 1 + 54 frames, is the
  // darts alone.
  clearBulletsAndLinks();
  frames(54);
  b = liveBullets();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].kind, BulletKind::DartA);
  EXPECT_FLOAT_EQ(b[0].speed, 0.07f);
}

}  // namespace
