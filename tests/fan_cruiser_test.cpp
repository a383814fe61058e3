// The fan cruiser: needle lines and fans by tier, the side entry's bank.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies10To19Test;
using Bullet = testsupport::LiveBullet;
using testsupport::clearBullets;
using testsupport::liveBullets;

// What one tier fires: needles on the first frame, then a fan on frame 10, with first and last as
// offsets in degrees from the aim at the player.
struct FanCase {
  int ft;
  int needles;
  int fanCount;
  float first, last;
};

TEST_F(Enemies10To19Test, FanCruiserNeedleLinesAndFansByTier) {
  const FanCase cases[] = {
      {0, 0, 5, -30.0f, 30.0f},
      {2, 0, 7, -45.0f, 45.0f},
      {3, 16, 11, -50.0f, 50.0f},
      {5, 20, 15, -56.0f, 84.0f},  // off-centre
  };
  for (const FanCase& c : cases) {
    SCOPED_TRACE(c.ft);
    SetUp();
    setTier(c.ft);
    const int s = place(5, EnemyType::FanCruiser, 1, 1, 0.0f, 5.0f,
                        {180.0f, 0.0f, 1.0f, 0.0f});
    frames(1);
    std::vector<Bullet> b = liveBullets();
    ASSERT_EQ(static_cast<int>(b.size()), c.needles);
    for (int i = 0; i < c.needles; ++i) {
      EXPECT_EQ(b[i].kind, BulletKind::Needle);
      // Needles come in pairs of equal speed, each pair 0.008 faster than the one before, so they
      // spread into lines: 16 needles run from 0.08 to 0.136.
      EXPECT_EQ(b[i].speed, 0.08f + 0.008f * static_cast<float>(i / 2));
    }
    clearBullets();
    // Frames 2 to 9 stay silent, which pins the fan to frame 10 exactly.
    frames(8);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);  // a == 10
    b = liveBullets();
    ASSERT_EQ(static_cast<int>(b.size()), c.fanCount);
    // The cruiser has speed 0 here, so the aim computed after the frame equals the one used for
    // firing. In the last case the fan's middle lies 14 degrees off that aim.
    const float aim = headingTo(g.enemyX[s], g.enemyY[s], g.playerX, g.playerY);
    EXPECT_EQ(b.front().heading, aim + c.first);
    EXPECT_FLOAT_EQ(b.back().heading, aim + c.last);
    for (const Bullet& x : b) EXPECT_EQ(x.kind, BulletKind::LargeBullet);
  }
}

TEST_F(Enemies10To19Test, FanCruiserSideEntryLevelsItsBankAndRestoresItsAttack) {
  // The attack mode of 1 is set aside during the entry and comes back when the bank reaches 0 at
  // frame 30. It then holds for 50 frames and leaves on frame 81.
  const int s = place(5, EnemyType::FanCruiser, 2, 1, 0.0f, 5.0f, {0.1f, 30.0f, 0.0f, 0.2f});
  frames(1);
  EXPECT_EQ(g.enemyRotY[s], 45.0f);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  frames(29);
  EXPECT_EQ(g.enemyRotY[s], 0.0f);
  EXPECT_EQ(g.enemyAttackMode[s], 1);
  const float x = g.enemyX[s];
  frames(50);
  EXPECT_EQ(g.enemyX[s], x);  // holding
  frames(1);
  EXPECT_FLOAT_EQ(g.enemyY[s], 5.2f);  // exit heading 0 at 0.2

  // Switches to the leaving movement: within 20 frames the bank is back at 45 and x goes from 2 to
  // 6, that is 0.2 a frame towards the nearer side.
  g.enemyMoveMode[s] = 100;
  g.enemyMoveCounter[s] = 0;
  g.enemyX[s] = 2.0f;
  frames(20);
  EXPECT_EQ(g.enemyRotY[s], 45.0f);
  EXPECT_NEAR(g.enemyX[s], 6.0f, 1e-4f);
  EXPECT_EQ(g.enemyHittable[s], 0);
}

}  // namespace
