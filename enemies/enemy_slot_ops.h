// Small slot operations the ordinary enemy routines share: aiming, turning,
// moving and firing from a slot's position.
#pragma once

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"

// A fire tier ft that has a row in a pattern's table (-1..6).
inline bool tierInTable(int ft) { return ft + 1 >= 0 && ft + 1 <= 7; }

// The fire tier as a pattern's table row minus one (-1..6) into *tier; false
// when the tier lies outside the table (the pattern does nothing that frame).
inline bool fireTierInTable(int* tier) {
  int index = 0;
  if (!fireTierIndex(&index)) return false;
  *tier = index - 1;
  return true;
}

// The prologue of a mode-1 pattern: false, the counter standing still, unless
// attack mode is 1 and the tier has a row; then the counter is raised.
inline bool countAttackFrame(int s, int* tier) {
  if (g.enemyAttackMode[s] != 1) return false;
  if (!fireTierInTable(tier)) return false;
  g.enemyAttackCounter[s] += 1;
  return true;
}

inline float aimAtPlayer(int s) {
  return headingTo(g.enemyX[s], g.enemyY[s], g.playerX, g.playerY);
}

inline void turnToPlayer(int s, float maxTurn) {
  g.enemyRotZ[s] =
      turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX, g.playerY, maxTurn);
}

inline void moveSlot(int s, float heading, float distance) {
  moveByHeading(heading, distance, &g.enemyX[s], &g.enemyY[s]);
}

// A bullet from the muzzle muzzleDistance off the slot along muzzleHeading.
inline void fireFromMuzzle(int s, float muzzleHeading, float muzzleDistance, float heading,
                           float speed, int kind) {
  spawnEnemyBulletOffset(g.enemyX[s], g.enemyY[s], g.enemyZ[s], muzzleHeading, muzzleDistance,
                         heading, speed, kind);
}

inline void fireFromCentre(int s, float heading, float speed, int kind) {
  spawnEnemyBullet(g.enemyX[s], g.enemyY[s], g.enemyZ[s], heading, speed, kind);
}
