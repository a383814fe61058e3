// The steps every enemy routine is built from, and the boss frame's shared
// steps. Each type routine calls them in its own order with its own values.
#pragma once

#include <cstdint>

#include "platform/device.h"
#include "render/mesh_record.h"

// RotationX(pi/2), rebuilt at the start of every enemy pass: the first factor
// of every enemy world matrix.
extern platform::Matrix uprightMatrix;
void buildUprightMatrix();

// From enemyTimer 50 on, a slot at |x| >= bound or |y| >= bound is freed
// (enemyType 0); with clearHittable also enemyHittable 0.
void offScreenRemoval(int slot, float bound, bool clearHittable = false);

// enemyHittable = 1 inside -h..h on both axes, else 0.
void hittableBox(int slot, float halfSize);

// A further hit circle of a type with more than one, tested for the same shot
// in the same loop.
struct HitCircle {
  float x, y, radius;
};
// Clears the hit marks, then tests all 512 shots against the circle of radius
// r at the slot (and against the extra circles, damage to the slot).
void enemyShotTests(int slot, float radius, const HitCircle* extra = nullptr, int extraCount = 0);

// The multiplier mark of a kill at the slot, by killMultiplier (2, 4, 6).
void spawnKillMark(int slot);

// The kill: mark, score, count, free, sound, explosion, not hittable.
void killSequence(int slot, int points, uint8_t* sound, float explosionSize);

// The shared turn-away form of move mode 100 (LeaveMoveMode): counts the
// move counter, turns 20 frames toward the heading away from the field's
// centre, then leaves; never hittable, never firing. The target heading and
// the turn span are kept in enemyParamF<targetParam> and F<spanParam>
// (0..9); the short form keeps them in F7 and F6.
constexpr int LeaveMoveMode = 100;
void leaveTurnAway(int slot, float turningSpeed, float leavingSpeed);
void leaveTurnAway(int slot, float turningSpeed, float leavingSpeed, int targetParam,
                   int spanParam);

// gameMode + 2 x difficulty.
int fireTier();
// fireTier + 1 into *index when it lies in 0..7 (a pattern's table row,
// tiers -1..6); false otherwise (tier 7 too): the pattern does nothing that
// frame and its counter stands still.
bool fireTierIndex(int* index);

// True when the player is inside the strict box of half-size h around the
// slot: a guarded pattern fires nothing then.
bool playerBoxGuard(int slot, float halfSize);

// uprightMatrix x Scaling x RotY x RotZ x RotX x Translation of the slot.
platform::Matrix meshWorldMatrix(int slot, float sx, float sy, float sz);
// SetTransform(WORLD, meshWorldMatrix(slot, sx, sy, sz)).
void setEnemyWorld(int slot, float sx, float sy, float sz);

// How a type draws its model on its hit-flash value: 0 normal (from drawMesh,
// or from the loaded mesh for the types that draw it), 100 the red flash
// (textured or untextured form), any other value not at all.
struct EnemyLook {
  bool fromLoadedMesh = false;
  bool texturedFlash = false;
  int blinkStartHp = 0;  // > 0: the normal draw is damageBlink with this startHp
};
// Draws under the world transform the caller has set.
void drawEnemyModel(int slot, const MeshRecord& model, const EnemyLook& look);
// SetTransform(WORLD, meshWorldMatrix(slot, sx, sy, sz)), then drawEnemyModel.
void drawEnemy(int slot, const MeshRecord& model, const EnemyLook& look, float sx, float sy,
               float sz);
void hitFlash(int slot, const MeshRecord& model, bool textured);
void damageBlink(int slot, const MeshRecord& model, int startHp);

// ---- Boss frame ----------------------------------------------------------------
enum class BulletClear { None, Wipe, ClearAll };
// End-of-phase bonus: clear the bullets, the multiplier mark, and when paid
// the score.
void bossKillBonus(int slot, int points, bool paid, BulletClear clear);
// Every enemy bullet and every link record freed, the bomb's pieces included.
void bulletClearAll();
// The last frame of a boss death: ring, the whole field freed, stage cleared.
void bossDeathClear(int slot);
// The same with an Explosion of explosionScale (> 0) right after the ring.
void bossDeathClear(int slot, float explosionScale);
