/*
 * Small building blocks that work directly on the slot arrays in g. The part setters take a link
 * that may be out of range and ignore it, while the body, phase, kill and draw-setup routines
 * index with their slot at once, so their callers must pass a valid one. The matrix helpers return
 * values, so a world transform can be written as one product read left to right.
 */
#include "enemies/boss_common.h"

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "platform/d3dx.h"

bool isEnemySlot(int slot) { return slot >= 0 && slot < kEnemySlots; }

int enemyTypeAt(int slot) { return isEnemySlot(slot) ? g.enemyType[slot] : 0; }

void startPartAttack(int part, int mode) {
  if (!isEnemySlot(part)) return;
  g.enemyAttackMode[part] = mode;
  g.enemyAttackCounter[part] = 0;
}

void startPartMove(int part, int mode) {
  if (!isEnemySlot(part)) return;
  g.enemyMoveMode[part] = mode;
  g.enemyMoveCounter[part] = 0;
}

void setPartHittable(int part, int value) {
  if (isEnemySlot(part)) g.enemyHittable[part] = value;
}

// The attack counter is not touched here, so an attack that counts from 1 needs its own restart,
// for example through startPartAttack.
void startBossBody(int slot, int hp) {
  g.bossPresent = 2;
  g.enemyHp[slot] = hp;
  g.bossHpMax = hp;
  g.bossAnger = 0;
  g.enemyAttackMode[slot] = 0;
  g.enemyMoveCounter[slot] = 0;
  g.enemyMoveMode[slot] = 1;
  g.enemyHittable[slot] = 0;
}

void enterBossPhase(int slot, int phase) {
  g.enemyPhase[slot] = phase;
  g.enemyTimer[slot] = 0;
  g.bossPhaseTimer = 0;
  g.enemyHittable[slot] = 0;
}

void resetRotations(int slot, float rotZ) {
  g.enemyRotX[slot] = 0.0f;
  g.enemyRotY[slot] = 0.0f;
  g.enemyRotZ[slot] = rotZ;
}

float randScaled(float k) {
  const float factor = k / 32767.0f;
  const float r = static_cast<float>(rand15());
  return r * factor;
}

bool everyFrames(int value, int period, int remainder) {
  return period != 0 && value % period == remainder;
}

platform::Matrix matScaling(float sx, float sy, float sz) {
  platform::Matrix m;
  platform::matrixScaling(&m, sx, sy, sz);
  return m;
}

platform::Matrix matTranslation(float x, float y, float z) {
  platform::Matrix m;
  platform::matrixTranslation(&m, x, y, z);
  return m;
}

platform::Matrix matRotX(float degrees) {
  platform::Matrix m;
  platform::matrixRotationX(&m, degrees * kDegToRad);
  return m;
}

platform::Matrix matRotY(float degrees) {
  platform::Matrix m;
  platform::matrixRotationY(&m, degrees * kDegToRad);
  return m;
}

platform::Matrix matRotZ(float degrees) {
  platform::Matrix m;
  platform::matrixRotationZ(&m, degrees * kDegToRad);
  return m;
}

platform::Matrix operator*(const platform::Matrix& a, const platform::Matrix& b) {
  platform::Matrix m;
  platform::matrixMultiply(&m, &a, &b);
  return m;
}

// The left factor acts first under the row-vector convention, so Y turns the model before Z and X.
// Swapping factors changes the pose as soon as two angles are non-zero.
platform::Matrix matRotYZX(float rotY, float rotZ, float rotX) {
  return matRotY(rotY) * matRotZ(rotZ) * matRotX(rotX);
}

platform::Matrix slotRotation(int slot) {
  return matRotYZX(g.enemyRotY[slot], g.enemyRotZ[slot], g.enemyRotX[slot]);
}

void setWorldTransform(const platform::Matrix& world) {
  g.d3dDevice->setTransform(platform::D3DTS_WORLD, world);
}

void partKill(int slot, int points, uint8_t* sound, int effectKind, float effectSize, float ex,
              float ey, float ez) {
  spawnKillMark(slot);
  // The multiplier is read before the last line puts it back to 1, so this kill still scores with
  // it. With multiplier 3, scoreFactor 1 and 100 points, 300 goes to addScore.
  const float multiplier = static_cast<float>(g.killMultiplier);
  const float gained = multiplier * g.scoreFactor * static_cast<float>(points);
  addScore(ftol(gained));
  *sound = 1;
  spawnEffect(effectKind, effectSize, ex, ey, ez);
  g.enemyType[slot] = 0;
  g.enemyHittable[slot] = 0;
  g.killMultiplier = 1;
}

void drawOnFlashOf(int slot, int flashSlot, const MeshRecord& model, bool texturedFlash,
                   int blinkStartHp) {
  // A link outside the table counts as no flash, so the part is still drawn normally when it has
  // no partner slot.
  const int flash = isEnemySlot(flashSlot) ? g.enemyHitFlash[flashSlot] : 0;
  if (flash == 0) {
    if (blinkStartHp > 0)
      damageBlink(slot, model, blinkStartHp);
    else
      renderMesh(model);
  } else if (flash == 100) {
    hitFlash(slot, model, texturedFlash);
  }
}

void startMidBossDeath(int slot, int points, int deathMoveMode) {
  bossKillBonus(slot, points, true, BulletClear::Wipe);
  // enemyType stays set, unlike in partKill, so the slot keeps running and its routine can play
  // the explosion.
  g.enemyMoveMode[slot] = deathMoveMode;
  g.killCount += 1;
  g.enemyAttackMode[slot] = MidBossDeathAttack;
  g.enemyAttackCounter[slot] = 0;
  g.enemyHittable[slot] = 0;
}

void firstFrameAtRest(int slot, int hp) {
  g.enemyHp[slot] = hp;
  g.enemyMoveCounter[slot] = 0;
  g.enemyMoveMode[slot] = 1;
  g.enemyAttackMode[slot] = 0;
  resetRotations(slot);
  g.enemyHittable[slot] = 0;
}

void swaySideways(int slot, int period, int backFrom, int backTo, float speed) {
  const int c = ++g.enemyMoveCounter[slot];
  // With period 200, backFrom 50 and backTo 150, frames 1 to 50 go right, 51 to 150 left and 151
  // to 250 right, so each period ends where it began. The period must not be 0.
  const int r = c % period;
  const bool back = c > backFrom && r > backFrom && r <= backTo;
  moveByHeading(back ? 270.0f : 90.0f, speed, &g.enemyX[slot], &g.enemyY[slot]);
}

void drawMidBoss(int slot, float sx, float sy, float sz, const MeshRecord& model, int startHp) {
  setEnemyWorld(slot, sx, sy, sz);
  EnemyLook look;
  look.texturedFlash = true;
  look.blinkStartHp = startHp;
  drawEnemyModel(slot, model, look);
}
