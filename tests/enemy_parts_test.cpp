// Parts across the ordinary types: drawn on their owners' world factors in
// order, and gone quietly when a link or kind lies outside the tables.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "core/allocators.h"
#include "core/game_state.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"
#include "tests/support/draws.h"
#include "tests/support/matrices.h"
#include "tests/support/ordinary_enemy_fixture.h"

namespace {

using testsupport::Enemies10To19Test;
using testsupport::liveBullets;

using testsupport::rotX;
using testsupport::rotY;
using testsupport::rotZ;
using testsupport::scaling;
using testsupport::translation;

// The factors multiplied from the left, one at a time.
platform::Matrix leftToRight(std::initializer_list<platform::Matrix> factors) {
  // Each factor goes on the right of the product so far, so earlier factors act on the mesh first.
  // The result is written over the left operand.
  platform::Matrix out = uprightMatrix;
  for (const platform::Matrix& f : factors) platform::matrixMultiply(&out, &out, &f);
  return out;
}
// The part's factors, then the owner's rotations and position.
platform::Matrix onOwner(int owner, platform::Matrix sc, float ry, float rz, float rx,
                         platform::Matrix local) {
  // The owner's rotations and position are read when this is called, so call it after the frame
  // under test, while g still holds the values that were drawn with.
  return leftToRight({sc, rotY(ry), rotZ(rz), rotX(rx), local, rotY(g.enemyRotY[owner]),
                      rotZ(g.enemyRotZ[owner]), rotX(g.enemyRotX[owner]),
                      translation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner])});
}

// Elements are compared without tolerance. A matrix that is equal on paper but multiplied in
// another grouping can differ in the last bits and fail.
void expectSameMatrix(const platform::Matrix& got, const platform::Matrix& want) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(got.m[r][c], want.m[r][c]) << r << "," << c;
}

TEST_F(Enemies10To19Test, PartsDrawOnTheirOwnersWorldFactorsInOrder) {
  platform::Mesh turret0, turret1, turret6, arm, wing;
  // Every model gets its own mesh object, so a recorded draw can be traced to its part by address.
  fakeModel(g.meshTurret[0], turret0);
  fakeModel(g.meshTurret[1], turret1);
  fakeModel(g.meshTurret[6], turret6);
  fakeModel(g.meshEnemy13Part1, arm);
  fakeModel(g.meshEnemy17Part1, wing);
  g.playerX = 3.0f;
  g.playerY = -6.0f;
  // Owners in slot 0, parts in slots 1 and 2: a part draws after its owner's move.
  auto turnOwner = [](int owner) {
    // Every angle and coordinate is nonzero and they differ from each other, so a missing or
    // swapped factor shows up in the matrix.
    g.enemyX[owner] = 1.5f;
    g.enemyY[owner] = 2.5f;
    g.enemyZ[owner] = 0.25f;
    g.enemyRotY[owner] = 20.0f;
    g.enemyRotZ[owner] = 33.0f;
    g.enemyRotX[owner] = 11.0f;
    for (int p : {1, 2}) {
      g.enemyRotY[p] = 7.0f;
      g.enemyRotX[p] = -5.0f;
    }
  };
  // Draws of other meshes, such as the owner's, are dropped and the call order is kept. The
  // recorder is looked up through the fixture at each call, so the lambda still works after SetUp.
  auto drawsOfMesh = [this](const platform::Mesh* mesh) {
    std::vector<testsupport::Draw> out;
    for (const auto& d : testsupport::drawsOf(rec->calls(), platform::CallOp::DrawSubset))
      if (d.object == mesh) out.push_back(d);
    return out;
  };

  {
    SCOPED_TRACE("TurretFlyerTurret");
    spawnEnemyExAt(0, EnemyType::TurretFlyer, 0, 2, 0.0f, 0.0f, 0.0f);
    frames(1);
    ASSERT_EQ(g.enemyParamI9[0], 1);
    turnOwner(0);
    // Only the frame after the owner is turned should count, so the draws of the setup frame are
    // thrown away.
    rec->clearCalls();
    frames(1);
    const auto d = drawsOfMesh(&turret1);
    ASSERT_EQ(d.size(), 1u);
    // The owner's rotation comes later in the chain, so it is first taken off the turret's own
    // heading; otherwise it would be counted twice. The headings are read after the frame because
    // the turret may turn during it.
    expectSameMatrix(d[0].world, onOwner(0, scaling(0.65f, 0.65f, 0.65f), 7.0f,
                                         g.enemyRotZ[1] - g.enemyRotZ[0], -5.0f,
                                         translation(0.0f, 0.0f, 0.2f)));
  }
  {
    SCOPED_TRACE("HeavyGunshipArm");
    SetUp();
    fakeModel(g.meshEnemy13Part1, arm);
    spawnEnemyExAt(0, EnemyType::HeavyGunship, 0, 0, 0.0f, 0.0f, 0.0f);
    frames(1);
    turnOwner(0);
    g.enemyRotZ[1] = 40.0f;
    rec->clearCalls();
    frames(1);
    const auto d = drawsOfMesh(&arm);
    ASSERT_EQ(d.size(), 2u);
    const platform::Matrix sc = scaling(2.5f, 3.0f, 2.0f);
    // The two arms mirror each other: the first has its Z angle negated, an extra half turn about
    // Y and its offset at x = -2, while the second uses its angles as they are at x = 2.
    expectSameMatrix(d[0].world, onOwner(0, sc, 7.0f + 180.0f, -g.enemyRotZ[1], -5.0f,
                                         translation(-2.0f, 1.0f, 0.0f)));
    expectSameMatrix(d[1].world, onOwner(0, sc, 7.0f, g.enemyRotZ[2], -5.0f,
                                         translation(2.0f, 1.0f, 0.0f)));
  }
  {
    SCOPED_TRACE("TurretCarrierTurret");
    SetUp();
    fakeModel(g.meshTurret[0], turret0);
    fakeModel(g.meshTurret[6], turret6);
    const int c = place(0, EnemyType::TurretCarrier, 0, 0, 0.0f, 0.0f,
                        {0, 0, 0, 0, 0, 0, 0, 0, 1.0f, 5.0f});
    frames(1);
    turnOwner(c);
    rec->clearCalls();
    frames(1);
    const auto a = drawsOfMesh(&turret0);
    const auto b = drawsOfMesh(&turret6);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    // The turrets treat their heading differently. The one at x = -1.6 has the owner's rotation
    // taken off, while the one at x = 1.6 uses its own angle unchanged and so turns with the
    // carrier.
    expectSameMatrix(a[0].world, onOwner(c, scaling(0.9f, 0.9f, 0.9f), 7.0f,
                                         g.enemyRotZ[1] - g.enemyRotZ[c], -5.0f,
                                         translation(-1.6f, 0.0f, 0.2f)));
    expectSameMatrix(b[0].world, onOwner(c, scaling(1.0f, 1.0f, 1.0f), 7.0f, g.enemyRotZ[2],
                                         -5.0f, translation(1.6f, 0.0f, 0.2f)));
  }
  {
    SCOPED_TRACE("ChaserWings");
    SetUp();
    fakeModel(g.meshEnemy17Part1, wing);
    spawnEnemyExAt(0, EnemyType::Chaser, 5, 0, 0.0f, 0.0f, 0.0f);  // a mode without a script
    frames(1);
    turnOwner(0);
    g.enemyRotZ[1] = 9.0f;
    rec->clearCalls();
    frames(1);
    const auto d = drawsOfMesh(&wing);
    ASSERT_EQ(d.size(), 2u);
    const platform::Matrix sc = scaling(2.0f, 2.0f, 1.5f);
    // Both wings come from the one part in slot 1, drawn twice with opposite Y angles.
    expectSameMatrix(d[0].world, onOwner(0, sc, g.enemyRotY[1], 9.0f, -5.0f,
                                         translation(0.0f, 0.4f, 0.0f)));
    // The offset stays written as a subtraction because 0.4f - 0.6f is not the same float as
    // -0.2f, and the comparison is exact.
    expectSameMatrix(d[1].world, onOwner(0, sc, -g.enemyRotY[1], 9.0f, -5.0f,
                                         translation(0.0f, 0.4f - 0.6f, 0.0f)));
  }
}

TEST_F(Enemies10To19Test, PartsWithALinkOrKindOutsideTheTablesGoQuietly) {
  struct Case {
    int type;
    int owner;
    int kind;
  };
  // The links miss on both sides, negative as well as too large, so a check of the upper end alone
  // would not be enough.
  const Case cases[] = {
      {EnemyType::TurretFlyerTurret, 40, 0},   {EnemyType::TurretFlyerTurret, -1, 0},
      {EnemyType::HeavyGunshipArm, 1000, 0},   {EnemyType::TurretCarrierTurret, -7, 0},
      {EnemyType::ChaserWings, 99, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    SetUp();
    spawnEnemyAt(3, c.type, 0.0f, 0.0f, 0.0f);
    // The bad link is written after spawning and before the part's first run, which must remove it
    // within that one frame.
    g.enemyParamI0[3] = c.owner;
    g.enemyParamI1[3] = c.kind;
    frames(1);
    EXPECT_EQ(g.enemyType[3], 0);
  }
  // A turret kind past meshTurret is not drawn (and fires nothing).
  for (int type : {EnemyType::TurretFlyerTurret, EnemyType::TurretCarrierTurret}) {
    SCOPED_TRACE(type);
    SetUp();
    // The owner here is real, which leaves the kind as the only bad value. The part must therefore
    // stay alive instead of going with a lost link.
    const int owner = place(10, EnemyType::TurretCarrier, 0, 1, 0.0f, 5.0f);
    spawnEnemyAt(11, type, 0.0f, 0.0f, 0.0f);
    g.enemyParamI0[11] = owner;
    g.enemyParamI1[11] = 1000;
    g.enemyMoveMode[11] = 2;
    frames(3);
    EXPECT_EQ(g.enemyType[11], type);
    // This looks at every live bullet, so the carrier has to stay quiet for the three frames as
    // well.
    EXPECT_TRUE(liveBullets().empty());
  }
}

}  // namespace
