/*
 * Exercises the functions that place enemies in the fixed table of the global game state, checking
 * which slot they choose and which columns they write. The table is a set of parallel arrays in g
 * indexed by slot, and a type of 0 marks a slot as free. Each test dirties some slots, spawns,
 * then reads the arrays back. Because g is shared, the fixture's reset is what keeps one test's
 * slots from affecting the next.
 */
#include <gtest/gtest.h>

#include "core/allocators.h"
#include "core/game_state.h"

namespace {

class EnemyAllocators : public testing::Test {
 protected:
  void SetUp() override { resetGameState(); }

  // Marks a slot occupied with recognisable leftovers of an earlier occupant.
  static void occupy(int slot, int type) {
    // A nonzero type is what makes the slot taken. The x position encodes the slot, so slot 39
    // holds 139 and a mix-up between slots shows.
    g.enemyType[slot] = type;
    g.enemyX[slot] = 100.0f + slot;
    g.enemyHp[slot] = 77;
    g.enemyPhase[slot] = 9;
    g.enemyTimer[slot] = 55;
    g.enemyMoveMode[slot] = 8;
    g.enemyParamF0[slot] = 4.5f;
  }
};

TEST_F(EnemyAllocators, SpawnWritesTheSpawnFieldsOnly) {
  // The leftovers are nonzero because a reset block holds zeros, where a missing clear would pass
  // unseen. The type stays 0, so slot 0 still counts as free.
  g.enemyRotZ[0] = 45.0f;
  g.enemyHp[0] = -10;
  g.enemyParamI3[0] = 12;
  g.enemyParamF2[0] = 2.5f;
  g.enemyBombImmune[0] = 1;
  g.enemyHitMarkA[0] = 1;
  g.enemyTimer[0] = 33;
  g.enemyHitFlash[0] = 100;
  g.enemyHittable[0] = 1;
  g.enemyMoveMode[0] = 6;
  g.enemyAttackMode[0] = 7;

  EXPECT_EQ(0, spawnEnemy(5, 1.0f, 2.0f, 3.0f));
  EXPECT_EQ(5, g.enemyType[0]);
  EXPECT_EQ(1.0f, g.enemyX[0]);
  EXPECT_EQ(2.0f, g.enemyY[0]);
  EXPECT_EQ(3.0f, g.enemyZ[0]);
  EXPECT_EQ(1, g.enemyPhase[0]);
  EXPECT_EQ(0, g.enemyTimer[0]);
  EXPECT_EQ(0, g.enemyHitFlash[0]);
  EXPECT_EQ(0, g.enemyHittable[0]);
  // A slot reused after a death keeps its old occupant's leftovers.
  EXPECT_EQ(45.0f, g.enemyRotZ[0]);
  EXPECT_EQ(-10, g.enemyHp[0]);
  EXPECT_EQ(12, g.enemyParamI3[0]);
  EXPECT_EQ(2.5f, g.enemyParamF2[0]);
  EXPECT_EQ(1, g.enemyBombImmune[0]);
  EXPECT_EQ(1, g.enemyHitMarkA[0]);
  // The plain form leaves the modes alone.
  EXPECT_EQ(6, g.enemyMoveMode[0]);
  EXPECT_EQ(7, g.enemyAttackMode[0]);
}

TEST_F(EnemyAllocators, ExFormsWriteModesAndClearCounters) {
  g.enemyMoveCounter[3] = 20;
  g.enemyAttackCounter[3] = 21;
  // The caller names the slot here, so slots 0 to 2 are passed over although they are free.
  EXPECT_EQ(3, spawnEnemyExAt(3, 30, 4, 5, 0, 0, 0));
  EXPECT_EQ(4, g.enemyMoveMode[3]);
  EXPECT_EQ(5, g.enemyAttackMode[3]);
  EXPECT_EQ(0, g.enemyMoveCounter[3]);
  EXPECT_EQ(0, g.enemyAttackCounter[3]);

  EXPECT_EQ(0, spawnEnemyEx(1, 2, 3, 0, 0, 0));
  EXPECT_EQ(2, g.enemyMoveMode[0]);
  EXPECT_EQ(3, g.enemyAttackMode[0]);
}

TEST_F(EnemyAllocators, SearchTakesLowestFreeSlot) {
  occupy(0, 1);
  occupy(1, -3);  // parts occupy slots too
  occupy(3, 2);
  // The first spawn fills the gap at 2. With 0 to 3 then taken, the second lands in 4.
  EXPECT_EQ(2, spawnEnemy(4, 0, 0, 0));
  EXPECT_EQ(4, spawnEnemyEx(4, 0, 0, 0, 0, 0));
}

TEST_F(EnemyAllocators, LastFreeSlotIs39AndFullTableWritesNothing) {
  for (int s = 0; s < 39; ++s) occupy(s, 1);
  EXPECT_EQ(39, spawnEnemy(6, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(6, g.enemyType[39]);

  // Now all 40 are in use: 39 again, and slot 39 keeps its object.
  occupy(39, 8);
  // A return of 39 means either the last slot or a full table, so only a comparison with this copy
  // proves that nothing was written.
  const GameState* before = new GameState(g);
  EXPECT_EQ(39, spawnEnemy(9, 5.0f, 5.0f, 5.0f));
  EXPECT_EQ(39, spawnEnemyEx(9, 1, 1, 5.0f, 5.0f, 5.0f));
  EXPECT_EQ(39, spawnEnemyExFrom(0, 9, 1, 1, 5.0f, 5.0f, 5.0f));
  for (int s = 0; s < kEnemySlots; ++s) {
    EXPECT_EQ(before->enemyType[s], g.enemyType[s]);
    EXPECT_EQ(before->enemyX[s], g.enemyX[s]);
    EXPECT_EQ(before->enemyPhase[s], g.enemyPhase[s]);
    EXPECT_EQ(before->enemyTimer[s], g.enemyTimer[s]);
    EXPECT_EQ(before->enemyMoveMode[s], g.enemyMoveMode[s]);
  }
  delete before;
}

TEST_F(EnemyAllocators, SpawnFromSearchesOnlyFromFirstSlot) {
  for (int s = 35; s < 40; ++s) occupy(s, -50);
  EXPECT_EQ(39, spawnEnemyExFrom(35, -60, 0, 0, 9.0f, 9.0f, 9.0f));
  EXPECT_EQ(-50, g.enemyType[39]);
  EXPECT_EQ(139.0f, g.enemyX[39]);
  EXPECT_EQ(0, g.enemyType[0]);  // lower slots were free and stay free

  // Clearing the type alone frees the slot, whatever its other columns still hold.
  g.enemyType[37] = 0;
  EXPECT_EQ(37, spawnEnemyExFrom(35, -60, 0, 0, 0, 0, 0));
  EXPECT_EQ(-60, g.enemyType[37]);
}

TEST_F(EnemyAllocators, SpawnAtReplacesWithoutTouchingOtherSlots) {
  occupy(0, 10000);
  occupy(1, 10001);
  EXPECT_EQ(0, spawnEnemyAt(0, 20000, 0.0f, 5.0f, 0.0f));
  EXPECT_EQ(20000, g.enemyType[0]);
  EXPECT_EQ(5.0f, g.enemyY[0]);
  EXPECT_EQ(77, g.enemyHp[0]);  // hit points are the type's business
  EXPECT_EQ(10001, g.enemyType[1]);
  EXPECT_EQ(101.0f, g.enemyX[1]);
}

TEST_F(EnemyAllocators, SetParamsWritesTheTenFloatsOnly) {
  g.enemyType[39] = 4;
  g.enemyParamI0[39] = 3;
  setEnemyParams(39, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9);
  const float* params[] = {g.enemyParamF0, g.enemyParamF1, g.enemyParamF2, g.enemyParamF3,
                           g.enemyParamF4, g.enemyParamF5, g.enemyParamF6, g.enemyParamF7,
                           g.enemyParamF8, g.enemyParamF9};
  // Each argument equals its column number, so two swapped columns would fail.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(static_cast<float>(i), params[i][39]) << i;
  EXPECT_EQ(4, g.enemyType[39]);
  EXPECT_EQ(3, g.enemyParamI0[39]);
  EXPECT_EQ(0.0f, g.enemyParamF9[38]);
}

TEST_F(EnemyAllocators, OutOfRangeSlotsAreIgnored) {
  // A slot just past either end comes back unchanged, so the return value alone does not signal a
  // refusal.
  EXPECT_EQ(40, spawnEnemyAt(40, 1, 0, 0, 0));
  EXPECT_EQ(-1, spawnEnemyExAt(-1, 1, 0, 0, 0, 0, 0));
  setEnemyParams(40, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
  EXPECT_EQ(0, countEnemies());
}

TEST_F(EnemyAllocators, CountEnemiesCountsPositiveTypesOnly) {
  occupy(2, -1);   // part
  occupy(36, -50); // item capsule
  // Negative types take up slots but are not counted.
  EXPECT_EQ(0, countEnemies());
  occupy(5, 3);
  occupy(0, 10000);
  EXPECT_EQ(2, countEnemies());
}

}  // namespace
