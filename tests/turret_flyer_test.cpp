// The turret flyer and its turret: the turret of each attack and its volley,
// the hold-fire rules, the turn window and the way out.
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
using testsupport::liveBullets;

struct FlyerCase {
  int attack, ft;
  int turretKind;
  float turretScale;
  int turretMove;
  int fireFrame;
  int count;
  int kind;
};

TEST_F(Enemies10To19Test, TurretFlyerAttacksPickTurretAndVolley) {
  const FlyerCase cases[] = {
      {1, 3, 0, 0.65f, 2, 105, 14, BulletKind::BigBullet},
      {2, 0, 1, 0.65f, 2, 5, 1, BulletKind::SpinningBullet},  // slot 5: a % 70 == 5
      {3, 2, 2, 0.65f, 2, 130, 10, BulletKind::Needle},
      {4, 1, 3, 0.75f, 2, 30, 2, BulletKind::DartA},
      {5, 6, 6, 0.65f, 1, 30, 17, BulletKind::SmallBullet},
      {6, 0, 5, 0.65f, 2, 1, 1, BulletKind::LargeBullet},
  };
  for (const FlyerCase& c : cases) {
    SCOPED_TRACE(c.attack);
    SetUp();
    setTier(c.ft);
    const int s = place(5, EnemyType::TurretFlyer, 0, c.attack, 0.0f, 3.0f);
    EXPECT_EQ(framesUntilFire(200), c.fireFrame);
    const int t = g.enemyParamI9[s];
    ASSERT_EQ(t, 0);  // the lowest free slot
    EXPECT_EQ(g.enemyType[t], EnemyType::TurretFlyerTurret);
    EXPECT_EQ(g.enemyParamI0[t], s);
    EXPECT_EQ(g.enemyParamI1[t], c.turretKind);
    EXPECT_EQ(g.enemyParamF2[t], c.turretScale);
    EXPECT_EQ(g.enemyMoveMode[t], c.turretMove);
    const std::vector<Bullet> b = liveBullets();
    ASSERT_EQ(static_cast<int>(b.size()), c.count);
    for (const Bullet& x : b) EXPECT_EQ(x.kind, c.kind);
    if (c.attack == 5) {
      // The turret ran first in the pass: the flyer fired along its new heading.
      const float T = g.enemyRotZ[t];
      for (int i = 0; i < c.count; ++i) {
        EXPECT_EQ(b[i].heading, T + 36.0f * static_cast<float>(i));
        EXPECT_EQ(b[i].x, 0.0f);
        EXPECT_EQ(b[i].y, 3.0f);
      }
    }
  }
}

TEST_F(Enemies10To19Test, TurretFlyerHoldsFireInsideTheGuardBoxAndBelowItsLine) {
  setTier(0);
  const int s = place(5, EnemyType::TurretFlyer, 0, 6, 0.0f, 3.0f);
  g.playerX = 0.5f;
  g.playerY = 3.5f;  // inside the 1.8 box
  frames(40);
  EXPECT_TRUE(liveBullets().empty());
  g.playerY = -7.0f;
  g.enemyY[s] = -2.5f;  // attack 6 has no height limit
  frames(150);
  EXPECT_FALSE(liveBullets().empty());

  SetUp();
  setTier(0);
  place(5, EnemyType::TurretFlyer, 0, 5, 0.0f, -2.01f);  // attack 5 needs y >= -2
  frames(100);
  EXPECT_TRUE(liveBullets().empty());
}

TEST_F(Enemies10To19Test, TurretFlyerMoveTurnsInItsWindowThenLeavesByTurningAway) {
  const int s = place(5, EnemyType::TurretFlyer, 1, 0, 0.0f, 5.0f,
                      {180.0f, 0.1f, 3.0f, 2.0f, 10.0f, 0.05f});
  frames(2);  // timer 1, 2: straight along 180 at 0.1
  EXPECT_FLOAT_EQ(g.enemyY[s], 4.8f);
  EXPECT_EQ(g.enemyRotZ[s], 180.0f);
  frames(3);  // timer 3 to 5: turning by 10 at 0.05
  EXPECT_EQ(g.enemyRotZ[s], 210.0f);
  frames(1);
  EXPECT_EQ(g.enemyRotZ[s], 210.0f);
  EXPECT_EQ(g.enemyHittable[s], 1);

  g.enemyX[s] = 3.0f;
  g.enemyY[s] = 0.0f;
  g.enemyMoveMode[s] = 100;
  g.enemyMoveCounter[s] = 0;
  g.enemyAttackMode[s] = 2;
  frames(20);
  EXPECT_FLOAT_EQ(g.enemyRotZ[s], headingTo(0.0f, 0.0f, 3.0f, 0.0f));
  EXPECT_EQ(g.enemyX[s], 3.0f);  // turned in place
  EXPECT_EQ(g.enemyHittable[s], 0);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  frames(1);
  EXPECT_FLOAT_EQ(g.enemyX[s], 3.1f);
  frames(80);
  EXPECT_EQ(g.enemyType[s], 0);
}

}  // namespace
