// First frames across the ordinary types, as tables: the hit points by their
// formulas, then the kill's score, sound and explosion.
#include <gtest/gtest.h>

#include "combat/combat.h"
#include "core/game_state.h"
#include "enemies/enemy_types.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::EnemiesTest;
using testsupport::Enemies10To19Test;
using testsupport::countEffects;
using testsupport::countEnemies;

// All rows share one field and one frame. The slot counter is the only link between a row and its
// ship, so both loops have to walk the table in the same order.
TEST_F(EnemiesTest, FirstFrameHitPointsFollowTheFormulas) {
  // The hp column holds for these settings. They must be in place before the frame that writes
  // enemyHp.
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
  // Nine rows fill slots 10 to 18. SpinDart appears twice because its move picks the formula: 140
  // for move 1, 550 for move 2.
  int slot = 10;
  for (const Case& c : cases) place(slot++, c.type, c.move, 0, 0.0f, 0.0f);
  frames(1);
  slot = 10;
  for (const Case& c : cases) EXPECT_EQ(g.enemyHp[slot++], c.hp) << c.type;
}

struct KillCase {
  int type;
  int hp;  // at shotPower 2, gameMode 3
  int points;
  // A pointer to member names the field without tying the table to an object; it is applied to g
  // only when the row is checked.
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
    // Each row needs a fresh state, since score and killCount are compared as totals. The settings
    // follow this call so that it cannot undo them.
    SetUp();
    g.shotPower = 2;
    g.gameMode = 3;
    g.scoreFactor = 1.3f;
    const int s = place(12, c.type, 0, 0, 1.0f, 2.0f);
    frames(1);
    EXPECT_EQ(g.enemyHp[s], c.hp);
    EXPECT_EQ(g.enemyRotX[s], 0.0f);

    // Zeroing comes after the first frame because that frame writes the starting hit points. The
    // next frame then takes the death path.
    g.enemyHp[s] = 0;
    g.killMultiplier = 4;
    frames(1);
    EXPECT_EQ(g.enemyType[s], 0);
    // TurretFlyer gives 4 x 1.3 x 1020 = 5304. The product has to stay in float: 1.3f lies
    // slightly below 1.3, so the same product in double would be cut to 5303.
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

}  // namespace
