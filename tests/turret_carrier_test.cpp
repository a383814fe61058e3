// The turret carrier and its turrets: the variants, deaths, and when and
// what the turrets fire.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies10To19Test;
using Bullet = testsupport::LiveBullet;
using testsupport::clearBullets;
using testsupport::countEnemies;
using testsupport::liveBullets;

// Brings a heading into one turn. fmod keeps the sign of its argument, so -90 stays -90 and needs
// the added 360 to become 270.
float wrap360(float h) {
  float r = std::fmod(h, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

TEST_F(Enemies10To19Test, TurretCarrierVariantsMakeTheirTurrets) {
  // The last two parameters each choose a turret: 1 gives kind 0 and 5 gives kind 6, as the checks
  // below show.
  const int s = place(10, EnemyType::TurretCarrier, 0, 0, 0.0f, 5.0f,
                      {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 5.0f});
  frames(1);
  // After its first update the carrier holds its turrets' slot numbers here. They go into the
  // lowest free slots, so with the carrier in 10 they are 0 and 1.
  const int a = g.enemyParamI8[s], b = g.enemyParamI9[s];
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  EXPECT_EQ(g.enemyParamI1[a], 0);
  EXPECT_EQ(g.enemyParamF2[a], 0.9f);
  EXPECT_EQ(g.enemyParamF3[a], 1.5f);
  EXPECT_EQ(g.enemyMoveMode[a], 2);
  EXPECT_EQ(g.enemyParamI2[a], 0);
  EXPECT_EQ(g.enemyParamI1[b], 6);
  EXPECT_EQ(g.enemyParamF2[b], 1.0f);
  EXPECT_EQ(g.enemyMoveMode[b], 1);
  EXPECT_EQ(g.enemyParamI2[b], 1);
  frames(1);  // placed beside the carrier
  EXPECT_EQ(g.enemyX[a], headingX(90.0f, 1.6f));
  EXPECT_EQ(g.enemyY[b], 5.0f + headingY(-90.0f, 1.6f));

  // Values outside 1 to 6 make no turret, and 0.99 shows that a fraction is not rounded up to 1.
  for (float variant : {0.0f, 7.0f, 0.99f, -1.0f}) {
    SCOPED_TRACE(variant);
    // Called again by hand so that nothing from the previous round, such as an occupied slot,
    // carries over.
    SetUp();
    place(10, EnemyType::TurretCarrier, 0, 0, 0.0f, 5.0f,
          {0, 0, 0, 0, 0, 0, 0, 0, variant, variant});
    frames(2);
    EXPECT_EQ(countEnemies(EnemyType::TurretCarrierTurret), 0);
  }
}

TEST_F(Enemies10To19Test, CarrierDeathFreesItsTurretsButATurretDiesAlone) {
  constexpr int kInert = 2;  // an id without a routine
  // Takes slot 0, which moves the turrets to slots 1 and 2.
  spawnEnemyAt(0, kInert, 0.0f, 0.0f, 0.0f);
  int s = place(10, EnemyType::TurretCarrier, 0, 0, 0.0f, 5.0f,
                {0, 0, 0, 0, 0, 0, 0, 0, 2.0f, 3.0f});
  frames(2);
  ASSERT_EQ(countEnemies(EnemyType::TurretCarrierTurret), 2);
  g.enemyHp[s] = 0;
  frames(1);
  EXPECT_EQ(countEnemies(EnemyType::TurretCarrierTurret), 0);
  // The turrets vanish with their carrier without counting as kills of their own.
  EXPECT_EQ(g.killCount, 1);

  SetUp();
  spawnEnemyAt(0, kInert, 0.0f, 0.0f, 0.0f);
  s = place(10, EnemyType::TurretCarrier, 0, 0, 0.0f, 5.0f,
            {0, 0, 0, 0, 0, 0, 0, 0, 2.0f, 3.0f});
  frames(2);
  const int turretA = g.enemyParamI8[s], turretB = g.enemyParamI9[s];
  ASSERT_EQ(turretA, 1);
  ASSERT_EQ(turretB, 2);
  g.enemyHp[turretA] = 0;
  frames(1);
  // A turret's own death pays score and plays a sound, but leaves the carrier and the other turret
  // running.
  EXPECT_EQ(g.enemyType[turretA], 0);
  EXPECT_EQ(g.score, 1720);
  EXPECT_EQ(g.sndExplosion3, 1);
  EXPECT_EQ(g.enemyType[s], EnemyType::TurretCarrier);
  EXPECT_EQ(g.enemyType[turretB], EnemyType::TurretCarrierTurret);

  // The dead turret's slot now holds another enemy: the carrier's death leaves it be.
  ASSERT_EQ(spawnEnemy(kInert, 0.0f, 0.0f, 0.0f), turretA);
  // Slots are reused as soon as they are free, so a turret's old slot number alone does not prove
  // that the turret is still there.
  g.enemyHp[s] = 0;
  frames(1);
  EXPECT_EQ(g.enemyType[turretA], kInert);
  EXPECT_EQ(g.enemyType[turretB], 0);
}

TEST_F(Enemies10To19Test, CarrierTurretFiresOnlyWhileTheCarrierAttacksAndHighEnough) {
  setTier(2);
  int s = place(10, EnemyType::TurretCarrier, 0, 0, 0.0f, 5.0f,
                {0, 0, 0, 0, 0, 0, 0, 0, 5.0f, 0.0f});
  frames(30);
  EXPECT_TRUE(liveBullets().empty());
  // Slot 0 is the turret. Its counter stands still while the carrier's attack mode is 0, so the
  // volley starts from the beginning once the mode is set.
  EXPECT_EQ(g.enemyAttackCounter[0], 0);
  g.enemyAttackMode[s] = 1;
  frames(1);  // kind 6 at a == 1: 14 pairs
  std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 28u);
  // A pair is a fast bullet and a slower one turned 18 degrees further, stored next to each other
  // in the table.
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(b[2 * i].speed, 0.08f);
    EXPECT_EQ(b[2 * i + 1].speed, 0.06f);
    EXPECT_EQ(b[2 * i + 1].heading, b[2 * i].heading + 18.0f);
  }
  // Ten steps make a full circle, so pairs 10 to 13 point the same way as pairs 0 to 3. The raw
  // headings may differ by a whole turn, hence the wrapping.
  for (int i = 10; i < 14; ++i)
    EXPECT_NEAR(wrap360(b[2 * i].heading), wrap360(b[2 * (i - 10)].heading), 1e-3f);

  SetUp();
  setTier(2);
  s = place(10, EnemyType::TurretCarrier, 0, 1, 0.0f, 0.9f,  // below y = 3 - 2
            {0, 0, 0, 0, 0, 0, 0, 0, 5.0f, 0.0f});
  frames(3);
  EXPECT_TRUE(liveBullets().empty());
  // The height rule holds back the bullets but not the counter. Three frames give 2 because the
  // turret does not run in the frame that creates it.
  EXPECT_EQ(g.enemyAttackCounter[0], 2);
}

TEST_F(Enemies10To19Test, CarrierTurretKindsFireTheirTableVolleys) {
  struct Case {
    float variant;
    int ft;
    int frame;  // of the turret's first volley (it sits below the carrier)
    int count;
    int kind;
  };
  // The second turret parameter is 0 in these cases, so all bullets come from one turret. The
  // counts hold for the listed tier: the first case at tier 0 fires three pairs, which is 6
  // bullets.
  const Case cases[] = {
      {1.0f, 0, 2, 6, BulletKind::BigBullet},
      {2.0f, 0, 2, 1, BulletKind::SpinningBullet},
      {3.0f, 1, 2, 16, BulletKind::Needle},
      {4.0f, 0, 2, 2, BulletKind::DartA},
      {6.0f, 0, 2, 1, BulletKind::LargeBullet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    SetUp();
    setTier(c.ft);
    place(10, EnemyType::TurretCarrier, 0, 1, 0.0f, 5.0f,
          {0, 0, 0, 0, 0, 0, 0, 0, c.variant, 0.0f});
    // Slots run in ascending order, so the carrier in slot 10 creates the turret in slot 0 after
    // the pass has gone by it. The turret's first volley can therefore come no earlier than frame
    // 2.
    EXPECT_EQ(framesUntilFire(50), c.frame);
    const std::vector<Bullet> b = liveBullets();
    ASSERT_EQ(static_cast<int>(b.size()), c.count);
    for (const Bullet& x : b) EXPECT_EQ(x.kind, c.kind);
  }
}

// A turret's kill zeroes its attack counter, yet it fires by its carrier's
// attack mode: on its death frame the counter comes round to 1, a firing value.
TEST_F(Enemies10To19Test, CarrierTurretShotDownFiresOnItsDeathFrameWhileTheCarrierAttacks) {
  setTier(0);
  place(10, EnemyType::TurretCarrier, 0, 1, 0.0f, 5.0f, {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f});
  frames(11);  // the turret (slot 0) runs from frame 2: a == 10
  ASSERT_EQ(g.enemyType[0], EnemyType::TurretCarrierTurret);
  ASSERT_EQ(g.enemyAttackCounter[0], 10);
  // Removes the volleys of the first 10 turret frames, leaving the death frame's bullets as the
  // only ones counted.
  clearBullets();
  g.enemyHp[0] = 0;
  frames(1);
  EXPECT_EQ(g.enemyType[0], 0);
  EXPECT_EQ(g.score, 1720);
  EXPECT_EQ(g.enemyAttackCounter[0], 1);
  const std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 6u);  // fireTier + 3 pairs of kind 0
  for (const Bullet& x : b) EXPECT_EQ(x.kind, BulletKind::BigBullet);

  // With the carrier not attacking, the same kill fires nothing.
  SetUp();
  setTier(0);
  const int c = place(10, EnemyType::TurretCarrier, 0, 1, 0.0f, 5.0f,
                      {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f});
  frames(11);
  clearBullets();
  // Changes the carrier's mode and nothing on the turret, which shows that the carrier's mode is
  // the one that decides.
  g.enemyAttackMode[c] = 0;
  g.enemyHp[0] = 0;
  frames(1);
  EXPECT_EQ(g.enemyType[0], 0);
  EXPECT_TRUE(liveBullets().empty());
}

}  // namespace
