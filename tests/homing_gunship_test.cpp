// The homing gunship: its volleys, the homing and the turn away, the clear-out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies20to23Test;
using testsupport::clearBullets;
using testsupport::liveBullets;

// Puts one gunship at (x, y) with move mode 1 and attack mode 1, the state in which its entry
// volley is still due. Entry takes frames 1 to 30, so homing runs from frame 31 to frame 30 +
// homingFrames: to 90 by default, to 230 when a test passes 200.
int spawnGunship(float x, float y, float homingFrames = 60.0f) {
  const int s = spawnEnemyEx(EnemyType::HomingGunship, 1, 1, x, y, 0.0f);
  // facing 180, entry down at 0.1 for 30 frames, then homing at 0.05, 2 degrees a frame.
  setEnemyParams(s, 180.0f, 180.0f, 0.1f, 30.0f, 0.05f, 2.0f, homingFrames, 0.0f, 0.0f, 0.0f);
  return s;
}

TEST_F(Enemies20to23Test, GunshipVolleyComesOnTheFirstFrameInsideTheField) {
  // At 0.1 a frame from 9.55 the ship is at 8.05 after 15 frames and 7.95 after 16. It crosses the
  // line at 8.0 well inside the 30-frame entry and never sits right on it, where rounding could
  // decide the frame.
  const int s = spawnGunship(3.0f, 9.55f);
  int fireFrame = 0;
  float yBefore = 0.0f;
  for (int f = 1; f <= 30 && fireFrame == 0; ++f) {
    yBefore = g.enemyY[s];
    runHomingGunship(s);
    if (!liveBullets().empty()) fireFrame = f;
  }
  EXPECT_EQ(g.enemyHp[s], 650);
  ASSERT_GT(fireFrame, 0);
  EXPECT_GT(yBefore, 8.0f);
  EXPECT_LE(g.enemyY[s], 8.0f);
  const auto b = liveBullets();
  ASSERT_EQ(b.size(), 4u);  // fire tier 2: two pairs
  const float speeds[4] = {0.09f, 0.09f, 0.1f, 0.1f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b[i].kind, BulletKind::Needle);
    EXPECT_FLOAT_EQ(b[i].heading, 180.0f);
    EXPECT_FLOAT_EQ(b[i].speed, speeds[i]);
    EXPECT_NEAR(b[i].y, g.enemyY[s], 1e-4f);  // side muzzles
    EXPECT_NEAR(std::abs(b[i].x - g.enemyX[s]), 0.9f, 1e-4f);
  }
  EXPECT_EQ(g.enemyAttackMode[s], 0);
}

TEST_F(Enemies20to23Test, GunshipVolleySizeByFireTier) {
  struct Case {
    int gameMode, difficulty;
    size_t bullets;
    int modeAfter;
  } cases[] = {
      {1, Difficulty::Easy, 0, 0}, {2, Difficulty::Easy, 0, 0}, {4, Difficulty::Normal, 8, 0},
      {5, Difficulty::Hard, 0, 1},  // tier 7 selects nothing
  };
  for (const Case& c : cases) {
    // Run again by hand for a fresh start: the last case expects no bullets straight after one
    // that leaves 8.
    SetUp();
    g.gameMode = c.gameMode;
    g.difficulty = c.difficulty;
    const int s = spawnGunship(0.0f, 5.0f);
    runHomingGunship(s);
    EXPECT_EQ(liveBullets().size(), c.bullets) << c.gameMode << " " << c.difficulty;
    // Tells two empty results apart: on Easy the volley is spent without a bullet and the mode
    // falls to 0, while tier 7 leaves it at 1.
    EXPECT_EQ(g.enemyAttackMode[s], c.modeAfter);
  }
}

TEST_F(Enemies20to23Test, GunshipHomesFiresThenTurnsAwayFromTheCentre) {
  const int s = spawnGunship(3.0f, 5.0f, 200.0f);
  std::vector<int> fireFrames;
  for (int f = 1; f <= 230; ++f) {
    clearBullets();
    runHomingGunship(s);
    const auto b = liveBullets();
    // Skips the entry volley. Later ones come 64 frames apart, on 93, 157 and 221; the next would
    // fall on 285, after homing has ended.
    if (f > 30 && !b.empty()) {
      fireFrames.push_back(f);
      ASSERT_EQ(b.size(), 2u);
      EXPECT_FLOAT_EQ(b[0].speed, 0.08f + 0.003f * 2.0f);
      EXPECT_EQ(g.enemyAttackMode[s], 2);
    }
  }
  // The attack counter runs on from the entry volley (counter 1 on frame 1).
  EXPECT_EQ(fireFrames, (std::vector<int>{93, 157, 221}));
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  const float away = headingTo(0.0f, 0.0f, g.enemyX[s], g.enemyY[s]);
  EXPECT_FLOAT_EQ(g.enemyParamF9[s], away);
  const float x90 = g.enemyX[s], y90 = g.enemyY[s];
  for (int f = 231; f <= 260; ++f) runHomingGunship(s);
  EXPECT_FLOAT_EQ(g.enemyX[s], x90);  // turns in place
  EXPECT_FLOAT_EQ(g.enemyY[s], y90);
  EXPECT_NEAR(angleDifference(g.enemyRotZ[s], away), 0.0f, 1e-3f);
  runHomingGunship(s);
  EXPECT_NEAR(distance2D(x90, y90, g.enemyX[s], g.enemyY[s]), 0.1f, 1e-5f);
}

TEST_F(Enemies20to23Test, GunshipClearOutTurnsInPlaceThenLeavesUnhittable) {
  const int s = spawnGunship(4.0f, 3.0f);
  for (int f = 0; f < 40; ++f) runHomingGunship(s);
  // The 40 frames above put the ship past its entry and into homing. Setting the mode with a zero
  // counter starts the leave from its first frame: 20 frames of turning, then a step of 0.2 on the
  // 21st.
  g.enemyMoveMode[s] = LeaveMoveMode;
  g.enemyMoveCounter[s] = 0;
  const float x0 = g.enemyX[s], y0 = g.enemyY[s];
  for (int f = 0; f < 20; ++f) runHomingGunship(s);
  EXPECT_FLOAT_EQ(g.enemyX[s], x0);
  EXPECT_FLOAT_EQ(g.enemyY[s], y0);
  EXPECT_FLOAT_EQ(g.enemyParamF9[s], headingTo(0.0f, 0.0f, x0, y0));
  runHomingGunship(s);
  EXPECT_NEAR(distance2D(x0, y0, g.enemyX[s], g.enemyY[s]), 0.2f, 1e-5f);
  EXPECT_EQ(g.enemyHittable[s], 0);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
}

}  // namespace
