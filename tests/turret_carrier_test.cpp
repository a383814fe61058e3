// Ordinary enemies 10 to 19 and their parts: set-up, scripts, volleys, kills,
// leaving, and the parts that follow (and go with) their owners.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemies.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"
#include "tests/support/draws.h"
#include "tests/support/enemy_fixture.h"
#include "tests/support/matrices.h"

namespace {

using Bullet = testsupport::LiveBullet;
using testsupport::clearBullets;
using testsupport::countEffects;
using testsupport::countEnemies;
using testsupport::liveBullets;

class Enemies10To19Test : public testsupport::EnemyTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    g.scoreFactor = 1.0f;
    g.killMultiplier = 1;
    g.shotPower = 1;
    g.playerX = 0.0f;
    g.playerY = -7.0f;  // far from every muzzle and guard box
  }

  // fireTier = gameMode + 2 x difficulty.
  static void setTier(int ft) {
    if (ft < 0) {
      g.gameMode = ft + 2;
      g.difficulty = -1;
    } else if (ft <= 4) {
      g.gameMode = ft;
      g.difficulty = 0;
    } else {
      g.gameMode = ft - 2;
      g.difficulty = 1;
    }
  }

  static int place(int slot, int type, int move, int attack, float x, float y,
                   std::vector<float> p = {}) {
    p.resize(10, 0.0f);
    spawnEnemyExAt(slot, type, move, attack, x, y, 0.0f);
    setEnemyParams(slot, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
    return slot;
  }

  static float effectScaleOf(int kind) {
    for (int e = 0; e < kEffectSlots; ++e)
      if (g.effectKind[e] == kind) return g.effectScale[e];
    return -1.0f;
  }
  // Runs frames until a bullet appears (at most limit); returns the frame, 0 if none.
  static int framesUntilFire(int limit) {
    for (int f = 1; f <= limit; ++f) {
      updateDrawEnemies();
      if (!liveBullets().empty()) return f;
    }
    return 0;
  }
};

float wrap360(float h) {
  float r = std::fmod(h, 360.0f);
  return r < 0.0f ? r + 360.0f : r;
}

// ---- First frame, kill and score ---------------------------------------------------

struct KillCase {
  int type;
  int hp;  // at shotPower 2, gameMode 3
  int points;
  uint8_t GameState::*sound;
  float explosion;
};

TEST_F(Enemies10To19Test, FirstFrameHitPointsAndKillScoreSoundAndExplosion) {
  const KillCase cases[] = {
      {EnemyType::TurretFlyer, 450, 1020, &GameState::sndExplosion2, 1.5f},
      {EnemyType::DashShooter, 1550, 1320, &GameState::sndExplosion2, 1.5f},
      {EnemyType::LineShooter, 300, 720, &GameState::sndExplosion2, 1.5f},
      {EnemyType::HeavyGunship, 14000, 26950, &GameState::sndExplosion5, 3.5f},
      {EnemyType::FanCruiser, 7000, 10720, &GameState::sndExplosion5, 3.5f},
      {EnemyType::TurretCarrier, 5000, 8050, &GameState::sndExplosion5, 2.5f},
      {EnemyType::Chaser, 2050, 2610, &GameState::sndExplosion3, 2.0f},
      {EnemyType::FlowerCruiser, 16000, 25720, &GameState::sndExplosion5, 3.5f},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    g.shotPower = 2;
    g.gameMode = 3;
    g.scoreFactor = 1.3f;
    const int s = place(12, c.type, 0, 0, 1.0f, 2.0f);
    frames(1);
    EXPECT_EQ(g.enemyHp[s], c.hp);
    EXPECT_EQ(g.enemyRotX[s], 0.0f);

    g.enemyHp[s] = 0;
    g.killMultiplier = 4;
    frames(1);
    EXPECT_EQ(g.enemyType[s], 0);
    EXPECT_EQ(g.score, static_cast<int>(4.0f * 1.3f * static_cast<float>(c.points)));
    EXPECT_EQ(g.killCount, 1);
    EXPECT_EQ(g.*c.sound, 1);
    EXPECT_EQ(effectScaleOf(EffectKind::Explosion), c.explosion);
    EXPECT_EQ(countEffects(EffectKind::MultiplierMark4), 1);
    EXPECT_EQ(g.killMultiplier, 1);
    // Parts go with their owner on their next run.
    frames(1);
    for (int p : {EnemyType::HeavyGunshipArm, EnemyType::TurretCarrierTurret,
                  EnemyType::ChaserWings})
      EXPECT_EQ(countEnemies(p), 0);
  }
}

// ---- TurretFlyer ---------------------------------------------------------------------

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

// ---- DashShooter and LineShooter -------------------------------------------------------

TEST_F(Enemies10To19Test, DashShooterDashesInFiresItsFanAndDashesBack) {
  setTier(4);
  const int s = place(5, EnemyType::DashShooter, 1, 1, 4.0f, 6.0f,
                      {4.0f, 2.0f, 8.0f, 40.0f, 180.0f});
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  EXPECT_EQ(g.enemyParamI9[s], 1);
  EXPECT_EQ(g.enemyRotZ[s], 180.0f);
  frames(6);
  EXPECT_TRUE(liveBullets().empty());
  frames(1);  // counter 8: at the target, attack back, first volley at a == 1
  EXPECT_NEAR(g.enemyX[s], 4.0f, 1e-5f);
  EXPECT_NEAR(g.enemyY[s], 2.0f, 1e-5f);
  EXPECT_EQ(g.enemyAttackMode[s], 1);
  std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 5u);
  const float expected[5] = {136.0f, 158.0f, 180.0f, 202.0f, 224.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(b[i].heading, expected[i]);
    EXPECT_EQ(b[i].speed, 0.06f);
    EXPECT_EQ(b[i].kind, BulletKind::SpinningBullet);
  }
  clearBullets();
  frames(32);  // a == 33: the second volley of four
  EXPECT_EQ(liveBullets().size(), 4u);
  frames(7);
  EXPECT_EQ(g.enemyAttackMode[s], 1);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 0);  // counter 48 reached: backing out
  EXPECT_NEAR(g.enemyY[s], 2.5f, 1e-5f);
}

TEST_F(Enemies10To19Test, LineShooterVolleysHoldTierPlusTwoNeedlesOfRisingSpeed) {
  for (int ft : {0, 6}) {
    SCOPED_TRACE(ft);
    SetUp();
    setTier(ft);
    const int s = place(5, EnemyType::LineShooter, 1, 1, 0.0f, 5.0f,
                        {0.0f, 3.0f, 10.0f, 30.0f, 0.0f});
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
      EXPECT_EQ(b[i].heading, g.enemyRotZ[s]);
    }
    EXPECT_EQ(g.enemyAttackMode[s], 0);
    clearBullets();
    frames(29);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);  // counter F2 + F3: the second volley
    EXPECT_EQ(static_cast<int>(liveBullets().size()), ft + 2);
  }
}

// ---- HeavyGunship ---------------------------------------------------------------------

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

// ---- FanCruiser -----------------------------------------------------------------------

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
      EXPECT_EQ(b[i].speed, 0.08f + 0.008f * static_cast<float>(i / 2));
    }
    clearBullets();
    frames(8);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);  // a == 10
    b = liveBullets();
    ASSERT_EQ(static_cast<int>(b.size()), c.fanCount);
    const float aim = headingTo(g.enemyX[s], g.enemyY[s], g.playerX, g.playerY);
    EXPECT_EQ(b.front().heading, aim + c.first);
    EXPECT_FLOAT_EQ(b.back().heading, aim + c.last);
    for (const Bullet& x : b) EXPECT_EQ(x.kind, BulletKind::LargeBullet);
  }
}

TEST_F(Enemies10To19Test, CruisersTestTheHittableBoxBeforeTheirMove) {
  for (int type : {EnemyType::FanCruiser, EnemyType::FlowerCruiser}) {
    SCOPED_TRACE(type);
    SetUp();
    const int s = place(5, type, 1, 0, 8.95f, 0.0f, {270.0f, 0.1f, 100.0f, 0.0f});
    frames(1);
    EXPECT_GT(g.enemyX[s], 9.0f);
    EXPECT_EQ(g.enemyHittable[s], 1);
    frames(1);
    EXPECT_EQ(g.enemyHittable[s], 0);
  }
}

TEST_F(Enemies10To19Test, FanCruiserSideEntryLevelsItsBankAndRestoresItsAttack) {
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

  g.enemyMoveMode[s] = 100;
  g.enemyMoveCounter[s] = 0;
  g.enemyX[s] = 2.0f;
  frames(20);
  EXPECT_EQ(g.enemyRotY[s], 45.0f);
  EXPECT_NEAR(g.enemyX[s], 6.0f, 1e-4f);
  EXPECT_EQ(g.enemyHittable[s], 0);
}

// ---- TurretCarrier -------------------------------------------------------------------

TEST_F(Enemies10To19Test, TurretCarrierVariantsMakeTheirTurrets) {
  const int s = place(10, EnemyType::TurretCarrier, 0, 0, 0.0f, 5.0f,
                      {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 5.0f});
  frames(1);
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

  for (float variant : {0.0f, 7.0f, 0.99f, -1.0f}) {
    SCOPED_TRACE(variant);
    SetUp();
    place(10, EnemyType::TurretCarrier, 0, 0, 0.0f, 5.0f,
          {0, 0, 0, 0, 0, 0, 0, 0, variant, variant});
    frames(2);
    EXPECT_EQ(countEnemies(EnemyType::TurretCarrierTurret), 0);
  }
}

TEST_F(Enemies10To19Test, CarrierDeathFreesItsTurretsButATurretDiesAlone) {
  constexpr int kInert = 2;  // an id without a routine
  spawnEnemyAt(0, kInert, 0.0f, 0.0f, 0.0f);
  int s = place(10, EnemyType::TurretCarrier, 0, 0, 0.0f, 5.0f,
                {0, 0, 0, 0, 0, 0, 0, 0, 2.0f, 3.0f});
  frames(2);
  ASSERT_EQ(countEnemies(EnemyType::TurretCarrierTurret), 2);
  g.enemyHp[s] = 0;
  frames(1);
  EXPECT_EQ(countEnemies(EnemyType::TurretCarrierTurret), 0);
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
  EXPECT_EQ(g.enemyType[turretA], 0);
  EXPECT_EQ(g.score, 1720);
  EXPECT_EQ(g.sndExplosion3, 1);
  EXPECT_EQ(g.enemyType[s], EnemyType::TurretCarrier);
  EXPECT_EQ(g.enemyType[turretB], EnemyType::TurretCarrierTurret);

  // The dead turret's slot now holds another enemy: the carrier's death leaves it be.
  ASSERT_EQ(spawnEnemy(kInert, 0.0f, 0.0f, 0.0f), turretA);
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
  EXPECT_EQ(g.enemyAttackCounter[0], 0);
  g.enemyAttackMode[s] = 1;
  frames(1);  // kind 6 at a == 1: 14 pairs
  std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 28u);
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(b[2 * i].speed, 0.08f);
    EXPECT_EQ(b[2 * i + 1].speed, 0.06f);
    EXPECT_EQ(b[2 * i + 1].heading, b[2 * i].heading + 18.0f);
  }
  for (int i = 10; i < 14; ++i)
    EXPECT_NEAR(wrap360(b[2 * i].heading), wrap360(b[2 * (i - 10)].heading), 1e-3f);

  SetUp();
  setTier(2);
  s = place(10, EnemyType::TurretCarrier, 0, 1, 0.0f, 0.9f,  // below y = 3 - 2
            {0, 0, 0, 0, 0, 0, 0, 0, 5.0f, 0.0f});
  frames(3);
  EXPECT_TRUE(liveBullets().empty());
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
    EXPECT_EQ(framesUntilFire(50), c.frame);
    const std::vector<Bullet> b = liveBullets();
    ASSERT_EQ(static_cast<int>(b.size()), c.count);
    for (const Bullet& x : b) EXPECT_EQ(x.kind, c.kind);
  }
}

// ---- Chaser and wings ---------------------------------------------------------------

TEST_F(Enemies10To19Test, ChaserFiresStaggeredBySlotAndHomes) {
  const int s = place(7, EnemyType::Chaser, 1, 0, 0.0f, 4.0f,
                      {180.0f, 0.0f, 0.0f, 1000.0f, 0.0f, 0.0f, 0.1f});
  std::vector<int> fired;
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

// ---- FlowerCruiser ------------------------------------------------------------------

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
  g.enemyY[s] = 0.5f;
  frames(8);
  EXPECT_TRUE(liveBullets().empty());
}


// A turret's kill zeroes its attack counter, yet it fires by its carrier's
// attack mode: on its death frame the counter comes round to 1, a firing value.
TEST_F(Enemies10To19Test, CarrierTurretShotDownFiresOnItsDeathFrameWhileTheCarrierAttacks) {
  setTier(0);
  place(10, EnemyType::TurretCarrier, 0, 1, 0.0f, 5.0f, {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 0.0f});
  frames(11);  // the turret (slot 0) runs from frame 2: a == 10
  ASSERT_EQ(g.enemyType[0], EnemyType::TurretCarrierTurret);
  ASSERT_EQ(g.enemyAttackCounter[0], 10);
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
  g.enemyAttackMode[c] = 0;
  g.enemyHp[0] = 0;
  frames(1);
  EXPECT_EQ(g.enemyType[0], 0);
  EXPECT_TRUE(liveBullets().empty());
}

// ---- Part world matrices --------------------------------------------------------------

using testsupport::rotX;
using testsupport::rotY;
using testsupport::rotZ;
using testsupport::scaling;
using testsupport::translation;

// The factors multiplied from the left, one at a time.
platform::Matrix leftToRight(std::initializer_list<platform::Matrix> factors) {
  platform::Matrix out = uprightMatrix;
  for (const platform::Matrix& f : factors) platform::matrixMultiply(&out, &out, &f);
  return out;
}
// The part's factors, then the owner's rotations and position.
platform::Matrix onOwner(int owner, platform::Matrix sc, float ry, float rz, float rx,
                         platform::Matrix local) {
  return leftToRight({sc, rotY(ry), rotZ(rz), rotX(rx), local, rotY(g.enemyRotY[owner]),
                      rotZ(g.enemyRotZ[owner]), rotX(g.enemyRotX[owner]),
                      translation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner])});
}

void expectSameMatrix(const platform::Matrix& got, const platform::Matrix& want) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(got.m[r][c], want.m[r][c]) << r << "," << c;
}

TEST_F(Enemies10To19Test, PartsDrawOnTheirOwnersWorldFactorsInOrder) {
  platform::Mesh turret0, turret1, turret6, arm, wing;
  fakeModel(g.meshTurret[0], turret0);
  fakeModel(g.meshTurret[1], turret1);
  fakeModel(g.meshTurret[6], turret6);
  fakeModel(g.meshEnemy13Part1, arm);
  fakeModel(g.meshEnemy17Part1, wing);
  g.playerX = 3.0f;
  g.playerY = -6.0f;
  // Owners in slot 0, parts in slots 1 and 2: a part draws after its owner's move.
  auto turnOwner = [](int owner) {
    g.enemyX[owner] = 1.5f;
    g.enemyY[owner] = 2.5f;
    g.enemyZ[owner] = 0.25f;
    g.enemyRotY[owner] = 20.0f;
    g.enemyRotZ[owner] = 33.0f;
    g.enemyRotX[owner] = 11.0f;
    for (int p : {1, 2}) {
      g.enemyRotY[p] = 7.0f;
      g.enemyRotX[p] = -5.0f;
    }
  };
  auto drawsOfMesh = [this](const platform::Mesh* mesh) {
    std::vector<testsupport::Draw> out;
    for (const auto& d : testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset))
      if (d.object == mesh) out.push_back(d);
    return out;
  };

  {
    SCOPED_TRACE("TurretFlyerTurret");
    spawnEnemyExAt(0, EnemyType::TurretFlyer, 0, 2, 0.0f, 0.0f, 0.0f);
    frames(1);
    ASSERT_EQ(g.enemyParamI9[0], 1);
    turnOwner(0);
    rec->clearCalls();
    frames(1);
    const auto d = drawsOfMesh(&turret1);
    ASSERT_EQ(d.size(), 1u);
    expectSameMatrix(d[0].world, onOwner(0, scaling(0.65f, 0.65f, 0.65f), 7.0f,
                                         g.enemyRotZ[1] - g.enemyRotZ[0], -5.0f,
                                         translation(0.0f, 0.0f, 0.2f)));
  }
  {
    SCOPED_TRACE("HeavyGunshipArm");
    SetUp();
    fakeModel(g.meshEnemy13Part1, arm);
    spawnEnemyExAt(0, EnemyType::HeavyGunship, 0, 0, 0.0f, 0.0f, 0.0f);
    frames(1);
    turnOwner(0);
    g.enemyRotZ[1] = 40.0f;
    rec->clearCalls();
    frames(1);
    const auto d = drawsOfMesh(&arm);
    ASSERT_EQ(d.size(), 2u);
    const platform::Matrix sc = scaling(2.5f, 3.0f, 2.0f);
    expectSameMatrix(d[0].world, onOwner(0, sc, 7.0f + 180.0f, -g.enemyRotZ[1], -5.0f,
                                         translation(-2.0f, 1.0f, 0.0f)));
    expectSameMatrix(d[1].world, onOwner(0, sc, 7.0f, g.enemyRotZ[2], -5.0f,
                                         translation(2.0f, 1.0f, 0.0f)));
  }
  {
    SCOPED_TRACE("TurretCarrierTurret");
    SetUp();
    fakeModel(g.meshTurret[0], turret0);
    fakeModel(g.meshTurret[6], turret6);
    const int c = place(0, EnemyType::TurretCarrier, 0, 0, 0.0f, 0.0f,
                        {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 5.0f});
    frames(1);
    turnOwner(c);
    rec->clearCalls();
    frames(1);
    const auto a = drawsOfMesh(&turret0);
    const auto b = drawsOfMesh(&turret6);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    expectSameMatrix(a[0].world, onOwner(c, scaling(0.9f, 0.9f, 0.9f), 7.0f,
                                         g.enemyRotZ[1] - g.enemyRotZ[c], -5.0f,
                                         translation(-1.6f, 0.0f, 0.2f)));
    expectSameMatrix(b[0].world, onOwner(c, scaling(1.0f, 1.0f, 1.0f), 7.0f, g.enemyRotZ[2],
                                         -5.0f, translation(1.6f, 0.0f, 0.2f)));
  }
  {
    SCOPED_TRACE("ChaserWings");
    SetUp();
    fakeModel(g.meshEnemy17Part1, wing);
    spawnEnemyExAt(0, EnemyType::Chaser, 5, 0, 0.0f, 0.0f, 0.0f);  // a mode without a script
    frames(1);
    turnOwner(0);
    g.enemyRotZ[1] = 9.0f;
    rec->clearCalls();
    frames(1);
    const auto d = drawsOfMesh(&wing);
    ASSERT_EQ(d.size(), 2u);
    const platform::Matrix sc = scaling(2.0f, 2.0f, 1.5f);
    expectSameMatrix(d[0].world, onOwner(0, sc, g.enemyRotY[1], 9.0f, -5.0f,
                                         translation(0.0f, 0.4f, 0.0f)));
    expectSameMatrix(d[1].world, onOwner(0, sc, -g.enemyRotY[1], 9.0f, -5.0f,
                                         translation(0.0f, 0.4f - 0.6f, 0.0f)));
  }
}

// ---- Unsound inputs ----------------------------------------------------------------------

TEST_F(Enemies10To19Test, GlidesOfNoFramesStayInPlace) {
  for (int type : {EnemyType::DashShooter, EnemyType::LineShooter, EnemyType::HeavyGunship}) {
    SCOPED_TRACE(type);
    SetUp();
    const int s = place(30, type, 1, 1, 1.0f, 2.0f, {4.0f, -3.0f, 0.0f, 0.0f});
    frames(5);
    EXPECT_EQ(g.enemyX[s], 1.0f);
    EXPECT_EQ(g.enemyY[s], 2.0f);
    EXPECT_TRUE(std::isfinite(g.enemyRotX[s]));
  }
}

TEST_F(Enemies10To19Test, PartsWithALinkOrKindOutsideTheTablesGoQuietly) {
  struct Case {
    int type;
    int owner;
    int kind;
  };
  const Case cases[] = {
      {EnemyType::TurretFlyerTurret, 40, 0},   {EnemyType::TurretFlyerTurret, -1, 0},
      {EnemyType::HeavyGunshipArm, 1000, 0},   {EnemyType::TurretCarrierTurret, -7, 0},
      {EnemyType::ChaserWings, 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    spawnEnemyAt(3, c.type, 0.0f, 0.0f, 0.0f);
    g.enemyParamI0[3] = c.owner;
    g.enemyParamI1[3] = c.kind;
    frames(1);
    EXPECT_EQ(g.enemyType[3], 0);
  }
  // A turret kind past meshTurret is not drawn (and fires nothing).
  for (int type : {EnemyType::TurretFlyerTurret, EnemyType::TurretCarrierTurret}) {
    SCOPED_TRACE(type);
    SetUp();
    const int owner = place(10, EnemyType::TurretCarrier, 0, 1, 0.0f, 5.0f);
    spawnEnemyAt(11, type, 0.0f, 0.0f, 0.0f);
    g.enemyParamI0[11] = owner;
    g.enemyParamI1[11] = 1000;
    g.enemyMoveMode[11] = 2;
    frames(3);
    EXPECT_EQ(g.enemyType[11], type);
    EXPECT_TRUE(liveBullets().empty());
  }
}

}  // namespace

namespace {

// One straight shot (gone on its first hit) waiting at (x, y).
void armShot(float x, float y, int damage) {
  g.shotKind[0] = 1;
  g.shotAge[0] = 1;
  g.shotHitClass[0] = 1;
  g.shotDamage[0] = damage;
  g.shotHalfWidth[0] = 0.0f;
  g.shotX[0] = x;
  g.shotY[0] = y;
}

}  // namespace

// The extra circles sit off the heading the slot faces on its first frame
// (180 for the heavy gunship, 0 for the carrier): a shot just outside the main
// circle but inside an extra one hurts; the same distance elsewhere does not.
TEST_F(Enemies10To19Test, ExtraHitCirclesLieAlongTheirHeadings) {
  struct Case {
    const char* name;
    int type;
    float shotHeading;  // from the slot's centre
    float shotDistance;
    bool hits;
  };
  const Case cases[] = {
      {"heavy gunship, circle at heading + 58", EnemyType::HeavyGunship, 238.0f, 2.8f, true},
      {"heavy gunship, circle at heading - 58", EnemyType::HeavyGunship, 122.0f, 2.8f, true},
      {"heavy gunship, straight ahead", EnemyType::HeavyGunship, 180.0f, 2.8f, false},
      {"heavy gunship, behind its side", EnemyType::HeavyGunship, 58.0f, 2.8f, false},
      {"carrier, nose ahead", EnemyType::TurretCarrier, 0.0f, 1.5f, true},
      {"carrier, behind", EnemyType::TurretCarrier, 180.0f, 1.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < kEnemySlots; ++i) g.enemyType[i] = 0;
    const float x = 1.0f, y = 2.0f;
    const int s = place(5, c.type, 0, 0, x, y);
    g.enemyHittable[s] = 1;  // move 0 leaves it as it is
    armShot(x + headingX(c.shotHeading, c.shotDistance),
            y + headingY(c.shotHeading, c.shotDistance), 7);
    frames(1);
    const int start = c.type == EnemyType::HeavyGunship ? 2000 + 10000 : 500 + 4000;
    EXPECT_EQ(g.enemyHp[s], c.hits ? start - 7 : start);
    EXPECT_EQ(g.shotKind[0], c.hits ? 0 : 1);
  }
}
