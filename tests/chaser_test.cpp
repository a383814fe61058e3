// The chaser and its wings: staggered fire, homing, the flapping wings and
// their drawing.
#include <gtest/gtest.h>

#include <vector>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_types.h"
#include "tests/support/draws.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies10To19Test;
using Bullet = testsupport::LiveBullet;
using testsupport::liveBullets;

TEST_F(Enemies10To19Test, ChaserFiresStaggeredBySlotAndHomes) {
  const int s = place(7, EnemyType::Chaser, 1, 0, 0.0f, 4.0f,
                      {180.0f, 0.0f, 0.0f, 1000.0f, 0.0f, 0.0f, 0.1f});
  std::vector<int> fired;
  // A shot shows up as growth in the live bullet list, and the chaser's own attack counter is
  // noted on that frame. In slot 7 the shots come at 7, 27 and 47: the slot number sets the first
  // and twenty frames separate the rest.
  for (int f = 1; f <= 50; ++f) {
    const size_t before = liveBullets().size();
    frames(1);
    if (liveBullets().size() > before) fired.push_back(g.enemyAttackCounter[s]);
  }
  EXPECT_EQ(fired, (std::vector<int>{7, 27, 47}));
  const Bullet b = liveBullets().front();
  EXPECT_EQ(b.kind, BulletKind::SpinningBullet);
  EXPECT_EQ(b.speed, 0.08f);
  EXPECT_EQ(b.heading, headingTo(0.0f, 4.0f, g.playerX, g.playerY));
  EXPECT_EQ(g.enemyParamI9[s], 0);
  EXPECT_EQ(g.enemyType[0], EnemyType::ChaserWings);

  // Setting the mode by hand skips the wait for it. One frame must then lower y by 0.2, put the
  // attack mode at 0 and make the chaser unhittable.
  g.enemyMoveMode[s] = 100;
  g.enemyMoveCounter[s] = 0;
  const float y = g.enemyY[s];
  frames(1);
  EXPECT_FLOAT_EQ(g.enemyY[s], y - 0.2f);  // straight on along 180
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  EXPECT_EQ(g.enemyHittable[s], 0);
}

TEST_F(Enemies10To19Test, ChaserWingsFlapAtMostTwelveDegreesAndGoWithTheChaser) {
  const int s = place(7, EnemyType::Chaser, 0, 0, 0.0f, 0.0f);
  frames(1);
  const int w = g.enemyParamI9[s];
  float prev = 300.0f;
  for (int f = 1; f <= 40; ++f) {
    frames(1);
    const int timer = g.enemyTimer[w];
    EXPECT_LE(angleDifference(prev, g.enemyRotY[w]), 12.0f + 1e-4f);
    // A swing from 300 to 60 passes through 0 and spans 120 degrees, ten frames at the limit of
    // 12. The wings are thus at 300 at timer 19, at 60 at 29 and back at 39; timer 9 is not
    // checked.
    if (timer > 20 && timer % 20 == 9) {
      EXPECT_LE(angleDifference(g.enemyRotY[w], 60.0f), 1e-3f);
    }
    if (timer % 20 == 19) {
      EXPECT_LE(angleDifference(g.enemyRotY[w], 300.0f), 1e-3f);
    }
    prev = g.enemyRotY[w];
  }
  EXPECT_EQ(g.enemyBombImmune[w], 1);
  g.enemyType[s] = 0;
  frames(1);
  EXPECT_EQ(g.enemyType[w], 0);
}

TEST_F(Enemies10To19Test, ChaserAndWingsDrawFromTheLoadedMesh) {
  platform::Mesh body, bodyClone, wing, wingClone;
  fakeModel(g.meshEnemy17, body);
  fakeModel(g.meshEnemy17Part1, wing);
  // The clones are separate objects, so drawing through drawMesh would fail the pointer checks
  // below. One wings enemy draws its mesh twice, ahead of the body.
  g.meshEnemy17.drawMesh = &bodyClone;
  g.meshEnemy17Part1.drawMesh = &wingClone;
  place(7, EnemyType::Chaser, 0, 0, 0.0f, 0.0f);
  frames(2);  // the wings sit below the chaser: they draw from the second frame
  rec->clearCalls();
  frames(1);
  const auto draws = testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset);
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].object, &wing);
  EXPECT_EQ(draws[1].object, &wing);
  EXPECT_EQ(draws[2].object, &body);
}

}  // namespace
