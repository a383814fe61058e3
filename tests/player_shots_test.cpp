// The player-shot table: spawners, the homing target search, the pass's
// dispatch and drawing, and what the kinds leave for the hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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
      if (g.powerShotActive == 1) ++g.powerShotFrames;
      if (g.shotKind[slot] == 0) return f;
    }
    return -1;
  }

  Texture pictures[20];
  Texture laser, laserTip;
};

Matrix scaleTurnMove(float sx, float sy, float sz, float deg, float x, float y, float z) {
  Matrix w, m;
  matrixScaling(&w, sx, sy, sz);
  matrixRotationZ(&m, deg * 0.0174532924f);
  matrixMultiply(&w, &w, &m);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&w, &w, &m);
  return w;
}

void expectMatrix(const Matrix& got, const Matrix& want) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(got.m[r][c], want.m[r][c]) << r << "," << c;
}

// ---- Spawners ---------------------------------------------------------------------------------

TEST_F(PlayerShotsTest, SpawnersTakeTheLowestFreeSlotAndWriteTheShot) {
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
  g.shotX[500] = 7.0f;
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

struct SearchCase {
  const char* label;
  int key;
  std::vector<EnemySetup> enemies;
  int target;  // -1: nothing chosen
  int best;
};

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
  const int s = spawnHomingShot(1.0f, 0.0f, 0.0f, 45.0f, 0.9f, 53);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotHomingState[s], 1);
  EXPECT_EQ(g.shotTarget[s], 5);
  EXPECT_EQ(g.shotHeading[s], 360.0f);  // straight up, as headingTo gives it
  EXPECT_FLOAT_EQ(g.shotY[s], 0.9f);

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
  for (int f = 1; f <= 9; ++f) updateDrawPlayerShots();
  placeEnemy(2, 1, 10, 3.0f, 0.0f);
  updateDrawPlayerShots();  // age 10: the first search
  EXPECT_EQ(g.shotHomingState[s], 1);
  EXPECT_EQ(g.shotTarget[s], 2);
  g.enemyHittable[2] = 0;  // the target is lost at age 11
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotHomingState[s], 0);
  EXPECT_EQ(g.shotKind[s], 51);
}

// ---- Dispatch ---------------------------------------------------------------------------------

TEST_F(PlayerShotsTest, UnknownKindIsSkippedAndFreeSlotClearsItsFlag) {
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
  for (int f = 1; f < 250; ++f) {
    updateDrawPlayerShots();
    ASSERT_EQ(g.shotKind[head], 100) << f;
  }
  EXPECT_NEAR(g.shotX[head], -0.9f, 1.5f);
  EXPECT_NEAR(g.shotY[head], -5.1f, 1.5f);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotKind[head], 0);
  EXPECT_EQ(g.leftWeaponActive, 0);
}

// ---- Power-shot kinds ------------------------------------------------------------------------

struct PowerKindCase {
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
    const int slot = c.kind == 204 ? 500 : 0;
    setPlayerShot(slot, 0.0f, -5.0f, 0.0f, 0.0f, 0.8f, c.kind);
    g.shotHomingState[slot] = 0;
    updateDrawPlayerShots();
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
    EXPECT_EQ(framesUntilFreed(slot, 400) + 20, c.lifetime) << c.kind;
    EXPECT_EQ(g.leftWeaponActive, 0) << c.kind;
    EXPECT_EQ(g.rightWeaponActive, 0) << c.kind;
  }
}

TEST_F(PlayerShotsTest, ShipDestroyedEndsEveryPowerShotObject) {
  for (int kind : {100, 102, 200, 300, 303}) {
    for (int& k : g.shotKind) k = 0;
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
  updateDrawPlayerShots();  // moves past 8.1 sideways
  const float xAfterOne = g.shotX[s];
  EXPECT_GT(xAfterOne, 8.0f);
  updateDrawPlayerShots();
  EXPECT_EQ(g.shotX[s], xAfterOne);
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
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0].op, CallOp::SetRenderState);
  EXPECT_EQ(calls[0].a, D3DRS_LIGHTING);
  EXPECT_EQ(calls[0].b, 0u);
  EXPECT_EQ(calls[1].op, CallOp::SetVertexShader);
  EXPECT_EQ(calls[1].a, kQuadFvf);
  ASSERT_EQ(calls[2].op, CallOp::SetTransform);
  float x = 2.0f, y = 3.0f;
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
  EXPECT_EQ(blends, (std::vector<uint32_t>{D3DBLEND_ONE, D3DBLEND_ONE, D3DBLEND_SRCALPHA,
                                            D3DBLEND_INVSRCALPHA}));
  EXPECT_EQ(texture, &pictures[7]);  // picture 6 + the heading's index
}

TEST_F(PlayerShotsTest, TwinBeamShimmersThenFades) {
  struct Case {
    int age;
    uint32_t alpha;
  };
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
    EXPECT_EQ(v[0].colour >> 24, c.alpha) << c.age;
    EXPECT_EQ(v[0].colour & 0xFFFFFFu, 0xFFFFFFu);
  }
}

}  // namespace
