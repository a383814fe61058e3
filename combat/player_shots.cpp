/*
 * Keeps the player's shots in parallel arrays indexed by slot, where kind 0 means the slot is
 * free. Spawners fill a slot, and the per-frame pass then hands each slot to the routine for its
 * kind. Homing shots can use the target search and turn measure here, which leave their results in
 * the shot arrays and shared globals. The drawing helpers rely on the vertex format and blending
 * that the pass sets before it runs the shots. A second sweep, chosen by the selected ship, draws
 * some kinds on top of the rest.
 */
#include "combat/player_shots.h"

#include <cmath>
#include <cstdint>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"
#include "render/render.h"

using namespace platform;

namespace {

// Only the first kShotSpawnSlots entries are searched; setPlayerShot can also write to the slots
// beyond them.
int freeShotSlot() {
  for (int i = 0; i < kShotSpawnSlots; ++i)
    if (g.shotKind[i] == 0) return i;
  return kShotTableFull;
}

// Target, homing state and live flag are not reset, so a reused slot keeps the previous shot's
// values.
void writeShot(int slot, float x, float y, float z, float heading, float speed, int kind) {
  g.shotX[slot] = x;
  g.shotY[slot] = y;
  g.shotZ[slot] = z;
  g.shotHeading[slot] = heading;
  g.shotSpeed[slot] = speed;
  g.shotKind[slot] = kind;
  g.shotAge[slot] = 0;
}

// Kinds that belong to a late sweep, such as 130 or 202, fall to the default here and are not run
// twice.
void runMainKind(int i) {
  switch (g.shotKind[i]) {
    case 0: g.shotLiveFlag[i] = 0; break;
    case 1: case 4: case 7: wideShot(i); break;
    case 2: case 5: case 8: case 10: narrowShot(i); break;
    case 3: case 6: case 9: spinningShot(i); break;
    case 20: case 21: case 22: shipLockedShot(i); break;
    case 29: longShot(i); break;
    case 31: case 32: case 33: case 34: case 35: case 36: spiralShot(i); break;
    case 40: case 41: case 42: case 49: waveShot(i); break;
    case 51: case 52: homingNeedle(i); break;
    case 53: case 54: case 55: case 56: case 57: case 58:
    case 59: case 60: case 61: case 62: case 63: case 64: homingPair(i); break;
    case 100: case 101: case 110: case 111: laserHead(i); break;
    case 102: case 103: case 112: case 113: case 132: laserTrail(i); break;
    case 200: case 201: twinBeam(i); break;
    case 205: case 206: beamStreak(i); break;
    case 300: case 301: case 302: case 303: orb(i); break;
    default: break;
  }
}

// Ship 1's beams, drawn over everything else under additive blending.
void runShip1LateKind(int i) {
  switch (g.shotKind[i]) {
    case 202: case 203: beamHead(i); break;
    case 204: centreBeam(i); break;
    case 207: case 208: case 209: case 210: centreBeamPiece(i); break;
    default: break;
  }
}

// Kinds 23 to 25 share their routine with 20 to 22 and differ in coming later, above the shots of
// the main sweep.
void runShip2LateKind(int i) {
  switch (g.shotKind[i]) {
    case 23: case 24: case 25: shipLockedShot(i); break;
    case 130: laserHead(i); break;
    default: break;
  }
}

bool candidate(int e) { return g.enemyType[e] >= 1 && g.enemyHittable[e] >= 1; }

int searchKey(int key, int e) {
  if (key == TargetKey::NearestToShip) {
    // The distance is the sum of the x and y gaps, measured from the ship and not from the shot.
    // Gaps of 3.5 and 2.75 give 6.25, cut to 6 and returned as 600, so enemies within the same
    // whole unit tie.
    const float span = std::fabs(g.enemyY[e] - g.playerY) + std::fabs(g.enemyX[e] - g.playerX);
    // A slot too far away (or at no position) scores the worst key instead
    // of wrapping round to a small one.
    const int32_t units = ftol(span);
    // Above this limit the multiplication by 100 would overflow.
    if (units < 0 || units > INT32_MAX / 100) return INT32_MAX;
    return units * 100;
  }
  return g.enemyHp[e];
}

}  // namespace

// ---- Spawners ---------------------------------------------------------------------------

int spawnPlayerShot(float x, float y, float z, float heading, float speed, int kind) {
  const int slot = freeShotSlot();
  if (slot == kShotTableFull) return slot;
  writeShot(slot, x, y, z, heading, speed, kind);
  return slot;
}

int spawnHomingShot(float x, float y, float z, float heading, float speed, int kind) {
  const int slot = freeShotSlot();
  if (slot == kShotTableFull) return slot;
  writeShot(slot, x, y, z, heading, speed, kind);
  // Clears a lock left by the slot's previous shot, so the new one starts without a target.
  g.shotHomingState[slot] = 0;
  return slot;
}

// Writes to a slot chosen by the caller and replaces whatever shot is there; an index outside the
// table is ignored.
void setPlayerShot(int slot, float x, float y, float z, float heading, float speed, int kind) {
  if (slot < 0 || slot >= kShotSlots) return;
  writeShot(slot, x, y, z, heading, speed, kind);
}

// ---- Target search and turn delta ------------------------------------------------------

int searchTarget(int slot, int key, bool aimAtBest) {
  const bool highest = key == TargetKey::HighestHp;
  // The starting value is also a threshold: with HighestHp an enemy at 0 is not picked, and
  // otherwise a key of 10000000 or more is not.
  int best = highest ? 0 : 10000000;
  int found = 0;
  for (int e = 0; e < kEnemySlots; ++e) {
    if (!candidate(e)) continue;
    const int value = searchKey(key, e);
    // Strict comparison, so on a tie the lower enemy slot wins.
    if (highest ? value > best : value < best) {
      best = value;
      found = 1;
      g.shotTarget[slot] = e;
      g.shotHomingState[slot] = 1;
      if (aimAtBest)
        g.shotHeading[slot] = headingTo(g.shotX[slot], g.shotY[slot], g.enemyX[e], g.enemyY[e]);
    }
  }
  g.targetSearchBest = best;
  return found;
}

// Gives the shorter angle between two headings from 0 to 360, without its direction: 350 and 10
// are 20 apart either way round. The caller has to work out which side to turn to.
float computeShotTurnDelta(int slot, float wanted) {
  const float h = g.shotHeading[slot];
  float d;
  if (h >= 0.0f && h < 180.0f) {
    d = wanted > h + 180.0f ? 360.0f - (wanted - h) : std::fabs(wanted - h);
  } else {
    d = wanted < h - 180.0f ? 360.0f - (h - wanted) : std::fabs(wanted - h);
  }
  g.shotTurnDelta = d;
  return d;
}

// ---- Drawing ------------------------------------------------------------------------------

Matrix shotScaleTurnMove(float sx, float sy, float sz, float degrees, float x, float y, float z) {
  Matrix world, m;
  matrixScaling(&world, sx, sy, sz);
  matrixRotationZ(&m, degrees * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&world, &world, &m);
  return world;
}

// Scaling after the turn stretches along the world axes, so in the same case the picture stays
// long along y.
Matrix shotTurnScaleMove(float degrees, float sx, float sy, float sz, float x, float y, float z) {
  Matrix world, m;
  matrixRotationZ(&world, degrees * kDegToRad);
  matrixScaling(&m, sx, sy, sz);
  matrixMultiply(&world, &world, &m);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&world, &world, &m);
  return world;
}

Matrix shotScaleMove(float sx, float sy, float sz, float x, float y, float z) {
  Matrix world, m;
  matrixScaling(&world, sx, sy, sz);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&world, &world, &m);
  return world;
}

// Returns the address of the table entry, or null for an index outside it; the draw helpers skip a
// null.
Texture* const* shotPicture(int index) {
  if (index < 0 || index >= static_cast<int>(sizeof(g.texPlayerShot) / sizeof(g.texPlayerShot[0])))
    return nullptr;
  return &g.texPlayerShot[index];
}

void drawShotQuad(const Matrix& world, Texture* const* picture) {
  if (picture == nullptr) return;
  Device* dev = g.d3dDevice;
  dev->setTransform(D3DTS_WORLD, world);
  dev->setTexture(0, *picture);
  dev->setStreamSource(0, g.quadVB, kQuadStride);
  dev->drawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

// corners must hold four vertices for the two-triangle fan. DrawPrimitiveUP leaves stream 0
// unbound, so drawShotQuad has to bind its buffer on each call.
void drawShotVertices(const Matrix& world, Texture* const* picture, const QuadVertex* corners) {
  if (picture == nullptr) return;
  Device* dev = g.d3dDevice;
  dev->setTransform(D3DTS_WORLD, world);
  dev->setTexture(0, *picture);
  dev->drawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, corners, kQuadStride);
}

// Colours are added at full strength and alpha is ignored. This stays in force until
// setNormalBlend is called.
void setAdditiveBlend() {
  g.d3dDevice->setRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
  g.d3dDevice->setRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

void setNormalBlend() {
  g.d3dDevice->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  g.d3dDevice->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// ---- The pass ------------------------------------------------------------------------------

void updateDrawPlayerShots() {
  g.d3dDevice->setRenderState(D3DRS_LIGHTING, 0);
  g.d3dDevice->setVertexShader(kQuadFvf);
  // The whole table is swept before any late kind is drawn, which puts the late kinds on top
  // whatever their slot.
  for (int i = 0; i < kShotSlots; ++i) runMainKind(i);
  switch (g.selectedShip) {
    case 1:
      setAdditiveBlend();
      for (int i = 0; i < kShotSlots; ++i) runShip1LateKind(i);
      // Restored so that later drawing does not inherit the additive blend.
      setNormalBlend();
      break;
    case 2:
      for (int i = 0; i < kShotSlots; ++i) runShip2LateKind(i);
      break;
    default:
      break;
  }
}
