// Ordinary enemies 1, 3 to 9: set-up, scripts, patterns, deaths and leaving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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

namespace {

using Bullet = testsupport::LiveBullet;
using testsupport::clearBulletsAndLinks;
using testsupport::effectsOf;
using testsupport::liveBullets;

class EnemiesTest : public testsupport::EnemyTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    g.gameMode = 1;
    g.difficulty = 0;
    g.shotPower = 1;
    g.scoreFactor = 1.5f;
    g.playerX = 0.0f;
    g.playerY = -5.0f;
    seedRand15(1);
  }

  int place(int slot, int type, int move, int attack, float x, float y, float z = 0.0f) {
    return spawnEnemyExAt(slot, type, move, attack, x, y, z);
  }

  void setTier(int gameMode, int difficulty) {
    g.gameMode = gameMode;
    g.difficulty = difficulty;
  }
};

// ---- deaths ----------------------------------------------------------------------

struct KillCase {
  int type;
  int move;
  int minTimer;  // the death test's minimum enemyTimer
  int points;
  uint8_t GameState::*sound;  // null: no sound request
  float blast;
  bool resetsMultiplier;
};

TEST_F(EnemiesTest, KillScoresMultipliedPointsAndLeavesTheRightTraces) {
  const KillCase cases[] = {
      {EnemyType::Fighter, 0, 2, 380, &GameState::sndExplosion2, 0.9f, true},
      {EnemyType::HoverTurretShip, 0, 10, 1850, &GameState::sndExplosion3, 1.4f, false},
      {EnemyType::PanelGunship, 0, 10, 8530, &GameState::sndExplosion3, 2.9f, true},
      {EnemyType::SpinDart, 1, 5, 610, &GameState::sndExplosion2, 0.9f, true},
      {EnemyType::SprayGunner, 0, 2, 3110, &GameState::sndExplosion3, 2.0f, true},
      {EnemyType::EscortGunship, 0, 2, 7640, &GameState::sndExplosion3, 3.9f, true},
      {EnemyType::RearGunner, 0, 2, 3610, nullptr, 2.0f, true},
      {EnemyType::RingSpinner, 0, 2, 2610, &GameState::sndExplosion2, 1.5f, true},
  };
  uint8_t GameState::*const sounds[] = {&GameState::sndExplosion2, &GameState::sndExplosion3,
                                        &GameState::sndExplosion4, &GameState::sndExplosion5};
  for (const KillCase& k : cases) {
    SCOPED_TRACE(k.type);
    SetUp();
    const int s = place(5, k.type, k.move, 0, 1.0f, 2.0f, -1.0f);
    frames(1);
    ASSERT_EQ(g.enemyType[s], k.type);
    g.enemyHp[s] = 0;
    int frame = 1;
    while (g.enemyType[s] == k.type && frame < 20) {
      g.killMultiplier = 4;
      frames(1);
      ++frame;
    }
    EXPECT_EQ(frame, k.minTimer);
    EXPECT_EQ(g.enemyType[s], 0);
    EXPECT_EQ(g.score, ftol(4.0f * 1.5f * static_cast<float>(k.points)));
    EXPECT_EQ(g.killCount, 1);
    EXPECT_EQ(effectsOf(EffectKind::MultiplierMark4), 1);
    float scale = 0.0f;
    EXPECT_EQ(effectsOf(EffectKind::Explosion, &scale), 1);
    EXPECT_FLOAT_EQ(scale, k.blast);
    for (auto snd : sounds) EXPECT_EQ(g.*snd, snd == k.sound ? 1 : 0);
    EXPECT_EQ(g.killMultiplier, k.resetsMultiplier ? 1 : 4);
  }
}

TEST_F(EnemiesTest, FirstFrameHitPointsFollowTheFormulas) {
  g.gameMode = 3;
  g.shotPower = 2;
  g.difficulty = 1;
  struct Case {
    int type, move, hp;
  } cases[] = {
      {EnemyType::Fighter, 0, 35},
      {EnemyType::HoverTurretShip, 0, 900},
      {EnemyType::PanelGunship, 0, 7000},
      {EnemyType::SpinDart, 1, 10 * (3 + 4 + 2 + 5)},
      {EnemyType::SpinDart, 2, 50 * (3 + 4 + 2 + 2)},
      {EnemyType::SprayGunner, 0, 2500},
      {EnemyType::EscortGunship, 0, 8500},
      {EnemyType::RearGunner, 0, 2500},
      {EnemyType::RingSpinner, 0, 1700},
  };
  int slot = 10;
  for (const Case& c : cases) place(slot++, c.type, c.move, 0, 0.0f, 0.0f);
  frames(1);
  slot = 10;
  for (const Case& c : cases) EXPECT_EQ(g.enemyHp[slot++], c.hp) << c.type;
}

// ---- Fighter ---------------------------------------------------------------------

TEST_F(EnemiesTest, FighterNeedlesByFireTier) {
  struct Case {
    int mode, difficulty, period, needles;
    float speed;
  } cases[] = {
      {1, -1, 140, 1, 0.05f},  // ft -1
      {2, 0, 100, 1, 0.07f},   // ft 2
      {3, 0, 100, 3, 0.07f},   // ft 3
      {4, 1, 60, 5, 0.12f},    // ft 6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.difficulty);
    SetUp();
    setTier(c.mode, c.difficulty);
    const int s = place(4, EnemyType::Fighter, 0, 1, 0.0f, 5.0f);
    frames(1);
    EXPECT_GE(g.enemyParamI0[s], 0);
    EXPECT_LE(g.enemyParamI0[s], c.period);
    g.enemyParamI0[s] = 7;
    frames(5);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);
    const std::vector<Bullet> b = liveBullets(BulletKind::Needle);
    ASSERT_EQ(static_cast<int>(b.size()), c.needles);
    const float aim = headingTo(0.0f, 5.0f, g.playerX, g.playerY);
    for (int i = 0; i < c.needles; ++i) {
      EXPECT_EQ(b[i].heading, aim - static_cast<float>((c.needles - 1) / 2) +
                                  static_cast<float>(i));
      EXPECT_FLOAT_EQ(b[i].speed, c.speed);
    }
    clearBulletsAndLinks();
    frames(c.period - 1);
    EXPECT_TRUE(liveBullets().empty());
    frames(1);
    EXPECT_EQ(static_cast<int>(liveBullets().size()), c.needles);
  }
}

TEST_F(EnemiesTest, FighterHoldsFireWhenPhaseIsThePeriodBelowTheFloorOrTooClose) {
  const int s = place(4, EnemyType::Fighter, 0, 1, 0.0f, 5.0f);
  frames(1);
  g.enemyParamI0[s] = 120;  // ft 1: period 120
  frames(400);
  EXPECT_TRUE(liveBullets().empty());

  SetUp();  // ft 1: floor -3.5
  const int low = place(4, EnemyType::Fighter, 0, 1, 0.0f, -3.6f);
  frames(1);
  g.enemyParamI0[low] = 2;
  g.playerY = -8.0f;
  frames(300);
  EXPECT_TRUE(liveBullets().empty());

  SetUp();  // guard 1.2 around the player
  g.playerY = -3.0f;
  const int near = place(4, EnemyType::Fighter, 0, 1, 1.1f, -3.0f);
  frames(1);
  g.enemyParamI0[near] = 2;
  frames(300);
  EXPECT_TRUE(liveBullets().empty());
  g.enemyX[near] = 1.2f;
  frames(120);
  EXPECT_FALSE(liveBullets().empty());

  SetUp();
  setTier(5, 1);  // ft 7: no row, the counter stands still
  const int top = place(4, EnemyType::Fighter, 0, 1, 0.0f, 5.0f);
  frames(200);
  EXPECT_TRUE(liveBullets().empty());
  EXPECT_EQ(g.enemyAttackCounter[top], 0);
}

TEST_F(EnemiesTest, FighterBankedTurnAndHalfLoop) {
  const int s = place(3, EnemyType::Fighter, 2, 0, 0.0f, 6.0f);
  setEnemyParams(s, 180.0f, 0.1f, 5.0f, 10.0f, 9.0f, 0.05f, 0, 0, 0, 0);
  float x = 0.0f, y = 6.0f;
  for (int t = 1; t <= 30; ++t) {
    frames(1);
    float h = 180.0f;
    if (t >= 5 && t <= 15) {
      h = 180.0f + 9.0f * static_cast<float>(t - 4);
      moveByHeading(h, 0.05f, &x, &y);
    } else {
      h = t < 5 ? 180.0f : 180.0f + 99.0f;
      moveByHeading(h, 0.1f, &x, &y);
    }
    ASSERT_EQ(g.enemyRotZ[s], h) << t;
    ASSERT_EQ(g.enemyX[s], x) << t;
    ASSERT_EQ(g.enemyY[s], y) << t;
    if (t == 15) {
      EXPECT_EQ(g.enemyRotY[s], -33.0f);  // 11 banking frames of 3
    }
  }
  EXPECT_EQ(g.enemyRotY[s], 0.0f);

  SetUp();
  const int l = place(3, EnemyType::Fighter, 3, 1, 0.0f, -6.0f, -9.0f);
  setEnemyParams(l, 0.0f, 0.1f, 10.0f, 20.0f, 0.08f, 0, 0, 0, 0, 0);
  frames(29);
  EXPECT_EQ(g.enemyAttackMode[l], 0);
  EXPECT_EQ(g.enemyHittable[l], 0);
  EXPECT_NEAR(g.enemyZ[l], 0.0f, 1e-4f);
  EXPECT_NEAR(g.enemyRotX[l], 180.0f, 1e-3f);
  frames(1);  // timer 30 = F2 + F3
  EXPECT_EQ(g.enemyHittable[l], 1);
  EXPECT_EQ(g.enemyAttackMode[l], 1);
}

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
    g.enemyHp[s] = 1000000;
    g.enemyRotZ[s] = 200.0f;
    g.enemyRotY[s] = 30.0f;
    g.enemyMoveMode[s] = LeaveMoveMode;
    g.enemyMoveCounter[s] = 0;
    const float target = headingTo(0.0f, 0.0f, 3.0f, 4.0f);
    frames(20);
    EXPECT_NEAR(g.enemyRotZ[s], target, 1e-3f);
    EXPECT_EQ(g.enemyHittable[s], 0);
    EXPECT_EQ(g.enemyAttackMode[s], 0);
    float x = g.enemyX[s], y = g.enemyY[s];
    if (c.turning == 0.0f) {
      EXPECT_EQ(x, 3.0f);
      EXPECT_EQ(y, 4.0f);
    }
    frames(1);
    moveByHeading(g.enemyRotZ[s], c.leaving, &x, &y);
    EXPECT_EQ(g.enemyX[s], x);
    EXPECT_EQ(g.enemyY[s], y);
    if (c.type == EnemyType::Fighter) {
      EXPECT_EQ(g.enemyRotY[s], 0.0f);
    }
  }
}

TEST_F(EnemiesTest, FighterShadesItsMaterialsByDepth) {
  platform::Mesh mesh;
  fakeModel(g.meshEnemy1, mesh);
  g.meshEnemy1.materials[0].diffuse = {1.0f, 0.5f, 1.0f, 0.25f};
  for (float z : {-5.0f, -10.0f}) {
    SCOPED_TRACE(z);
    const int s = place(2, EnemyType::Fighter, 0, 0, 0.0f, 0.0f, z);
    rec->clearCalls();
    frames(1);
    const float f = z <= -9.0f ? 0.37f : 1.0f + 0.07f * z;
    int drawn = 0;
    const platform::Material* last = nullptr;
    for (const auto& call : rec->calls()) {
      if (call.op == platform::CallOp::SetMaterial) last = &call.material;
      if (call.op == platform::CallOp::DrawSubset) {
        ++drawn;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->diffuse.r, 1.0f * f);
        EXPECT_EQ(last->diffuse.g, 0.5f * f);
        EXPECT_EQ(last->diffuse.a, 0.25f);
        EXPECT_EQ(call.object, g.meshEnemy1.drawMesh);
      }
    }
    EXPECT_EQ(drawn, 1);
    g.enemyType[s] = 0;
  }
}

TEST_F(EnemiesTest, FighterShadingDrawsEverySubsetOfALargeModel) {
  // More materials than the scratch table holds, and a record whose texture
  // list is shorter than its material count: every subset with both is drawn.
  platform::Mesh mesh;
  fakeModel(g.meshEnemy1, mesh, kMaterialScratch + 2);
  place(2, EnemyType::Fighter, 0, 0, 0.0f, 0.0f, -5.0f);
  rec->clearCalls();
  frames(1);
  EXPECT_EQ(testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset).size(),
            static_cast<size_t>(kMaterialScratch + 2));

  g.meshEnemy1.textures.resize(3);
  rec->clearCalls();
  frames(1);
  EXPECT_EQ(testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset).size(), 3u);
}

// ---- HoverTurretShip --------------------------------------------------------------

TEST_F(EnemiesTest, HoverShipDropsToThePlayerAndBobs) {
  const int s = place(7, EnemyType::HoverTurretShip, 2, 0, 2.0f, 10.0f);
  setEnemyParams(s, 3.0f, 0.2f, 0.05f, 1.0f, 2.0f, 400.0f, 0, 0, 0, 0);
  frames(1);
  EXPECT_EQ(g.enemyHittable[s], 1);  // even above the field
  EXPECT_EQ(g.enemyMoveMode[s], 2);
  for (int i = 0; i < 100 && g.enemyMoveMode[s] == 2; ++i) frames(1);
  ASSERT_EQ(g.enemyMoveMode[s], 3);
  EXPECT_EQ(g.enemyParamI9[s], 90);
  const float centre = g.enemyParamF7[s];
  frames(1);
  EXPECT_EQ(g.enemyParamI9[s], 92);
  EXPECT_EQ(g.enemyX[s], 2.0f);
  EXPECT_EQ(g.enemyY[s], g.enemyParamF7[s] + headingY(90.0f, 1.0f));
  EXPECT_NEAR(g.enemyParamF7[s], centre, 0.06f);
}

TEST_F(EnemiesTest, HoverShipVolleysByTier) {
  setTier(1, 0);  // ft 1: P = 110, needles on 1, darts on 55
  const int s = place(7, EnemyType::HoverTurretShip, 0, 1, 0.0f, 3.0f);
  frames(1);
  std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].kind, BulletKind::Needle);
  EXPECT_EQ(b[0].heading, g.enemyRotZ[s] + 20.0f);
  EXPECT_EQ(b[1].heading, g.enemyRotZ[s] - 20.0f);
  EXPECT_FLOAT_EQ(b[0].speed, 0.05f);
  clearBulletsAndLinks();
  frames(54);
  b = liveBullets();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].kind, BulletKind::DartA);
  EXPECT_FLOAT_EQ(b[0].speed, 0.07f);
}

// ---- PanelGunship and its panels ---------------------------------------------------

TEST_F(EnemiesTest, GunshipSpawnsPanelsThatOpenCloseAndFollowTheirOwner) {
  platform::Mesh mesh;
  fakeModel(g.meshEnemy4Part1, mesh);
  setTier(1, 0);  // ft 1: missiles
  const int s = place(0, EnemyType::PanelGunship, 2, 0, 0.0f, 12.0f);
  setEnemyParams(s, 0.0f, 5.0f, 10.0f, 120.0f, 0.1f, 0, 0, 0, 0, 0);
  rec->clearCalls();
  frames(1);
  const int p = g.enemyParamI9[s];
  ASSERT_EQ(p, 1);
  EXPECT_EQ(g.enemyType[p], EnemyType::PanelGunshipPanels);
  EXPECT_EQ(g.enemyParamI0[p], s);
  EXPECT_EQ(g.enemyTimer[p], 1);  // ran in the frame of its spawn
  EXPECT_EQ(g.enemyRotX[p], -90.0f);
  EXPECT_EQ(g.enemyBombImmune[p], 1);
  EXPECT_EQ(testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset).size(), 4u);

  frames(9);  // glide ends on counter 10: attack 2 opens the panels
  EXPECT_NEAR(g.enemyX[s], 0.0f, 1e-6f);
  EXPECT_NEAR(g.enemyY[s], 5.0f, 1e-5f);
  EXPECT_EQ(g.enemyAttackMode[s], 2);
  EXPECT_EQ(g.enemyHitFlash[p], 2);
  frames(19);
  EXPECT_EQ(g.enemyRotX[p], 0.0f);
  frames(20);
  EXPECT_EQ(g.enemyHitFlash[p], 0);
  EXPECT_EQ(g.enemyParamF0[p], 0.0f);
  EXPECT_EQ(g.enemyParamF1[p], 0.9f);
  // a = 50: the right muzzle's three comets.
  frames(9);
  EXPECT_TRUE(liveBullets().empty());
  frames(1);
  EXPECT_EQ(g.enemyAttackCounter[s], 50);
  EXPECT_EQ(liveBullets(BulletKind::HomingComet).size(), 3u);

  g.enemyX[s] = 12.5f;  // off the field: the panels go with it
  frames(1);
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.enemyType[p], 0);
}

TEST_F(EnemiesTest, GunshipMissilesOnlyAtTiersOneAndTwoButPanelsMoveAlways) {
  setTier(2, -1);  // ft 0
  const int s = place(0, EnemyType::PanelGunship, 2, 0, 0.0f, 5.0f);
  setEnemyParams(s, 0.0f, 5.0f, 1.0f, 150.0f, 0.1f, 0, 0, 0, 0, 0);
  frames(1);
  const int p = g.enemyParamI9[s];
  EXPECT_EQ(g.enemyHitFlash[p], 2);
  frames(148);
  EXPECT_EQ(g.enemyAttackMode[s], 2);
  frames(1);  // a = 150 = F3
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  EXPECT_EQ(g.enemyHitFlash[p], 1);
  EXPECT_TRUE(liveBullets().empty());
}

TEST_F(EnemiesTest, GunshipMoveThreeStartsItsSprayOneFrameLate) {
  const int s = place(0, EnemyType::PanelGunship, 3, 0, 0.0f, 12.0f);
  setEnemyParams(s, 180.0f, 0.1f, 30.0f, 60.0f, 0.02f, 0.1f, 0, 0, 0, 0);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  EXPECT_NE(g.enemyRotZ[s], 180.0f);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 3);
  EXPECT_EQ(g.enemyRotZ[s], turnTowardPoint(g.enemyX[s], g.enemyY[s], 180.0f, 0.0f, -5.0f, 1.0f));
}

TEST_F(EnemiesTest, GunshipKilledEarlyDiesOnFrameTenAndPanelsFollowNextFrame) {
  const int s = place(5, EnemyType::PanelGunship, 0, 0, 0.0f, 0.0f);
  frames(1);
  const int p = g.enemyParamI9[s];
  ASSERT_EQ(p, 0);  // below the gunship: it sees the death a frame later
  g.enemyHp[s] = -5;
  frames(8);
  EXPECT_EQ(g.enemyType[s], EnemyType::PanelGunship);
  frames(1);
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.enemyType[p], EnemyType::PanelGunshipPanels);
  frames(1);
  EXPECT_EQ(g.enemyType[p], 0);
}

// ---- SpinDart ----------------------------------------------------------------------

TEST_F(EnemiesTest, SpinDartDancerCycle) {
  const int s = place(3, EnemyType::SpinDart, 2, 0, 0.0f, 4.0f);
  setEnemyParams(s, 180.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  frames(1);
  EXPECT_EQ(g.enemyAttackMode[s], 3);
  frames(2);  // ft 1: a % 90 == 3
  std::vector<Bullet> b = liveBullets();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].kind, BulletKind::SpinningBullet);
  EXPECT_FLOAT_EQ(b[0].speed, 0.05f);
  frames(98);  // counter 101: spin with attack 2
  EXPECT_EQ(g.enemyAttackMode[s], 2);
  const float before = g.enemyRotZ[s];
  const float x = g.enemyX[s], y = g.enemyY[s];
  frames(1);
  EXPECT_EQ(g.enemyRotZ[s], before + 3.0f);
  EXPECT_EQ(g.enemyX[s], x);
  EXPECT_EQ(g.enemyY[s], y);
  frames(138);  // counter 240: aim at the player for the next dash
  EXPECT_EQ(g.enemyParamF0[s], headingTo(x, y, g.playerX, g.playerY));
}

// ---- SprayGunner -------------------------------------------------------------------

TEST_F(EnemiesTest, SprayGunnerGlidesFiresAndBacksOut) {
  setTier(3, 0);  // ft 3: a % 9 == 1
  const int s = place(8, EnemyType::SprayGunner, 1, 1, -6.0f, 8.0f);
  setEnemyParams(s, -2.0f, 4.0f, 20.0f, 30.0f, 2.0f, 0, 0, 0, 0, 0);
  frames(19);
  EXPECT_EQ(g.enemyAttackMode[s], 0);
  frames(1);
  EXPECT_NEAR(g.enemyX[s], -2.0f, 1e-5f);
  EXPECT_NEAR(g.enemyY[s], 4.0f, 1e-5f);
  EXPECT_EQ(g.enemyAttackMode[s], 1);
  const float stopX = g.enemyX[s];
  std::vector<Bullet> b = liveBullets(BulletKind::SpinningBullet);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_GE(b[0].speed, 0.04f);
  EXPECT_LE(b[0].speed, 0.1f);
  frames(9);
  EXPECT_EQ(liveBullets().size(), 2u);
  frames(20);  // counter 49: still
  EXPECT_EQ(g.enemyX[s], stopX);
  frames(1);  // counter 50 = F2 + F3: back along the way in
  EXPECT_LT(g.enemyX[s], stopX);
  EXPECT_GT(g.enemyY[s], 4.0f);

  SetUp();
  setTier(1, -1);  // ft -1: silent
  const int q = place(8, EnemyType::SprayGunner, 0, 1, 0.0f, 3.0f);
  frames(200);
  EXPECT_TRUE(liveBullets().empty());
  EXPECT_EQ(g.enemyRotY[q], 2000.0f);
}

// ---- EscortGunship -----------------------------------------------------------------

TEST_F(EnemiesTest, EscortMovesAlongItsCourseWhileFacingThePlayer) {
  setTier(2, -1);  // ft 0: P = 95
  const int s = place(8, EnemyType::EscortGunship, 1, 0, 4.0f, 7.0f);
  setEnemyParams(s, 200.0f, 0.05f, 10.0f, 0.01f, 0, 0, 0, 0, 0, 0);
  float x = 4.0f, y = 7.0f;
  frames(1);
  moveByHeading(200.0f, 0.05f, &x, &y);
  EXPECT_EQ(g.enemyX[s], x);
  std::vector<Bullet> b = liveBullets(BulletKind::SmallBullet);
  ASSERT_EQ(b.size(), 6u);  // three headings from both muzzles
  EXPECT_EQ(b[0].heading, b[1].heading);
  EXPECT_EQ(b[0].heading, g.enemyRotZ[s] + 30.0f);
  for (int t = 2; t <= 60; ++t) {
    frames(1);
    moveByHeading(200.0f, t < 10 ? 0.05f : 0.01f, &x, &y);
  }
  EXPECT_EQ(g.enemyX[s], x);
  EXPECT_EQ(g.enemyY[s], y);
  EXPECT_NE(g.enemyRotZ[s], 200.0f);
  EXPECT_EQ(liveBullets(BulletKind::BigBullet).size(), 4u);  // a = 47
  clearBulletsAndLinks();
  frames(151 - 60);
  b = liveBullets(BulletKind::ProximityMine);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].z, 0.0f);
  EXPECT_FLOAT_EQ(b[0].speed, 0.11f);
}

// ---- RearGunner --------------------------------------------------------------------

TEST_F(EnemiesTest, RearGunnerFansBackwardAndNeedlesForward) {
  g.difficulty = 1;
  const int s = place(8, EnemyType::RearGunner, 0, 1, 0.0f, 3.0f);
  frames(1);
  const std::vector<Bullet> fan = liveBullets(BulletKind::LargeBullet);
  ASSERT_EQ(fan.size(), 10u);  // i = 0..4, both sides
  EXPECT_EQ(fan[0].heading, g.enemyRotZ[s] + 137.5f);
  EXPECT_EQ(fan[1].heading, g.enemyRotZ[s] - 137.5f);
  EXPECT_EQ(fan[8].heading, g.enemyRotZ[s] + 137.5f - 100.0f);
  const std::vector<Bullet> needle = liveBullets(BulletKind::Needle);
  ASSERT_EQ(needle.size(), 1u);
  EXPECT_FLOAT_EQ(needle[0].speed, 0.1f);
  clearBulletsAndLinks();
  frames(38);  // a = 39 = 2 x 19 + 1
  EXPECT_EQ(liveBullets(BulletKind::LargeBullet).size(), 10u);
  EXPECT_TRUE(liveBullets(BulletKind::Needle).empty());
}

// ---- RingSpinner -------------------------------------------------------------------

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
  for (const Bullet& x : b) byHeading[std::lround(x.heading - offset) % 360]++;
  EXPECT_EQ(byHeading.size(), 27u);
  EXPECT_EQ(std::count_if(byHeading.begin(), byHeading.end(),
                          [](const std::pair<const long, int>& e) { return e.second == 2; }),
            5);

  SetUp();
  setTier(5, 0);  // ft 5: 40 bullets 9 degrees apart every 55
  place(8, EnemyType::RingSpinner, 0, 1, 0.0f, 3.0f);
  frames(56);
  EXPECT_EQ(liveBullets().size(), 80u);

  SetUp();
  setTier(5, 1);  // ft 7: nothing
  place(8, EnemyType::RingSpinner, 0, 1, 0.0f, 3.0f);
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
  EXPECT_EQ(g.enemyX[s], 2.0f);

  SetUp();
  const int l = place(8, EnemyType::RingSpinner, 1, 0, 0.0f, 3.0f);
  frames(3);
  g.enemyMoveMode[l] = LeaveMoveMode;
  g.enemyMoveCounter[l] = 0;
  frames(24);
  EXPECT_EQ(g.enemyType[l], EnemyType::RingSpinner);
  EXPECT_EQ(g.enemyHittable[l], 0);
  frames(1);
  EXPECT_EQ(g.enemyType[l], 0);
}


TEST_F(EnemiesTest, PanelWorldMatricesMultiplyLeftToRight) {
  platform::Mesh mesh;
  fakeModel(g.meshEnemy4Part1, mesh);
  buildUprightMatrix();
  const int owner = place(3, EnemyType::PanelGunship, 0, 0, 1.3f, 2.1f, -0.7f);
  g.enemyRotY[owner] = 13.0f;
  g.enemyRotZ[owner] = 37.0f;
  g.enemyRotX[owner] = 7.0f;
  const int p = place(4, EnemyType::PanelGunshipPanels, 0, 0, 0.0f, 0.0f);
  g.enemyTimer[p] = 5;
  g.enemyRotX[p] = -57.0f;
  g.enemyParamF0[p] = 0.37f;
  g.enemyParamF1[p] = 0.93f;
  g.enemyParamI0[p] = owner;
  rec->clearCalls();
  runPanelGunshipPanels(p);
  const auto draws = testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset);
  ASSERT_EQ(draws.size(), 4u);
  const float rotY[4] = {0.0f, 3.1415927f, 0.0f, 3.1415927f};
  const float fold[4] = {1.0f, -1.0f, 1.0f, -1.0f};
  const float px[4] = {-2.15f, -2.15f, 2.15f, 2.15f};
  for (int k = 0; k < 4; ++k) {
    platform::Matrix m, t;
    platform::matrixScaling(&t, 0.5f, 0.55f, 1.3f);
    platform::matrixMultiply(&m, &uprightMatrix, &t);
    platform::matrixRotationY(&t, rotY[k]);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixRotationX(&t, fold[k] * -57.0f * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixTranslation(&t, px[k], 0.37f, fold[k] * 0.93f);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixRotationY(&t, 13.0f * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixRotationZ(&t, 37.0f * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixRotationX(&t, 7.0f * kDegToRad);
    platform::matrixMultiply(&m, &m, &t);
    platform::matrixTranslation(&t, 1.3f, 2.1f, -0.7f);
    platform::matrixMultiply(&m, &m, &t);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(draws[k].world.m[i / 4][i % 4], m.m[i / 4][i % 4]) << "panel " << k << " " << i;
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
    const int s = place(6, c.type, c.move, 0, 1.0f, 1.0f, -2.0f);
    setEnemyParams(s, c.f0, c.f1, c.f2, c.f3, 0.05f, 0, 0, 0, 0, 0);
    for (int i = 0; i < 30; ++i) {
      frames(1);
      ASSERT_TRUE(std::isfinite(g.enemyX[s]) && std::isfinite(g.enemyY[s]) &&
                  std::isfinite(g.enemyZ[s]) && std::isfinite(g.enemyRotX[s]))
          << i;
    }
    EXPECT_EQ(g.enemyType[s], c.type);
  }
}

}  // namespace
