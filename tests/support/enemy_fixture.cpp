/*
 * Reads and resets the slot tables in the global game state directly, where kind or type 0 marks a
 * free slot, and gives enemy tests a common starting fight and a way to run frames.
 */
#include "tests/support/enemy_fixture.h"

#include "core/game_state.h"
#include "enemies/enemies.h"

namespace testsupport {

std::vector<LiveBullet> liveBullets(int kind) {
  std::vector<LiveBullet> out;
  for (int i = 0; i < kBulletSlots; ++i) {
    // A kind of 0 asks for every live bullet; free slots are skipped either way.
    if (g.bulletKind[i] == 0 || (kind != 0 && g.bulletKind[i] != kind)) continue;
    out.push_back({g.bulletKind[i], g.bulletX[i], g.bulletY[i], g.bulletZ[i], g.bulletHeading[i],
                   g.bulletSpeed[i]});
  }
  return out;
}

void clearBullets() {
  for (int i = 0; i < kBulletSlots; ++i) g.bulletKind[i] = 0;
}

void clearBulletsAndLinks() {
  clearBullets();
  for (int r = 0; r < kLinkRecords; ++r) g.bulletLinks[r].state = 0;
}

int countBullets(int kind) {
  int n = 0;
  // Free slots are not filtered out here, so asking for kind 0 counts them.
  for (int i = 0; i < kBulletSlots; ++i) n += g.bulletKind[i] == kind ? 1 : 0;
  return n;
}

int countEffects(int kind) {
  int n = 0;
  for (int i = 0; i < kEffectSlots; ++i) n += g.effectKind[i] == kind ? 1 : 0;
  return n;
}

int countEnemies(int type) {
  int n = 0;
  for (int s = 0; s < kEnemySlots; ++s) n += g.enemyType[s] == type ? 1 : 0;
  return n;
}

int effectsOf(int kind, float* scale) {
  int n = 0;
  for (int i = 0; i < kEffectSlots; ++i)
    if (g.effectKind[i] == kind) {
      ++n;
      // Left untouched when nothing matches, so check the returned count before using the scale.
      if (scale) *scale = g.effectScale[i];
    }
  return n;
}

void EnemyTest::standardFight() {
  g.scoreFactor = 1.0f;
  g.killMultiplier = 1;
  g.playerState = PlayerState::Playing;
  g.playerX = 0.0f;
  g.playerY = -6.0f;
}

void EnemyTest::frames(int n) {
  for (int i = 0; i < n; ++i) updateDrawEnemies();
}

}  // namespace testsupport
