// The player-shot table: spawners, the homing target search, the pass's
// dispatch and drawing, and what the kinds leave for the hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "combat/combat.h"
#include "combat/player_shots.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "render/render.h"
#include "tests/support/game_fixture.h"

using namespace platform;

namespace {

// Each test writes shots and enemies into the tables of g, runs updateDrawPlayerShots() once per
// frame and reads the slots or the recorded calls. The state must be Playing, since the power-shot
// kinds end themselves when the ship is destroyed. The ship stands at (1, -5) unless a test moves
// it.
class PlayerShotsTest : public testsupport::RecordingGameTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    fakeTextures(g.texPlayerShot, pictures, 20);
    fakeTextures(&g.texLaser, &laser, 1);
    fakeTextures(&g.texLaserTip, &laserTip, 1);
    g.gameMode = GameMode::Stage1;
    g.playerState = PlayerState::Playing;
    g.playerX = 1.0f;
    g.playerY = -5.0f;
    g.selectedShip = 1;
  }

  // Writes just the fields the target search is tested on. Type 0 is used for an empty slot, and
  // hittable defaults to 1 so that a test has to ask for an enemy that cannot be hit.
  void placeEnemy(int slot, int type, int hp, float x, float y, int hittable = 1) {
    g.enemyType[slot] = type;
    g.enemyHp[slot] = hp;
    g.enemyX[slot] = x;
    g.enemyY[slot] = y;
    g.enemyHittable[slot] = hittable;
  }

  // Runs the pass until the slot is freed; returns the frame it was freed on.
  int framesUntilFreed(int slot, int limit) {
    for (int f = 1; f <= limit; ++f) {
      updateDrawPlayerShots();
      // The pass itself does not advance the power-shot clock, so it is done here after each pass.
      // Kinds that end by that clock and not by their own age would otherwise run into the limit
      // and return -1.
      if (g.powerShotActive == 1) ++g.powerShotFrames;
      if (g.shotKind[slot] == 0) return f;
    }
    return -1;
  }

  Texture pictures[20];
  Texture laser, laserTip;
};

// Builds the expected matrix as scale, then turn, then move, in row-vector order. The degree
// factor and the order of the multiplications matter down to the last bit, because the result is
// compared exactly.
Matrix scaleTurnMove(float sx, float sy, float sz, float deg, float x, float y, float z) {
  Matrix w, m;
  matrixScaling(&w, sx, sy, sz);
  matrixRotationZ(&m, deg * 0.0174532924f);
  matrixMultiply(&w, &w, &m);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&w, &w, &m);
  return w;
}

// Compares all 16 elements with no tolerance, so an expected matrix has to be built by the same
// chain of float operations as the drawn one.
void expectMatrix(const Matrix& got, const Matrix& want) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(got.m[r][c], want.m[r][c]) << r << "," << c;
}

// ---- Spawners ---------------------------------------------------------------------------------

TEST_F(PlayerShotsTest, SpawnersTakeTheLowestFreeSlotAndWriteTheShot) {
  // With slots 0 and 2 taken, the first spawn must land in slot 1 and the next in slot 3. Slot 1
  // also gets an old age and homing state, to show which of the two a spawn resets.
  g.shotKind[0] = 2;
  g.shotKind[2] = 2;
  g.shotAge[1] = 33;
  g.shotHomingState[1] = 1;
  EXPECT_EQ(spawnPlayerShot(1.5f, 2.5f, -0.5f, 30.0f, 0.9f, 5), 1);
  EXPECT_EQ(g.shotKind[1], 5);
  EXPECT_EQ(g.shotAge[1], 0);
  EXPECT_EQ(g.shotX[1], 1.5f);
  EXPECT_EQ(g.shotY[1], 2.5f);
  EXPECT_EQ(g.shotZ[1], -0.5f);
  EXPECT_EQ(g.shotHeading[1], 30.0f);
  EXPECT_EQ(g.shotSpeed[1], 0.9f);
  EXPECT_EQ(g.shotHomingState[1], 1);  // only the homing spawner resets it
  g.shotHomingState[3] = 1;
  EXPECT_EQ(spawnHomingShot(0, 0, 0, 0, 0.6f, 53), 3);
  EXPECT_EQ(g.shotHomingState[3], 0);
}

TEST_F(PlayerShotsTest, FullTableReturns500AndNeverHandsOutSlot500) {
  for (int i = 0; i < kShotSpawnSlots; ++i) g.shotKind[i] = 2;
  // A marker value, so that a spawner writing to slot 500 in spite of the full table would be
  // caught.
  g.shotX[500] = 7.0f;
  // The number 500 is both the answer for "table full" and the index of a real slot. Neither
  // spawner writes there; setPlayerShot does when it is given that slot.
  EXPECT_EQ(spawnPlayerShot(1, 1, 1, 1, 1, 5), 500);
  EXPECT_EQ(spawnHomingShot(1, 1, 1, 1, 1, 53), 500);
  EXPECT_EQ(g.shotKind[500], 0);
  EXPECT_EQ(g.shotX[500], 7.0f);
  setPlayerShot(500, 2.0f, 3.0f, 0.0f, 0.0f, 0.9f, 204);
  EXPECT_EQ(g.shotKind[500], 204);
  EXPECT_EQ(g.shotX[500], 2.0f);
  EXPECT_EQ(g.shotAge[500], 0);
  setPlayerShot(512, 2.0f, 3.0f, 0.0f, 0.0f, 0.9f, 204);  // outside the table: ignored
  setPlayerShot(-1, 2.0f, 3.0f, 0.0f, 0.0f, 0.9f, 204);
}

// ---- Target search ----------------------------------------------------------------------------

struct EnemySetup {
  int slot, type, hp;
  float x, y;
  int hittable;
};

// One search: the enemies present, the slot that should be chosen, and the value that should be
// left in g.targetSearchBest afterwards.
struct SearchCase {
  const char* label;
  int key;
  std::vector<EnemySetup> enemies;
  int target;  // -1: nothing chosen
  int best;
};

// NearestToShip scores an enemy by its distance cut to whole units, times 100. Distances 1.95 and
// 1.05 both give 100, and the tie keeps slot 2. An enemy about 21474839 units away would score
// just above the largest int, 2147483647, so it has to be left out. An empty search leaves
// 10000000, or 0 for HighestHp.
TEST_F(PlayerShotsTest, TargetSearchByKey) {
  // The ship is at (1, -5).
  const std::vector<SearchCase> cases = {
      {"lowest hp, tie keeps the lower slot", TargetKey::LowestHp,
       {{3, 1, 50, 0, 0, 1}, {1, 1, 80, 0, 0, 1}, {7, 1, 50, 0, 0, 1}}, 3, 50},
      {"lowest hp skips parts and unhittable slots", TargetKey::LowestHp,
       {{2, -4, 1, 0, 0, 1}, {4, 1, 2, 0, 0, 0}, {6, 1, 90, 0, 0, 1}}, 6, 90},
      {"highest hp", TargetKey::HighestHp, {{0, 1, 10, 0, 0, 1}, {9, 1, 700, 0, 0, 1}}, 9, 700},
      {"highest hp never takes 0 or fewer", TargetKey::HighestHp,
       {{0, 1, 0, 0, 0, 1}, {5, 1, -10, 0, 0, 1}}, -1, 0},
      {"nearest cuts to whole units before scaling", TargetKey::NearestToShip,
       {{2, 1, 10, 1.0f, -3.05f, 1}, {8, 1, 10, 1.0f, -3.95f, 1}}, 2, 100},
      {"nearest takes a strictly closer unit", TargetKey::NearestToShip,
       {{2, 1, 10, 4.0f, -5.0f, 1}, {8, 1, 10, 1.0f, -3.0f, 1}}, 8, 200},
      {"no candidate", TargetKey::LowestHp, {{1, 0, 5, 0, 0, 1}}, -1, 10000000},
      // Keys past the int range must not wrap round to small ones.
      {"nearest: a slot too far to score loses", TargetKey::NearestToShip,
       {{2, 1, 10, 21474840.0f, -5.0f, 1}, {8, 1, 10, 1.0f, -3.0f, 1}}, 8, 200},
      {"nearest: a slot at no position loses", TargetKey::NearestToShip,
       {{2, 1, 10, std::nanf(""), -5.0f, 1}, {8, 1, 10, 1.0f, -3.0f, 1}}, 8, 200},
      {"nearest: only far slots leave the search empty", TargetKey::NearestToShip,
       {{2, 1, 10, 3.0e9f, -5.0f, 1}, {3, 1, 10, -1.0e30f, -5.0f, 1}}, -1, 10000000},
  };
  for (const SearchCase& c : cases) {
    for (int e = 0; e < kEnemySlots; ++e) placeEnemy(e, 0, 0, 0, 0, 0);
    for (const EnemySetup& e : c.enemies) placeEnemy(e.slot, e.type, e.hp, e.x, e.y, e.hittable);
    // Marks the old target. A search that finds nothing must leave the slot's target at 33 and its
    // homing state at 0.
    g.shotTarget[4] = 33;
    g.shotHomingState[4] = 0;
    const int found = searchTarget(4, c.key, false);
    EXPECT_EQ(found, c.target >= 0 ? 1 : 0) << c.label;
    EXPECT_EQ(g.shotTarget[4], c.target >= 0 ? c.target : 33) << c.label;
    EXPECT_EQ(g.shotHomingState[4], c.target >= 0 ? 1 : 0) << c.label;
    EXPECT_EQ(g.targetSearchBest, c.best) << c.label;
  }
}

TEST_F(PlayerShotsTest, HomingPairAimsAtItsTargetOnTheFirstFrameOrFliesStraightForGood) {
  g.selectedShip = 3;
  placeEnemy(5, 1, 40, 1.0f, 5.0f);
  // The shot is spawned at heading 45 with the enemy straight above it. Its heading is 360 after
  // one frame, so the first aim is taken in full and not limited to a few degrees.
  const int s = spawnHomingShot(1.0f, 0.0f, 0.0f, 45.0f, 0.9f, 53);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotHomingState[s], 1);
  EXPECT_EQ(g.shotTarget[s], 5);
  EXPECT_EQ(g.shotHeading[s], 360.0f);  // straight up, as headingTo gives it
  EXPECT_FLOAT_EQ(g.shotY[s], 0.9f);

  // Without enemies the single search fails and the state becomes 2. This is final: the enemy
  // placed afterwards is ignored and the shot keeps its heading of 45.
  for (int e = 0; e < kEnemySlots; ++e) g.enemyType[e] = 0;
  const int t = spawnHomingShot(1.0f, 0.0f, 0.0f, 45.0f, 0.9f, 54);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotHomingState[t], 2);
  EXPECT_EQ(g.shotHeading[t], 45.0f);
  placeEnemy(6, 1, 40, 0.0f, 2.0f);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotHomingState[t], 2);
}

TEST_F(PlayerShotsTest, HomingPairAttributesDecayToTheirFloor) {
  g.selectedShip = 3;
  struct Case {
    int kind, firstDamage, lastDamage;
  };
  for (const Case c : {Case{55, 83, 39}, Case{59, 63, 30}, Case{63, 42, 20}, Case{53, 12, 6},
                       Case{57, 9, 4}, Case{61, 6, 3}}) {
    for (int& k : g.shotKind) k = 0;
    // At a speed of 0.01 the shot travels about 0.6 in the 61 frames of this test, so it is still
    // in play when the damage has reached its floor.
    const int s = spawnHomingShot(0.0f, -14.0f, 0.0f, 0.0f, 0.01f, c.kind);
    updateDrawPlayerShots();
    EXPECT_EQ(g.shotDamage[s], c.firstDamage) << c.kind;
    EXPECT_EQ(g.shotHitClass[s], 1);
    for (int f = 0; f < 60; ++f) updateDrawPlayerShots();
    EXPECT_EQ(g.shotDamage[s], c.lastDamage) << c.kind;
  }
}

TEST_F(PlayerShotsTest, NeedleWithoutTargetKeepsSearchingAndHomesWhenOneAppears) {
  g.selectedShip = 3;
  const int s = spawnHomingShot(0.0f, -6.0f, 0.0f, 0.0f, 0.0f, 51);
  // Nine passes without a candidate leave the needle still searching. The enemy is placed before
  // the tenth, where it must be found.
  for (int f = 1; f <= 9; ++f) updateDrawPlayerShots();
  placeEnemy(2, 1, 10, 3.0f, 0.0f);
  updateDrawPlayerShots();  // age 10: the first search
  EXPECT_EQ(g.shotHomingState[s], 1);
  EXPECT_EQ(g.shotTarget[s], 2);
  g.enemyHittable[2] = 0;  // the target is lost at age 11
  updateDrawPlayerShots();
  // A lost target puts the needle back to state 0, so it can search again. Kind 54 above went to
  // state 2 instead and stayed there.
  EXPECT_EQ(g.shotHomingState[s], 0);
  EXPECT_EQ(g.shotKind[s], 51);
}

// ---- Dispatch ---------------------------------------------------------------------------------

TEST_F(PlayerShotsTest, UnknownKindIsSkippedAndFreeSlotClearsItsFlag) {
  // The pass leaves a slot with a kind it does not know entirely alone: neither the age nor the
  // flag may change. A free slot is still visited, and its flag is cleared.
  g.shotKind[3] = 77;
  g.shotLiveFlag[3] = 1;
  g.shotAge[3] = 4;
  g.shotLiveFlag[4] = 1;  // free slot
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotAge[3], 4);
  EXPECT_EQ(g.shotLiveFlag[3], 1);
  EXPECT_EQ(g.shotLiveFlag[4], 0);
}

TEST_F(PlayerShotsTest, LiveFlagIsWrittenOnlyByTheKindsThatOwnIt) {
  struct Case {
    int kind;
    int flag;
  };
  g.selectedShip = 2;
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{20, 0}, Case{29, 0},
                       Case{31, 1}, Case{40, 0}, Case{49, 0}, Case{51, 1}, Case{53, 1},
                       Case{23, 0}}) {
    for (int& k : g.shotKind) k = 0;
    const int s = spawnPlayerShot(0.0f, 0.0f, 0.0f, 0.0f, 0.1f, c.kind);
    // Zeroed after the spawn, so a 1 found after the pass was written by the kind itself.
    g.shotLiveFlag[s] = 0;
    updateDrawPlayerShots();
    EXPECT_EQ(g.shotLiveFlag[s], c.flag) << c.kind;
  }
}

TEST_F(PlayerShotsTest, ShipSpecificKindsRunOnlyForTheirShip) {
  struct Case {
    int kind, ship;
  };
  for (const Case c : {Case{23, 2}, Case{130, 2}, Case{202, 1}, Case{204, 1}, Case{207, 1}}) {
    for (int ship = 1; ship <= 3; ++ship) {
      for (int& k : g.shotKind) k = 0;
      g.selectedShip = ship;
      g.powerShotFrames = 400;  // no pieces spawned
      // The slot is filled by hand and the age tells whether the kind ran: 1 if it did, 0 if it
      // was skipped because another ship is selected.
      g.shotKind[10] = c.kind;
      g.shotAge[10] = 0;
      g.shotY[10] = 0.0f;
      updateDrawPlayerShots();
      EXPECT_EQ(g.shotAge[10], ship == c.ship ? 1 : 0) << c.kind << " ship " << ship;
    }
  }
}

TEST_F(PlayerShotsTest, TrailLaidAboveTheHeadRunsInTheSamePass) {
  g.selectedShip = 2;
  g.shotKind[0] = 2;  // keeps slot 0 busy: the first trail piece lands above the head
  const int head = spawnHomingShot(0.0f, -5.0f, 0.0f, 290.0f, 0.8f, 100);
  ASSERT_EQ(head, 1);
  // Slots are run in rising order. The head in slot 1 lays its pieces in slots above it, so the
  // same pass reaches them and their age is already 1 when it returns.
  updateDrawPlayerShots();
  int pieces = 0;
  for (int i = 0; i < kShotSlots; ++i) {
    if (g.shotKind[i] != 102) continue;
    ++pieces;
    EXPECT_EQ(g.shotAge[i], 1) << i;
    EXPECT_EQ(g.shotHitClass[i], 3);
    EXPECT_EQ(g.shotDamage[i], 35);
  }
  EXPECT_EQ(pieces, 10);
  EXPECT_EQ(g.leftWeaponActive, 1);
}

TEST_F(PlayerShotsTest, LaserWithoutEnemiesCirclesBesideTheShipUntilFrame250) {
  g.selectedShip = 2;
  g.playerX = 0.0f;
  const int head = spawnHomingShot(0.0f, -5.0f, 0.0f, 290.0f, 0.8f, 100);
  // The head must survive passes 1 to 249 and be freed by the next one. The weapon flag has to
  // drop in that same pass.
  for (int f = 1; f < 250; ++f) {
    updateDrawPlayerShots();
    ASSERT_EQ(g.shotKind[head], 100) << f;
  }
  // With no target the head circles a point 0.9 to the left of the ship and 0.1 below it, here
  // (-0.9, -5.1). The tolerance of 1.5 leaves room for the circle.
  EXPECT_NEAR(g.shotX[head], -0.9f, 1.5f);
  EXPECT_NEAR(g.shotY[head], -5.1f, 1.5f);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotKind[head], 0);
  EXPECT_EQ(g.leftWeaponActive, 0);
}

// ---- Power-shot kinds ------------------------------------------------------------------------

struct PowerKindCase {
  // The hit class is given twice because the kinds from 300 up cannot hit during their launch:
  // they have class 0 at age 1 and their real class at age 20.
  int kind, ship;
  int lifetime;     // frame the kind frees itself on
  int earlyClass;   // at age 1
  int lateClass;    // at age 20
  int lateDamage;
  bool left, right;  // the weapon flags it holds
};

TEST_F(PlayerShotsTest, PowerShotKindsLifetimeClassAndFlags) {
  const PowerKindCase cases[] = {
      {100, 2, 250, 3, 3, 35, true, false},  {101, 2, 250, 4, 4, 35, false, true},
      {110, 2, 250, 3, 3, 45, true, false},  {111, 2, 250, 4, 4, 45, false, true},
      {130, 2, 250, 4, 4, 120, true, true},  {200, 1, 300, 5, 5, 50, true, false},
      {201, 1, 300, 6, 6, 50, false, true},  {202, 1, 300, 5, 5, 70, true, false},
      {203, 1, 300, 6, 6, 70, false, true},  {204, 1, 300, 3, 3, 170, true, false},
      {300, 3, 150, 0, 3, 85, true, false},  {301, 3, 150, 0, 4, 85, true, false},
      {302, 3, 150, 0, 7, 200, true, false}, {303, 3, 150, 0, 4, 300, true, false},
  };
  for (const PowerKindCase& c : cases) {
    for (int& k : g.shotKind) k = 0;
    for (int& k : g.effectKind) k = 0;
    g.selectedShip = c.ship;
    g.powerShotActive = 1;
    g.powerShotFrames = 1;
    g.leftWeaponActive = 0;
    g.rightWeaponActive = 0;
    // Kind 204 is placed in slot 500, which the spawners do not hand out. The other kinds use slot
    // 0.
    const int slot = c.kind == 204 ? 500 : 0;
    setPlayerShot(slot, 0.0f, -5.0f, 0.0f, 0.0f, 0.8f, c.kind);
    g.shotHomingState[slot] = 0;
    updateDrawPlayerShots();
    // The power-shot clock moves after each pass, as in framesUntilFreed, so age and clock stay in
    // step for the whole life of the shot.
    ++g.powerShotFrames;
    EXPECT_EQ(g.shotHitClass[slot], c.earlyClass) << c.kind;
    EXPECT_EQ(g.leftWeaponActive, c.left ? 1 : 0) << c.kind;
    EXPECT_EQ(g.rightWeaponActive, c.right ? 1 : 0) << c.kind;
    for (int f = 2; f <= 20; ++f) {
      updateDrawPlayerShots();
      ++g.powerShotFrames;
    }
    EXPECT_EQ(g.shotHitClass[slot], c.lateClass) << c.kind;
    EXPECT_EQ(g.shotDamage[slot], c.lateDamage) << c.kind;
    // Twenty passes have already run, so they are added to the frames counted from here. For kind
    // 300 the helper must return 130 to make the lifetime of 150.
    EXPECT_EQ(framesUntilFreed(slot, 400) + 20, c.lifetime) << c.kind;
    EXPECT_EQ(g.leftWeaponActive, 0) << c.kind;
    EXPECT_EQ(g.rightWeaponActive, 0) << c.kind;
  }
}

TEST_F(PlayerShotsTest, ShipDestroyedEndsEveryPowerShotObject) {
  for (int kind : {100, 102, 200, 300, 303}) {
    for (int& k : g.shotKind) k = 0;
    // Each kind needs its own ship selected, since a kind that is skipped for the wrong ship would
    // not be freed by the pass.
    g.selectedShip = kind >= 300 ? 3 : kind >= 200 ? 1 : 2;
    g.playerState = PlayerState::Destroyed;
    const int s = spawnHomingShot(0.0f, -5.0f, 0.0f, 0.0f, 0.8f, kind);
    updateDrawPlayerShots();
    EXPECT_EQ(g.shotKind[s], 0) << kind;
    EXPECT_EQ(g.leftWeaponActive, 0) << kind;
  }
}

TEST_F(PlayerShotsTest, OrbStopsSidewaysAtTheEdgeAndShowsItsRings) {
  g.selectedShip = 3;
  g.powerShotActive = 1;
  const int s = spawnPlayerShot(8.0f, 7.0f, 0.0f, 270.0f, 0.5f, 300);  // toward world +x
  // The first step goes from 8.0 to about 8.5. The limit is checked against the position before
  // the move, so the orb can pass 8.1 once and then stands still sideways.
  updateDrawPlayerShots();  // moves past 8.1 sideways
  const float xAfterOne = g.shotX[s];
  EXPECT_GT(xAfterOne, 8.0f);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotX[s], xAfterOne);
  // Age 9 is the first frame after the launch. It lays the first ring and widens the orb from 0.5
  // to 3.0.
  for (int f = 3; f <= 9; ++f) updateDrawPlayerShots();
  EXPECT_EQ(g.effectKind[0], EffectKind::OrbRing);
  EXPECT_EQ(g.shotHalfWidth[s], 3.0f);
}

// ---- Drawing ----------------------------------------------------------------------------------

TEST_F(PlayerShotsTest, QuadKindDrawsTheSharedQuadUnderItsWorldMatrix) {
  const int s = spawnPlayerShot(2.0f, 3.0f, -0.0011f, 8.0f, 0.9f, 2);
  rec->clearCalls();
  updateDrawPlayerShots();
  const auto& calls = rec->calls();
  // The six calls below are read by position: lighting off, vertex format, world matrix, texture,
  // stream source, draw. The size is asserted first because a shorter list would be read past its
  // end.
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0].op, CallOp::SetRenderState);
  EXPECT_EQ(calls[0].a, D3DRS_LIGHTING);
  EXPECT_EQ(calls[0].b, 0u);
  EXPECT_EQ(calls[1].op, CallOp::SetVertexShader);
  EXPECT_EQ(calls[1].a, kQuadFvf);
  ASSERT_EQ(calls[2].op, CallOp::SetTransform);
  float x = 2.0f, y = 3.0f;
  // The expected position goes through the same moveByHeading call as the shot, which is what
  // makes the exact comparison possible.
  moveByHeading(8.0f, 0.9f, &x, &y);
  EXPECT_EQ(g.shotX[s], x);
  expectMatrix(calls[2].matrix, scaleTurnMove(0.5f, 1.8f, 0.5f, 8.0f, x, y, -0.0011f));
  EXPECT_EQ(calls[3].op, CallOp::SetTexture);
  EXPECT_EQ(calls[3].object, &pictures[0]);
  EXPECT_EQ(calls[4].op, CallOp::SetStreamSource);
  EXPECT_EQ(calls[4].object, g.quadVB);
  EXPECT_EQ(calls[4].b, kQuadStride);
  EXPECT_EQ(calls[5].op, CallOp::DrawPrimitive);
  EXPECT_EQ(calls[5].a, D3DPT_TRIANGLEFAN);
  EXPECT_EQ(calls[5].c, 2u);
  EXPECT_EQ(rec->drawCount(), 1u);
}

TEST_F(PlayerShotsTest, WideShotDrawsItsOwnVerticesWithThePictureRepeated) {
  struct Case {
    int kind;
    float repeat, w;
  };
  // The half width is a quarter of the repeat count, so the repeated picture keeps the same width
  // on all three shots: 4 copies on 1.0, 3 on 0.75 and 2 on 0.5.
  for (const Case c : {Case{1, 4.0f, 1.0f}, Case{4, 3.0f, 0.75f}, Case{7, 2.0f, 0.5f}}) {
    for (int& k : g.shotKind) k = 0;
    spawnPlayerShot(0.0f, 0.0f, -0.0011f, 0.0f, 0.9f, c.kind);
    rec->clearCalls();
    updateDrawPlayerShots();
    const RecordedCall* draw = nullptr;
    const RecordedCall* world = nullptr;
    for (const RecordedCall& call : rec->calls()) {
      if (call.op == CallOp::SetTransform) world = &call;
      if (call.op == CallOp::DrawPrimitiveUP) draw = &call;
    }
    ASSERT_NE(draw, nullptr) << c.kind;
    EXPECT_EQ(draw->c, 2u);
    EXPECT_EQ(draw->b, kQuadStride);
    // A fan of two triangles needs four vertices. The check also guards the copy below, which
    // reads exactly that many bytes.
    ASSERT_EQ(draw->vertexBytes.size(), 4 * sizeof(QuadVertex));
    QuadVertex v[4];
    std::memcpy(v, draw->vertexBytes.data(), sizeof v);
    EXPECT_EQ(v[0].x, -1.0f);
    EXPECT_EQ(v[0].y, 1.0f);
    EXPECT_EQ(v[0].u, c.repeat);
    EXPECT_EQ(v[1].u, 0.0f);
    EXPECT_EQ(v[2].v, 1.0f);
    EXPECT_EQ(v[3].u, c.repeat);
    EXPECT_EQ(v[3].colour, 0xFFFFFFFFu);
    // Drawn at depth 0: shotZ holds the repeat count.
    float x = 0.0f, y = 0.0f;
    moveByHeading(0.0f, 0.9f, &x, &y);
    expectMatrix(world->matrix, scaleTurnMove(c.w, 1.8f, 0.5f, 0.0f, x, y, 0.0f));
  }
}

TEST_F(PlayerShotsTest, AdditiveKindSetsAndRestoresBlending) {
  g.selectedShip = 2;
  // For this kind the heading is an index and not an angle: 1 selects picture 6 + 1.
  spawnPlayerShot(0.0f, 0.0f, 0.0f, 1.0f, 1.2f, 21);
  rec->clearCalls();
  updateDrawPlayerShots();
  std::vector<uint32_t> blends;
  const void* texture = nullptr;
  for (const RecordedCall& call : rec->calls()) {
    if (call.op == CallOp::SetRenderState &&
        (call.a == D3DRS_SRCBLEND || call.a == D3DRS_DESTBLEND))
      blends.push_back(call.b);
    if (call.op == CallOp::SetTexture) texture = call.object;
  }
  // The additive pair ONE and ONE must be followed by SRCALPHA and INVSRCALPHA within the same
  // shot. Otherwise the next slot's quad would be added to the screen instead of blended.
  EXPECT_EQ(blends, (std::vector<uint32_t>{D3DBLEND_ONE, D3DBLEND_ONE, D3DBLEND_SRCALPHA,
                                            D3DBLEND_INVSRCALPHA}));
  EXPECT_EQ(texture, &pictures[7]);  // picture 6 + the heading's index
}

TEST_F(PlayerShotsTest, TwinBeamShimmersThenFades) {
  struct Case {
    int age;
    uint32_t alpha;
  };
  // While shimmering, the alpha climbs 5 a frame, from 185 at age 1 to 255 at age 15. The last two
  // cases fit a fade of 255 - 6 * (age - 260), which gives 249 at 261 and 15 at 300.
  for (const Case c : {Case{1, 185}, Case{15, 255}, Case{31, 180}, Case{261, 249},
                       Case{300, 15}}) {
    for (int& k : g.shotKind) k = 0;
    spawnPlayerShot(0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 200);
    g.shotAge[0] = c.age - 1;
    rec->clearCalls();
    updateDrawPlayerShots();
    const RecordedCall* draw = nullptr;
    for (const RecordedCall& call : rec->calls())
      if (call.op == CallOp::DrawPrimitiveUP) draw = &call;
    ASSERT_NE(draw, nullptr);
    QuadVertex v[4];
    std::memcpy(v, draw->vertexBytes.data(), sizeof v);
    // The alpha is the top byte of the vertex colour. The lower three bytes must stay white, so
    // the fade works by transparency alone.
    EXPECT_EQ(v[0].colour >> 24, c.alpha) << c.age;
    EXPECT_EQ(v[0].colour & 0xFFFFFFu, 0xFFFFFFu);
  }
}


// ---- Frame-by-frame motion and attributes ------------------------------------------------------

TEST_F(PlayerShotsTest, SpiralShotsWeaveAboutTheMovingShipAndShrinkFromAge10) {
  g.selectedShip = 2;
  struct Case {
    int kind;
    float radius, size;
    int damage, floor, lastStepAge;
    float sense;
  };
  // Damage drops by 1 a frame from age 10 until it meets its floor. From 22 to 11 takes 11 frames
  // and ends at age 20, from 16 to 8 ends at 17, and from 11 to 6 ends at 14.
  for (const Case c : {Case{31, 1.8f, 0.8f, 22, 11, 20, 1.0f}, Case{32, 1.8f, 0.8f, 22, 11, 20, -1.0f},
                       Case{34, 1.35f, 0.6f, 16, 8, 17, -1.0f}, Case{35, 0.9f, 0.4f, 11, 6, 14, 1.0f}}) {
    for (int& k : g.shotKind) k = 0;
    g.playerX = 1.0f;
    const int s = spawnPlayerShot(0.3f, -6.0f, -0.01f, 0.0f, 0.9f, c.kind);
    float y = -6.0f, w = c.size;
    int damage = c.damage;
    for (int age = 1; age <= 24; ++age) {
      // The ship moves every frame, so a weave centred on the spawn point instead of the ship
      // would fail at once.
      g.playerX = 1.0f + 0.25f * static_cast<float>(age);
      updateDrawPlayerShots();
      // Width and damage shrink under one condition, so the width also stops at the floor. An 0.8
      // shot ends at 0.8 - 11 * 0.04 = 0.36.
      if (age >= 10 && damage > c.floor) {
        damage -= 1;
        w -= 0.04f;
      }
      // The climb is a fixed 0.4 a frame, although the shot was spawned with a speed of 0.9.
      y += 0.4f;
      // The shot goes round 20 degrees per frame of age, and sense mirrors the direction. Just the
      // sideways part of the circle is used, which turns it into a weave.
      const float a = c.sense * (static_cast<float>(age) * 20.0f);
      ASSERT_EQ(g.shotX[s], g.playerX + headingX(a, c.radius)) << c.kind << " age " << age;
      ASSERT_EQ(g.shotY[s], y) << c.kind << " age " << age;
      // For these kinds shotZ stores the weave radius and no depth, so nothing may read it as a
      // position.
      ASSERT_EQ(g.shotZ[s], c.radius) << c.kind;
      ASSERT_EQ(g.shotDamage[s], damage) << c.kind << " age " << age;
      ASSERT_EQ(g.shotHalfWidth[s], w) << c.kind << " age " << age;
      ASSERT_EQ(g.shotHalfHeight[s], w) << c.kind << " age " << age;
      if (age == c.lastStepAge) {
        EXPECT_EQ(damage, c.floor) << c.kind;
      }
    }
  }
}

TEST_F(PlayerShotsTest, ShipLockedShotsRiseFromTheShipAndEndAtTheirHeight) {
  g.selectedShip = 2;
  struct Case {
    int kind;
    float speed, limit;
  };
  // The limit applies to the height on screen, ship included. Kind 24 gains 0.7 from its own
  // flight and 0.05 from the ship each frame, so from -5 it needs 14.5 / 0.75, and is freed on
  // frame 20.
  for (const Case c : {Case{20, 1.2f, 12.5f}, Case{22, 1.2f, 12.5f}, Case{24, 0.7f, 9.5f}}) {
    for (int& k : g.shotKind) k = 0;
    g.playerY = -5.0f;
    const int s = spawnPlayerShot(1.0f, -5.0f, 0.0f, 0.0f, c.speed, c.kind);
    float height = 0.0f;
    int freedAt = -1;
    for (int age = 1; age <= 40 && freedAt < 0; ++age) {
      g.playerX = -2.0f + 0.1f * static_cast<float>(age);
      g.playerY = -5.0f + 0.05f * static_cast<float>(age);
      updateDrawPlayerShots();
      float ignored = 0.0f;
      moveByHeading(0.0f, c.speed, &ignored, &height);
      // The height above the ship is kept in shotZ, and x and y are rebuilt from the ship each
      // frame. These checks also hold on the frame that frees the slot, because freeing leaves the
      // position in place.
      ASSERT_EQ(g.shotZ[s], height) << c.kind << " age " << age;
      ASSERT_EQ(g.shotX[s], g.playerX) << c.kind;
      ASSERT_EQ(g.shotY[s], g.playerY + height) << c.kind;
      if (g.shotKind[s] == 0) freedAt = age;
      const bool shouldFree = g.playerY + height >= c.limit;
      ASSERT_EQ(g.shotKind[s] == 0, shouldFree) << c.kind << " age " << age;
    }
    EXPECT_GT(freedAt, 0) << c.kind;
  }
}

TEST_F(PlayerShotsTest, NarrowSidePulsesWithTheModeClock) {
  g.selectedShip = 2;
  struct Case {
    int clock;
    float width;
  };
  // The widths fit 0.2 + 0.05 * |clock % 5 - 2|: clock 0 gives 0.3, clock 2 gives 0.2, and clock 7
  // is back at 0.2.
  for (const Case c : {Case{0, 0.3f}, Case{2, 0.2f}, Case{3, 0.25f}, Case{4, 0.3f}, Case{7, 0.2f}}) {
    for (int& k : g.shotKind) k = 0;
    g.modeClock = c.clock;
    spawnPlayerShot(0.0f, -5.0f, 0.0f, 0.0f, 1.2f, 22);
    rec->clearCalls();
    updateDrawPlayerShots();
    const RecordedCall* world = nullptr;
    for (const RecordedCall& call : rec->calls())
      if (call.op == CallOp::SetTransform) world = &call;
    ASSERT_NE(world, nullptr);
    EXPECT_FLOAT_EQ(world->matrix.m[0][0], c.width) << c.clock;
    // The shot is drawn at a fixed depth. Its shotZ holds the height above the ship, and using
    // that as the depth would be wrong.
    EXPECT_EQ(world->matrix.m[3][2], -0.0011f);
  }
}

TEST_F(PlayerShotsTest, NeedleSpeedsUpSlowlyThenFastUntil6) {
  g.selectedShip = 3;
  const int s = spawnHomingShot(0.0f, -14.9f, 0.0f, 0.0f, 0.9f, 51);
  float speed = 0.9f, x = 0.0f, y = -14.9f;
  for (int age = 1; age <= 35; ++age) {
    updateDrawPlayerShots();
    if (age <= 20) speed += 0.05f;
    // On age 20 both increases apply, taking the speed from 1.9 to 2.2. The limit is tested before
    // adding, so the speed passes 6 once, from about 5.8 to 6.1 at age 33, and then stays there.
    if (age >= 20 && speed <= 6.0f) speed += 0.3f;
    // The needle moves a tenth of its speed value per frame.
    moveByHeading(0.0f, speed * 0.1f, &x, &y);
    ASSERT_EQ(g.shotSpeed[s], speed) << age;
    ASSERT_EQ(g.shotY[s], y) << age;
    ASSERT_EQ(g.shotX[s], x) << age;
    ASSERT_EQ(g.shotDamage[s], 10);
    ASSERT_EQ(g.shotHalfWidth[s], 1.0f);
  }
  EXPECT_GT(g.shotSpeed[s], 6.0f);
  EXPECT_LT(g.shotSpeed[s], 6.31f);
}

TEST_F(PlayerShotsTest, LaserHeadStepsLaysTrailAndSlowsInHardTurns) {
  g.selectedShip = 2;
  g.playerX = 0.0f;
  g.playerY = -5.0f;
  struct Case {
    int kind, trail;
    float heading, speed, z, trailZ, wantDx, wantDy;
    int steps;
  };
  // Each case gives the point beside the ship that the head steers for when no enemy is present:
  // left for 100, right for 111, below the ship for 130. Kind 130 takes 20 small steps a frame and
  // the other two take 10.
  for (const Case c : {Case{100, 102, 290.0f, 0.8f, -0.001f, -0.001f, -0.9f, -0.1f, 10},
                       Case{111, 113, 70.0f, 1.3f, -0.003f, -0.003f, 0.9f, -0.1f, 10},
                       Case{130, 132, 290.0f, 1.0f, 0.0f, -0.01f, 0.0f, -0.9f, 20}}) {
    for (int& k : g.shotKind) k = 0;
    g.shotKind[0] = 77;  // a kind no handler runs: trail pieces land above the head
    const int head = spawnHomingShot(0.0f, -5.0f, c.z, c.heading, c.speed, c.kind);
    ASSERT_EQ(head, 1);
    float x = 0.0f, y = -5.0f, h = c.heading;
    int frameStartSlot = 2;
    for (int age = 1; age <= 3; ++age) {
      updateDrawPlayerShots();
      const float wx = g.playerX + c.wantDx, wy = g.playerY + c.wantDy;
      const float want = headingTo(x, y, wx, wy);
      // This is the smaller angle between the heading and the wanted heading. With h = 290 and
      // want = 20 the plain difference is 270, so the second branch gives 360 - 270 = 90.
      float d = h < 180.0f ? (want > h + 180.0f ? 360.0f - (want - h) : std::fabs(want - h))
                           : (want < h - 180.0f ? 360.0f - (h - want) : std::fabs(want - h));
      const float v = c.speed;
      // The step is fixed once per frame from the angle at its start. A head on course moves v /
      // 10 per step, one that is 90 degrees off moves 0.015v, and one facing the opposite way does
      // not move at all.
      const float step = d >= 90.0f   ? (0.3f * v - d * v / 600.0f) * 0.1f
                         : d >= 45.0f ? (0.5f * v - d * v / 360.0f) * 0.1f
                                      : (v - d * v / 180.0f) * 0.1f;
      for (int k = 0; k < c.steps; ++k) {
        // Pieces laid on earlier frames have left; this frame's fill the lowest free slots.
        int p = frameStartSlot;
        while (g.shotKind[p] != c.trail || g.shotX[p] != x || g.shotY[p] != y) {
          ++p;
          ASSERT_LT(p, 500) << c.kind << " age " << age << " step " << k;
        }
        // The piece keeps the heading from before the turn, so each step must lay its piece first,
        // then turn, then move. Any other order would shift the trail by one step.
        EXPECT_EQ(g.shotHeading[p], h);
        EXPECT_EQ(g.shotZ[p], c.trailZ);
        EXPECT_EQ(g.shotSpeed[p], 0.0f);
        // Each step turns at most 2 degrees, so a head with 10 steps can turn up to 20 degrees in
        // a frame.
        h = turnTowardPoint(x, y, h, wx, wy, 2.0f);
        moveByHeading(h, step, &x, &y);
      }
      ASSERT_EQ(g.shotX[head], x) << c.kind << " age " << age;
      ASSERT_EQ(g.shotY[head], y) << c.kind << " age " << age;
      ASSERT_EQ(g.shotHeading[head], h) << c.kind;
      EXPECT_EQ(g.shotTurnDelta, d) << c.kind;
      frameStartSlot = 1;
    }
  }
}

TEST_F(PlayerShotsTest, GreatLaserShrinksAfterAge210) {
  g.selectedShip = 2;
  const int head = spawnHomingShot(0.0f, -5.0f, 0.0f, 290.0f, 1.0f, 130);
  // Setting the age to 209 makes the next pass age 210, the last one at full width. The shrinking
  // then starts at 211.
  g.shotAge[head] = 209;
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotHalfWidth[head], 1.6f);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotHalfWidth[head], 1.6f - 0.04f);
  updateDrawPlayerShots();
  // Written as two subtractions because the game also subtracts once per frame, and 1.6 - 0.08 may
  // round differently.
  EXPECT_EQ(g.shotHalfWidth[head], 1.6f - 0.04f - 0.04f);
}

TEST_F(PlayerShotsTest, TrailPieceThinsEachFrameAndEndsOnTime) {
  g.selectedShip = 2;
  struct Case {
    int kind;
    float start, shrink;
    int lifetime, damage, hitClass;
  };
  // Each lifetime is the start width divided by the loss per frame: 0.2 / 0.02 = 10, 0.3 / 0.015 =
  // 20 and 0.4 / 0.02 = 20. The piece ends as it thins to nothing.
  for (const Case c : {Case{102, 0.2f, 0.02f, 10, 35, 3}, Case{113, 0.3f, 0.015f, 20, 45, 4},
                       Case{132, 0.4f, 0.02f, 20, 120, 4}}) {
    for (int& k : g.shotKind) k = 0;
    const int s = spawnPlayerShot(1.0f, 2.0f, -0.001f, 30.0f, 0.0f, c.kind);
    float w = c.start;
    for (int age = 1; age <= c.lifetime; ++age) {
      rec->clearCalls();
      updateDrawPlayerShots();
      w -= c.shrink;
      ASSERT_EQ(g.shotTrailWidth[s], w) << c.kind << " age " << age;
      ASSERT_EQ(g.shotDamage[s], c.damage);
      ASSERT_EQ(g.shotHitClass[s], c.hitClass);
      ASSERT_EQ(g.shotX[s], 1.0f);
      ASSERT_EQ(g.shotKind[s] == 0, age == c.lifetime) << c.kind << " age " << age;
      const RecordedCall* world = nullptr;
      for (const RecordedCall& call : rec->calls())
        if (call.op == CallOp::SetTransform) world = &call;
      ASSERT_NE(world, nullptr);
      // The piece is still drawn on the frame that frees it. Its depth moves by a millionth for
      // each frame of age, so overlapping pieces of different ages do not share a depth.
      expectMatrix(world->matrix,
                   scaleTurnMove(w, 0.1f, 0.0f, 30.0f, 1.0f, 2.0f,
                                 -0.001f - static_cast<float>(age) * 0.000001f));
    }
  }
}

TEST_F(PlayerShotsTest, BeamHeadFeedsStreaksWhoseWidthPulsesAndNarrows) {
  g.selectedShip = 1;
  g.playerX = 0.5f;
  g.powerShotActive = 1;
  struct Case {
    int age, frames;
    float w;  // head half width after this frame
  };
  // w is 0.2 up to power-shot frame 250, then shrinks by 0.004 a frame.
  for (const Case c : {Case{1, 1, 0.2f}, Case{20, 20, 0.2f}, Case{35, 250, 0.2f},
                       Case{52, 251, 0.2f - 0.004f}}) {
    for (int& k : g.shotKind) k = 0;
    g.powerShotFrames = c.frames;
    const int head = 0;
    setPlayerShot(head, 0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 203);
    g.shotAge[head] = c.age - 1;
    // The cases jump to a late age, so the width the head would have reached is set by hand. The
    // shrinking works on the stored width and not on the age.
    g.shotHalfWidth[head] = 0.2f;
    updateDrawPlayerShots();
    EXPECT_EQ(g.shotHalfWidth[head], c.w) << c.age;
    EXPECT_EQ(g.shotX[head], 0.5f + 0.6f);
    const int streak = 1;
    // The head sits in slot 0, so its streak takes slot 1. Although that slot is above the head,
    // the streak is not run in this pass, unlike the trail pieces of the laser heads.
    ASSERT_EQ(g.shotKind[streak], 206) << c.age;
    // The pulse has a cycle of 40 frames. At age 1 it takes off 19 * 0.012 = 0.228 and leaves a
    // streak width of 0.212; at age 20 it takes off nothing, for the full 0.44.
    const float pulse = static_cast<float>(std::abs(c.age % 40 - 20)) * 0.012f;
    // A streak carries its width in shotHeading. This is how the head hands the width over through
    // the ordinary spawn call.
    EXPECT_EQ(g.shotHeading[streak], c.w + 0.24f - pulse) << c.age;
    EXPECT_EQ(g.shotSpeed[streak], 1.2f);
    EXPECT_EQ(g.shotX[streak], 0.5f);
    EXPECT_EQ(g.shotY[streak], 0.0f);
    EXPECT_EQ(g.shotAge[streak], 0);  // run by the main loop, next frame
  }
  for (int& k : g.shotKind) k = 0;
  g.powerShotFrames = 300;
  setPlayerShot(0, 0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 202);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotKind[1], 0);  // no streak from frame 300
}

TEST_F(PlayerShotsTest, StreakRisesAboveTheHeadAndEndsAtHeight20OrFrame300) {
  g.selectedShip = 1;
  g.powerShotFrames = 10;
  const int s = spawnPlayerShot(0.0f, 0.0f, 0.0f, 0.35f, 1.2f, 205);
  float height = 0.0f;
  for (int age = 1; age <= 17; ++age) {
    g.playerX = 0.1f * static_cast<float>(age);
    rec->clearCalls();
    updateDrawPlayerShots();
    height += 1.2f;
    // For a streak shotY is the height above the ship and not a screen position. It gains 1.2 a
    // frame, so it stands at 19.2 after 16 frames and passes 20 on the 17th.
    ASSERT_EQ(g.shotY[s], height) << age;
    ASSERT_EQ(g.shotX[s], g.playerX - 0.6f);
    ASSERT_EQ(g.shotHalfWidth[s], 0.35f);
    ASSERT_EQ(g.shotHalfHeight[s], 1.2f);
    ASSERT_EQ(g.shotHitClass[s], 0);
    ASSERT_EQ(g.shotKind[s] == 0, height >= 20.0f) << age;
  }
  EXPECT_EQ(g.shotKind[s], 0);
  // A streak of the other side, far below height 20, has to end as well once the power-shot clock
  // reaches 300.
  const int t = spawnPlayerShot(0.0f, 0.0f, 0.0f, 0.35f, 1.2f, 206);
  g.powerShotFrames = 300;
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotKind[t], 0);
}

TEST_F(PlayerShotsTest, CentreBeamPulsesFeedsPiecesAndShrinksAfterAge250) {
  g.selectedShip = 1;
  g.powerShotActive = 1;
  struct Case {
    int age, frames;
    float w, pieceWidth;
    int pieceKind;  // 0: no piece
  };
  // The width fits 2.0 + 0.05 * (age % 20): 2.05 at age 1, 2.95 at 19 and back to 2.0 at 20. The
  // piece kind fits 207 + age % 4, so age 19 lays kind 210. After age 250 the stored width shrinks
  // by 0.04 a frame instead, and at clock 299 no piece is laid.
  for (const Case c : {Case{1, 1, 2.05f, 0.8f, 208}, Case{19, 19, 2.0f + 0.05f * 19.0f, 0.8f, 210},
                       Case{20, 20, 2.0f, 0.8f, 207}, Case{251, 251, 2.5f - 0.04f, 0.8f - 0.016f, 210},
                       Case{260, 299, 2.5f - 0.04f, 0.0f, 0}}) {
    for (int& k : g.shotKind) k = 0;
    g.powerShotFrames = c.frames;
    setPlayerShot(500, 0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 204);
    g.shotAge[500] = c.age - 1;
    g.shotHalfWidth[500] = 2.5f;
    updateDrawPlayerShots();
    EXPECT_FLOAT_EQ(g.shotHalfWidth[500], c.w) << c.age;
    EXPECT_EQ(g.shotHalfHeight[500], 3.0f);
    EXPECT_EQ(g.shotKind[0], c.pieceKind) << c.age;
    if (c.pieceKind != 0) {
      // Like the streaks, the pieces receive their starting width through shotHeading.
      EXPECT_EQ(g.shotHeading[0], c.pieceWidth) << c.age;
      EXPECT_EQ(g.shotY[0], -1.0f);
      EXPECT_EQ(g.shotSpeed[0], 1.2f);
    }
  }
}

TEST_F(PlayerShotsTest, CentreBeamPieceGrowsWhileThePowerShotRuns) {
  g.selectedShip = 1;
  struct Case {
    int active, frames;
    float start, grown;
  };
  // Growth is 0.1 a frame, less 0.002 for each clock frame past 250, which gives 0.08 at 260 and
  // about nothing at 300. The width is compared with 3.0 before growing, so 3.0 still becomes 3.1
  // while 3.05 stays. An inactive power shot stops the growth too.
  for (const Case c : {Case{1, 100, 0.8f, 0.8f + 0.1f}, Case{1, 100, 3.0f, 3.0f + 0.1f}, Case{1, 100, 3.05f, 3.05f},
                       Case{0, 100, 0.8f, 0.8f}, Case{1, 260, 0.8f, 0.8f + (0.1f - 10.0f * 0.002f)},
                       Case{1, 300, 0.8f, 0.8f + (0.1f - 50.0f * 0.002f)},
                       Case{1, 301, 0.8f, 0.8f}}) {
    for (int& k : g.shotKind) k = 0;
    g.powerShotActive = c.active;
    g.powerShotFrames = c.frames;
    const int s = spawnPlayerShot(0.0f, -1.0f, 0.0f, c.start, 1.2f, 209);
    rec->clearCalls();
    updateDrawPlayerShots();
    EXPECT_EQ(g.shotHalfWidth[s], c.grown) << c.start << " at " << c.frames;
    EXPECT_EQ(g.shotY[s], -1.0f + 1.2f);
    const RecordedCall* texture = nullptr;
    for (const RecordedCall& call : rec->calls())
      if (call.op == CallOp::SetTexture) texture = &call;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->object, &pictures[5]);
  }
}

TEST_F(PlayerShotsTest, OrbLaunchesForEightFramesThenParksAndRings) {
  g.selectedShip = 3;
  g.powerShotActive = 1;
  struct Case {
    int kind;
    float heading, launch, w, h;
    int hitClass, damage;
  };
  for (const Case c : {Case{301, -45.0f, 0.5f, 3.0f, 3.0f, 4, 85}, Case{302, 0.0f, 1.0f, 3.0f, 2.0f, 7, 200},
                       Case{303, 30.0f, 1.5f, 6.0f, 6.0f, 4, 300}}) {
    for (int& k : g.shotKind) k = 0;
    for (int& k : g.effectKind) k = 0;
    const int s = spawnPlayerShot(1.0f, -5.0f, 0.0f, c.heading, 0.5f, c.kind);
    float x = 1.0f, y = -5.0f;
    // Kind 303 ignores the heading it is spawned with and rises straight up. The others follow
    // theirs.
    const float a = c.kind == 303 ? 0.0f : c.heading;
    for (int age = 1; age <= 8; ++age) {
      updateDrawPlayerShots();
      x += headingX(a, 0.5f);
      y += headingY(a, 0.5f);
      ASSERT_EQ(g.shotX[s], x) << c.kind << " age " << age;
      ASSERT_EQ(g.shotY[s], y) << c.kind << " age " << age;
      // During the launch both the hit class and the damage are 0, so the orb passes through
      // enemies until it has parked at age 9.
      ASSERT_EQ(g.shotHitClass[s], 0);
      ASSERT_EQ(g.shotDamage[s], 0);
      ASSERT_EQ(g.shotHalfWidth[s], c.launch);
    }
    int effects = 0;
    // Running on to age 31 shows that the rings end at 30. With ages 9 and 10 and the eleven from
    // 20 to 30 that makes 13. Nothing in the loop uses up effects, so they can be counted
    // afterwards.
    for (int age = 9; age <= 31; ++age) {
      updateDrawPlayerShots();
      ASSERT_EQ(g.shotX[s], x) << c.kind;
      ASSERT_EQ(g.shotY[s], y) << c.kind;
      ASSERT_EQ(g.shotHitClass[s], c.hitClass);
      ASSERT_EQ(g.shotDamage[s], c.damage);
      ASSERT_EQ(g.shotHalfWidth[s], c.w);
      ASSERT_EQ(g.shotHalfHeight[s], c.h);
    }
    for (int e = 0; e < kEffectSlots; ++e) effects += g.effectKind[e] != 0;
    // Rings on ages 9, 10, 20 to 30; the great orb's one spinner at age 9.
    EXPECT_EQ(effects, c.kind == 303 ? 1 : 13) << c.kind;
    EXPECT_EQ(g.effectKind[0], c.kind == 301   ? EffectKind::OrbRing
                               : c.kind == 302 ? EffectKind::OrbRingWide
                                               : EffectKind::Spinner);
    EXPECT_EQ(g.effectScale[0], 1.5f);
  }
}

TEST_F(PlayerShotsTest, BeamHeadGlowRestoresNormalBlendingForLaterSlots) {
  g.selectedShip = 1;
  g.powerShotFrames = 300;  // no streaks
  // The glow is in slot 3 and the centre beam in slot 500, so the beam is drawn after it and would
  // show blending left over from the glow.
  setPlayerShot(3, 0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 202);
  setPlayerShot(500, 0.0f, 0.0f, 0.0f, 0.0f, 0.9f, 204);
  rec->clearCalls();
  updateDrawPlayerShots();
  std::vector<uint32_t> seq;  // blend states and draws, in order
  for (const RecordedCall& call : rec->calls()) {
    if (call.op == CallOp::SetRenderState && (call.a == D3DRS_SRCBLEND || call.a == D3DRS_DESTBLEND))
      seq.push_back(call.b);
    // Draws are entered as 999, which is no blend value, so one list shows which blend states were
    // set before each draw.
    if (call.op == CallOp::DrawPrimitive) seq.push_back(999u);
  }
  const uint32_t one = D3DBLEND_ONE, sa = D3DBLEND_SRCALPHA, isa = D3DBLEND_INVSRCALPHA;
  EXPECT_EQ(seq, (std::vector<uint32_t>{one, one, one, one, 999u, sa, isa, 999u, sa, isa}));
}


// Turns first and scales afterwards. With unequal scales this does not equal scaleTurnMove,
// because the stretch runs along the screen axes and not along the turned quad. A kind must be
// compared with the order it uses.
Matrix turnScaleMove(float deg, float sx, float sy, float sz, float x, float y, float z) {
  Matrix w, m;
  matrixRotationZ(&w, deg * 0.0174532924f);
  matrixScaling(&m, sx, sy, sz);
  matrixMultiply(&w, &w, &m);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&w, &w, &m);
  return w;
}

// For quads that are drawn upright. The turn is left out of the product altogether.
Matrix scaleMove(float sx, float sy, float sz, float x, float y, float z) {
  Matrix w, m;
  matrixScaling(&w, sx, sy, sz);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&w, &w, &m);
  return w;
}

struct ExpectedDraw {
  Matrix world;
  const void* texture;
};

TEST_F(PlayerShotsTest, EachKindDrawsUnderItsWorldMatrixAndPicture) {
  // The ship gets a depth of its own, so the cases show which kinds take their depth from the ship
  // (0.25) and which use the shot's z or a fixed value.
  g.playerZ = 0.25f;
  g.powerShotFrames = 301;  // no pieces or streaks spawned
  const Texture* P = pictures;
  struct Case {
    int kind, ship;
    float heading, speed, z;
    // A function and not a stored list, because most expected matrices use the slot's position or
    // heading as it stands after the frame has run.
    std::function<std::vector<ExpectedDraw>(int)> want;  // from the slot after one frame
  };
  const std::vector<Case> cases = {
      {3, 1, 10.0f, 0.9f, -0.0011f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {scaleTurnMove(1.8f, 1.8f, 0.5f, 30.0f, g.shotX[s], g.shotY[s], -0.0011f), &P[1]}};
       }},
      {29, 2, 5.0f, 0.9f, -0.01f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {turnScaleMove(5.0f, 0.5f, 2.0f, 0.5f, g.shotX[s], g.shotY[s], -0.01f), &P[0]}};
       }},
      {41, 3, 350.0f, 0.9f, -0.0011f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {turnScaleMove(350.0f, 1.5f, 0.6f, 0.5f, g.shotX[s], g.shotY[s], -0.0011f), &P[0]}};
       }},
      {23, 2, 0.0f, 0.7f, -0.0011f, [&](int) {
         // The spawn depth is the starting height.
         float ignored = 0.0f, height = -0.0011f;
         moveByHeading(0.0f, 0.7f, &ignored, &height);
         return std::vector<ExpectedDraw>{{turnScaleMove(30.0f, 3.0f, 3.0f, 0.5f, g.playerX,
                                                         g.playerY + height, -0.0011f),
                                           &P[5]}};
       }},
      {31, 2, 0.0f, 0.9f, -0.01f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {scaleTurnMove(0.8f, 0.8f, 0.5f, 20.0f, g.shotX[s], g.shotY[s], 0.0f), &P[1]}};
       }},
      {52, 3, 190.0f, 0.9f, -0.0011f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {scaleTurnMove(0.3f, 0.6f, 0.0f, 190.0f, g.shotX[s], g.shotY[s], -0.0011f), &P[2]}};
       }},
      {56, 3, 45.0f, 0.9f, -0.0011f, [&](int s) {
         // The width has already lost 0.135 on the first frame. The turn of 30 is not the shot's
         // heading, which is 45.
         return std::vector<ExpectedDraw>{{scaleTurnMove(3.0f - 0.135f, 3.0f - 0.135f, 0.0f, 30.0f,
                                                         g.shotX[s], g.shotY[s], -0.0011f),
                                           &P[3]}};
       }},
      {58, 3, 45.0f, 0.9f, -0.0011f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {scaleTurnMove(0.3f, 1.3f, 0.0f, 45.0f, g.shotX[s], g.shotY[s], -0.0011f), &P[1]}};
       }},
      {130, 2, 290.0f, 1.0f, 0.0f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {scaleTurnMove(1.6f, 1.6f, 0.0f, 10.0f, g.shotX[s], g.shotY[s], 0.0f), &P[3]}};
       }},
      {110, 2, 290.0f, 1.3f, -0.001f, [&](int s) {
         // The heading is read from the slot because the head turns during the frame, and the tip
         // is drawn along the new direction.
         return std::vector<ExpectedDraw>{{scaleTurnMove(0.3f, 0.6f, 0.0f, g.shotHeading[s],
                                                         g.shotX[s], g.shotY[s], -0.001f),
                                           &laserTip}};
       }},
      {200, 1, 0.0f, 0.9f, 0.0f, [&](int) {
         // Kind 200 makes two draws: the long beam and then a round picture at the ship's end. The
         // second has a depth smaller by a millionth, which keeps the two from sharing one plane.
         return std::vector<ExpectedDraw>{
             {scaleTurnMove(0.1f, 10.0f, 0.5f, 0.0f, g.playerX - 0.5f, g.playerY, 0.25f), &laser},
             {scaleMove(0.4f, 0.4f, 0.0f, g.playerX - 0.5f, g.playerY, 0.25f - 0.000001f), &P[2]}};
       }},
      {203, 1, 0.0f, 0.9f, 0.0f, [&](int) {
         return std::vector<ExpectedDraw>{
             {scaleMove(0.7f, 0.7f, 0.0f, g.playerX + 0.6f, g.playerY, 0.01f), &P[2]}};
       }},
      {204, 1, 0.0f, 0.9f, 0.0f, [&](int) {
         return std::vector<ExpectedDraw>{
             {scaleMove(2.05f, 3.0f, 0.5f, g.playerX, g.playerY - 0.5f, 0.25f + 0.01f), &P[7]}};
       }},
      {206, 1, 0.3f, 1.2f, 0.0f, [&](int s) {
         EXPECT_EQ(g.shotY[s], -4.0f + 1.2f);  // the height rises from where it was laid
         // The 0.3 stands in two places because shotHeading holds the streak's width but is also
         // used as its turn in degrees. The expected matrix has to include that slight turn.
         return std::vector<ExpectedDraw>{{scaleTurnMove(0.3f, 1.2f, 0.5f, 0.3f, g.playerX + 0.6f,
                                                         g.playerY + g.shotY[s], 0.25f),
                                           &P[9]}};
       }},
      {208, 1, 0.8f, 1.2f, 0.0f, [&](int s) {
         return std::vector<ExpectedDraw>{{scaleTurnMove(g.shotHalfWidth[s], 0.6f, 0.5f, 0.8f,
                                                         g.playerX, g.playerY + g.shotY[s], 0.25f),
                                           &P[4]}};
       }},
      {300, 3, 45.0f, 0.5f, 0.0f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {scaleTurnMove(0.5f, 0.5f, 0.5f, 45.0f, g.shotX[s], g.shotY[s], 0.0f), &P[5]}};
       }},
      {303, 3, 0.0f, 0.5f, 0.0f, [&](int s) {
         return std::vector<ExpectedDraw>{
             {scaleTurnMove(1.5f, 1.5f, 0.5f, 20.0f, g.shotX[s], g.shotY[s], 0.0f), &P[5]}};
       }},
  };
  for (const Case& c : cases) {
    for (int& k : g.shotKind) k = 0;
    g.selectedShip = c.ship;
    // Slot 499: pieces a kind lays land below it and are not drawn this frame.
    const int s = c.kind == 204 ? 500 : 499;
    setPlayerShot(s, 0.5f, -4.0f, c.z, c.heading, c.speed, c.kind);
    // Cleared by hand, since setPlayerShot is not the homing spawner and an earlier case may have
    // left a state in the slot.
    g.shotHomingState[s] = 0;
    rec->clearCalls();
    updateDrawPlayerShots();
    std::vector<ExpectedDraw> got;
    Matrix world{};
    const void* texture = nullptr;
    // The world matrix and the texture are remembered as they are set, and each draw is paired
    // with the latest of both. That is also what the device would use for the draw.
    for (const RecordedCall& call : rec->calls()) {
      if (call.op == CallOp::SetTransform) world = call.matrix;
      if (call.op == CallOp::SetTexture) texture = call.object;
      if (call.op == CallOp::DrawPrimitive || call.op == CallOp::DrawPrimitiveUP)
        got.push_back({world, texture});
    }
    const std::vector<ExpectedDraw> want = c.want(s);
    // Asserted, not merely expected, because the loop below indexes both lists by the same number.
    ASSERT_EQ(got.size(), want.size()) << c.kind;
    for (size_t d = 0; d < want.size(); ++d) {
      SCOPED_TRACE(c.kind);
      expectMatrix(got[d].world, want[d].world);
      EXPECT_EQ(got[d].texture, want[d].texture);
    }
  }
}

TEST_F(PlayerShotsTest, HomingShotsTurnAtMost8DegreesTowardTheTargetAndMoveOnTheNewHeading) {
  g.selectedShip = 3;
  struct Case {
    int kind;
    float speed, step;  // step: distance moved per frame, as a fraction of the speed
    int lastHomingAge;  // state 1 holds through this age
  };
  for (const Case c : {Case{51, 0.9f, 0.1f, 49}, Case{53, 0.9f, 1.0f, 99}}) {
    for (int& k : g.shotKind) k = 0;
    for (int e = 0; e < kEnemySlots; ++e) placeEnemy(e, 0, 0, 0, 0, 0);
    const int s = spawnHomingShot(0.0f, -14.0f, 0.0f, 0.0f, c.speed, c.kind);
    // The shot is placed in the middle of its homing flight by hand, with a target and an age of
    // 30, so that no search takes part in the result.
    g.shotHomingState[s] = 1;
    g.shotTarget[s] = 7;
    g.shotAge[s] = 30;
    placeEnemy(7, 1, 100, 40.0f, -14.0f);  // far off to the right: a long, slow turn
    float x = 0.0f, y = -14.0f, h = 0.0f, speed = c.speed;
    // The loop runs two frames past the last homing age. The first still turns although the state
    // already reads 2, and the second must keep its heading.
    for (int age = 31; age <= c.lastHomingAge + 2; ++age) {
      updateDrawPlayerShots();
      if (c.kind == 51 && age >= 20 && speed <= 6.0f) speed += 0.3f;
      const int wantState = age <= c.lastHomingAge ? 1 : 2;
      ASSERT_EQ(g.shotHomingState[s], wantState) << c.kind << " age " << age;
      // The turn is taken from the position before the move, and the move then uses the new
      // heading. Swapping the two would put the shot a frame behind its own turn.
      if (age <= c.lastHomingAge + 1) h = turnTowardPoint(x, y, h, 40.0f, -14.0f, 8.0f);
      moveByHeading(h, speed * c.step, &x, &y);
      ASSERT_EQ(g.shotHeading[s], h) << c.kind << " age " << age;
      ASSERT_EQ(g.shotX[s], x) << c.kind << " age " << age;
      ASSERT_EQ(g.shotY[s], y) << c.kind << " age " << age;
    }
  }
}

}  // namespace
