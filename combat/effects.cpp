/*
 * Keeps short-lived effects in parallel arrays of g, indexed by slot, where kind 0 marks a free
 * slot. A spawner claims the lowest free slot and leaves its age at 0; the passes raise the age
 * before using it, so a handler's first frame is age 1, where many kinds set their starting scale.
 * Each handler moves, draws and finally frees its own slot by clearing the kind. updateDrawEffects
 * runs the lit mesh kinds first and the unlit quads second, while multiplier marks share the table
 * but are aged and drawn only by drawMultiplierMarkers.
 */
#include "combat/effects.h"

#include <cmath>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"
#include "render/mesh.h"
#include "render/render.h"

using namespace platform;

namespace {

// The full result is kEffectSlots, one past the last valid index, so a caller must compare it with
// kEffectTableFull before using it as a slot.
int freeEffectSlot() {
  for (int i = 0; i < kEffectSlots; ++i)
    if (g.effectKind[i] == 0) return i;
  return kEffectTableFull;
}

// Resets only what every kind needs. Spin, target, start scale and lifetime keep the values of the
// slot's previous effect, so a kind that reads them has to be spawned through a spawner that
// writes them.
void writeEffect(int slot, int kind, float scale, float x, float y, float z) {
  g.effectKind[slot] = kind;
  g.effectScale[slot] = scale;
  g.effectX[slot] = x;
  g.effectY[slot] = y;
  g.effectZ[slot] = z;
  g.effectAge[slot] = 0;
  g.effectFrame[slot] = 0;
}

// Scaling(sx, sy, sz) x [RotationZ(turn)] x Translation(x, y, z).
Matrix scaledTurnedAt(float sx, float sy, float sz, float turnDegrees, bool turned, float x,
                      float y, float z) {
  Matrix world, m;
  matrixScaling(&world, sx, sy, sz);
  if (turned) {
    matrixRotationZ(&m, turnDegrees * kDegToRad);
    matrixMultiply(&world, &world, &m);
  }
  // The translation comes last so that the position is not scaled or turned with the quad.
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&world, &world, &m);
  return world;
}

// Sets only what differs from quad to quad. The vertex format, lighting and cull mode must already
// be in place from the calling pass.
void drawEffectQuad(const Matrix& world, Texture* texture) {
  Device* dev = g.d3dDevice;
  dev->setTransform(D3DTS_WORLD, world);
  dev->setTexture(0, texture);
  dev->setStreamSource(0, g.quadVB, kQuadStride);
  dev->drawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

// ---- Mesh kinds ----------------------------------------------------------------

void meshExplosion(int i) {
  // The spawn scale is overwritten at age 1, and the growth applies in that same frame: the mesh
  // is first drawn at 0.01 + 0.05 = 0.06 and last, at age 50, at about 2.51.
  const int age = ++g.effectAge[i];
  if (age == 1) g.effectScale[i] = 0.01f;
  g.effectScale[i] += 0.05f;
  const float s = g.effectScale[i];
  Matrix world, m;
  matrixScaling(&world, s, s, s);
  matrixTranslation(&m, g.effectX[i], g.effectY[i], g.effectZ[i]);
  matrixMultiply(&world, &world, &m);
  g.d3dDevice->setTransform(D3DTS_WORLD, world);
  renderMesh(g.meshExplosion1);
  if (age >= 50) g.effectKind[i] = 0;
}

// Flies a particle from its spawn point to its target in lifetime equal steps while it shrinks to
// nothing. With an offset of (3, 4), a start scale of 1 and a lifetime of 10, the distance is 5,
// so each frame covers 0.5 and takes 0.1 off the scale.
void chargeParticle(int i) {
  const int age = ++g.effectAge[i];
  const float tx = g.effectTargetX[i], ty = g.effectTargetY[i], tz = g.effectTargetZ[i];
  if (age == 1) {
    // The spawn position is an offset from the target until now. It has to become a field position
    // before the distance, the height span and the heading are measured from it.
    g.effectX[i] += tx;
    g.effectY[i] += ty;
    g.effectZ[i] += tz;
    g.effectDistance[i] = distance2D(tx, ty, g.effectX[i], g.effectY[i]);
    g.effectZSpan[i] = g.effectZ[i] - tz;
    g.effectHeading[i] = headingTo(g.effectX[i], g.effectY[i], tx, ty);
    g.effectScale[i] = g.effectStartScale[i];
  }
  const float lifetime = g.effectLifetime[i];
  // Frees the slot before the last step, but the code below still moves and draws the particle
  // once more from the same arrays.
  if (static_cast<float>(age) >= lifetime) g.effectKind[i] = 0;

  if (lifetime > 0.0f) {
    moveToward(g.effectHeading[i], g.effectDistance[i] / lifetime, tx, ty, &g.effectX[i],
               &g.effectY[i]);
    g.effectZ[i] -= g.effectZSpan[i] / lifetime;
    g.effectScale[i] -= g.effectStartScale[i] / lifetime;
  } else {
    // No flight time: the whole flight in this one frame, without dividing by it.
    g.effectX[i] = tx;
    g.effectY[i] = ty;
    g.effectZ[i] = tz;
    g.effectScale[i] = 0.0f;
  }

  const float s = g.effectScale[i];
  const float a = static_cast<float>(age);
  Matrix world, m;
  matrixScaling(&world, s, s, s);
  // The three turns advance by 30, 10 and 50 degrees a frame, giving 90, 30 and 150 at age 3.
  // Rotations do not commute, so a different order would give a different tumble.
  matrixRotationY(&m, a * 30.0f * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixRotationZ(&m, a * 10.0f * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixRotationX(&m, a * 50.0f * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixTranslation(&m, g.effectX[i], g.effectY[i], g.effectZ[i]);
  matrixMultiply(&world, &world, &m);
  g.d3dDevice->setTransform(D3DTS_WORLD, world);
  renderMesh(g.meshParticle);
}

// ---- Quad kinds ------------------------------------------------------------------

// Flip-book explosions: a new picture on every third age, drawn at the spawn
// scale; freed once the last picture has been shown.
template <int N>
void flipBook(int i, Texture* (&pictures)[N], int lastFrame) {
  // The frame number starts at 0, so the first picture shows at ages 1 and 2 and the second at
  // ages 3 to 5. A lastFrame of 19 is reached at age 57, when the slot is freed.
  const int age = ++g.effectAge[i];
  if (age % 3 == 0) g.effectFrame[i] += 1;
  const int frame = g.effectFrame[i];
  const float s = g.effectScale[i];
  // N is taken from the array itself, so a lastFrame at or beyond its size skips the drawing
  // instead of reading past the end.
  if (frame >= 0 && frame < N) {
    drawEffectQuad(scaledTurnedAt(s, s, 0.7f, 0.0f, false, g.effectX[i], g.effectY[i], g.effectZ[i]),
                   pictures[frame]);
  }
  if (frame >= lastFrame) g.effectKind[i] = 0;
}

// Grows for 100 frames, holds its size while it pulls the ship for 500, then shrinks for 100. At
// anger 0 the scale climbs by 0.03 a frame to 3.0 and returns to 0 by age 700.
void vortex(int i) {
  const int age = ++g.effectAge[i];
  const float anger = static_cast<float>(g.bossAnger);
  if (age == 1) g.effectScale[i] = 0.0f;
  if (age >= 1 && age <= 100) {
    g.effectScale[i] += 0.03f + 0.005f * anger;
  } else if (age >= 601 && age <= 700) {
    g.effectScale[i] -= 0.03f - 0.005f * anger;
  }
  const float x = g.effectX[i], y = g.effectY[i], z = g.effectZ[i];
  // Writes the ship's position directly, on top of any other movement. The pull comes before the
  // hit test, so the test sees the ship where it was dragged to.
  if (age >= 101 && age <= 600) {
    const float pull = headingTo(g.playerX, g.playerY, x, y);
    moveByHeading(pull, 0.05f + 0.01f * anger, &g.playerX, &g.playerY);
  }
  // A hit can spawn the ship's explosion effects from inside this call. This slot's kind is still
  // set here, so they cannot land in it; clearing the kind earlier would let the rest of the
  // handler work on a new effect.
  hitTestPointVsPlayer(x, y, 1.0f);
  const float s = g.effectScale[i];
  drawEffectQuad(scaledTurnedAt(s, s, 0.0f, static_cast<float>(age) * 150.0f, true, x, y, z),
                 g.texVortex);
  if (age >= 700) g.effectKind[i] = 0;
}

bool orbRingsCancelled() {
  return g.powerShotFrames >= 150 || g.playerState == PlayerState::Destroyed;
}

void orbRing(int i) {
  const int age = ++g.effectAge[i];
  // Checked before drawing, so a cancelled ring is already gone in this frame.
  if (orbRingsCancelled()) {
    g.effectKind[i] = 0;
    return;
  }
  if (age == 1) g.effectScale[i] = 0.0f;
  g.effectScale[i] += 0.1f;
  const float s = g.effectScale[i];
  drawEffectQuad(scaledTurnedAt(s, s, 0.0f, static_cast<float>(age) * 40.0f, true, g.effectX[i],
                                g.effectY[i], g.effectZ[i]),
                 g.texRing[0]);
  if (age >= 30) g.effectKind[i] = 0;
}

void orbRingWide(int i) {
  const int age = ++g.effectAge[i];
  if (orbRingsCancelled()) {
    g.effectKind[i] = 0;
    return;
  }
  if (age == 1) g.effectScale[i] = 0.0f;
  // Only the width grows, from 1 to 20 in steps of 1; the height stays at 3.
  g.effectScale[i] += 1.0f;
  const float s = g.effectScale[i];
  drawEffectQuad(scaledTurnedAt(s, 3.0f, 0.0f, 0.0f, false, g.effectX[i], g.effectY[i], g.effectZ[i]),
                 g.texRing[0]);
  if (age >= 20) g.effectKind[i] = 0;
}

void spinner(int i) {
  const int age = ++g.effectAge[i];
  // Holds 4.2 for 150 frames, then loses 0.2 in each of the last 20, ending near 0.2 at age 170.
  if (age <= 150) {
    g.effectScale[i] = 4.2f;
  } else {
    g.effectScale[i] -= 0.2f;
  }
  // The angle builds on the value given at spawn, where the other turning quads derive theirs from
  // the age.
  g.effectSpin[i] += 130.0f;
  const float s = g.effectScale[i];
  drawEffectQuad(scaledTurnedAt(s, s, 0.0f, g.effectSpin[i], true, g.effectX[i], g.effectY[i],
                                g.effectZ[i]),
                 g.texPlayerShot[4]);
  if (age >= 170) g.effectKind[i] = 0;
}

void deathRing(int i) {
  const int age = ++g.effectAge[i];
  if (age == 1) g.effectScale[i] = 0.0f;
  // Reaches 28 * 0.5 = 14 at age 28. Ages 29 and 30 draw it at zero size before the slot is freed.
  if (age <= 28) {
    g.effectScale[i] += 0.5f;
  } else {
    g.effectScale[i] = 0.0f;
  }
  const float s = g.effectScale[i];
  drawEffectQuad(scaledTurnedAt(s, s, 0.0f, 0.0f, false, g.effectX[i], g.effectY[i], g.effectZ[i]),
                 g.texRing[1]);
  if (age >= 30) g.effectKind[i] = 0;
}

// Gauge and power-shot rings are drawn at the ship wherever it has moved.
void shipRing(int i, Texture* picture, float startScale, float step, int lastAge, bool zeroOnLast) {
  const int age = ++g.effectAge[i];
  if (age == 1) g.effectScale[i] = startScale;
  // The step already applies at age 1. A gauge ring shrinks from 8.4 to about 0 at age 15; a
  // power-shot ring grows from 1.0 to 11.8 at age 13, and zeroOnLast hides it at age 14 instead of
  // drawing it larger still.
  if (zeroOnLast && age >= lastAge) {
    g.effectScale[i] = 0.0f;
  } else {
    g.effectScale[i] += step;
  }
  const float s = g.effectScale[i];
  drawEffectQuad(scaledTurnedAt(s, s, 0.0f, 0.0f, false, g.playerX, g.playerY, g.playerZ), picture);
  if (age >= lastAge) g.effectKind[i] = 0;
}

void quadEffect(int i) {
  switch (g.effectKind[i]) {
    case EffectKind::Explosion: flipBook(i, g.texExplosion1, 19); break;
    case EffectKind::PlayerExplosion: flipBook(i, g.texExplosion2, 15); break;
    case EffectKind::Vortex: vortex(i); break;
    case EffectKind::OrbRing: orbRing(i); break;
    case EffectKind::OrbRingWide: orbRingWide(i); break;
    case EffectKind::Spinner: spinner(i); break;
    case EffectKind::DeathRing: deathRing(i); break;
    case EffectKind::GaugeRing3: shipRing(i, g.texRing[2], 9.0f, -0.6f, 15, false); break;
    case EffectKind::GaugeRing2: shipRing(i, g.texRing[3], 9.0f, -0.6f, 15, false); break;
    case EffectKind::GaugeRing1: shipRing(i, g.texRing[4], 9.0f, -0.6f, 15, false); break;
    case EffectKind::PowerShotRing3: shipRing(i, g.texRing[2], 0.1f, 0.9f, 14, true); break;
    case EffectKind::PowerShotRing2: shipRing(i, g.texRing[3], 0.1f, 0.9f, 14, true); break;
    case EffectKind::PowerShotRing1: shipRing(i, g.texRing[4], 0.1f, 0.9f, 14, true); break;
    // Free slots, mesh kinds and multiplier marks all end up here and are left untouched.
    default: break;
  }
}

}  // namespace

int spawnEffect(int kind, float scale, float x, float y, float z) {
  const int slot = freeEffectSlot();
  if (slot == kEffectTableFull) return slot;
  writeEffect(slot, kind, scale, x, y, z);
  return slot;
}

// The unnamed last argument is accepted but not stored.
int spawnEffectSpin(int kind, float scale, float x, float y, float z, float spin, float) {
  const int slot = freeEffectSlot();
  if (slot == kEffectTableFull) return slot;
  writeEffect(slot, kind, scale, x, y, z);
  g.effectSpin[slot] = spin;
  return slot;
}

int spawnEffectFull(int kind, float scale, float x, float y, float z, float spin, float,
                    float targetX, float targetY, float targetZ, float startScale, float lifetime,
                    float, float, float heading, float distance, float zSpan) {
  const int slot = freeEffectSlot();
  if (slot == kEffectTableFull) return slot;
  writeEffect(slot, kind, scale, x, y, z);
  g.effectSpin[slot] = spin;
  g.effectTargetX[slot] = targetX;
  g.effectTargetY[slot] = targetY;
  g.effectTargetZ[slot] = targetZ;
  g.effectStartScale[slot] = startScale;
  g.effectLifetime[slot] = lifetime;
  // For a charge particle these three are placeholders, since its handler recomputes them at age
  // 1.
  g.effectHeading[slot] = heading;
  g.effectDistance[slot] = distance;
  g.effectZSpan[slot] = zSpan;
  return slot;
}

void updateDrawEffects() {
  Device* dev = g.d3dDevice;
  dev->setRenderState(D3DRS_LIGHTING, 1);
  dev->setRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  for (int i = 0; i < kEffectSlots; ++i) {
    if (g.effectKind[i] == EffectKind::MeshExplosion) {
      meshExplosion(i);
    } else if (g.effectKind[i] == EffectKind::ChargeParticle) {
      chargeParticle(i);
    }
  }

  // Quads are drawn from both sides and unlit. The pass leaves the device in this state when it
  // returns.
  dev->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  dev->setRenderState(D3DRS_LIGHTING, 0);
  dev->setVertexShader(kQuadFvf);
  // An effect spawned during this loop gets its first frame now if it lands in a later slot, and
  // in the next pass if it lands in an earlier one.
  for (int i = 0; i < kEffectSlots; ++i) quadEffect(i);
}

// This pass is also the marks' clock: each call ages them by one, and they last 50 calls. It does
// not set the cull mode, so it draws with whatever the previous pass left.
void drawMultiplierMarkers() {
  Device* dev = g.d3dDevice;
  dev->setRenderState(D3DRS_LIGHTING, 0);
  dev->setVertexShader(kQuadFvf);
  for (int i = 0; i < kEffectSlots; ++i) {
    float k;
    int picture;
    switch (g.effectKind[i]) {
      case EffectKind::MultiplierMark2: k = 0.5f; picture = 5; break;
      case EffectKind::MultiplierMark4: k = 0.7f; picture = 7; break;
      case EffectKind::MultiplierMark6: k = 0.8f; picture = 8; break;
      // Continues the slot loop, so k and picture are set whenever the drawing below is reached.
      default: continue;
    }
    const int age = ++g.effectAge[i];
    drawEffectQuad(scaledTurnedAt(k, k, 0.5f, 0.0f, false, g.effectX[i], g.effectY[i], g.effectZ[i]),
                   g.texScreen[picture]);
    if (age >= 50) g.effectKind[i] = 0;
  }
}
