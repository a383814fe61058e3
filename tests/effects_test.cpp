// The effect table: spawners, each kind's lifetime, scale and picture, the
// ship-following rings, the vortex's pull, the charge particle's flight and
// the multiplier marks, through the recording device.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/combat.h"
#include "combat/effects.h"
#include "core/game_state.h"
#include "platform/recording_device.h"
#include "render/render.h"
#include "tests/support/draws.h"
#include "tests/support/game_fixture.h"

using namespace platform;

namespace {

// A quad the pass drew, with its texture and world.
using QuadDraw = testsupport::Draw;

// Each test drives the effect table one frame at a time through pass() and judges it by the global
// arrays and the recorded calls. The fixture's textures and meshes hold no picture that matters:
// the globals are pointed at them, so the address found in a recorded draw tells which picture was
// chosen.
class EffectsTest : public testsupport::RecordingGameTest {
 protected:
  void SetUp() override {
    RecordingGameTest::SetUp();
    fakeTextures(g.texExplosion1, explosion1, 20);
    fakeTextures(g.texExplosion2, explosion2, 16);
    fakeTextures(g.texRing, ring, 5);
    fakeTextures(g.texScreen, screen, 20);
    fakeTextures(&g.texPlayerShot[4], &shot4, 1);
    fakeTextures(&g.texVortex, &vortexPicture, 1);
    fakeModel(g.meshExplosion1, explosionMesh);
    fakeModel(g.meshParticle, particleMesh);
    g.playerState = PlayerState::Playing;
    g.playerBlink = 1;  // the vortex's hit test must not take the ship
  }
  // One pass of the effects; the quads it drew, with their texture and world.
  std::vector<QuadDraw> pass(bool marks = false) {
    // Clearing first makes the returned quads belong to this pass alone. The recording is left in
    // place afterwards, so subsetDraws() and the transform checks that follow a pass() read the
    // same frame.
    rec->clearCalls();
    if (marks) {
      drawMultiplierMarkers();
    } else {
      updateDrawEffects();
    }
    return testsupport::drawsOf(rec->calls(), CallOp::DrawPrimitive);
  }
  // Counts mesh draws since the last clearCalls(), so it has to be called after pass() and before
  // the next one. Quads do not count here; pass() returns those.
  int subsetDraws() const {
    int n = 0;
    for (const RecordedCall& c : rec->calls()) n += c.op == CallOp::DrawSubset;
    return n;
  }

  // Array sizes match the counts given to fakeTextures in SetUp. Keeping each set in one array
  // lets a test turn a texture pointer back into a picture number by subtraction.
  Texture explosion1[20], explosion2[16], ring[5], screen[20], shot4, vortexPicture;
  Mesh explosionMesh, particleMesh;
};

// Length of a world matrix's first row: the x scale, whatever the turn.
float scaleX(const Matrix& m) { return std::sqrt(m.m[0][0] * m.m[0][0] + m.m[0][1] * m.m[0][1]); }

TEST_F(EffectsTest, SpawnersTakeTheLowestFreeSlotAndDropWhenFull) {
  // A slot is free when its kind is 0. Taking slot 0 forces the first spawn into slot 1, whose
  // stale age 77 and frame 5 must be reset by the spawner, or the new ring would start partway
  // through its life.
  g.effectKind[0] = EffectKind::Explosion;
  g.effectAge[1] = 77;
  g.effectFrame[1] = 5;
  EXPECT_EQ(spawnEffect(EffectKind::DeathRing, 1.5f, 1, 2, 3), 1);
  EXPECT_EQ(g.effectKind[1], EffectKind::DeathRing);
  EXPECT_EQ(g.effectAge[1], 0);
  EXPECT_EQ(g.effectFrame[1], 0);
  EXPECT_FLOAT_EQ(g.effectScale[1], 1.5f);
  EXPECT_FLOAT_EQ(g.effectZ[1], 3.0f);

  EXPECT_EQ(spawnEffectSpin(EffectKind::Spinner, 4, 0, 0, 0, 33.0f, 99.0f), 2);
  EXPECT_FLOAT_EQ(g.effectSpin[2], 33.0f);

  // Nearly every argument has its own value, so two swapped parameters would show. Target y is the
  // ninth argument (6), start scale the eleventh (8), lifetime the twelfth (9) and z span the last
  // (12).
  const int slot = spawnEffectFull(EffectKind::ChargeParticle, 0, 1, 2, 3, 4, 0, 5, 6, 7, 8, 9,
                                   0, 0, 10, 11, 12);
  ASSERT_EQ(slot, 3);
  EXPECT_FLOAT_EQ(g.effectTargetY[slot], 6.0f);
  EXPECT_FLOAT_EQ(g.effectStartScale[slot], 8.0f);
  EXPECT_FLOAT_EQ(g.effectLifetime[slot], 9.0f);
  EXPECT_FLOAT_EQ(g.effectZSpan[slot], 12.0f);

  // With no free slot the spawner must refuse and return kEffectTableFull. Slot 59 serves as the
  // witness: its kind and its scale of 7 must survive, so nothing old is replaced to make room.
  for (int i = 0; i < kEffectSlots; ++i) g.effectKind[i] = EffectKind::Explosion;
  g.effectScale[59] = 7.0f;
  EXPECT_EQ(spawnEffect(EffectKind::DeathRing, 1.0f, 0, 0, 0), kEffectTableFull);
  EXPECT_EQ(g.effectKind[59], EffectKind::Explosion);
  EXPECT_FLOAT_EQ(g.effectScale[59], 7.0f);
}

// Each quad kind: passes it lives (drawn on every one of them) and the scale
// it is drawn at on chosen ages.
TEST_F(EffectsTest, QuadKindLifetimesAndScales) {
  // Ages count from 1, the first pass after the spawn. Checks must be listed in rising age order,
  // because the loop only moves on to the next one after matching the current one.
  struct Check {
    int age;
    float scale;
  };
  struct Case {
    int kind;
    // Only some kinds draw at this scale. The two explosions do, while the vortex is given 9 and
    // the orb rings 5 in the table just to show that their drawn size does not come from it.
    float spawnScale;
    // Copied to g.bossAnger before the spawn. It sets the vortex's full size: 3.0 at anger 0 and
    // 4.0 at anger 2.
    int anger;
    int lifetime;
    std::vector<Check> checks;
  };
  // Some rows worked through: the spinner holds 4.2 up to age 150, then loses 0.2 a pass, so age
  // 170 gives 4.2 - 20 x 0.2 = 0.2. The third gauge ring loses 0.6 a pass from 8.4 and reaches 0
  // at age 15. The second power shot ring gains 0.9 a pass, 1.0 + 12 x 0.9 = 11.8 at age 13, and
  // is drawn at 0 on its last pass.
  const Case cases[] = {
      {EffectKind::Explosion, 2.0f, 0, 57, {{1, 2.0f}, {57, 2.0f}}},
      {EffectKind::PlayerExplosion, 1.5f, 0, 45, {{1, 1.5f}, {45, 1.5f}}},
      {EffectKind::Vortex, 9.0f, 2, 700, {{1, 0.04f}, {100, 4.0f}, {600, 4.0f}, {700, 2.0f}}},
      {EffectKind::Vortex, 9.0f, 0, 700, {{100, 3.0f}, {700, 0.0f}}},
      {EffectKind::OrbRing, 5.0f, 0, 30, {{1, 0.1f}, {30, 3.0f}}},
      {EffectKind::OrbRingWide, 5.0f, 0, 20, {{1, 1.0f}, {20, 20.0f}}},
      {EffectKind::Spinner, 1.0f, 0, 170, {{1, 4.2f}, {150, 4.2f}, {151, 4.0f}, {170, 0.2f}}},
      {EffectKind::DeathRing, 0.0f, 0, 30, {{1, 0.5f}, {28, 14.0f}, {29, 0.0f}}},
      {EffectKind::GaugeRing3, 0.0f, 0, 15, {{1, 8.4f}, {2, 7.8f}, {15, 0.0f}}},
      {EffectKind::GaugeRing1, 0.0f, 0, 15, {{1, 8.4f}}},
      {EffectKind::PowerShotRing2, 0.0f, 0, 14, {{1, 1.0f}, {13, 11.8f}, {14, 0.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Frees the slot even if the previous case left something in it, so that the spawn below lands
    // in slot 0 again.
    g.effectKind[0] = 0;
    g.bossAnger = c.anger;
    ASSERT_EQ(spawnEffect(c.kind, c.spawnScale, 1.0f, 2.0f, 0.0f), 0);
    size_t next = 0;
    int age = 0;
    // The limit of 1000 stops the loop if a kind never ends. The slot is freed during the pass
    // that draws the effect for the last time, so the age at loop exit equals the number of passes
    // drawn.
    while (g.effectKind[0] == c.kind && age < 1000) {
      const std::vector<QuadDraw> drawn = pass();
      ++age;
      ASSERT_EQ(drawn.size(), 1u) << "age " << age;
      if (next < c.checks.size() && c.checks[next].age == age) {
        // The length of a matrix row has no sign, so a negative scale would look positive here;
        // the expected value is made absolute to match.
        EXPECT_NEAR(scaleX(drawn[0].world), std::fabs(c.checks[next].scale), 2e-4f) << "age " << age;
        ++next;
      }
    }
    EXPECT_EQ(age, c.lifetime);
    // Fails if a check names an age the effect never reached, which would otherwise be skipped
    // without notice.
    EXPECT_EQ(next, c.checks.size());
  }
}

// The picture advances on every age divisible by 3. Ages 1 and 2 show picture 0, ages 3 to 5
// picture 1, ages 54 to 56 picture 18 and age 57 picture 19: 2 + 18 x 3 + 1 = 57 passes.
TEST_F(EffectsTest, ExplosionStepsThroughAllTwentyPicturesTheLastOnce) {
  spawnEffect(EffectKind::Explosion, 2.0f, 0, 0, 0);
  std::vector<int> shown(20, 0);
  for (int age = 1; age <= 57; ++age) {
    const std::vector<QuadDraw> drawn = pass();
    ASSERT_EQ(drawn.size(), 1u);
    // Turns the texture's address into its index in the array. The range is asserted before the
    // index is used on the tally below.
    const int index = static_cast<int>(static_cast<const Texture*>(drawn[0].texture) - explosion1);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 20);
    shown[index] += 1;
    EXPECT_FLOAT_EQ(drawn[0].world.m[2][2], 0.7f);
  }
  EXPECT_EQ(g.effectKind[0], 0);
  EXPECT_EQ(shown[0], 2);
  for (int i = 1; i < 19; ++i) EXPECT_EQ(shown[i], 3) << i;
  EXPECT_EQ(shown[19], 1);
}

TEST_F(EffectsTest, FlipBookPictureOutsideItsArrayDrawsNothing) {
  spawnEffect(EffectKind::PlayerExplosion, 1.0f, 0, 0, 0);
  // Picture 40 lies beyond the 16 of this array. The pass must skip the draw and also free the
  // slot, which lets the next spawn take slot 0.
  g.effectFrame[0] = 40;
  EXPECT_TRUE(pass().empty());
  EXPECT_EQ(g.effectKind[0], 0);

  // Below the array: nothing drawn until the stepping reaches picture 0.
  spawnEffect(EffectKind::Explosion, 1.0f, 0, 0, 0);
  // A negative picture is treated differently from one past the end: the effect stays alive
  // undrawn, and the step at age 3 brings it from -1 to 0.
  g.effectFrame[0] = -1;
  EXPECT_TRUE(pass().empty());
  EXPECT_TRUE(pass().empty());
  EXPECT_EQ(g.effectKind[0], EffectKind::Explosion);
  const std::vector<QuadDraw> drawn = pass();  // age 3: picture 0
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].texture, &explosion1[0]);
}

// The spawn scale of 3 is not used. The size is 0.06 on the first pass and fits a gain of 0.05 on
// each later one: 0.06 + 49 x 0.05 = 2.51 at age 50.
TEST_F(EffectsTest, MeshExplosionGrowsFromPointZeroSixAndEndsAtAgeFifty) {
  spawnEffect(EffectKind::MeshExplosion, 3.0f, 0, 0, 0);
  int passes = 0;
  while (g.effectKind[0] != 0 && passes < 100) {
    pass();
    ++passes;
    EXPECT_EQ(subsetDraws(), 1);
    if (passes == 1) {
      EXPECT_FLOAT_EQ(rec->transform(D3DTS_WORLD).m[0][0], 0.06f);
    }
  }
  EXPECT_EQ(passes, 50);
  // Freeing a slot only clears its kind, so the final scale can still be read.
  EXPECT_NEAR(g.effectScale[0], 2.51f, 1e-4f);
}

TEST_F(EffectsTest, MeshLoopLitAndCulledThenQuadStates) {
  // The ring is spawned first on purpose: slot order would draw it before the mesh, so the order
  // checked below can only come from separate mesh and quad loops.
  spawnEffect(EffectKind::DeathRing, 0, 0, 0, 0);
  spawnEffect(EffectKind::MeshExplosion, 1, 0, 0, 0);
  pass();
  std::vector<CallOp> ops;
  std::vector<std::pair<uint32_t, uint32_t>> states;
  for (const RecordedCall& c : rec->calls()) {
    if (c.op == CallOp::SetRenderState) states.push_back({c.a, c.b});
    if (c.op == CallOp::DrawSubset || c.op == CallOp::DrawPrimitive) ops.push_back(c.op);
  }
  const std::vector<std::pair<uint32_t, uint32_t>> want = {
      {D3DRS_LIGHTING, 1}, {D3DRS_CULLMODE, D3DCULL_CCW}, {D3DRS_CULLMODE, D3DCULL_NONE},
      {D3DRS_LIGHTING, 0}};
  // The whole list is compared, so an extra or repeated state change fails as well as a missing or
  // misplaced one.
  EXPECT_EQ(states, want);
  // The mesh in slot 1 is drawn before the ring in slot 0.
  EXPECT_EQ(ops, (std::vector<CallOp>{CallOp::DrawSubset, CallOp::DrawPrimitive}));
  EXPECT_EQ(rec->vertexShader(), kQuadFvf);
}

TEST_F(EffectsTest, ShipRingsAreDrawnWhereTheShipIsNow) {
  g.playerX = 1.0f;
  g.playerY = -3.0f;
  // Both rings are spawned at (5, 5, 5), away from the ship. Moving the ship between two passes
  // shows that its position is read on every pass and not just on the first.
  spawnEffect(EffectKind::GaugeRing2, 0, 5, 5, 5);
  spawnEffect(EffectKind::PowerShotRing1, 0, 5, 5, 5);
  pass();
  g.playerX = -2.0f;
  g.playerY = 4.0f;
  const std::vector<QuadDraw> drawn = pass();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].texture, &ring[3]);
  EXPECT_EQ(drawn[1].texture, &ring[4]);
  for (const QuadDraw& d : drawn) {
    EXPECT_FLOAT_EQ(d.world.m[3][0], -2.0f);
    EXPECT_FLOAT_EQ(d.world.m[3][1], 4.0f);
  }
}

TEST_F(EffectsTest, OrbRingsVanishAtOnceWhenTheShipDiesOrThePowerShotReaches150) {
  struct Case {
    int playerState, powerShotFrames;
  };
  for (const Case& c : {Case{PlayerState::Destroyed, 0}, Case{PlayerState::Playing, 150}}) {
    // The previous case may leave the ship destroyed or the frame counter at 150, so both are put
    // back before the first pass, which must draw both rings.
    g.effectKind[0] = g.effectKind[1] = 0;
    spawnEffect(EffectKind::OrbRing, 0, 0, 0, 0);
    spawnEffect(EffectKind::OrbRingWide, 0, 0, 0, 0);
    g.playerState = PlayerState::Playing;
    g.powerShotFrames = 0;
    EXPECT_EQ(pass().size(), 2u);
    g.playerState = c.playerState;
    g.powerShotFrames = c.powerShotFrames;
    // The condition is tested before drawing: the rings are already absent on the pass that
    // notices it.
    EXPECT_TRUE(pass().empty());
    EXPECT_EQ(g.effectKind[0], 0);
    EXPECT_EQ(g.effectKind[1], 0);
  }
}

// The ship starts 5 below the centre and is pulled 0.07 a pass. Age 101 is the first pass with
// pull, after the growth ends at 100, and age 601 the first without it.
TEST_F(EffectsTest, VortexDragsTheShipTowardItsCentreFromAge101To600) {
  g.bossAnger = 2;
  g.playerX = 0.0f;
  g.playerY = -5.0f;
  spawnEffect(EffectKind::Vortex, 0, 0, 0, 0);
  for (int age = 1; age <= 100; ++age) pass();
  EXPECT_FLOAT_EQ(g.playerY, -5.0f);
  pass();
  EXPECT_NEAR(g.playerY, -5.0f + 0.07f, 1e-5f);
  EXPECT_NEAR(g.playerX, 0.0f, 1e-5f);
  for (int age = 102; age <= 600; ++age) pass();
  const float atEnd = g.playerY;
  pass();
  EXPECT_FLOAT_EQ(g.playerY, atEnd);
}

TEST_F(EffectsTest, ChargeParticleReachesItsTargetWithScaleZeroOnItsLastFrame) {
  // The start is (3, 4, 2), the target (1, 1, 0), the start scale 0.6 and the lifetime 30. The
  // first pass works out the distance and z span, and the distance of 5 is the length of (3, 4),
  // not the 3.61 between (3, 4) and (1, 1).
  spawnEffectFull(EffectKind::ChargeParticle, 0, 3, 4, 2, 0, 0, 1, 1, 0, 0.6f, 30, 0, 0, 0, 0, 0);
  pass();
  EXPECT_FLOAT_EQ(g.effectDistance[0], 5.0f);
  EXPECT_FLOAT_EQ(g.effectZSpan[0], 2.0f);
  for (int age = 2; age <= 29; ++age) pass();
  EXPECT_EQ(g.effectKind[0], EffectKind::ChargeParticle);
  pass();
  EXPECT_EQ(g.effectKind[0], 0);
  EXPECT_EQ(subsetDraws(), 1);  // still drawn on its last frame
  EXPECT_NEAR(g.effectX[0], 1.0f, 1e-4f);
  EXPECT_NEAR(g.effectY[0], 1.0f, 1e-4f);
  EXPECT_NEAR(g.effectZ[0], 0.0f, 1e-5f);
  EXPECT_NEAR(g.effectScale[0], 0.0f, 1e-5f);
}

TEST_F(EffectsTest, ChargeParticleWithoutLifetimeStaysFinite) {
  // Dividing by either zero gives an infinity or a NaN, which would spread into the position and
  // the world matrix. A particle without a lifetime must instead end on its first pass, already at
  // its target.
  for (float lifetime : {0.0f, -0.0f}) {
    g.effectKind[0] = 0;
    spawnEffectFull(EffectKind::ChargeParticle, 0, 3, 4, 2, 0, 0, 1, 1, 0, 0.6f, lifetime, 0, 0, 0,
                    0, 0);
    pass();
    EXPECT_EQ(g.effectKind[0], 0);
    for (float v : {g.effectX[0], g.effectY[0], g.effectZ[0], g.effectScale[0]})
      EXPECT_TRUE(std::isfinite(v));
    const Matrix& world = rec->transform(D3DTS_WORLD);
    for (int r = 0; r < 4; ++r)
      for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(world.m[r][k]));
    EXPECT_FLOAT_EQ(g.effectX[0], 1.0f);
  }
}

TEST_F(EffectsTest, MultiplierMarksKeepTheirSizeAndEndAtAgeFifty) {
  struct Case {
    int kind;
    // The x scale the mark is drawn at on all 50 passes, whatever spawn scale it was given.
    float k;
    int picture;
  };
  const Case cases[] = {{EffectKind::MultiplierMark2, 0.5f, 5},
                        {EffectKind::MultiplierMark4, 0.7f, 7},
                        {EffectKind::MultiplierMark6, 0.8f, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    g.effectKind[0] = 0;
    spawnEffect(c.kind, 9.0f, 2.0f, 3.0f, 0.0f);
    int passes = 0;
    while (g.effectKind[0] != 0 && passes < 100) {
      const std::vector<QuadDraw> drawn = pass(true);
      ++passes;
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].texture, &screen[c.picture]);
      EXPECT_FLOAT_EQ(drawn[0].world.m[0][0], c.k);
      EXPECT_FLOAT_EQ(drawn[0].world.m[2][2], 0.5f);
      EXPECT_FLOAT_EQ(drawn[0].world.m[3][0], 2.0f);
    }
    EXPECT_EQ(passes, 50);
  }
  // The effects pass leaves marks alone, and the marks pass other kinds.
  spawnEffect(EffectKind::MultiplierMark2, 1, 0, 0, 0);
  // The mark is in slot 0 and the ring in slot 1. An age that has not moved shows that a pass
  // skipped the slot entirely, rather than just not drawing it.
  spawnEffect(EffectKind::DeathRing, 1, 0, 0, 0);
  EXPECT_EQ(pass().size(), 1u);
  EXPECT_EQ(g.effectAge[0], 0);
  EXPECT_EQ(pass(true).size(), 1u);
  EXPECT_EQ(g.effectAge[1], 1);
}

// ---- Sky box -----------------------------------------------------------------------

TEST_F(EffectsTest, SkyBoxDrawsSixFansInFaceOrderAndTurnsOneDegreePerFrame) {
  Texture sky;
  g.texBackground = &sky;
  g.skyBoxOn = 1;
  // The step is taken before drawing, so this frame is drawn at -360 degrees.
  g.skyAngle = -359.0f;
  rec->clearCalls();
  drawSkyBox();
  EXPECT_FLOAT_EQ(g.skyAngle, -360.0f);  // keeps counting past a full turn

  std::vector<const RecordedCall*> fans;
  bool textured = false;
  for (const RecordedCall& c : rec->calls()) {
    // Follows the texture bound most recently, so each fan is checked against what was set when it
    // was drawn.
    if (c.op == CallOp::SetTexture) textured = c.object == &sky;
    if (c.op == CallOp::DrawPrimitiveUP) {
      EXPECT_TRUE(textured);
      EXPECT_EQ(c.a, static_cast<uint32_t>(D3DPT_TRIANGLEFAN));
      EXPECT_EQ(c.b, kQuadStride);
      // Two triangles in a fan use four vertices, the four corners of a face.
      EXPECT_EQ(c.c, 2u);
      fans.push_back(&c);
    }
  }
  ASSERT_EQ(fans.size(), 6u);
  // Every corner of every face in drawing order: y+, y-, x-, x+, z+, z-. The
  // picture repeats five times along each edge.
  struct Corner {
    float x, y, z, u, v;
  };
  const Corner faces[6][4] = {
      {{-1, 1, 1, 0, 5}, {1, 1, 1, 5, 5}, {1, 1, -1, 5, 0}, {-1, 1, -1, 0, 0}},
      {{-1, -1, 1, 0, 5}, {1, -1, 1, 5, 5}, {1, -1, -1, 5, 0}, {-1, -1, -1, 0, 0}},
      {{-1, -1, 1, 0, 5}, {-1, -1, -1, 0, 0}, {-1, 1, -1, 5, 0}, {-1, 1, 1, 5, 5}},
      {{1, -1, 1, 0, 5}, {1, -1, -1, 0, 0}, {1, 1, -1, 5, 0}, {1, 1, 1, 5, 5}},
      {{-1, -1, 1, 0, 0}, {1, -1, 1, 5, 0}, {1, 1, 1, 5, 5}, {-1, 1, 1, 0, 5}},
      {{-1, -1, -1, 0, 0}, {1, -1, -1, 5, 0}, {1, 1, -1, 5, 5}, {-1, 1, -1, 0, 5}},
  };
  for (int f = 0; f < 6; ++f) {
    // The size is checked before the recorded bytes are read as four vertices.
    ASSERT_EQ(fans[f]->vertexBytes.size(), 4 * sizeof(QuadVertex));
    const QuadVertex* v = reinterpret_cast<const QuadVertex*>(fans[f]->vertexBytes.data());
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "face " << f << " corner " << k);
      const Corner& e = faces[f][k];
      EXPECT_EQ(v[k].x, e.x);
      EXPECT_EQ(v[k].y, e.y);
      EXPECT_EQ(v[k].z, e.z);
      EXPECT_EQ(v[k].u, e.u);
      EXPECT_EQ(v[k].v, e.v);
      EXPECT_EQ(v[k].colour, 0xFFFFFFFFu);
    }
  }

  // Scaling(100) x RotationX(-360 degrees): back to the unturned box.
  const Matrix& world = rec->transform(D3DTS_WORLD);
  // A box still drawn at -359 degrees would have about 1.75 (100 x sin 1 degree) in the second of
  // these terms, so the tolerance is tight enough to tell the two angles apart.
  EXPECT_NEAR(world.m[1][1], 100.0f, 1e-3f);
  EXPECT_NEAR(world.m[1][2], 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(world.m[3][0], 0.0f);
  EXPECT_EQ(rec->renderState(D3DRS_LIGHTING), 0u);
  // The sky texture is local to this test, so the global must not keep its address.
  g.texBackground = nullptr;
}

// The switch stops the turning along with the drawing, so the sky resumes at the angle where it
// was switched off.
TEST_F(EffectsTest, SkyBoxSwitchedOffDrawsNothingAndKeepsItsAngle) {
  g.skyBoxOn = 0;
  g.skyAngle = -5.0f;
  rec->clearCalls();
  drawSkyBox();
  EXPECT_EQ(rec->drawCount(), 0u);
  EXPECT_FLOAT_EQ(g.skyAngle, -5.0f);
}

}  // namespace
