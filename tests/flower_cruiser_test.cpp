// The flower cruiser: volleys whose muzzles and headings turn apart.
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

// Runs one flower cruiser through two volleys, four frames apart, and rebuilds each needle's place
// and heading from the enemy's own parameters. F6 and F7 are read back as fixed bases, while F8
// and F9 step in opposite directions.
TEST_F(Enemies10To19Test, FlowerCruiserVolleysTurnMuzzlesAndHeadingsApart) {
  setTier(0);
  const int s = place(5, EnemyType::FlowerCruiser, 0, 1, 0.0f, 5.0f,
                      {0, 0, 0, 0, 0, 0, 0, 0, 10.0f, 20.0f});
  frames(3);
  EXPECT_TRUE(liveBullets().empty());
  const float F6 = g.enemyParamF6[s], F7 = g.enemyParamF7[s];
  EXPECT_GE(F6, 0.0f);
  EXPECT_LE(F6, 360.0f);
  for (int volley = 1; volley <= 2; ++volley) {
    clearBullets();
    frames(4);
    // From the placed 20 and 10, the first volley gives 20 - 12.5 = 7.5 and 10 + 7.5 = 17.5, the
    // second -5 and 25.
    const float F9 = 20.0f - 12.5f * static_cast<float>(volley);
    const float F8 = 10.0f + 7.5f * static_cast<float>(volley);
    EXPECT_EQ(g.enemyParamF9[s], F9);
    EXPECT_EQ(g.enemyParamF8[s], F8);
    const std::vector<Bullet> b = liveBullets();
    ASSERT_EQ(b.size(), 2u);
    const float muzzles[2] = {0.0f, 120.0f}, headings[2] = {0.0f, 180.0f};
    for (int j = 0; j < 2; ++j) {
      const float m = muzzles[j] + F9 + F6;
      EXPECT_EQ(b[j].kind, BulletKind::Needle);
      EXPECT_EQ(b[j].speed, 0.04f);
      EXPECT_EQ(b[j].heading, headings[j] + F7 + F8);
      EXPECT_EQ(b[j].x, headingX(m, 1.0f));
      EXPECT_EQ(b[j].y, 5.0f + headingY(m, 1.0f));
    }
  }
  // Below y = 1 - fireTier it holds fire.
  clearBullets();
  // At tier 0 the floor is y = 1, so 0.5 is below it; eight frames would otherwise hold two
  // volleys.
  g.enemyY[s] = 0.5f;
  frames(8);
  EXPECT_TRUE(liveBullets().empty());
}

}  // namespace
