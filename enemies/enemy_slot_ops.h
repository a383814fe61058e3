// Small slot operations the ordinary enemy routines share: aiming, turning,
// gliding, moving and firing from a slot's position, their table rows, shot
// tests and kills, and the entries more than one type flies.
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

// An attack mode started with its counter from 0.
inline void startAttack(int s, int mode) {
  g.enemyAttackMode[s] = mode;
  g.enemyAttackCounter[s] = 0;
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

// Glide step from the saved start (F9, F8) to the target (F0, F1) in F2 frames.
// A glide of no frames has no step.
inline float glideStep(int s) {
  const float frames = g.enemyParamF2[s];
  if (!(frames > 0.0f)) return 0.0f;
  return distance2D(g.enemyParamF9[s], g.enemyParamF8[s], g.enemyParamF0[s],
                    g.enemyParamF1[s]) /
         frames;
}

inline void saveGlideStart(int s) {
  g.enemyParamF9[s] = g.enemyX[s];
  g.enemyParamF8[s] = g.enemyY[s];
}

// First frame of a held glide: the start saved, the spawner's attack
// mode held in I9 until the glide ends, upright.
inline void beginHeldGlide(int s) {
  saveGlideStart(s);
  g.enemyParamI9[s] = g.enemyAttackMode[s];
  g.enemyAttackMode[s] = 0;
  g.enemyRotX[s] = 0.0f;
  g.enemyRotY[s] = 0.0f;
}

inline float headingToGlideTarget(int s) {
  return headingTo(g.enemyX[s], g.enemyY[s], g.enemyParamF0[s], g.enemyParamF1[s]);
}

// The glide heading, faced as well.
inline void faceGlideTarget(int s) {
  const float toTarget = headingToGlideTarget(s);
  g.enemyParamF6[s] = toTarget;
  g.enemyRotZ[s] = toTarget;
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

// A bullet from the point (px, py) at the slot's depth.
inline void fireFromPoint(int slot, float px, float py, float heading, float speed, int kind) {
  spawnEnemyBulletOffset(px, py, g.enemyZ[slot], 0.0f, 0.0f, heading, speed, kind);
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

// takeHits with the attack stopped on death, the timer also back to 0 on
// death when resetTimer, then the kill multiplier back to 1. Returns true on
// the frame the slot dies.
inline bool takeHitsSilenced(int s, const OrdinaryType& t, const HitCircle* extra,
                             int extraCount, bool resetTimer) {
  const bool died = takeHits(s, t, extra, extraCount, true);
  if (died && resetTimer) g.enemyTimer[s] = 0;
  g.killMultiplier = 1;
  return died;
}

// A table row of an ordinary type that runs its own kill: draw scales, shot
// radius, kill points, explosion size, off-screen bound, and whether its hit
// flash keeps the textures when it draws from the loaded mesh.
struct TypeValues {
  float sx, sy, sz;
  float radius;
  int points;
  float blast;
  float bound;
  bool texturedFlash;
};

// The type's model drawn from the loaded mesh, at other x and y scales.
inline void drawLoadedMesh(int s, const MeshRecord& model, const TypeValues& k, float sx,
                           float sy) {
  EnemyLook look;
  look.fromLoadedMesh = true;
  look.texturedFlash = k.texturedFlash;
  drawEnemy(s, model, look, sx, sy, k.sz);
}

inline void drawLoadedMesh(int s, const MeshRecord& model, const TypeValues& k) {
  drawLoadedMesh(s, model, k, k.sx, k.sy);
}

// After the shot tests of the two platforms: the kill with the attack
// stopped, then the off-screen removal and the hittable box.
inline void platformDeathAndBounds(int s, const TypeValues& t) {
  if (g.enemyHp[s] <= 0) {
    killSequence(s, t.points, &g.sndExplosion5, t.blast);
    g.enemyAttackMode[s] = 0;
    g.enemyAttackCounter[s] = 0;
  }
  g.killMultiplier = 1;
  offScreenRemoval(s, t.bound);
  hittableBox(s, 9.0f);
}

// First frame of a type that starts upright: rotations reset, hit points set.
inline void firstFrameUpright(int s, int hp) {
  resetRotations(s);
  g.enemyHp[s] = hp;
}

// The meshTurret entry of a turret kind; null for a kind outside the table.
inline const MeshRecord* turretModel(int kind) {
  if (kind < 0 || kind >= static_cast<int>(sizeof g.meshTurret / sizeof g.meshTurret[0]))
    return nullptr;
  return &g.meshTurret[kind];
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

// Move 1 of both cruisers: heading F0, entry at F1 for F2 frames holding the
// spawner's attack mode in I9, then cruise at F3.
inline void cruiserEntryMove(int s) {
  g.enemyMoveCounter[s] += 1;
  const int c = g.enemyMoveCounter[s];
  if (c == 1) {
    g.enemyRotZ[s] = g.enemyParamF0[s];
    g.enemyParamI9[s] = g.enemyAttackMode[s];
    g.enemyAttackMode[s] = 0;
  }
  straightEntryStep(s, static_cast<float>(c));
}
