/*
 * Sets up the camera and default render states, then draws pictures, bars, digits and letters by
 * placing one of two shared quads with a world matrix. The quad buffers and device live in g and
 * must exist before the first draw. Alpha blending is the resting state: additive draws switch
 * away from it and put it back. The 2D draws turn lighting off and leave it off, so code that
 * draws a lit model turns it on itself.
 */
#include "render/render.h"

#include <cmath>
#include <cstring>

#include "core/game_state.h"
#include "platform/d3dx.h"
#include "render/letter_table.h"

using namespace platform;

namespace {

constexpr float kHalfPi = 1.57079637f;

void fillBuffer(VertexBuffer* buffer, const QuadVertex (&corners)[4]) {
  if (!buffer) return;
  buffer->bytes.resize(sizeof(corners));
  std::memcpy(buffer->bytes.data(), corners, sizeof(corners));
  buffer->dirty = true;
}

void setWorld(const Matrix& world) { g.d3dDevice->setTransform(D3DTS_WORLD, world); }

// Scaling(sx, sy, sz) x Translation(x, y, 0).
Matrix scaledAt(float sx, float sy, float sz, float x, float y) {
  Matrix scale, move, world;
  matrixScaling(&scale, sx, sy, sz);
  matrixTranslation(&move, x, y, 0.0f);
  // Scaling comes first so that it leaves the position alone: with sx = 2 and x = 5 the quad's
  // centre lands on 5, not 10.
  matrixMultiply(&world, &scale, &move);
  return world;
}

// The 2 counts triangles, not corners. The fan makes 0-1-2 and 0-2-3, so the four corners must be
// stored in order around the edge.
void drawFan(VertexBuffer* buffer) {
  g.d3dDevice->setStreamSource(0, buffer, kQuadStride);
  g.d3dDevice->drawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

void flatQuadState() {
  g.d3dDevice->setRenderState(D3DRS_LIGHTING, 0);
  g.d3dDevice->setVertexShader(kQuadFvf);
}

}  // namespace

void setBlend(uint32_t src, uint32_t dest) {
  g.d3dDevice->setRenderState(D3DRS_SRCBLEND, src);
  g.d3dDevice->setRenderState(D3DRS_DESTBLEND, dest);
}

void setVertex(QuadVertex* vertex, float x, float y, float z, uint32_t colour, float u, float v) {
  vertex->x = x;
  vertex->y = y;
  vertex->z = z;
  vertex->colour = colour;
  vertex->u = u;
  vertex->v = v;
}

void createQuadBuffers() {
  // u runs against world x because world +x is on the screen's left.
  QuadVertex centred[4];
  setVertex(&centred[0], -1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 0.0f);
  setVertex(&centred[1], 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f);
  setVertex(&centred[2], 1.0f, -1.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 1.0f);
  setVertex(&centred[3], -1.0f, -1.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 1.0f);
  // The same quad raised by one, with its base on y = 0. Scaling y then lengthens it away from the
  // anchor instead of in both directions.
  QuadVertex above[4];
  setVertex(&above[0], -1.0f, 2.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 0.0f);
  setVertex(&above[1], 1.0f, 2.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f);
  setVertex(&above[2], 1.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 1.0f);
  setVertex(&above[3], -1.0f, 0.0f, 0.0f, 0xFFFFFFFFu, 1.0f, 1.0f);

  g.quadVB = g.d3dDevice->createVertexBuffer(sizeof(centred));
  fillBuffer(g.quadVB, centred);
  g.quadAboveVB = g.d3dDevice->createVertexBuffer(sizeof(above));
  fillBuffer(g.quadAboveVB, above);
}

// The pointers are cleared even without a device, so no stale buffer stays in g.
void releaseQuadBuffers() {
  if (g.d3dDevice) {
    g.d3dDevice->releaseVertexBuffer(g.quadVB);
    g.d3dDevice->releaseVertexBuffer(g.quadAboveVB);
  }
  g.quadVB = nullptr;
  g.quadAboveVB = nullptr;
}

void setUpRendering() {
  Device* dev = g.d3dDevice;
  // Looking from z = 20 toward the origin puts world +x on the left of the screen, which is why
  // text and digits are laid out with falling x.
  const Vector3 eye{0.0f, 0.0f, 20.0f};
  const Vector3 at{0.0f, 0.0f, 0.0f};
  const Vector3 up{0.0f, 1.0f, 0.0f};
  matrixLookAtLH(&g.viewMatrix, &eye, &at, &up);
  dev->setTransform(D3DTS_VIEW, g.viewMatrix);
  // A 45 degree view at distance 20 shows about 8.28 units each way from the centre on the plane z
  // = 0, in both x and y. Screen layouts have to fit that range.
  matrixPerspectiveFovLH(&g.projMatrix, 0.7853982f, 1.0f, 1.0f, 200.0f);
  dev->setTransform(D3DTS_PROJECTION, g.projMatrix);

  dev->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev->setRenderState(D3DRS_LIGHTING, 0);
  dev->setRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  dev->setRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
  dev->setRenderState(D3DRS_ZENABLE, 1);
  dev->setRenderState(D3DRS_ZWRITEENABLE, 1);
  dev->setRenderState(D3DRS_NORMALIZENORMALS, 0);
  dev->setRenderState(D3DRS_ALPHABLENDENABLE, 1);
  setBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);

  // Texture times vertex colour: the quads' white corners leave a picture unchanged, and an
  // additive draw needs no other stage set-up.
  dev->setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  dev->setTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  dev->setTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  dev->setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  dev->setTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  dev->setTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  dev->setTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  dev->setTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  dev->setTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_LINEAR);
}

Matrix shipPose(float ry, float rz, float rx, float sx, float sy, float sz, float x, float y,
                float z) {
  Matrix world, m;
  // The fixed quarter turn comes before the caller's angles. Each later product is appended on the
  // right and so acts after the earlier ones; changing the order changes the pose.
  matrixRotationX(&world, 90.0f * kDegToRad);
  matrixRotationY(&m, ry * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixRotationZ(&m, rz * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixRotationX(&m, rx * kDegToRad);
  matrixMultiply(&world, &world, &m);
  // Scaling after the turns stretches along the world axes, not the model's own. Translation
  // follows it so that the position is not scaled.
  matrixScaling(&m, sx, sy, sz);
  matrixMultiply(&world, &world, &m);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&world, &world, &m);
  return world;
}

void drawQuad(int mode, float x, float y, float sx, float sy, Texture* const* texture) {
  Device* dev = g.d3dDevice;
  if (mode == QuadDrawMode::Additive) setBlend(D3DBLEND_ONE, D3DBLEND_ONE);
  flatQuadState();
  if (mode == QuadDrawMode::Normal || mode == QuadDrawMode::Additive) {
    setWorld(scaledAt(sx, sy, 0.0f, x, y));
    dev->setTexture(0, *texture);
    drawFan(g.quadVB);
  } else if (mode == QuadDrawMode::Bar) {
    Matrix scale, turn, move, world;
    matrixScaling(&scale, sx, sy, 0.0f);
    // The quarter turn sends +y to -x, so sy becomes the length and sx the thickness. With x =
    // 7.95 and sy = 1.17 the bar runs from 7.95 to 5.61, which is rightward on screen.
    matrixRotationZ(&turn, kHalfPi);
    matrixTranslation(&move, x, y, 0.0f);
    matrixMultiply(&world, &scale, &turn);
    matrixMultiply(&world, &world, &move);
    setWorld(world);
    dev->setTexture(0, *texture);
    drawFan(g.quadAboveVB);
  }
  if (mode == QuadDrawMode::Additive) setBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

void drawNumber(int digits, float x, float y, float size, float value) {
  Device* dev = g.d3dDevice;
  flatQuadState();
  // The sign is dropped: -5 is drawn as 5.
  value = std::fabs(value);
  float p = 1.0f;  // 10^i, exact in single precision up to 10^10
  for (int i = 0; i < digits; ++i) {
    // The digit is taken with fmod on the truncated quotient: the same digit
    // as the integer remainder, but no overflow for values near 2^31 (a
    // hand-edited save file) that would index outside the digit pictures.
    const float quotient = std::trunc(value / p);
    const float rest = std::fmod(quotient, 10.0f);
    // An infinite or NaN value fails both comparisons and draws 0, keeping the index within the
    // ten digits.
    const int digit = (rest >= 0.0f && rest < 10.0f) ? static_cast<int>(rest) : 0;
    // A quad is 2 * size wide, so digits touch. For 305 with four digits the loop draws 5, 0, 3, 0
    // toward the left of the screen, which reads 0305; leading zeros are drawn.
    const float step = 2.0f * size * static_cast<float>(i);
    setWorld(scaledAt(size, size, size, x + step, y));
    dev->setTexture(0, g.texDigit[digit]);
    drawFan(g.quadVB);
    p *= 10.0f;
  }
}

void drawLetter(int code, float x, float y, float sx, float sy) {
  Device* dev = g.d3dDevice;
  setBlend(D3DBLEND_ONE, D3DBLEND_ONE);
  flatQuadState();
  setWorld(scaledAt(sx, sy, 0.0f, x, y));
  // The blank code fails this test and leaves a gap, while the blend factors are still restored
  // below.
  if (code >= 0 && code < kLetterCount) {
    dev->setTexture(0, g.texLetter[code]);
    drawFan(g.quadVB);
  }
  setBlend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

void loadScreenTexture(Texture** slot, const char* path) {
  Texture* loaded = nullptr;
  // Loading into a local first is what keeps the slot intact on failure.
  if (!createTextureFromFileEx(g.d3dDevice, path, &loaded) || !loaded) return;
  // If the loader hands back the texture already in the slot, releasing it here would leave the
  // slot pointing at a released texture.
  if (*slot && *slot != loaded) releaseTexture(g.d3dDevice, *slot);
  *slot = loaded;
}

void releaseTextureSlot(Texture** slot) {
  if (!*slot) return;
  releaseTexture(g.d3dDevice, *slot);
  *slot = nullptr;
}
