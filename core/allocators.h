// Enemy slot allocators. A full table writes nothing and returns 39, which is
// also a valid slot: callers do not test for it.
#pragma once

constexpr int kEnemyTableFull = 39;

int spawnEnemy(int type, float x, float y, float z);
// Writes the slot whatever it holds.
int spawnEnemyAt(int slot, int type, float x, float y, float z);
int spawnEnemyEx(int type, int moveMode, int attackMode, float x, float y, float z);
int spawnEnemyExAt(int slot, int type, int moveMode, int attackMode, float x, float y, float z);
// Searches firstSlot..39 only (item capsules use 35).
int spawnEnemyExFrom(int firstSlot, int type, int moveMode, int attackMode, float x, float y,
                     float z);
void setEnemyParams(int slot, float p0, float p1, float p2, float p3, float p4, float p5,
                    float p6, float p7, float p8, float p9);
// Slots with a positive type; parts and item capsules (negative ids) do not count.
int countEnemies();
