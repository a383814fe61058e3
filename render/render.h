// Render set-up, the shared quad buffers, the 2D primitives every family
// draws with, and the texture-slot helpers of the screens.
#pragma once

#include <cstdint>

#include "core/math.h"
#include "platform/device.h"

// One corner of a quad: position, ARGB colour, texture coordinate (24 bytes).
struct QuadVertex {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(QuadVertex) == 24, "quad vertices are 24 bytes");

// XYZ | DIFFUSE | TEX1
constexpr uint32_t kQuadFvf = 0x142;
constexpr uint32_t kQuadStride = 24;

// QuadDrawMode; any other value draws nothing.
namespace QuadDrawMode {
constexpr int Normal = 0;
constexpr int Additive = 1;
constexpr int Bar = 2;
}  // namespace QuadDrawMode

// Letter codes 0..34 have a picture (kLetterCount, render/letter_table.h);
// 35 is the blank.
constexpr int kLetterBlank = 35;

// Creates g.quadVB (unit quad centred on its anchor) and g.quadAboveVB (a
// quad standing on its anchor, for bars) on g.d3dDevice.
void createQuadBuffers();
void releaseQuadBuffers();
// Camera, projection and the fixed render states; once, after the buffers.
void setUpRendering();

// A ship's world matrix: RotationX(90) x RotationY(ry) x RotationZ(rz) x
// RotationX(rx) x Scaling x Translation, angles in degrees.
platform::Matrix shipPose(float ry, float rz, float rx, float sx, float sy, float sz, float x,
                          float y, float z);

// The source and destination blend factors.
void setBlend(uint32_t src, uint32_t dest);

void setVertex(QuadVertex* vertex, float x, float y, float z, uint32_t colour, float u, float v);

// One quad in the plane z = 0. `texture` points at a texture slot, so an
// empty slot draws untextured. Mode 2 draws a bar from (x, y) running 2 * sy
// toward world -x, 2 * sx thick.
void drawQuad(int mode, float x, float y, float sx, float sy, platform::Texture* const* texture);
// `digits` digit quads of |value|, units digit at x, higher digits toward +x.
void drawNumber(int digits, float x, float y, float size, float value);
// One letter under additive blending; codes outside 0..34 draw nothing.
void drawLetter(int code, float x, float y, float sx, float sy);

// Loads a screen picture into a slot (full size, mip chain, A8R8G8B8, no
// colour key). The slot's old picture is released only when the new one
// loaded; a failed load leaves the slot exactly as it was.
void loadScreenTexture(platform::Texture** slot, const char* path);
// Releases a non-null slot and sets it to null.
void releaseTextureSlot(platform::Texture** slot);
// The same for every slot of a group.
template <int N>
void releaseTextureSlots(platform::Texture* (&slots)[N]) {
  for (platform::Texture*& slot : slots) releaseTextureSlot(&slot);
}
// op 0 loads the 35 letter pictures into g.texLetter, op 1 releases them;
// other values do nothing.
void loadLetterTextures(int op);
