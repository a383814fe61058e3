// The door carrier and its doors: links, volleys, the open sweep, the doors'
// moves and drawing, broken links, and the front hit circle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "tests/support/draws.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies20to23Test;
using Bullet = testsupport::LiveBullet;
using testsupport::clearBullets;
using testsupport::liveBullets;

// The link runs both ways: the carrier keeps the doors' slot in its I9, and the doors keep the
// carrier's slot in their I1. With the carrier in slot 7, the doors take slot 0.
TEST_F(Enemies20to23Test, CarrierSpawnsAndLinksItsDoors) {
  const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 1, 1, 0.0f, 10.0f, 0.0f);
  runDoorCarrier(s);
  EXPECT_EQ(g.enemyHp[s], 14000);
  const int doors = g.enemyParamI9[s];
  EXPECT_EQ(doors, 0);
  EXPECT_EQ(g.enemyType[doors], EnemyType::DoorCarrierDoors);
  EXPECT_EQ(g.enemyParamI1[doors], s);
}

TEST_F(Enemies20to23Test, CarrierInAFullTableLinksSlot39) {
  // Type 2 fills every slot before the carrier replaces number 10. With none free, the carrier
  // still links slot 39 and writes its own number there, but that slot keeps its type.
  for (int i = 0; i < kEnemySlots; ++i) g.enemyType[i] = 2;
  const int s = spawnEnemyExAt(10, EnemyType::DoorCarrier, 1, 1, 0.0f, 10.0f, 0.0f);
  runDoorCarrier(s);
  EXPECT_EQ(g.enemyParamI9[s], 39);
  EXPECT_EQ(g.enemyParamI1[39], 10);
  EXPECT_EQ(g.enemyType[39], 2);
}

TEST_F(Enemies20to23Test, CarrierFirstClosedVolleyComesOnItsSlotPhase) {
  const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 1, 0, 0.0f, 4.0f, 0.0f);
  setEnemyParams(s, 0.0f, 0.0f, 1.0f, 0.0f, 10000.0f, 0, 0, 0, 0, 0);
  int first = 0;
  for (int f = 1; f <= 60 && first == 0; ++f) {
    // Stop at the first frame with bullets, so the list below holds that frame's fire alone; first
    // stays 0 if nothing fires.
    frame();
    if (!liveBullets().empty()) first = f;
  }
  EXPECT_EQ(first, 28);
  const auto b = liveBullets();
  // 7 x 4 = 28 bullets in firing order: b[0] to b[3] are one volley, and b[4] opens the next.
  EXPECT_EQ(b.size(), 28u);  // fire tier 2: seven volleys of four
  EXPECT_EQ(b[0].kind, BulletKind::SpinningBullet);
  EXPECT_FLOAT_EQ(b[0].y, 4.0f - 4.5f);
  EXPECT_FLOAT_EQ(b[1].heading, 190.0f);
  EXPECT_FLOAT_EQ(b[4].speed, 0.085f);
}

TEST_F(Enemies20to23Test, CarrierOpenSweepTurnsAt275AndAt90) {
  spawnEnemyExAt(7, EnemyType::DoorCarrier, 0, 2, 0.0f, 4.0f, 0.0f);
  std::vector<float> sweeps;
  for (int f = 1; f <= 599; ++f) {
    // Emptied before each frame so that no bullet is recorded twice.
    clearBullets();
    frame();
    for (const Bullet& b : liveBullets())
      if (b.kind == BulletKind::Pellet && b.x < 0.0f && b.speed == 0.04f) {
        sweeps.push_back(b.heading);
        EXPECT_FLOAT_EQ(b.y, 4.5f);
      }
  }
  std::vector<float> expected;
  // The sweep replayed by hand: steps of 10 from 90 reach 270 at index 17; 280 is over, so 275
  // follows and the step flips. Index 36 is 95, and the next value, 85, is raised to 90 at index
  // 37 and turns the sweep back up.
  float a = 90.0f, step = 10.0f;
  while (expected.size() < sweeps.size()) {
    a += step;
    if (a > 270.0f) {
      a = 275.0f;
      step = -10.0f;
    }
    if (a < 90.0f) {
      a = 90.0f;
      step = 10.0f;
    }
    expected.push_back(a);
  }
  // expected is built as long as sweeps, so two empty lists would match; more than 40 shots cover
  // a whole swing up and back, which takes 38.
  ASSERT_GT(sweeps.size(), 40u);
  EXPECT_EQ(sweeps, expected);
  EXPECT_FLOAT_EQ(sweeps[0], 100.0f);
  EXPECT_FLOAT_EQ(sweeps[17], 270.0f);
  EXPECT_FLOAT_EQ(sweeps[18], 275.0f);
  EXPECT_FLOAT_EQ(sweeps[37], 90.0f);
}

TEST_F(Enemies20to23Test, DoorsOpenAndCloseIn20Frames) {
  const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 0, 2, 0.0f, 4.0f, 0.0f);
  frame();  // the doors land in slot 0 and first run next frame
  const int doors = g.enemyParamI9[s];
  frame();
  g.enemyMoveMode[doors] = 2;  // the carrier's first open command went before the doors' set-up
  // 19 frames must fall short and the 20th land on -0.5, an average of 0.5 / 20 = 0.025 a frame.
  for (int f = 0; f < 19; ++f) frame();
  EXPECT_GT(g.enemyParamF0[doors], -0.5f);
  frame();
  EXPECT_FLOAT_EQ(g.enemyParamF0[doors], -0.5f);
  EXPECT_EQ(g.enemyMoveMode[doors], 0);
  // the leave command closes them, from the doors' next run on
  g.enemyMoveMode[s] = LeaveMoveMode;
  g.enemyMoveCounter[s] = 0;
  // Slot 0 runs before slot 7, so the doors have already run when the command arrives; the 20
  // closing frames start with the next one.
  frame();
  for (int f = 0; f < 19; ++f) frame();
  EXPECT_LT(g.enemyParamF0[doors], 0.0f);
  frame();
  EXPECT_FLOAT_EQ(g.enemyParamF0[doors], 0.0f);
}

TEST_F(Enemies20to23Test, DoorsFreeThemselvesWhenTheCarrierIsGone) {
  const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 0, 0, 0.0f, 4.0f, 0.0f);
  frame();
  frame();
  const int doors = g.enemyParamI9[s];
  g.enemyHp[s] = 0;
  frame();
  EXPECT_EQ(g.enemyType[s], 0);
  EXPECT_EQ(g.enemyType[doors], EnemyType::DoorCarrierDoors);  // ran before the kill
  frame();
  EXPECT_EQ(g.enemyType[doors], 0);
}

TEST_F(Enemies20to23Test, DoorHalvesDrawOnTheCarrierWithItsFlash) {
  platform::Mesh part1, part2;
  fakeModel(g.meshEnemy23Part1, part1, 2);
  fakeModel(g.meshEnemy23Part2, part2, 1);
  platform::Texture tex;
  // Set on part 1 only, yet the checks below expect this texture and material on half 0, which
  // draws part 2's mesh: that half takes its look from part 1.
  g.meshEnemy23Part1.textures[1] = &tex;
  g.meshEnemy23Part1.materials[0].diffuse = {0.2f, 0.4f, 0.6f, 1.0f};
  g.enemyType[3] = EnemyType::DoorCarrier;
  g.enemyX[3] = 2.0f;
  g.enemyY[3] = 1.0f;
  g.enemyType[5] = EnemyType::DoorCarrierDoors;
  g.enemyParamI1[5] = 3;
  g.enemyTimer[5] = 1;  // past its set-up
  g.enemyParamF0[5] = -0.5f;

  struct Case {
    int flash;
    size_t subsets;
    bool tinted;
  } cases[] = {{0, 4, false}, {100, 4, true}, {1, 0, false}};
  // Flash 0 draws plainly, 100 on an even frame draws tinted and without a texture, and 1 skips
  // the draw altogether.
  for (const Case& c : cases) {
    g.enemyHitFlash[3] = c.flash;
    g.enemyTimer[5] = 1;  // the next run is an even frame
    rec->clearCalls();
    runDoorCarrierDoors(5);
    const auto d = testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset);
    ASSERT_EQ(d.size(), c.subsets) << c.flash;
    if (d.empty()) continue;
    EXPECT_EQ(d[0].object, &part2);  // half 0
    EXPECT_EQ(d[2].object, &part1);  // half 1
    // An opening of -0.5 pushes the halves apart around the carrier's x: 2.0 + 0.5 = 2.5 and 2.0 -
    // 0.5 = 1.5.
    EXPECT_FLOAT_EQ(d[0].world.m[3][0], 2.5f);
    EXPECT_FLOAT_EQ(d[2].world.m[3][0], 1.5f);
    EXPECT_FLOAT_EQ(d[0].world.m[3][1], 1.5f);
    EXPECT_EQ(d[1].texture, c.tinted ? nullptr : &tex);
    const platform::Material* last = nullptr;
    for (const auto& call : rec->calls())
      if (call.op == platform::CallOp::SetMaterial) {
        last = &call.material;
        // The break makes last the first material of the run, the one for d[0].
        break;
      }
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->diffuse.r, c.tinted ? 1.0f : 0.2f);
    EXPECT_FLOAT_EQ(last->diffuse.g, c.tinted ? 0.2f : 0.4f);
  }
}

// Normal halves draw as any model does (material, then texture); flash frames
// set the texture first, tinted or not.
TEST_F(Enemies20to23Test, DoorHalvesSetMaterialAndTextureInTheDrawOrder) {
  platform::Mesh part1, part2;
  fakeModel(g.meshEnemy23Part1, part1, 2);
  fakeModel(g.meshEnemy23Part2, part2, 1);
  g.enemyType[3] = EnemyType::DoorCarrier;
  g.enemyType[5] = EnemyType::DoorCarrierDoors;
  g.enemyParamI1[5] = 3;
  struct Case {
    int flash;
    int timerBefore;
    // One letter per call: T transform, M material, X texture, D draw. Each string is two halves
    // of seven letters, one T and then two subsets.
    const char* ops;
  } cases[] = {
      {0, 1, "TMXDMXDTMXDMXD"},
      {100, 1, "TXMDXMDTXMDXMD"},  // even door frame: tinted
      {100, 2, "TXMDXMDTXMDXMD"},  // odd door frame: plain look, flash order
  };
  for (const Case& c : cases) {
    g.enemyHitFlash[3] = c.flash;
    g.enemyTimer[5] = c.timerBefore;
    rec->clearCalls();
    runDoorCarrierDoors(5);
    std::string ops;
    for (const auto& call : rec->calls()) {
      switch (call.op) {
        case platform::CallOp::SetTransform: ops += 'T'; break;
        case platform::CallOp::SetMaterial: ops += 'M'; break;
        case platform::CallOp::SetTexture: ops += 'X'; break;
        case platform::CallOp::DrawSubset: ops += 'D'; break;
        default: break;
      }
    }
    EXPECT_EQ(ops, c.ops) << c.flash << " " << c.timerBefore;
  }
}

// Slot links are plain numbers: a broken one must never index outside the table.
TEST_F(Enemies20to23Test, BrokenSlotLinksStayInsideTheTable) {
  for (const int link : {-1, kEnemySlots, 1 << 30}) {
    // Set the fixture up again so that each link starts without the carrier the last pass left in
    // slot 7.
    SetUp();
    g.enemyType[5] = EnemyType::DoorCarrierDoors;
    g.enemyParamI1[5] = link;
    runDoorCarrierDoors(5);
    // A link outside the table counts as a missing carrier, so the doors free themselves.
    EXPECT_EQ(g.enemyType[5], 0) << link;

    const int s = spawnEnemyExAt(7, EnemyType::DoorCarrier, 1, 0, 0.0f, 4.0f, 0.0f);
    runDoorCarrier(s);
    // Spoiled only after the first run, which makes a good link; the attack and the leaving move
    // then both have to cope with it.
    g.enemyParamI9[s] = link;
    runDoorCarrier(s);  // attack 0 commands the doors
    g.enemyMoveMode[s] = LeaveMoveMode;
    g.enemyMoveCounter[s] = 0;
    runDoorCarrier(s);
    EXPECT_EQ(g.enemyType[s], EnemyType::DoorCarrier) << link;
  }
}

// The carrier's second circle lies 2.0 ahead along its heading (0 on its first
// frame): a shot 3.5 ahead hurts it, one 3.5 behind or beside does not.
TEST_F(Enemies20to23Test, CarrierFrontCircleLiesAheadAlongItsHeading) {
  struct Case {
    float shotHeading, shotDistance;
    bool hits;
  };
  // Distance from the front circle's centre decides: 3.5 ahead is 1.5 away, 3.5 behind is 5.5 and
  // 3.5 beside is about 4.0. The two misses also show that the circle on the carrier's own
  // position does not reach 3.5.
  const Case cases[] = {
      {0.0f, 3.5f, true}, {180.0f, 3.5f, false}, {90.0f, 3.5f, false}, {0.0f, 1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shotHeading);
    // Each row reuses slot 4, so clear it along with the doors the last row spawned.
    for (int i = 0; i < kEnemySlots; ++i) g.enemyType[i] = 0;
    const int s = spawnEnemyExAt(4, EnemyType::DoorCarrier, 0, 0, -1.0f, 1.5f, 0.0f);
    g.enemyHittable[s] = 1;
    g.shotKind[0] = 1;
    g.shotAge[0] = 1;
    g.shotHitClass[0] = 1;
    g.shotDamage[0] = 9;
    // With no width of its own the shot adds nothing to the reach of the carrier's circles.
    g.shotHalfWidth[0] = 0.0f;
    g.shotX[0] = -1.0f + headingX(c.shotHeading, c.shotDistance);
    g.shotY[0] = 1.5f + headingY(c.shotHeading, c.shotDistance);
    frame();
    EXPECT_EQ(g.enemyHp[s], c.hits ? 2000 + 12000 - 9 : 2000 + 12000);
  }
}

}  // namespace
