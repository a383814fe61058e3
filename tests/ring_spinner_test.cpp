// The ring spinner: its rings of bullets, the warp in and the warp out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using Bullet = testsupport::LiveBullet;
using testsupport::liveBullets;

// With 27 divisions the headings are 360 / 27 = 13.33 degrees apart, so bullets 28 to 32 go round
// again and five headings hold two bullets.
TEST_F(EnemiesTest, RingSpinnerRingHoldsMoreBulletsThanDivisions) {
  setTier(4, 0);  // ft 4: 32 bullets on 27 divisions
  const int s = place(8, EnemyType::RingSpinner, 0, 1, 0.0f, 3.0f);
  frames(1);
  const std::vector<Bullet> b = liveBullets(BulletKind::MediumBullet);
  ASSERT_EQ(b.size(), 32u);
  const float offset = g.enemyParamF7[s];
  EXPECT_GE(offset, 0.0f);
  EXPECT_LE(offset, 10.0f);
  std::map<long, int> byHeading;  // the repeats come 360 degrees on
  // Taking off the ring's offset and folding at 360 puts a repeat on its first bullet: heading 360
  // counts as 0.
  for (const Bullet& x : b) byHeading[std::lround(x.heading - offset) % 360]++;
  EXPECT_EQ(byHeading.size(), 27u);
  EXPECT_EQ(std::count_if(byHeading.begin(), byHeading.end(),
                          [](const std::pair<const long, int>& e) { return e.second == 2; }),
            5);

  // Calling SetUp again starts the next case from a fresh game state.
  SetUp();
  setTier(5, 0);  // ft 5: 40 bullets 9 degrees apart every 55
  place(8, EnemyType::RingSpinner, 0, 1, 0.0f, 3.0f);
  // Frame 1 fires a ring and frame 56 = 1 + 55 the next, so 2 * 40 = 80 bullets.
  frames(56);
  EXPECT_EQ(liveBullets().size(), 80u);

  SetUp();
  setTier(5, 1);  // ft 7: nothing
  place(8, EnemyType::RingSpinner, 0, 1, 0.0f, 3.0f);
  // Long enough for two periods of 55, so silence is not just a wait.
  frames(120);
  EXPECT_TRUE(liveBullets().empty());
}

TEST_F(EnemiesTest, RingSpinnerWarpsInStaysAndWarpsOut) {
  const int s = place(8, EnemyType::RingSpinner, 2, 1, 2.0f, 3.0f);
  setEnemyParams(s, 50.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  EXPECT_EQ(g.enemyParamI9[s], 1);
  for (int c = 2; c <= 154; ++c) {
    frames(1);
    // On frame 154 the slot is freed, so the hittable and type checks stop one frame earlier.
    if (c < 154) {
      ASSERT_EQ(g.enemyHittable[s], (c >= 80 && c <= 130) ? 1 : 0) << c;
    }
    if (c == 64) {
      EXPECT_EQ(g.enemyAttackMode[s], 0);
    }
    if (c == 65) {
      EXPECT_EQ(g.enemyAttackMode[s], 1);
    }
    if (c == 130) {
      EXPECT_EQ(g.enemyAttackMode[s], 0);
    }
    if (c < 154) {
      ASSERT_EQ(g.enemyType[s], EnemyType::RingSpinner) << c;
    }
  }
  EXPECT_EQ(g.enemyType[s], 0);
  // The x position is unchanged, so the warps do not move it sideways.
  EXPECT_EQ(g.enemyX[s], 2.0f);

  SetUp();
  const int l = place(8, EnemyType::RingSpinner, 1, 0, 0.0f, 3.0f);
  frames(3);
  // Forces the leave by hand. It stays in its slot, not hittable, for 24 frames and is gone on the
  // 25th.
  g.enemyMoveMode[l] = LeaveMoveMode;
  g.enemyMoveCounter[l] = 0;
  frames(24);
  EXPECT_EQ(g.enemyType[l], EnemyType::RingSpinner);
  EXPECT_EQ(g.enemyHittable[l], 0);
  frames(1);
  EXPECT_EQ(g.enemyType[l], 0);
}

}  // namespace
