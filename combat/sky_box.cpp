/*
 * Draws the background as a textured cube 200 units across that turns about the x axis by one
 * degree per call. drawSkyBox copies a constant table of corners and texture coordinates into
 * vertices and sends each face as a fan of two triangles. The angle is kept in g.skyAngle between
 * calls, so the turning speed depends on calling it once per frame.
 */
#include "combat/combat.h"
#include "core/game_state.h"
#include "platform/d3dx.h"
#include "render/render.h"

using namespace platform;

namespace {

struct Corner {
  float x, y, z, u, v;
};

// Four corners per face, each face a fan; the picture repeats five times
// along every edge.
constexpr Corner kFaces[6][4] = {
    {{-1, 1, 1, 0, 5}, {1, 1, 1, 5, 5}, {1, 1, -1, 5, 0}, {-1, 1, -1, 0, 0}},        // y = +1
    {{-1, -1, 1, 0, 5}, {1, -1, 1, 5, 5}, {1, -1, -1, 5, 0}, {-1, -1, -1, 0, 0}},    // y = -1
    {{-1, -1, 1, 0, 5}, {-1, -1, -1, 0, 0}, {-1, 1, -1, 5, 0}, {-1, 1, 1, 5, 5}},    // x = -1
    {{1, -1, 1, 0, 5}, {1, -1, -1, 0, 0}, {1, 1, -1, 5, 0}, {1, 1, 1, 5, 5}},        // x = +1
    {{-1, -1, -1, 0, 0}, {1, -1, -1, 5, 0}, {1, 1, -1, 5, 5}, {-1, 1, -1, 0, 5}},    // z = -1
    {{-1, -1, 1, 0, 0}, {1, -1, 1, 5, 0}, {1, 1, 1, 5, 5}, {-1, 1, 1, 0, 5}},        // z = +1
};

// z = +1 is drawn before z = -1.
constexpr int kDrawOrder[6] = {0, 1, 2, 3, 5, 4};

}  // namespace

void drawSkyBox() {
  Device* dev = g.d3dDevice;
  dev->setRenderState(D3DRS_LIGHTING, 0);
  dev->setVertexShader(kQuadFvf);
  // Lighting and vertex format are set before this test, so later drawing gets them even with the
  // sky switched off.
  if (g.skyBoxOn != 1) return;

  g.skyAngle -= 1.0f;
  Matrix world, turn;
  matrixScaling(&world, 100.0f, 100.0f, 100.0f);
  matrixRotationX(&turn, g.skyAngle * kDegToRad);
  matrixMultiply(&world, &world, &turn);
  dev->setTransform(D3DTS_WORLD, world);

  QuadVertex vertices[6][4];
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < 4; ++k) {
      const Corner& c = kFaces[f][k];
      setVertex(&vertices[f][k], c.x, c.y, c.z, 0xFFFFFFFFu, c.u, c.v);
    }

  dev->setTexture(0, g.texBackground);
  for (int f : kDrawOrder) dev->drawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, vertices[f], kQuadStride);
}
