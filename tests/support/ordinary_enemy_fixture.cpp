/*
 * Gives each group of enemy tests a known starting state and short ways to place enemies and
 * advance them. The base SetUp runs before the globals are set, so the fixture's values are the
 * ones that stand. Two fixtures place enemies by slot, while the third steps chosen routines
 * directly.
 */
#include "tests/support/ordinary_enemy_fixture.h"

#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemies.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace testsupport {

void EnemiesTest::SetUp() {
  RecordingGameTest::SetUp();
  g.gameMode = 1;
  g.difficulty = 0;
  g.shotPower = 1;
  g.scoreFactor = 1.5f;
  g.playerX = 0.0f;
  g.playerY = -5.0f;
  seedRand15(1);
}

int EnemiesTest::place(int slot, int type, int move, int attack, float x, float y, float z) {
  return spawnEnemyExAt(slot, type, move, attack, x, y, z);
}

void EnemiesTest::setTier(int gameMode, int difficulty) {
  g.gameMode = gameMode;
  g.difficulty = difficulty;
}

void Enemies10To19Test::SetUp() {
  RecordingGameTest::SetUp();
  g.scoreFactor = 1.0f;
  g.killMultiplier = 1;
  g.shotPower = 1;
  g.playerX = 0.0f;
  g.playerY = -7.0f;  // far from every muzzle and guard box
}

// Picks a mode and difficulty that add up to ft: -1 becomes mode 1 at difficulty -1, 3 becomes
// mode 3 at 0, and 6 becomes mode 4 at 1.
void Enemies10To19Test::setTier(int ft) {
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

int Enemies10To19Test::place(int slot, int type, int move, int attack, float x, float y,
                             std::vector<float> p) {
  // Missing parameters become 0, and anything past the tenth is dropped, so the indexing below
  // stays in range.
  p.resize(10, 0.0f);
  spawnEnemyExAt(slot, type, move, attack, x, y, 0.0f);
  setEnemyParams(slot, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
  return slot;
}

// The lowest slot holding the kind wins; -1 means that no slot holds it.
float Enemies10To19Test::effectScaleOf(int kind) {
  for (int e = 0; e < kEffectSlots; ++e)
    if (g.effectKind[e] == kind) return g.effectScale[e];
  return -1.0f;
}

int Enemies10To19Test::framesUntilFire(int limit) {
  // Counting starts at 1, which leaves 0 free to mean no shot. A bullet already live before the
  // call can be taken for the shot, so start without one.
  for (int f = 1; f <= limit; ++f) {
    updateDrawEnemies();
    if (!liveBullets().empty()) return f;
  }
  return 0;
}

void Enemies20to23Test::SetUp() {
  RecordingGameTest::SetUp();
  buildUprightMatrix();
  g.gameMode = 2;
  g.difficulty = Difficulty::Normal;
  g.shotPower = 1;
  g.scoreFactor = 1.0f;
  g.playerX = 0.0f;
  g.playerY = -6.0f;
}

// Enemies of other types are left standing still.
void Enemies20to23Test::runSlot(int s) {
  switch (g.enemyType[s]) {
    case EnemyType::HomingGunship: runHomingGunship(s); break;
    case EnemyType::BankingFighter: runBankingFighter(s); break;
    case EnemyType::FanPlatform: runFanPlatform(s); break;
    case EnemyType::DoorCarrier: runDoorCarrier(s); break;
    case EnemyType::DoorCarrierDoors: runDoorCarrierDoors(s); break;
    default: break;
  }
}

void Enemies20to23Test::frame() {
  // The type is read as each slot is reached, so an enemy spawned into a higher slot during the
  // pass already runs in this frame, while one in a lower slot waits for the next.
  for (int s = 0; s < kEnemySlots; ++s) runSlot(s);
}

}  // namespace testsupport
