// Kills across the ordinary types, as tables: score, count, mark, explosion,
// sound and the death test's first frame, and the extra hit circles.
#include <gtest/gtest.h>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using testsupport::Enemies10To19Test;
using testsupport::Enemies20to23Test;
using testsupport::effectsOf;

struct KillCase {
  int type;
  int move;
  int minTimer;  // the death test's minimum enemyTimer
  int points;
  uint8_t GameState::*sound;  // null: no sound request
  float blast;
  bool resetsMultiplier;
};

// Each row is killed by emptying its hit points, then stepped until its slot changes type. The
// number of frames this takes is checked as well as the traces, so a death that comes too early
// fails too.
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
  // With all four sounds listed, a row proves that its own was requested and the other three were
  // not. A null sound matches none of them, so RearGunner must leave all four at 0.
  uint8_t GameState::*const sounds[] = {&GameState::sndExplosion2, &GameState::sndExplosion3,
                                        &GameState::sndExplosion4, &GameState::sndExplosion5};
  for (const KillCase& k : cases) {
    SCOPED_TRACE(k.type);
    SetUp();
    const int s = place(5, k.type, k.move, 0, 1.0f, 2.0f, -1.0f);
    frames(1);
    // Without this stop, a ship lost on its first frame would skip the loop below and be reported
    // as a wrong death time.
    ASSERT_EQ(g.enemyType[s], k.type);
    g.enemyHp[s] = 0;
    // Counting starts at 1 because one frame has already run. Fighter dies after one pass, giving
    // 2; HoverTurretShip needs nine passes to reach 10.
    int frame = 1;
    // The limit of 20 ends the loop if the ship never dies; the minTimer check then fails instead
    // of the test hanging.
    while (g.enemyType[s] == k.type && frame < 20) {
      // Set again before every frame, so the kill sees 4 even after frames of waiting. The value
      // left afterwards then shows what the kill itself did to the multiplier.
      g.killMultiplier = 4;
      frames(1);
      ++frame;
    }
    EXPECT_EQ(frame, k.minTimer);
    EXPECT_EQ(g.enemyType[s], 0);
    // Fighter gives 4 x 1.5 x 380 = 2280. This test sets no scoreFactor of its own, so the 1.5 has
    // to match the one in force after SetUp.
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

TEST_F(Enemies20to23Test, DeathScoresWithMultiplierAndFactor) {
  struct Case {
    int type;
    int points;
    // These pointers go straight into g and are taken once, before the loop. They stay good only
    // while SetUp keeps g the same object.
    uint8_t* sound;
    float size;
  } cases[] = {
      {EnemyType::HomingGunship, 2080, &g.sndExplosion3, 1.9f},
      {EnemyType::BankingFighter, 880, &g.sndExplosion2, 0.9f},
      {EnemyType::FanPlatform, 14780, &g.sndExplosion5, 3.5f},
      {EnemyType::DoorCarrier, 30720, &g.sndExplosion5, 3.5f},
  };
  for (const Case& c : cases) {
    SetUp();
    g.scoreFactor = 0.75f;
    const int s = spawnEnemyExAt(5, c.type, 0, 1, 1.0f, 2.0f, 0.0f);
    // One run of the slot sets the ship up and the second one kills it. Going through runSlot
    // instead of whole frames keeps the test to this slot's own step.
    runSlot(s);
    g.enemyHp[s] = 0;
    g.killMultiplier = 4;
    runSlot(s);
    EXPECT_EQ(g.enemyType[s], 0) << c.type;
    // The factors multiply to exactly 3, so HomingGunship scores 6240 and the cast has no fraction
    // to cut.
    EXPECT_EQ(g.score, static_cast<int>(4.0f * 0.75f * static_cast<float>(c.points))) << c.type;
    EXPECT_EQ(g.killCount, 1);
    EXPECT_EQ(*c.sound, 1);
    EXPECT_EQ(g.killMultiplier, 1);
    // The whole effect table is searched because other effects may be live too. An explosion
    // counts only if its scale equals the row's size exactly.
    bool explosion = false, mark = false;
    for (int e = 0; e < kEffectSlots; ++e) {
      if (g.effectKind[e] == EffectKind::Explosion && g.effectScale[e] == c.size) explosion = true;
      if (g.effectKind[e] == EffectKind::MultiplierMark4) mark = true;
    }
    EXPECT_TRUE(explosion) << c.type;
    EXPECT_TRUE(mark) << c.type;
    if (c.type == EnemyType::FanPlatform || c.type == EnemyType::DoorCarrier) {
      EXPECT_EQ(g.enemyAttackMode[s], 0);
    }
  }
}

// One straight shot (gone on its first hit) waiting at (x, y).
void armShot(float x, float y, int damage) {
  // Slot 0 is reused on each call, so arming a new shot also replaces one that missed in an
  // earlier row.
  g.shotKind[0] = 1;
  g.shotAge[0] = 1;
  g.shotHitClass[0] = 1;
  g.shotDamage[0] = damage;
  // With no width of its own, the shot adds nothing to the reach of the hit circles.
  g.shotHalfWidth[0] = 0.0f;
  g.shotX[0] = x;
  g.shotY[0] = y;
}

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
  // The heavy gunship faces 180, so its extra circles lie at 180 + 58 = 238 and 180 - 58 = 122.
  // Its four rows share the distance 2.8, leaving the direction alone to decide the hit.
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
    // This loop does not call SetUp. Emptying the slots keeps the previous row's ship and parts
    // from taking the next shot.
    for (int i = 0; i < kEnemySlots; ++i) g.enemyType[i] = 0;
    const float x = 1.0f, y = 2.0f;
    const int s = place(5, c.type, 0, 0, x, y);
    g.enemyHittable[s] = 1;  // move 0 leaves it as it is
    armShot(x + headingX(c.shotHeading, c.shotDistance),
            y + headingY(c.shotHeading, c.shotDistance), 7);
    frames(1);
    // Hit points are set and the shot lands within the same frame. The heavy gunship starts at
    // 12000 and the carrier at 4500, so a hit leaves 11993 or 4493.
    const int start = c.type == EnemyType::HeavyGunship ? 2000 + 10000 : 500 + 4000;
    EXPECT_EQ(g.enemyHp[s], c.hits ? start - 7 : start);
    EXPECT_EQ(g.shotKind[0], c.hits ? 0 : 1);
  }
}

}  // namespace
