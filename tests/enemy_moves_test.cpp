// Moves across the ordinary types: the turn-away of leave mode, scripts and
// glides of no length, and the hittable box tested before the move.
#include <gtest/gtest.h>

#include <cmath>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using testsupport::Enemies10To19Test;

TEST_F(EnemiesTest, LeaveModeTurnsAwayFromTheCentreThenFliesOff) {
  struct Case {
    int type;
    float turning, leaving;
  } cases[] = {
      {EnemyType::Fighter, 0.1f, 0.2f},
      {EnemyType::PanelGunship, 0.0f, 0.1f},
      {EnemyType::SpinDart, 0.0f, 0.2f},
      {EnemyType::EscortGunship, 0.0f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    const int s = place(6, c.type, 0, 1, 3.0f, 4.0f);
    frames(1);
    // Written after the first frame, which sets the normal hit points, so that nothing can kill
    // the ship during the turn.
    g.enemyHp[s] = 1000000;
    g.enemyRotZ[s] = 200.0f;
    g.enemyRotY[s] = 30.0f;
    g.enemyMoveMode[s] = LeaveMoveMode;
    g.enemyMoveCounter[s] = 0;
    // The heading runs from the centre through the ship's position at (3, 4), so following it
    // leads outward.
    const float target = headingTo(0.0f, 0.0f, 3.0f, 4.0f);
    frames(20);
    EXPECT_NEAR(g.enemyRotZ[s], target, 1e-3f);
    EXPECT_EQ(g.enemyHittable[s], 0);
    EXPECT_EQ(g.enemyAttackMode[s], 0);
    // Taken after the turn, because a Fighter drifts while turning. The next frame's step is
    // measured from here.
    float x = g.enemyX[s], y = g.enemyY[s];
    if (c.turning == 0.0f) {
      EXPECT_EQ(x, 3.0f);
      EXPECT_EQ(y, 4.0f);
    }
    frames(1);
    // The expected step uses the game's own helper on the same inputs, which is why the positions
    // can be compared exactly.
    moveByHeading(g.enemyRotZ[s], c.leaving, &x, &y);
    EXPECT_EQ(g.enemyX[s], x);
    EXPECT_EQ(g.enemyY[s], y);
    if (c.type == EnemyType::Fighter) {
      EXPECT_EQ(g.enemyRotY[s], 0.0f);
    }
  }
}

TEST_F(EnemiesTest, ScriptsOfNoLengthStayOnTheField) {
  // A half loop of no frames and a glide of no frames would divide by zero.
  struct Case {
    int type, move;
    float f0, f1, f2, f3;
  } cases[] = {
      {EnemyType::Fighter, 3, 0.0f, 0.1f, 5.0f, 0.0f},
      {EnemyType::SprayGunner, 1, 2.0f, 3.0f, 0.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    // The script values are written between placing and the first frame, so no step runs without
    // them.
    const int s = place(6, c.type, c.move, 0, 1.0f, 1.0f, -2.0f);
    setEnemyParams(s, c.f0, c.f1, c.f2, c.f3, 0.05f, 0, 0, 0, 0, 0);
    for (int i = 0; i < 30; ++i) {
      frames(1);
      // A value that is not finite would spread from frame to frame, so the test stops at the
      // first one and prints its index.
      ASSERT_TRUE(std::isfinite(g.enemyX[s]) && std::isfinite(g.enemyY[s]) &&
                  std::isfinite(g.enemyZ[s]) && std::isfinite(g.enemyRotX[s]))
          << i;
    }
    EXPECT_EQ(g.enemyType[s], c.type);
  }
}

TEST_F(Enemies10To19Test, GlidesOfNoFramesStayInPlace) {
  for (int type : {EnemyType::DashShooter, EnemyType::LineShooter, EnemyType::HeavyGunship}) {
    SCOPED_TRACE(type);
    SetUp();
    const int s = place(30, type, 1, 1, 1.0f, 2.0f, {4.0f, -3.0f, 0.0f, 0.0f});
    frames(5);
    // Exact equality means that even one small step, or a jump to the glide's end, would fail.
    EXPECT_EQ(g.enemyX[s], 1.0f);
    EXPECT_EQ(g.enemyY[s], 2.0f);
    EXPECT_TRUE(std::isfinite(g.enemyRotX[s]));
  }
}

TEST_F(Enemies10To19Test, CruisersTestTheHittableBoxBeforeTheirMove) {
  for (int type : {EnemyType::FanCruiser, EnemyType::FlowerCruiser}) {
    SCOPED_TRACE(type);
    SetUp();
    // The ship starts just inside x = 9 and the first move carries it past. That frame tested 8.95
    // and leaves it hittable; the second tests the new position and clears the flag. Testing after
    // the move would clear it one frame sooner.
    const int s = place(5, type, 1, 0, 8.95f, 0.0f, {270.0f, 0.1f, 100.0f, 0.0f});
    frames(1);
    EXPECT_GT(g.enemyX[s], 9.0f);
    EXPECT_EQ(g.enemyHittable[s], 1);
    frames(1);
    EXPECT_EQ(g.enemyHittable[s], 0);
  }
}

}  // namespace
