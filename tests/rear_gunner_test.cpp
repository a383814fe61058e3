// The rear gunner: fans backward, needles forward.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/game_state.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using Bullet = testsupport::LiveBullet;
using testsupport::clearBulletsAndLinks;
using testsupport::liveBullets;

// The volley count, angles and needle are read after a single frame, so the gunner must fire on
// its first step.
TEST_F(EnemiesTest, RearGunnerFansBackwardAndNeedlesForward) {
  g.difficulty = 1;
  const int s = place(8, EnemyType::RearGunner, 0, 1, 0.0f, 3.0f);
  frames(1);
  const std::vector<Bullet> fan = liveBullets(BulletKind::LargeBullet);
  ASSERT_EQ(fan.size(), 10u);  // i = 0..4, both sides
  // Bullets come in pairs, one per side, so fan[8] is the first side at i = 4: 137.5 - 100 = 37.5
  // degrees, having turned 100 degrees over four steps.
  EXPECT_EQ(fan[0].heading, g.enemyRotZ[s] + 137.5f);
  EXPECT_EQ(fan[1].heading, g.enemyRotZ[s] - 137.5f);
  EXPECT_EQ(fan[8].heading, g.enemyRotZ[s] + 137.5f - 100.0f);
  const std::vector<Bullet> needle = liveBullets(BulletKind::Needle);
  ASSERT_EQ(needle.size(), 1u);
  EXPECT_FLOAT_EQ(needle[0].speed, 0.1f);
  // Emptying the bullets here makes the later counts cover frames 2 to 39 only.
  clearBulletsAndLinks();
  frames(38);  // a = 39 = 2 x 19 + 1
  // Ten again means one more full fan, this time with no needle beside it.
  EXPECT_EQ(liveBullets(BulletKind::LargeBullet).size(), 10u);
  EXPECT_TRUE(liveBullets(BulletKind::Needle).empty());
}

}  // namespace
