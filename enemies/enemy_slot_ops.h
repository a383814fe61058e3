// Small slot operations the ordinary enemy routines share: aiming, turning,
// moving and firing from a slot's position.
#pragma once

#include <cstdint>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "render/mesh_record.h"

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

// A part's owner link: a link outside the table frees the part and ends its
// frame (false); a freed owner frees the part, whose frame still runs (true).
inline bool keepWithOwner(int s, int owner) {
  if (!isEnemySlot(owner)) {
    g.enemyType[s] = 0;
    return false;
  }
  if (g.enemyType[owner] == 0) g.enemyType[s] = 0;
  return true;
}

inline float aimAtPlayer(int s) {
  return headingTo(g.enemyX[s], g.enemyY[s], g.playerX, g.playerY);
}

inline void turnToPlayer(int s, float maxTurn) {
  g.enemyRotZ[s] =
      turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX, g.playerY, maxTurn);
}

// A glide step of v toward the target (F0, F1) along the glide heading F6,
// and one back along that heading.
inline void glideForward(int s, float v) {
  moveToward(g.enemyParamF6[s], v, g.enemyParamF0[s], g.enemyParamF1[s], &g.enemyX[s],
             &g.enemyY[s]);
}

inline void glideBack(int s, float v) {
  moveByHeading(g.enemyParamF6[s], -v, &g.enemyX[s], &g.enemyY[s]);
}

// The attack mode held in I9 during the glide starts, its counter from 0.
inline void releaseHeldAttack(int s) {
  g.enemyAttackMode[s] = g.enemyParamI9[s];
  g.enemyAttackCounter[s] = 0;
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

// A table row of an ordinary type.
struct OrdinaryType {
  float scaleX, scaleY, scaleZ;
  float shotRadius;
  int killPoints;
  uint8_t GameState::*sound;
  float explosionSize;
  float offScreenBound;  // 0: goes with its owner
  float hittableHalf;    // 0: not by a box
};

// The type's model at its draw scale, in the plain look.
inline void drawOrdinary(int s, const MeshRecord& model, const OrdinaryType& t) {
  drawEnemy(s, model, EnemyLook{}, t.scaleX, t.scaleY, t.scaleZ);
}

// Shot tests (with the extra circles), death test and kill, with the attack
// stopped on death when silenceOnDeath; true on the frame the slot dies.
inline bool takeHits(int s, const OrdinaryType& t, const HitCircle* extra, int extraCount,
                     bool silenceOnDeath) {
  enemyShotTests(s, t.shotRadius, extra, extraCount);
  if (g.enemyHp[s] > 0) return false;
  killSequence(s, t.killPoints, &(g.*t.sound), t.explosionSize);
  if (silenceOnDeath) {
    g.enemyAttackMode[s] = 0;
    g.enemyAttackCounter[s] = 0;
  }
  return true;
}

// A straight entry after its first frame: along RotZ at F1 for F2 frames with
// the attack held, the held attack released on frame F2, then on at F3.
inline void straightEntryStep(int s, float cf) {
  const float entry = g.enemyParamF2[s];
  if (cf <= entry) {
    g.enemyAttackMode[s] = 0;
    moveSlot(s, g.enemyRotZ[s], g.enemyParamF1[s]);
  }
  if (cf == entry) releaseHeldAttack(s);
  if (cf > entry) moveSlot(s, g.enemyRotZ[s], g.enemyParamF3[s]);
}
