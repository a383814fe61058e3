// The line shooter: needle lines of rising speed at each stop.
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

// Tier 0 fires two needles and tier 6 fires eight. At tier 6 the step is 0.005 + 6 * 0.0015 =
// 0.014, so speeds run from 0.06 to 0.158.
TEST_F(Enemies10To19Test, LineShooterVolleysHoldTierPlusTwoNeedlesOfRisingSpeed) {
  for (int ft : {0, 6}) {
    SCOPED_TRACE(ft);
    SetUp();
    setTier(ft);
    const int s = place(5, EnemyType::LineShooter, 1, 1, 0.0f, 5.0f,
                        {0.0f, 3.0f, 10.0f, 30.0f, 0.0f});
    // The move to y = 3 takes ten frames, and the first volley leaves on the frame of arrival.
    frames(9);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);
    EXPECT_NEAR(g.enemyX[s], 0.0f, 1e-5f);
    EXPECT_NEAR(g.enemyY[s], 3.0f, 1e-5f);
    std::vector<Bullet> b = liveBullets();
    ASSERT_EQ(static_cast<int>(b.size()), ft + 2);
    const float step = 0.005f + 0.0015f * static_cast<float>(ft);
    for (int i = 0; i < ft + 2; ++i) {
      EXPECT_EQ(b[i].kind, BulletKind::Needle);
      EXPECT_EQ(b[i].speed, 0.06f + step * static_cast<float>(i));
      // All needles share the enemy's own heading, so their different speeds stretch them into a
      // line.
      EXPECT_EQ(b[i].heading, g.enemyRotZ[s]);
    }
    EXPECT_EQ(g.enemyAttackMode[s], 0);
    clearBullets();
    // With a wait of 30 the second volley falls on frame 40, so frame 39 must still be empty.
    frames(29);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);  // counter F2 + F3: the second volley
    EXPECT_EQ(static_cast<int>(liveBullets().size()), ft + 2);
  }
}

}  // namespace
