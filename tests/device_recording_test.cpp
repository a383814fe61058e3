/*
 * Drives the recording device through the plain Device interface, then inspects its log: each
 * call's op, its arguments, its object or matrix, and any copied vertex bytes. The fixture owns
 * one device per test and looks at it through its recording type. Beside the log the device tracks
 * the current states, texture and transforms, which are queried separately because count-only mode
 * drops the log but not the state. The last test needs no device and checks the vertex-count and
 * stride helpers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/d3dx.h"
#include "platform/recording_device.h"

using namespace platform;

namespace {

// Lets unique_ptr give the device back through destroyDevice instead of a plain delete.
struct DeviceDeleter {
  void operator()(Device* d) const { destroyDevice(d); }
};

class RecordingDeviceTest : public ::testing::Test {
 protected:
  std::unique_ptr<Device, DeviceDeleter> owner{createDevice(DeviceKind::Recording)};
  // Borrowed from owner, so it must stay declared after it: members are initialised in declaration
  // order.
  RecordingDevice* dev = asRecording(owner.get());
};

// An additive quad as the game draws one: blend ONE / ONE around the draw.
void drawAdditiveQuad(Device* d, VertexBuffer* vb, Texture* t, float x, float y) {
  // Scale first, then translate: with row vectors the move stays unscaled, so x and y land in row
  // 3 as given.
  Matrix s, tr, w;
  matrixScaling(&s, 0.5f, 0.5f, 0);
  matrixTranslation(&tr, x, y, 0);
  matrixMultiply(&w, &s, &tr);
  d->setRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  d->setRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  d->setRenderState(D3DRS_LIGHTING, 0);
  d->setVertexShader(0x142);
  d->setTransform(D3DTS_WORLD, w);
  d->setTexture(0, t);
  d->setStreamSource(0, vb, 24);
  d->drawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
  d->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

TEST_F(RecordingDeviceTest, StartsWithTheDefaultStates) {
  ASSERT_NE(dev, nullptr);
  EXPECT_EQ(dev->renderState(D3DRS_ZFUNC), D3DCMP_LESSEQUAL);
  EXPECT_EQ(dev->renderState(D3DRS_CULLMODE), D3DCULL_NONE);
  EXPECT_EQ(dev->renderState(D3DRS_ZENABLE), 1u);
  EXPECT_EQ(dev->textureStageState(D3DTSS_COLOROP), D3DTOP_MODULATE);
  EXPECT_EQ(dev->texture(), nullptr);
  EXPECT_EQ(dev->transform(D3DTS_VIEW).m[3][3], 1.0f);
  EXPECT_EQ(dev->transform(D3DTS_VIEW).m[0][0], 1.0f);
}

TEST_F(RecordingDeviceTest, RecordsAnAdditiveQuadSequenceAndRestoresTheBlend) {
  VertexBuffer* vb = dev->createVertexBuffer(96);
  ASSERT_EQ(vb->bytes.size(), 96u);
  Texture tex;
  drawAdditiveQuad(dev, vb, &tex, 1, 2);

  const auto& calls = dev->calls();
  // The loop below indexes expected by position, so a longer log has to stop the test here.
  // Creating the buffer is not logged.
  ASSERT_EQ(calls.size(), 10u);
  struct Expect {
    CallOp op;
    uint32_t a, b;
  } expected[] = {
      {CallOp::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_ONE},
      {CallOp::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_ONE},
      {CallOp::SetRenderState, D3DRS_LIGHTING, 0},
      {CallOp::SetVertexShader, 0x142, 0},
      {CallOp::SetTransform, D3DTS_WORLD, 0},
      {CallOp::SetTexture, 0, 0},
      {CallOp::SetStreamSource, 0, 24},
      {CallOp::DrawPrimitive, D3DPT_TRIANGLEFAN, 0},
      {CallOp::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
      {CallOp::SetRenderState, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].op, expected[i].op) << i << ": " << dev->describe(calls[i]);
    EXPECT_EQ(calls[i].a, expected[i].a) << i << ": " << dev->describe(calls[i]);
    EXPECT_EQ(calls[i].b, expected[i].b) << i << ": " << dev->describe(calls[i]);
  }
  // For a draw, a and b hold the primitive type and the start vertex; the count of 2 triangles is
  // in c.
  EXPECT_EQ(calls[7].c, 2u);
  EXPECT_EQ(calls[5].object, &tex);
  EXPECT_EQ(calls[6].object, vb);
  EXPECT_FLOAT_EQ(calls[4].matrix.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(calls[4].matrix.m[3][0], 1.0f);
  EXPECT_FLOAT_EQ(calls[4].matrix.m[3][1], 2.0f);
  EXPECT_EQ(calls[4].matrix.m[2][2], 0.0f);

  EXPECT_EQ(dev->drawCount(), 1u);
  EXPECT_EQ(dev->renderState(D3DRS_SRCBLEND), D3DBLEND_SRCALPHA);
  EXPECT_EQ(dev->renderState(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
  EXPECT_EQ(dev->texture(), &tex);
  EXPECT_EQ(dev->transform(D3DTS_WORLD).m[3][1], 2.0f);
  dev->releaseVertexBuffer(vb);
}

TEST_F(RecordingDeviceTest, CountOnlyCountsButStoresNothingAndStillTracksState) {
  dev->setCountOnly(true);
  VertexBuffer* vb = dev->createVertexBuffer(96);
  for (int i = 0; i < 100; ++i) drawAdditiveQuad(dev, vb, nullptr, 0, 0);
  Mesh mesh;
  dev->drawSubset(&mesh, 3);
  EXPECT_TRUE(dev->calls().empty());
  // 100 quads with one draw each plus the subset give 101 draws; at ten calls per quad the total
  // is 100 x 10 + 1 = 1001.
  EXPECT_EQ(dev->drawCount(), 101u);
  EXPECT_EQ(dev->callCount(), 1001u);
  EXPECT_EQ(dev->renderState(D3DRS_DESTBLEND), D3DBLEND_INVSRCALPHA);
  dev->clearCalls();
  EXPECT_EQ(dev->drawCount(), 0u);
  EXPECT_EQ(dev->callCount(), 0u);
  dev->releaseVertexBuffer(vb);
}

TEST_F(RecordingDeviceTest, DrawPrimitiveUPKeepsACopyOfTheVertices) {
  struct QuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
  };
  static_assert(sizeof(QuadVertex) == 24, "24-byte vertices");
  QuadVertex fan[4] = {{-1, 1, 0, 0xFFFFFFFF, 1, 0}, {1, 1, 0, 0xFFFFFFFF, 0, 0},
                       {1, -1, 0, 0xFFFFFFFF, 0, 1}, {-1, -1, 0, 0xFFFFFFFF, 1, 1}};
  QuadVertex list[6] = {};
  dev->drawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, fan, 24);
  dev->drawPrimitiveUP(D3DPT_TRIANGLELIST, 2, list, 24);
  fan[0].x = 99;  // the caller reuses its array next frame
  ASSERT_EQ(dev->calls().size(), 2u);
  const auto& up = dev->calls()[0];
  // A fan of 2 triangles takes 2 + 2 = 4 vertices, 96 bytes; the list takes 2 x 3 = 6, 144 bytes.
  ASSERT_EQ(up.vertexBytes.size(), 96u);
  float x0;
  std::memcpy(&x0, up.vertexBytes.data(), 4);
  EXPECT_EQ(x0, -1.0f);
  EXPECT_EQ(dev->calls()[1].vertexBytes.size(), 144u);
  EXPECT_EQ(dev->drawCount(), 2u);
}

TEST_F(RecordingDeviceTest, ReleasingTheCurrentTextureClearsIt) {
  Texture tex;
  tex.width = tex.height = 1;
  tex.levels = {{0xFFFFFFFFu}};
  dev->uploadTexture(&tex);
  dev->setTexture(0, &tex);
  dev->releaseTexture(&tex);
  EXPECT_EQ(dev->texture(), nullptr);
  // All three releases accept null, so callers need not check first.
  dev->releaseTexture(nullptr);
  dev->releaseVertexBuffer(nullptr);
  dev->releaseMeshBuffers(nullptr);
}

TEST(DeviceHelpers, PrimitiveVertexCountsAndStrides) {
  EXPECT_EQ(primitiveVertexCount(D3DPT_TRIANGLEFAN, 2), 4u);
  EXPECT_EQ(primitiveVertexCount(D3DPT_TRIANGLELIST, 2), 6u);
  // Zero primitives need no vertices; the fan rule n + 2 alone would give 2.
  EXPECT_EQ(primitiveVertexCount(D3DPT_TRIANGLEFAN, 0), 0u);
  // A position takes 12 bytes, a normal 12, a colour 4 and a texture pair 8: 12 + 4 + 8 = 24, 12 +
  // 12 + 8 = 32, 12 + 12 + 4 = 28.
  EXPECT_EQ(fvfStride(0x142), 24u);
  EXPECT_EQ(fvfStride(0x112), 32u);
  EXPECT_EQ(fvfStride(0x52), 28u);
  EXPECT_EQ(asRecording(nullptr), nullptr);
}

}  // namespace
