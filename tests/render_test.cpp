// The 2D primitives, the quad buffers, render set-up, the texture-slot
// helpers, the letter set and the model record, through the recording device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/d3dx.h"
#include "platform/recording_device.h"
#include "render/letter_table.h"
#include "render/mesh.h"
#include "render/render.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/draws.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/standin_files.h"
#include "tools/testdata/bad_xfiles.h"

using namespace platform;

namespace {

using testsupport::Draw;

// Seeds the replay with the state in force before the first recorded call. Lighting starts at 99,
// a value no test here expects, so a draw made without switching lighting off shows up as 99 and
// not as a plausible 0.
std::vector<Draw> drawsOf(const std::vector<RecordedCall>& calls, uint32_t srcBlend,
                          uint32_t destBlend) {
  Draw before;
  before.srcBlend = srcBlend;
  before.destBlend = destBlend;
  before.lighting = 99;
  return testsupport::drawsOf(calls, before);
}

// A point of a quad buffer through a world matrix (row vector).
void transformPoint(const Matrix& m, float x, float y, float& ox, float& oy) {
  // Translation sits in row 3 because points are row vectors. The z row is left out, which takes
  // the buffer's z as 0, and there is no divide by w, so the matrix must be affine. With scale 0.5
  // and translation 1, x = -1 lands on 0.5.
  ox = x * m.m[0][0] + y * m.m[1][0] + m.m[3][0];
  oy = x * m.m[0][1] + y * m.m[1][1] + m.m[3][1];
}

// Copies the raw bytes out, so callers index typed vertices without aliasing the buffer. The
// buffer must not be null, and bytes past the last whole vertex are dropped by the division.
std::vector<QuadVertex> verticesOf(const VertexBuffer* vb) {
  std::vector<QuadVertex> v(vb->bytes.size() / sizeof(QuadVertex));
  std::memcpy(v.data(), vb->bytes.data(), v.size() * sizeof(QuadVertex));
  return v;
}

// Grey pictures; the tests tell them apart by size.
void writeBmp(const std::string& path, int w, int h) { testsupport::writeBmp(path, w, h, 0x808080); }

// Fixture for the 2D primitives. The global digit and letter slots get fake textures from the
// arrays below, so a test recognises a picture by its address alone and needs no files.
class RenderTest : public testsupport::RecordingGameTest {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp, where the base class does its
  // work.
  RenderTest() { startValues = false; }
  void SetUp() override {
    RecordingGameTest::SetUp();
    fakeTextures(g.texDigit, digits, 10);
    fakeTextures(g.texLetter, letters, kLetterCount);
    // Drops whatever set-up recorded, so each test body counts just its own calls.
    rec->clearCalls();
  }
  std::vector<Draw> draws() const {
    // Once the log is cleared it may hold no blend call before the first draw, so the replay is
    // told to start from ordinary alpha blending.
    return drawsOf(rec->calls(), D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  }
  // Compares addresses, not contents; a null or foreign texture gives -1, which digitsDrawn turns
  // into '?'.
  int digitOf(const void* texture) const {
    for (int i = 0; i < 10; ++i)
      if (texture == &digits[i]) return i;
    return -1;
  }
  // The digits drawn, units first.
  std::string digitsDrawn() const {
    std::string s;
    for (const Draw& d : draws()) {
      const int digit = digitOf(d.texture);
      // The units are drawn first, so each later digit goes in front: draws of 4, 3, 2, 1 read
      // "1234". An unknown picture still takes a place as '?', which keeps the string's length
      // equal to the number of draws.
      s.insert(s.begin(), digit < 0 ? '?' : static_cast<char>('0' + digit));
    }
    return s;
  }

  Texture digits[10];
  Texture letters[kLetterCount];
};

TEST_F(RenderTest, QuadBuffersHoldTheCentredAndStandingQuads) {
  ASSERT_NE(g.quadVB, nullptr);
  ASSERT_NE(g.quadAboveVB, nullptr);
  struct Corner {
    float x, y, u, v;
  };
  // The corners go round the outline, as a triangle fan needs: top left, top right, bottom right,
  // bottom left in buffer coordinates. Here u falls as x grows, so the picture is mirrored along
  // x; v is 0 on the upper edge.
  const Corner centred[4] = {{-1, 1, 1, 0}, {1, 1, 0, 0}, {1, -1, 0, 1}, {-1, -1, 1, 1}};
  // Same outline and texture coordinates moved up by 1, so y = 0 is the lower edge. A scaled quad
  // then grows away from its anchor and not around it; the bars in QuadAndBarGeometry depend on
  // this.
  const Corner above[4] = {{-1, 2, 1, 0}, {1, 2, 0, 0}, {1, 0, 0, 1}, {-1, 0, 1, 1}};
  const std::vector<QuadVertex> a = verticesOf(g.quadVB);
  const std::vector<QuadVertex> b = verticesOf(g.quadAboveVB);
  ASSERT_EQ(a.size(), 4u);
  ASSERT_EQ(b.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i].x, centred[i].x);
    EXPECT_EQ(a[i].y, centred[i].y);
    EXPECT_EQ(a[i].u, centred[i].u);
    EXPECT_EQ(a[i].v, centred[i].v);
    EXPECT_EQ(a[i].z, 0.0f);
    EXPECT_EQ(a[i].colour, 0xFFFFFFFFu);
    EXPECT_EQ(b[i].x, above[i].x);
    EXPECT_EQ(b[i].y, above[i].y);
    EXPECT_EQ(b[i].u, above[i].u);
    EXPECT_EQ(b[i].v, above[i].v);
    EXPECT_EQ(b[i].colour, 0xFFFFFFFFu);
  }
}

TEST_F(RenderTest, SetUpRenderingLeavesTheFixedStatesAndCamera) {
  setUpRendering();
  EXPECT_EQ(rec->renderState(D3DRS_CULLMODE), static_cast<uint32_t>(D3DCULL_NONE));
  EXPECT_EQ(rec->renderState(D3DRS_LIGHTING), 0u);
  EXPECT_EQ(rec->renderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
  EXPECT_EQ(rec->renderState(D3DRS_ZENABLE), 1u);
  EXPECT_EQ(rec->renderState(D3DRS_ZWRITEENABLE), 1u);
  EXPECT_EQ(rec->renderState(D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(rec->renderState(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
  EXPECT_EQ(rec->renderState(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(rec->textureStageState(D3DTSS_COLOROP), static_cast<uint32_t>(D3DTOP_MODULATE));
  EXPECT_EQ(rec->textureStageState(D3DTSS_ALPHAARG1), static_cast<uint32_t>(D3DTA_TEXTURE));
  EXPECT_EQ(rec->textureStageState(D3DTSS_MIPFILTER), static_cast<uint32_t>(D3DTEXF_LINEAR));
  // The camera at z = 20 looking at the origin: the origin lands at depth 20.
  const Matrix& view = rec->transform(D3DTS_VIEW);
  // The origin as a row vector is (0, 0, 0, 1), so multiplying picks out row 3 and its third
  // element is the depth.
  EXPECT_FLOAT_EQ(view.m[3][2], 20.0f);
  // Compares bytes, so the global copy must be the very matrix sent to the device; even 0 against
  // -0 would fail.
  EXPECT_EQ(std::memcmp(&view, &g.viewMatrix, sizeof(Matrix)), 0);
  // A point on the plane at the visible edge (20 tan 22.5 deg) projects to x = w.
  const Matrix& proj = rec->transform(D3DTS_PROJECTION);
  // 0.3926991 is 22.5 degrees in radians, half of a 45 degree field of view. The edge comes to
  // about 20 x 0.41421 = 8.284.
  const float edge = 20.0f * std::tan(0.3926991f);
  const float xClip = edge * proj.m[0][0];
  // The w a point at depth 20 gets from the projection. The ratio tested below is 1 when w is 20
  // and m[0][0] is about 2.4142, the cotangent of 22.5 degrees.
  const float w = 20.0f * proj.m[2][3] + proj.m[3][3];
  EXPECT_NEAR(xClip / w, 1.0f, 1e-5f);
}

TEST_F(RenderTest, DrawNumberDrawsLeadingZerosUnitsAtTheAnchor) {
  drawNumber(9, 3.0f, -2.0f, 0.5f, 1234.0f);
  const std::vector<Draw> d = draws();
  ASSERT_EQ(d.size(), 9u);
  // Texture order for 1234 padded to nine places, units first: 4, 3, 2, 1, then five zeros.
  const int expected[9] = {4, 3, 2, 1, 0, 0, 0, 0, 0};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].texture, &digits[expected[i]]);
    // Each higher digit stands one quad width farther along +x: the buffer is 2 wide, so scale 0.5
    // gives a step of 1.0. From a camera at z = 20 facing the origin, +x runs to the left on
    // screen, which puts the units on the right.
    EXPECT_FLOAT_EQ(d[i].world.m[3][0], 3.0f + 1.0f * static_cast<float>(i));
    EXPECT_EQ(d[i].world.m[3][1], -2.0f);
    EXPECT_EQ(d[i].world.m[0][0], 0.5f);
    EXPECT_EQ(d[i].world.m[1][1], 0.5f);
    EXPECT_EQ(d[i].world.m[2][2], 0.5f);
    EXPECT_EQ(d[i].stream, g.quadVB);
    // A vertex takes 24 bytes: three position floats (12), a colour (4) and two texture
    // coordinates (8). The format below says the same in flags: position 0x002, diffuse colour
    // 0x040 and one texture set 0x100.
    EXPECT_EQ(d[i].stride, 24u);
    EXPECT_EQ(d[i].fvf, 0x142u);
    EXPECT_EQ(d[i].lighting, 0u);
    EXPECT_EQ(d[i].primType, static_cast<uint32_t>(D3DPT_TRIANGLEFAN));
    EXPECT_EQ(d[i].primCount, 2u);
  }
}

TEST_F(RenderTest, DrawNumberDigitsOfLargeAndHostileValues) {
  struct Case {
    int digits;
    float value;
    const char* shown;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The sign is dropped, and digits beyond the requested count are cut from the left, so 123 in
  // one place shows 3. NaN and infinity show zeros. 2147483647 becomes 2147483648 as a float; its
  // units digit is 8 and the digits above come from the rounded quotient 214748368, which together
  // read 2147483688. 4.0e9 lies beyond a signed 32-bit integer yet must still show correctly.
  const Case cases[] = {
      {9, -1234.0f, "000001234"},
      {9, 123456789.0f, "123456792"},  // nearest single-precision value
      // 2^31 / 10 rounds to 214748368 in single precision.
      {10, 2147483647.0f, "2147483688"},
      {10, -2147483648.0f, "2147483688"},
      {10, 4.0e9f, "4000000000"},
      {2, 7.0f, "07"},
      {1, 123.0f, "3"},
      {3, nan, "000"},
      {3, inf, "000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    rec->clearCalls();
    drawNumber(c.digits, 0.0f, 0.0f, 1.0f, c.value);
    EXPECT_EQ(digitsDrawn(), c.shown);
  }
}

TEST_F(RenderTest, DrawQuadModes) {
  Texture picture;
  Texture* slot = &picture;
  struct Case {
    int mode;
    bool draws;
    const VertexBuffer* buffer;
    uint32_t srcDuring, destDuring;
  };
  // Mode 0 is the centred quad with alpha blending, mode 1 the same buffer drawn additively, and
  // mode 2 the standing buffer. Other values on either side of that range draw nothing.
  const Case cases[] = {
      {0, true, g.quadVB, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
      {1, true, g.quadVB, D3DBLEND_ONE, D3DBLEND_ONE},
      {2, true, g.quadAboveVB, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
      {3, false, nullptr, 0, 0},
      {-1, false, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Starts with lighting on, so the 0 expected afterwards can only come from drawQuad itself.
    rec->setRenderState(D3DRS_LIGHTING, 1);
    rec->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    rec->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    rec->clearCalls();
    drawQuad(c.mode, 1.0f, 2.0f, 0.5f, 0.25f, &slot);
    const std::vector<Draw> d = draws();
    // These checks stand before the early continue on purpose: modes that draw nothing must also
    // leave lighting off and alpha blending in force, since later draws rely on it.
    EXPECT_EQ(rec->renderState(D3DRS_LIGHTING), 0u);
    EXPECT_EQ(rec->renderState(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(rec->renderState(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
    if (!c.draws) {
      EXPECT_TRUE(d.empty());
      continue;
    }
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].texture, &picture);
    EXPECT_EQ(d[0].stream, c.buffer);
    EXPECT_EQ(d[0].stride, 24u);
    EXPECT_EQ(d[0].fvf, 0x142u);
    EXPECT_EQ(d[0].srcBlend, c.srcDuring);
    EXPECT_EQ(d[0].destBlend, c.destDuring);
    EXPECT_EQ(d[0].primType, static_cast<uint32_t>(D3DPT_TRIANGLEFAN));
    EXPECT_EQ(d[0].primCount, 2u);
  }
}

TEST_F(RenderTest, DrawQuadEmptySlotDrawsUntextured) {
  Texture* empty = nullptr;
  // The slot pointer itself is valid and only its content is null. The draw must still go out,
  // with no texture bound, and not be skipped.
  drawQuad(0, 0.0f, 0.0f, 1.0f, 1.0f, &empty);
  const std::vector<Draw> d = draws();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].texture, nullptr);
}

// The extents of a buffer's corners under a draw's world matrix.
struct Box {
  float xMin, xMax, yMin, yMax;
};
Box boxOf(const Draw& d) {
  // The bounds start inside out, so the first corner replaces all four. This holds for corners
  // within 1e9 of the origin.
  Box b{1e9f, -1e9f, 1e9f, -1e9f};
  // A draw stores only the buffer's address, so the vertices are read as they are now, not as they
  // were when drawn; the buffer must still be alive.
  for (const QuadVertex& v : verticesOf(static_cast<const VertexBuffer*>(d.stream))) {
    float x, y;
    transformPoint(d.world, v.x, v.y, x, y);
    b.xMin = std::fmin(b.xMin, x);
    b.xMax = std::fmax(b.xMax, x);
    b.yMin = std::fmin(b.yMin, y);
    b.yMax = std::fmax(b.yMax, y);
  }
  return b;
}

TEST_F(RenderTest, QuadAndBarGeometry) {
  Texture* none = nullptr;
  // The sizes are half extents, because the buffer spans -1 to 1: anchor 1 with 0.5 gives x from
  // 0.5 to 1.5, and anchor 2 with 0.25 gives y from 1.75 to 2.25.
  drawQuad(0, 1.0f, 2.0f, 0.5f, 0.25f, &none);
  // Mode 2 lays the standing quad on its side. The buffer's height of 2 times 1.17 becomes a run
  // of 2.34 in x, ending at 5.61, and its width of 2 times 0.2 becomes the height of 0.4.
  drawQuad(2, 7.95f, -7.5f, 0.2f, 1.17f, &none);
  const std::vector<Draw> d = draws();
  ASSERT_EQ(d.size(), 2u);
  const Box quad = boxOf(d[0]);
  EXPECT_FLOAT_EQ(quad.xMin, 0.5f);
  EXPECT_FLOAT_EQ(quad.xMax, 1.5f);
  EXPECT_FLOAT_EQ(quad.yMin, 1.75f);
  EXPECT_FLOAT_EQ(quad.yMax, 2.25f);
  // The bar starts at the anchor and runs 2L toward -x, 0.4 high.
  const Box bar = boxOf(d[1]);
  EXPECT_NEAR(bar.xMax, 7.95f, 1e-5f);
  EXPECT_NEAR(bar.xMin, 7.95f - 2.34f, 1e-5f);
  EXPECT_NEAR(bar.yMin, -7.7f, 1e-5f);
  EXPECT_NEAR(bar.yMax, -7.3f, 1e-5f);
  // v is 1 at the anchor and 0 at the far end.
  for (const QuadVertex& v : verticesOf(g.quadAboveVB)) {
    float x, y;
    transformPoint(d[1].world, v.x, v.y, x, y);
    // The two ends lie 2.34 apart, so the tolerance absorbs rounding from the turn without
    // confusing them.
    if (std::fabs(x - 7.95f) < 1e-4f) EXPECT_EQ(v.v, 1.0f);
    else EXPECT_EQ(v.v, 0.0f);
  }
}

TEST_F(RenderTest, DrawLetterIsAdditiveAndSkipsCodesWithoutPicture) {
  struct Case {
    int code;
    bool draws;
  };
  // Codes index the letter slots directly: 34 is the last one and 35 is the first past the end.
  // The negative and very large codes check that both ends of the range are guarded before
  // indexing.
  const Case cases[] = {{0, true}, {34, true}, {35, false}, {-1, false}, {1000, false},
                        {std::numeric_limits<int>::min(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    rec->clearCalls();
    drawLetter(c.code, 2.0f, 3.0f, 0.3f, 0.3f);
    const std::vector<Draw> d = draws();
    EXPECT_EQ(rec->renderState(D3DRS_SRCBLEND), static_cast<uint32_t>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(rec->renderState(D3DRS_DESTBLEND), static_cast<uint32_t>(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(rec->renderState(D3DRS_LIGHTING), 0u);
    if (!c.draws) {
      EXPECT_TRUE(d.empty());
      continue;
    }
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].texture, &letters[c.code]);
    // The replay starts from alpha blending, so seeing ONE and ONE here proves drawLetter set the
    // additive pair before drawing; the checks above prove it put the alpha pair back.
    EXPECT_EQ(d[0].srcBlend, static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(d[0].destBlend, static_cast<uint32_t>(D3DBLEND_ONE));
    EXPECT_EQ(d[0].world.m[3][0], 2.0f);
    EXPECT_EQ(d[0].world.m[3][1], 3.0f);
  }
}

// ---- texture slots and the letter set, loaded from files in a temp dir ----

class TextureFilesTest : public testsupport::RecordingGameTest {
 protected:
  TextureFilesTest() {
    startValues = false;
    quadBuffers = false;
  }
  void SetUp() override {
    RecordingGameTest::SetUp();
    // The tests name their pictures by relative path, so the working directory has to be the temp
    // folder before a test body runs.
    enterTempDir("render");
  }
  void TearDown() override {
    // Empties the slots before the base class tears down. Slots a test has already released are
    // null, which releaseTextureSlot accepts.
    for (auto& t : g.texLetter) releaseTextureSlot(&t);
    for (auto& t : g.texScreen) releaseTextureSlot(&t);
    RecordingGameTest::TearDown();
  }
};

TEST_F(TextureFilesTest, LoadIntoSlotReplacesOnSuccessOnly) {
  writeBmp("Bmp/a.bmp", 2, 1);
  writeBmp("Bmp/b.bmp", 4, 1);
  Texture** slot = &g.texScreen[0];
  loadScreenTexture(slot, "Bmp/a.bmp");
  ASSERT_NE(*slot, nullptr);
  EXPECT_EQ((*slot)->width, 2);
  // The picture it held is released (the leak checker sees it if not).
  loadScreenTexture(slot, "Bmp/b.bmp");
  ASSERT_NE(*slot, nullptr);
  EXPECT_EQ((*slot)->width, 4);
  // Keeps the address, not just the width, so a failed load that released the picture and made
  // another would not pass unnoticed.
  Texture* kept = *slot;
  loadScreenTexture(slot, "Bmp/missing.bmp");
  EXPECT_EQ(*slot, kept);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // load. It begins with the BMP signature but has no valid header after it, unlike the missing
  // file, which fails at opening.
  std::ofstream("Bmp/broken.bmp") << "BM not a picture";
  loadScreenTexture(slot, "Bmp/broken.bmp");
  EXPECT_EQ(*slot, kept);
  releaseTextureSlot(slot);
  EXPECT_EQ(*slot, nullptr);
  // A second release finds a null slot and must leave it null.
  releaseTextureSlot(slot);
  EXPECT_EQ(*slot, nullptr);
}

TEST_F(TextureFilesTest, LetterSetLoadsReleasesAndIgnoresOtherOps) {
  // Every picture but the last exists; the last slot keeps what it held.
  for (int i = 0; i + 1 < kLetterCount; ++i) writeBmp(kLetterFiles[i], 1, 1);
  Texture* old = nullptr;
  writeBmp("old.bmp", 8, 1);
  loadScreenTexture(&old, "old.bmp");
  // Ownership passes to the global slot here; the local pointer is from now on only an address to
  // compare with.
  g.texLetter[kLetterCount - 1] = old;

  // Operation 0 loads the set and 1 releases it; the calls with 2 and -1 below must change
  // nothing.
  loadLetterTextures(0);
  for (int i = 0; i + 1 < kLetterCount; ++i) EXPECT_NE(g.texLetter[i], nullptr) << i;
  EXPECT_EQ(g.texLetter[kLetterCount - 1], old);

  // Loading again replaces the pictures without leaking the first set.
  loadLetterTextures(0);
  Texture* first = g.texLetter[0];
  loadLetterTextures(2);
  loadLetterTextures(-1);
  EXPECT_EQ(g.texLetter[0], first);

  // Releases the whole set, including the last slot's older picture, so its saved address must not
  // be followed after this. Repeating the call on empty slots is allowed.
  loadLetterTextures(1);
  for (int i = 0; i < kLetterCount; ++i) EXPECT_EQ(g.texLetter[i], nullptr) << i;
  loadLetterTextures(1);
  for (int i = 0; i < kLetterCount; ++i) EXPECT_EQ(g.texLetter[i], nullptr) << i;
}

// ---- MeshRecord ----

class MeshTest : public testsupport::RecordingGameTest {
 protected:
  MeshTest() {
    startValues = false;
    quadBuffers = false;
  }
  // Two of our own ship models, one in each .X form; each has several materials.
  void SetUp() override {
    RecordingGameTest::SetUp();
    dir = testsupport::makeTempDir("mesh");
    testsupport::writeStandInModel(model("ship.x"), "Xfile/ziki1.X");
    testsupport::writeStandInModel(model("ship_binary.x"), "Xfile/ziki2.X", true);
  }
  void TearDown() override {
    // Runs even when an ASSERT ends a test early, so a loaded model is given back before the base
    // class tears down. A record already released stays empty.
    releaseMesh(record);
    RecordingGameTest::TearDown();
  }
  std::string model(const char* name) const { return dir + "/" + name; }
  std::string dir;
  // One record per test, empty at the start; loadMesh fills it and releaseMesh empties it.
  MeshRecord record;
};

TEST_F(MeshTest, LoadFillsTheRecordWithAmbientEqualToDiffuse) {
  ASSERT_EQ(loadMesh(record, model("ship.x").c_str()), 1);
  ASSERT_NE(record.mesh, nullptr);
  ASSERT_NE(record.drawMesh, nullptr);
  // The record owns two separate meshes: the one as loaded and the one renderMesh draws. Both have
  // position, normal and one texture set here (0x002 + 0x010 + 0x100 = 0x112).
  EXPECT_NE(record.mesh, record.drawMesh);
  EXPECT_EQ(record.drawMesh->fvf, 0x112u);
  EXPECT_EQ(record.mesh->fvf, 0x112u);
  // Without this, the loop over the materials could pass by checking nothing.
  ASSERT_GT(record.numMaterials, 0u);
  ASSERT_EQ(record.materials.size(), record.numMaterials);
  ASSERT_EQ(record.textures.size(), record.numMaterials);
  // An .X material carries no ambient colour, so loadMesh has to fill it in from the diffuse one.
  for (const Material& m : record.materials) {
    EXPECT_EQ(m.ambient.r, m.diffuse.r);
    EXPECT_EQ(m.ambient.g, m.diffuse.g);
    EXPECT_EQ(m.ambient.b, m.diffuse.b);
    EXPECT_EQ(m.ambient.a, m.diffuse.a);
  }
}

TEST_F(MeshTest, ColouredModelKeepsItsColoursInTheLoadedMeshOnly) {
  // Positions, normals and vertex colours, no texture coordinates: 0x52.
  const std::string dir = testsupport::makeTempDir("mesh");
  const std::string path = dir + "/coloured.x";
  // One triangle with a shared normal along +z and a red, a green and a blue vertex. It gives no
  // texture coordinates, yet the mesh made for drawing must still have the standard format.
  std::ofstream(path) << "xof 0303txt 0032\n"
                         "Mesh {\n 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n"
                         " 1;\n 3;0,1,2;;\n"
                         " MeshNormals {\n  1;\n  0.0;0.0;1.0;;\n  1;\n  3;0,0,0;;\n }\n"
                         " MeshVertexColors {\n  3;\n  0;1.0;0.0;0.0;1.0;;,\n"
                         "  1;0.0;1.0;0.0;1.0;;,\n  2;0.0;0.0;1.0;1.0;;;\n }\n"
                         " MeshMaterialList {\n  1;\n  1;\n  0;;\n"
                         "  Material {\n   1.0;1.0;1.0;1.0;;\n   0.0;\n"
                         "   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n  }\n }\n}\n";
  ASSERT_EQ(loadMesh(record, path.c_str()), 1);
  EXPECT_EQ(record.mesh->fvf, 0x52u);
  EXPECT_EQ(record.drawMesh->fvf, 0x112u);
  bool coloured = false;
  // One vertex that is not opaque white is enough to show that the file's colours were read.
  for (const MeshVertex& v : record.mesh->vertices) coloured = coloured || v.diffuse != 0xFFFFFFFFu;
  EXPECT_TRUE(coloured);
  for (const MeshVertex& v : record.mesh->vertices) EXPECT_FLOAT_EQ(v.nz, 1.0f);
}

TEST_F(MeshTest, FailedLoadKeepsTheOldModelAndReloadReplacesIt) {
  ASSERT_EQ(loadMesh(record, model("ship.x").c_str()), 1);
  // The saved addresses and count show that a failed load leaves the whole record alone, so a
  // caller can go on drawing the old model.
  Mesh* mesh = record.mesh;
  Mesh* drawMesh = record.drawMesh;
  const uint32_t count = record.numMaterials;
  EXPECT_EQ(loadMesh(record, model("no_such_file.x").c_str()), 0);
  EXPECT_EQ(record.mesh, mesh);
  EXPECT_EQ(record.drawMesh, drawMesh);
  EXPECT_EQ(record.numMaterials, count);
  // The first model is released before the second is stored (leak checker).
  ASSERT_EQ(loadMesh(record, model("ship_binary.x").c_str()), 1);
  EXPECT_NE(record.mesh, nullptr);
}

TEST_F(MeshTest, RenderDrawsEachSubsetWithItsMaterialAndTexture) {
  ASSERT_EQ(loadMesh(record, model("ship.x").c_str()), 1);
  Texture marker;
  // The marker goes into slot 1, so the model needs at least two materials.
  ASSERT_GT(record.numMaterials, 1u);
  Texture* saved = record.textures[1];
  record.textures[1] = &marker;
  rec->clearCalls();
  renderMesh(record);
  const std::vector<RecordedCall>& calls = rec->calls();
  // Exactly three calls per material, in the order material, texture, subset. The exact count also
  // rules out state changes slipped in between, and it is what makes the 3 * i indexing below
  // valid.
  ASSERT_EQ(calls.size(), 3u * record.numMaterials);
  for (uint32_t i = 0; i < record.numMaterials; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[3 * i].op, CallOp::SetMaterial);
    EXPECT_EQ(calls[3 * i].material.diffuse.r, record.materials[i].diffuse.r);
    EXPECT_EQ(calls[3 * i + 1].op, CallOp::SetTexture);
    EXPECT_EQ(calls[3 * i + 1].object, record.textures[i]);
    EXPECT_EQ(calls[3 * i + 2].op, CallOp::DrawSubset);
    EXPECT_EQ(calls[3 * i + 2].a, i);
    EXPECT_EQ(calls[3 * i + 2].object, record.drawMesh);
  }
  // Tinted copies from the loaded mesh.
  std::vector<Material> tint(record.numMaterials, Material{});
  // The caller's array stands in for the record's own materials and needs one entry per material.
  // Passing true draws the mesh as loaded in place of the drawing mesh.
  for (Material& m : tint) m.diffuse.r = 0.25f;
  rec->clearCalls();
  renderMeshEx(record, tint.data(), true);
  ASSERT_EQ(rec->calls().size(), 3u * record.numMaterials);
  EXPECT_EQ(rec->calls()[0].material.diffuse.r, 0.25f);
  EXPECT_EQ(rec->calls()[2].object, record.mesh);
  // The marker lives on the stack, so the real pointer must be back before TearDown releases the
  // record's textures.
  record.textures[1] = saved;
}

TEST_F(MeshTest, ReleasedRecordIsEmptyAndDrawsNothing) {
  releaseMesh(record);  // empty: unchanged
  EXPECT_EQ(record.mesh, nullptr);
  ASSERT_EQ(loadMesh(record, model("ship.x").c_str()), 1);
  releaseMesh(record);
  EXPECT_EQ(record.mesh, nullptr);
  EXPECT_EQ(record.drawMesh, nullptr);
  EXPECT_TRUE(record.textures.empty());
  EXPECT_TRUE(record.materials.empty());
  EXPECT_EQ(record.numMaterials, 0u);
  rec->clearCalls();
  renderMesh(record);
  // A null material array is acceptable here because the record has no materials left to look up.
  renderMeshEx(record, nullptr, true);
  EXPECT_EQ(rec->callCount(), 0u);
}

TEST_F(MeshTest, MaterialTextureLoadsRelativeToTheWorkingDirectory) {
  char buf[4096];
  ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
  const std::string old = buf;
  const std::string dir = testsupport::makeTempDir("mesh");
  // A one-material model naming "skin.bmp".
  std::ofstream(dir + "/model.x") << "xof 0303txt 0032\n"
                                     "Mesh {\n 3;\n 0.0;0.0;0.0;,\n 1.0;0.0;0.0;,\n 0.0;1.0;0.0;;\n"
                                     " 1;\n 3;0,1,2;;\n"
                                     " MeshMaterialList {\n  1;\n  1;\n  0;;\n"
                                     "  Material {\n   0.5;0.25;1.0;1.0;;\n   0.0;\n"
                                     "   0.0;0.0;0.0;;\n   0.0;0.0;0.0;;\n"
                                     "   TextureFilename { \"skin.bmp\"; }\n  }\n }\n}\n";
  writeBmp(dir + "/skin.bmp", 2, 2);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  const int loaded = loadMesh(record, "model.x");
  // The old directory is restored before the result is asserted, so a failed load cannot leave
  // later tests in the temp folder.
  EXPECT_EQ(chdir(old.c_str()), 0);
  ASSERT_EQ(loaded, 1);
  ASSERT_EQ(record.numMaterials, 1u);
  ASSERT_NE(record.textures[0], nullptr);
  EXPECT_EQ(record.textures[0]->width, 2);
  EXPECT_EQ(record.materials[0].ambient.g, 0.25f);
}

// Materials that name one picture file, however they spell it, share one
// texture; the record releases each texture once.
class CountingDevice : public RecordingDevice {
 public:
  void uploadTexture(Texture* texture) override {
    // Counts first and then forwards, so the call log and the texture budget of the base device go
    // on working.
    ++uploads;
    RecordingDevice::uploadTexture(texture);
  }
  void releaseTexture(Texture* texture) override {
    ++released[texture];
    RecordingDevice::releaseTexture(texture);
  }
  int uploads = 0;
  // Releases counted per address: a texture released twice shows as 2, and one never released is
  // absent.
  std::map<Texture*, int> released;
};

// Models whose materials name pictures, their textures made on a counting
// device, in a temp folder of their own.
class MaterialPictureTest : public MeshTest {
 protected:
  void SetUp() override {
    MeshTest::SetUp();
    enterTempDir("pictures");
    // Swapped in after the base set-up, so the textures loadMesh makes go to the counting device
    // while the base class keeps its own.
    g.d3dDevice = &counting;
  }
  // The record goes before the counting device does.
  void TearDown() override {
    releaseMesh(record);
    // Puts the fixture's own device back before the base tear-down runs.
    g.d3dDevice = rec;
    MeshTest::TearDown();
  }
  // Loads a one-triangle model whose materials name these pictures in turn;
  // returns what the game said on stderr meanwhile.
  std::string loadNaming(const std::vector<std::string>& pictures) {
    std::vector<std::string> list;
    for (const std::string& name : pictures) list.push_back(testdata::bad::material("", name));
    // The + binds tighter than <<, so the header and model are joined before writing, and the
    // temporary stream closes the file before it is loaded.
    std::ofstream("model.x") << testdata::bad::kTextHeader + testdata::bad::triangle(list);
    testing::internal::CaptureStderr();
    const int loaded = loadMesh(record, "model.x");
    const std::string said = testing::internal::GetCapturedStderr();
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns a string.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(record.numMaterials, pictures.size());
    return said;
  }
  CountingDevice counting;
};

TEST_F(MaterialPictureTest, MaterialsNamingOnePictureShareItsTexture) {
  writeBmp("Bmp/pic.bmp", 4, 1);
  writeBmp("Bmp/other.bmp", 8, 1);
  // Materials 0, 1 and 4 reach the same file, the second by different letter case. The missing
  // file and the empty name leave null slots without making the load fail.
  loadNaming({"Bmp/pic.bmp", "BMP/Pic.BMP", "Bmp/other.bmp", "Bmp/missing.bmp", "Bmp/pic.bmp",
              "Bmp/missing.bmp", ""});
  ASSERT_EQ(record.numMaterials, 7u);
  const std::vector<Texture*>& t = record.textures;
  ASSERT_NE(t[0], nullptr);
  EXPECT_EQ(t[0]->width, 4);
  EXPECT_EQ(t[1], t[0]);
  EXPECT_EQ(t[4], t[0]);
  ASSERT_NE(t[2], nullptr);
  EXPECT_EQ(t[2]->width, 8);
  EXPECT_EQ(t[3], nullptr);
  EXPECT_EQ(t[5], nullptr);
  EXPECT_EQ(t[6], nullptr);

  // Drawing still sets each material's texture in turn.
  counting.clearCalls();
  renderMesh(record);
  // Seven materials at three calls each. Shared and null textures are still bound every time, so
  // no material inherits the picture of the one before it.
  ASSERT_EQ(counting.calls().size(), 21u);
  for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(counting.calls()[3 * i + 1].object, t[i]) << i;

  // The addresses are copied because t refers to the record's own vector, which releaseMesh
  // empties.
  Texture* pic = t[0];
  Texture* other = t[2];
  releaseMesh(record);
  // The whole map is compared: two textures for seven materials, each released once, and no entry
  // for a null slot.
  EXPECT_EQ(counting.released, (std::map<Texture*, int>{{pic, 1}, {other, 1}}));
}

// The texture belongs to the file, not to the name: every way of reaching
// one file, case, "." and ".." steps, doubled slashes, backslashes, the full
// path and a link, makes one texture, uploaded and released once.
TEST_F(MaterialPictureTest, EverySpellingOfOnePictureFileMakesOneTexture) {
  writeBmp("Bmp/pic.bmp", 4, 1);
  // A relative link target is resolved from the link's own folder, so this points at Bmp/pic.bmp.
  ASSERT_EQ(symlink("pic.bmp", "Bmp/link.bmp"), 0);
  const std::vector<std::string> spellings = {
      "Bmp/pic.bmp",        "./Bmp/pic.bmp",      "Bmp//pic.bmp",       "Bmp/./pic.bmp",
      "Bmp/../Bmp/pic.bmp", "BMP/PIC.bmp",        "bmp/../BMP/Pic.BMP", "Bmp\\pic.bmp",
      ".//BMP/./pic.BMP",   tempDir + "/Bmp/pic.bmp", "Bmp/link.bmp",   "Bmp/pic.bmp"};
  // An empty string means nothing was reported; all the spellings must load quietly.
  EXPECT_EQ(loadNaming(spellings), "");
  ASSERT_EQ(record.textures.size(), spellings.size());
  ASSERT_NE(record.textures[0], nullptr);
  for (size_t i = 0; i < spellings.size(); ++i)
    EXPECT_EQ(record.textures[i], record.textures[0]) << spellings[i];
  EXPECT_EQ(counting.uploads, 1);
  Texture* pic = record.textures[0];
  releaseMesh(record);
  EXPECT_EQ(counting.released, (std::map<Texture*, int>{{pic, 1}}));
}

// A FIFO with no writer, a folder and a device are never read (nor waited
// on): their slots stay empty and each name is said once on stderr.
TEST_F(MaterialPictureTest, PicturesThatAreNotPlainFilesAreSaidOnceAndLeaveTheirSlotsEmpty) {
  writeBmp("Bmp/pic.bmp", 4, 1);
  // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
  // so a loader that opened either without checking the file's type could hang this test.
  ASSERT_EQ(mkfifo("Bmp/pipe.bmp", 0644), 0);
  ASSERT_EQ(mkdir("Bmp/folder.bmp", 0755), 0);
  // The good picture stands among the refused ones to show that a refusal does not stop the rest.
  // Each refused name comes twice, yet one line is expected for each, in order of first use.
  const std::string said = loadNaming({"Bmp/pipe.bmp", "Bmp/folder.bmp", "/dev/zero", "Bmp/pic.bmp",
                                       "Bmp/pipe.bmp", "/dev/zero", "Bmp/folder.bmp"});
  EXPECT_EQ(said,
            "model.x: picture \"Bmp/pipe.bmp\" not loaded: the file is not a plain file\n"
            "model.x: picture \"Bmp/folder.bmp\" not loaded: the file is not a plain file\n"
            "model.x: picture \"/dev/zero\" not loaded: the file is not a plain file\n");
  ASSERT_EQ(record.textures.size(), 7u);
  for (size_t i : {0, 1, 2, 4, 5, 6}) EXPECT_EQ(record.textures[i], nullptr) << i;
  ASSERT_NE(record.textures[3], nullptr);
  EXPECT_EQ(counting.uploads, 1);
}

// A picture the budget has no room for is not made; the line names the
// model, the picture and the budget once, however many spellings reach it.
TEST_F(MaterialPictureTest, PicturePastTheTextureBudgetIsSaidOnceAndLeavesItsSlotsEmpty) {
  writeBmp("Bmp/big.bmp", 64, 64);
  writeBmp("Bmp/small.bmp", 2, 2);
  // 16 << 10 is 16,384 bytes. The full chain has 4096 + 1024 + 256 + 64 + 16 + 4 + 1 = 5461
  // pixels, at 4 bytes each.
  counting.setTextureBudget(16 << 10);  // the 64 x 64 chain takes 21,844 bytes
  const std::string said =
      loadNaming({"Bmp/big.bmp", "Bmp/small.bmp", "./Bmp/big.bmp", "BMP/BIG.BMP"});
  EXPECT_EQ(said,
            "model.x: picture \"Bmp/big.bmp\" not loaded: the picture (64 x 64) would take the "
            "textures past their 16 KiB\n");
  ASSERT_EQ(record.textures.size(), 4u);
  EXPECT_EQ(record.textures[0], nullptr);
  EXPECT_EQ(record.textures[2], nullptr);
  EXPECT_EQ(record.textures[3], nullptr);
  ASSERT_NE(record.textures[1], nullptr);
  // Only the 2 x 2 picture counts: 4 pixels plus 1 for the smaller level, 4 bytes each, 20 in all.
  // The refused picture must leave nothing on the account.
  EXPECT_EQ(counting.textureBytes(), 4u * (4 + 1));
  releaseMesh(record);
  EXPECT_EQ(counting.textureBytes(), 0u);
}

TEST_F(MeshTest, TwentyThousandMaterialsOfOnePictureMakeOneTexture) {
  enterTempDir("many");
  writeBmp("Bmp/haikei_uchiu.bmp", 64, 64);
  // At 21,844 bytes a chain, a texture for each material would take about 437 MB, so the load
  // depends on sharing.
  std::ofstream("model.x") << testdata::bad::samePictureText(20000, "Bmp/haikei_uchiu.bmp", false);
  ASSERT_EQ(loadMesh(record, "model.x"), 1);
  ASSERT_EQ(record.numMaterials, 20000u);
  ASSERT_NE(record.textures[0], nullptr);
  // ASSERT stops at the first mismatch, where EXPECT could print thousands of failures.
  for (Texture* t : record.textures) ASSERT_EQ(t, record.textures[0]);
}

}  // namespace
