// The escort gunship: its course, its fans and its mines.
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

TEST_F(EnemiesTest, EscortMovesAlongItsCourseWhileFacingThePlayer) {
  setTier(2, -1);  // ft 0: P = 95
  const int s = place(8, EnemyType::EscortGunship, 1, 0, 4.0f, 7.0f);
  // Course 200 at speed 0.05, changing to 0.01 at frame 10. The loop below repeats this step by
  // step, because exact equality needs the same sequence of float additions.
  setEnemyParams(s, 200.0f, 0.05f, 10.0f, 0.01f, 0, 0, 0, 0, 0, 0);
  float x = 4.0f, y = 7.0f;
  frames(1);
  moveByHeading(200.0f, 0.05f, &x, &y);
  EXPECT_EQ(g.enemyX[s], x);
  std::vector<Bullet> b = liveBullets(BulletKind::SmallBullet);
  ASSERT_EQ(b.size(), 6u);  // three headings from both muzzles
  EXPECT_EQ(b[0].heading, b[1].heading);
  // The fan is laid around the rotation already turned towards the player in that frame, not
  // around the course of 200.
  EXPECT_EQ(b[0].heading, g.enemyRotZ[s] + 30.0f);
  for (int t = 2; t <= 60; ++t) {
    frames(1);
    moveByHeading(200.0f, t < 10 ? 0.05f : 0.01f, &x, &y);
  }
  EXPECT_EQ(g.enemyX[s], x);
  EXPECT_EQ(g.enemyY[s], y);
  EXPECT_NE(g.enemyRotZ[s], 200.0f);
  EXPECT_EQ(liveBullets(BulletKind::BigBullet).size(), 4u);  // a = 47
  // Removes the earlier fans so that what is found after frame 151 was fired later. The mines come
  // as a pair and lie at z = 0.
  clearBulletsAndLinks();
  frames(151 - 60);
  b = liveBullets(BulletKind::ProximityMine);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].z, 0.0f);
  EXPECT_FLOAT_EQ(b[0].speed, 0.11f);
}

}  // namespace
