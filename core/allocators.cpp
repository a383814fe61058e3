/*
 * Hands out slots in the parallel enemy arrays of g, where type 0 marks a free slot and writing
 * another type claims it. The spawners either search upward for the first free slot or take the
 * one given, then reset it through writeSpawn; the Ex forms also set the two modes. Parameters are
 * a separate step, made with setEnemyParams on the slot returned.
 */
#include "core/allocators.h"

#include "core/game_state.h"

namespace {

// Rotations, hit points, hit marks, bomb immunity and the parameters keep what
// the slot's previous occupant left; each type sets them on its first frame.
void writeSpawn(int slot, int type, float x, float y, float z) {
  g.enemyType[slot] = type;
  g.enemyX[slot] = x;
  g.enemyY[slot] = y;
  g.enemyZ[slot] = z;
  g.enemyPhase[slot] = 1;
  g.enemyTimer[slot] = 0;
  g.enemyMoveCounter[slot] = 0;
  g.enemyAttackCounter[slot] = 0;
  g.enemyHitFlash[slot] = 0;
  // Below 1, so the bomb passes over a new enemy until this is raised.
  g.enemyHittable[slot] = 0;
}

// writeSpawn does not touch the modes: after spawnEnemy or spawnEnemyAt they still hold the
// previous occupant's values.
void writeModes(int slot, int moveMode, int attackMode) {
  g.enemyMoveMode[slot] = moveMode;
  g.enemyAttackMode[slot] = attackMode;
}

// A negative start counts as 0. A start at or past kEnemySlots finds nothing and gives -1, which
// the spawners turn into kEnemyTableFull.
int findFree(int firstSlot) {
  if (firstSlot < 0) firstSlot = 0;
  for (int slot = firstSlot; slot < kEnemySlots; ++slot) {
    if (g.enemyType[slot] == 0) return slot;
  }
  return -1;
}

bool validSlot(int slot) { return slot >= 0 && slot < kEnemySlots; }

}  // namespace

int spawnEnemy(int type, float x, float y, float z) {
  const int slot = findFree(0);
  if (slot < 0) return kEnemyTableFull;
  writeSpawn(slot, type, x, y, z);
  return slot;
}

// Returns the slot it was given even when that is out of range and nothing was written.
int spawnEnemyAt(int slot, int type, float x, float y, float z) {
  if (validSlot(slot)) writeSpawn(slot, type, x, y, z);
  return slot;
}

int spawnEnemyEx(int type, int moveMode, int attackMode, float x, float y, float z) {
  const int slot = findFree(0);
  if (slot < 0) return kEnemyTableFull;
  writeSpawn(slot, type, x, y, z);
  writeModes(slot, moveMode, attackMode);
  return slot;
}

int spawnEnemyExAt(int slot, int type, int moveMode, int attackMode, float x, float y, float z) {
  if (validSlot(slot)) {
    writeSpawn(slot, type, x, y, z);
    writeModes(slot, moveMode, attackMode);
  }
  return slot;
}

int spawnEnemyExFrom(int firstSlot, int type, int moveMode, int attackMode, float x, float y,
                     float z) {
  const int slot = findFree(firstSlot);
  if (slot < 0) return kEnemyTableFull;
  writeSpawn(slot, type, x, y, z);
  writeModes(slot, moveMode, attackMode);
  return slot;
}

void setEnemyParams(int slot, float p0, float p1, float p2, float p3, float p4, float p5,
                    float p6, float p7, float p8, float p9) {
  if (!validSlot(slot)) return;
  g.enemyParamF0[slot] = p0;
  g.enemyParamF1[slot] = p1;
  g.enemyParamF2[slot] = p2;
  g.enemyParamF3[slot] = p3;
  g.enemyParamF4[slot] = p4;
  g.enemyParamF5[slot] = p5;
  g.enemyParamF6[slot] = p6;
  g.enemyParamF7[slot] = p7;
  g.enemyParamF8[slot] = p8;
  g.enemyParamF9[slot] = p9;
}

int countEnemies() {
  int count = 0;
  for (int slot = 0; slot < kEnemySlots; ++slot) {
    // Stricter than the test for a free slot: types 5, -3 and 0 count as one enemy, though only
    // the last slot is free.
    if (g.enemyType[slot] > 0) ++count;
  }
  return count;
}
