// The heavy gunship and its arms: the arms follow and fire, shells from
// fire tier 3.
#include <gtest/gtest.h>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies10To19Test;
using Bullet = testsupport::LiveBullet;
using testsupport::liveBullets;

TEST_F(Enemies10To19Test, HeavyGunshipArmsFollowAndFireShellsOnlyFromTierThree) {
  for (int ft : {2, 3}) {
    SCOPED_TRACE(ft);
    SetUp();
    setTier(ft);
    const int s = place(30, EnemyType::HeavyGunship, 1, 0, 0.0f, 8.0f,
                        {0.0f, 4.0f, 20.0f, 500.0f, 0.0f});
    frames(1);
    EXPECT_EQ(g.enemyParamI9[s], 0);
    EXPECT_EQ(g.enemyParamI8[s], 1);
    EXPECT_EQ(g.enemyParamI1[0], 0);
    EXPECT_EQ(g.enemyParamI1[1], 1);
    EXPECT_EQ(g.enemyTimer[0], 0);  // not run yet: it sits below its owner
    frames(19);
    EXPECT_EQ(g.enemyAttackMode[s], 1);
    EXPECT_EQ(g.enemyAttackMode[0], 1);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);  // the arms fire on their a == 1
    int spinning = 0;
    for (const Bullet& b : liveBullets()) spinning += b.kind == BulletKind::SpinningBullet;
    EXPECT_EQ(spinning, 2 * 2 * (ft + 2));
    EXPECT_EQ(g.enemyBombImmune[0], 1);
    const float mount = g.enemyRotZ[s] + 63.4f;
    EXPECT_EQ(g.enemyX[0], g.enemyX[s] + headingX(mount, 2.23f));
    EXPECT_EQ(g.enemyY[0], g.enemyY[s] + headingY(mount, 2.23f));
    frames(85);
    int shells = 0;
    for (const Bullet& b : liveBullets()) shells += b.kind == BulletKind::ProximityShell;
    EXPECT_EQ(shells, ft >= 3 ? 1 : 0);
  }
}

}  // namespace
