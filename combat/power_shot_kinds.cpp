// The power shot's objects: ship 2's homing lasers (100 to 132), ship 1's
// beams (200 to 210) and ship 3's orbs (300 to 303). While they live they
// hold leftWeaponActive / rightWeaponActive at 1; the power shot ends when
// both are 0 again.
#include <cmath>

#include "combat/combat.h"
#include "combat/player_shots.h"
#include "core/game_state.h"
#include "core/math.h"
#include "render/render.h"

using namespace platform;

namespace {

bool shipDestroyed() { return g.playerState == PlayerState::Destroyed; }

// Only the named sides are written, so a one-sided weapon leaves the other flag alone. Handlers
// set 1 early on every frame and overwrite it with 0 later in the same call when they expire; the
// opposite order would leave the flag at 1 with the slot already free.
void setWeaponFlags(bool left, bool right, int value) {
  if (left) g.leftWeaponActive = value;
  if (right) g.rightWeaponActive = value;
}

void setHit(int i, int hitClass, int damage) {
  g.shotHitClass[i] = hitClass;
  g.shotDamage[i] = damage;
}

// One row per head kind. subSteps is both the number of moves the head makes in a frame and the
// number of trail pieces it lays.
struct LaserKind {
  int kind;
  int hitClass;
  int damage;
  float width;
  bool left, right;
  int searchKey;
  float besideX, besideY;  // the point beside the ship it returns to without a target
  int subSteps;
  int trailKind;
};
constexpr LaserKind kLasers[5] = {
    {100, 3, 35, 0.3f, true, false, TargetKey::LowestHp, -0.9f, -0.1f, 10, 102},
    {101, 4, 35, 0.3f, false, true, TargetKey::NearestToShip, 0.9f, -0.1f, 10, 103},
    {110, 3, 45, 1.0f, true, false, TargetKey::LowestHp, -0.9f, -0.1f, 10, 112},
    {111, 4, 45, 1.0f, false, true, TargetKey::NearestToShip, 0.9f, -0.1f, 10, 113},
    {130, 4, 120, 1.6f, true, true, TargetKey::LowestHp, 0.0f, -0.9f, 20, 132},
};

// An unlisted kind gets the row of kind 100, so the returned reference is valid for any input.
const LaserKind& laserKind(int kind) {
  for (const LaserKind& k : kLasers)
    if (k.kind == kind) return k;
  return kLasers[0];
}

// The head slows down the harder it has to turn.
float laserStep(float v, float d) {
  // d is an unsigned angle in degrees. With v = 1 the step is 0.1 at d = 0, just above 0.075
  // before 45, 0.0375 at 45, 0.015 at 90 and 0 at 180, so a head facing directly away turns on the
  // spot and the step never goes negative.
  if (d >= 90.0f) return (0.3f * v - d * v / 600.0f) * 0.1f;
  if (d >= 45.0f) return (0.5f * v - d * v / 360.0f) * 0.1f;
  return (v - d * v / 180.0f) * 0.1f;
}

}  // namespace

// Kinds 100, 101, 110, 111 and 130.
void laserHead(int i) {
  const int age = ++g.shotAge[i];
  const LaserKind& k = laserKind(g.shotKind[i]);
  g.shotLiveFlag[i] = 1;
  g.shotDamage[i] = k.damage;
  // Kind 130 holds its width up to age 210 and then loses 0.04 a frame: 1.6 - 40 x 0.04 reaches
  // about 0 at age 250, the frame it is freed. The other kinds are reset to their full width every
  // frame.
  if (k.kind != 130 || age <= 210) {
    g.shotHalfWidth[i] = k.width;
  } else {
    g.shotHalfWidth[i] -= 0.04f;
  }
  g.shotHitClass[i] = k.hitClass;
  setWeaponFlags(k.left, k.right, 1);

  float wantX, wantY;
  const int t = g.shotTarget[i];
  // The range test comes before the target index is used on the enemy arrays.
  if (g.shotHomingState[i] == 1 && t >= 0 && t < kEnemySlots) {
    wantX = g.enemyX[t];
    wantY = g.enemyY[t];
    // A lost target is still steered for this frame; the search resumes next frame.
    if (g.enemyType[t] == 0 || g.enemyHittable[t] == 0) g.shotHomingState[i] = 0;
  } else {
    // The state is cleared before the search because a successful search sets it to 1; clearing
    // afterwards would throw the new target away. This frame still steers for the point beside the
    // ship, and the target is followed from the next one.
    g.shotHomingState[i] = 0;
    searchTarget(i, k.searchKey, false);
    wantX = g.playerX + k.besideX;
    wantY = g.playerY + k.besideY;
  }
  // Measured once per frame. The sub-steps below change the heading but all use this angle, so
  // they share one step length.
  const float d =
      computeShotTurnDelta(i, headingTo(g.shotX[i], g.shotY[i], wantX, wantY));

  const float trailZ = k.kind == 130 ? g.shotZ[i] - 0.01f : g.shotZ[i];
  const float v = g.shotSpeed[i];
  for (int s = 0; s < k.subSteps; ++s) {
    // The piece is laid before the move, so the first one sits where the head stopped last frame
    // and the trail has no gap. Kind 130 lays 20 pieces a frame that live 20 frames each, about
    // 400 of the 500 spawn slots, so raising either number can fill the table.
    spawnPlayerShot(g.shotX[i], g.shotY[i], trailZ, g.shotHeading[i], 0.0f, k.trailKind);
    g.shotHeading[i] = turnTowardPoint(g.shotX[i], g.shotY[i], g.shotHeading[i], wantX, wantY, 2.0f);
    moveByHeading(g.shotHeading[i], laserStep(v, d), &g.shotX[i], &g.shotY[i]);
  }

  if (age >= 250 || shipDestroyed()) {
    g.shotKind[i] = 0;
    setWeaponFlags(k.left, k.right, 0);
  }

  const float x = g.shotX[i], y = g.shotY[i], z = g.shotZ[i];
  if (k.kind == 130) {
    const float w = g.shotHalfWidth[i];
    drawShotQuad(shotScaleTurnMove(w, w, 0.0f, static_cast<float>(age) * 10.0f, x, y, z),
                 shotPicture(3));
  } else {
    // The tip is drawn at a fixed size, so changing a row's width alters the hit size of these
    // kinds but not their picture.
    const float sx = k.kind <= 101 ? 0.2f : 0.3f;
    drawShotQuad(shotScaleTurnMove(sx, 0.6f, 0.0f, g.shotHeading[i], x, y, z), &g.texLaserTip);
  }
}

// Kinds 102, 103, 112, 113 and 132: they stay where the head laid them.
void laserTrail(int i) {
  const int age = ++g.shotAge[i];
  const int kind = g.shotKind[i];
  g.shotLiveFlag[i] = 1;
  int lifetime;
  float startWidth, shrink;
  // In each row lifetime x shrink equals startWidth, as in 20 x 0.015 = 0.3, so a piece narrows to
  // nothing just as it is freed. Change the three together, or pieces vanish early or reach a
  // negative width.
  switch (kind) {
    case 102: setHit(i, 3, 35); lifetime = 10; startWidth = 0.2f; shrink = 0.02f; break;
    case 103: setHit(i, 4, 35); lifetime = 10; startWidth = 0.2f; shrink = 0.02f; break;
    case 112: setHit(i, 3, 45); lifetime = 20; startWidth = 0.3f; shrink = 0.015f; break;
    case 113: setHit(i, 4, 45); lifetime = 20; startWidth = 0.3f; shrink = 0.015f; break;
    default: setHit(i, 4, 120); lifetime = 20; startWidth = 0.4f; shrink = 0.02f; break;
  }
  // The start width is set and then shrunk in the same frame, so kind 102 is first drawn at 0.18,
  // not 0.2.
  if (age == 1) g.shotTrailWidth[i] = startWidth;
  g.shotTrailWidth[i] -= shrink;
  // Collide with the size it is drawn at, not whatever the slot held before.
  g.shotHalfWidth[i] = g.shotTrailWidth[i];
  g.shotHalfHeight[i] = 0.1f;
  if (age >= lifetime || shipDestroyed()) g.shotKind[i] = 0;
  drawShotQuad(shotScaleTurnMove(g.shotTrailWidth[i], 0.1f, 0.0f, g.shotHeading[i], g.shotX[i],
                                 g.shotY[i], g.shotZ[i] - static_cast<float>(age) * 0.000001f),
               &g.texLaser);
}

// Kinds 200, 201: a 20-unit beam standing on the ship.
void twinBeam(int i) {
  const int age = ++g.shotAge[i];
  const bool left = g.shotKind[i] == 200;
  g.shotLiveFlag[i] = 1;
  g.shotDamage[i] = 50;
  g.shotHalfWidth[i] = 0.1f;
  g.shotX[i] = g.playerX + (left ? -0.5f : 0.5f);
  g.shotY[i] = g.playerY;
  g.shotZ[i] = g.playerZ;
  g.shotHeading[i] = 0.0f;
  g.shotHitClass[i] = left ? 5 : 6;
  setWeaponFlags(left, !left, 1);
  if (age >= 300 || shipDestroyed()) {
    g.shotKind[i] = 0;
    setWeaponFlags(left, !left, 0);
  }

  // Up to age 260 the alpha swings between 180 and 255 in a 31-frame cycle. After that the low
  // byte of a falling negative number makes the fade: age 261 gives -1543, whose low byte is 249,
  // and each frame takes off 6 until age 300 gives 15.
  const int alpha = age <= 260 ? 255 - 5 * std::abs(age % 31 - 15) : (23 - 6 * age) & 0xFF;
  const uint32_t colour = static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
  QuadVertex corners[4];
  // The corners run from y = 0 to 2 instead of -1 to 1, so scaling by 10 puts the foot of the beam
  // on the ship and its top 20 units above.
  setVertex(&corners[0], -1.0f, 2.0f, 0.0f, colour, 1.0f, 0.0f);
  setVertex(&corners[1], 1.0f, 2.0f, 0.0f, colour, 0.0f, 0.0f);
  setVertex(&corners[2], 1.0f, 0.0f, 0.0f, colour, 0.0f, 1.0f);
  setVertex(&corners[3], -1.0f, 0.0f, 0.0f, colour, 1.0f, 1.0f);
  const float x = g.shotX[i], y = g.shotY[i], z = g.shotZ[i];
  drawShotVertices(shotScaleTurnMove(g.shotHalfWidth[i], 10.0f, 0.5f, 0.0f, x, y, z), &g.texLaser,
                   corners);

  const float glow = 0.3f + 0.1f * static_cast<float>(g.powerShotFrames % 2);
  setAdditiveBlend();
  drawShotQuad(shotScaleMove(glow, glow, 0.0f, x, y, z - static_cast<float>(age) * 0.000001f),
               shotPicture(2));
  // The blend mode stays set on the device, so it must be put back before the next slot draws.
  setNormalBlend();
}

// Kinds 202, 203: run after the main loop, under additive blending.
void beamHead(int i) {
  const int age = ++g.shotAge[i];
  const bool left = g.shotKind[i] == 202;
  g.shotLiveFlag[i] = 1;
  g.shotDamage[i] = 70;
  // The width holds at 0.2 through power-shot frame 250, then loses 0.004 a frame and reaches
  // about 0 at frame 300.
  if (g.powerShotFrames <= 250) {
    g.shotHalfWidth[i] = 0.2f;
  } else {
    g.shotHalfWidth[i] -= 0.004f;
  }
  g.shotHitClass[i] = left ? 5 : 6;
  setWeaponFlags(left, !left, 1);
  // The streak's heading argument carries its width. pulse runs from 0.24 to 0 and back over 40
  // frames, so at a half width of 0.2 the streaks vary between 0.2 and 0.44. Spawning stops at
  // frame 300, from which beamStreak frees its slots.
  if (g.powerShotFrames <= 299) {
    const float pulse = static_cast<float>(std::abs(age % 40 - 20)) * 0.012f;
    spawnPlayerShot(g.playerX, 0.0f, 0.0f, g.shotHalfWidth[i] + 0.24f - pulse, 1.2f,
                    left ? 205 : 206);
  }
  g.shotX[i] = g.playerX + (left ? -0.6f : 0.6f);
  g.shotY[i] = g.playerY;
  g.shotZ[i] = g.playerZ;
  g.shotHeading[i] = 0.0f;
  if (age >= 300 || shipDestroyed()) {
    g.shotKind[i] = 0;
    setWeaponFlags(left, !left, 0);
  }
  const float glow = 0.5f + 0.2f * static_cast<float>(g.powerShotFrames % 2);
  setAdditiveBlend();
  drawShotQuad(shotScaleMove(glow, glow, 0.0f, g.shotX[i], g.shotY[i], 0.01f), shotPicture(2));
  setNormalBlend();
}

// Kinds 205, 206: shotY is the height above the ship, shotHeading the width.
void beamStreak(int i) {
  ++g.shotAge[i];
  const bool left = g.shotKind[i] == 205;
  g.shotLiveFlag[i] = 1;
  // A streak carries no damage of its own; the 70 is on the head.
  setHit(i, 0, 0);
  g.shotHalfHeight[i] = 1.2f;
  g.shotHalfWidth[i] = g.shotHeading[i];
  // beamHead spawns streaks at height 0 with speed 1.2, so one passes 20 on its 17th frame (20.4).
  // Each is 2.4 tall and they are laid 1.2 apart, so neighbours overlap into an unbroken beam.
  g.shotY[i] += g.shotSpeed[i];
  g.shotX[i] = g.playerX + (left ? -0.6f : 0.6f);
  if (g.powerShotFrames >= 300 || g.shotY[i] >= 20.0f) g.shotKind[i] = 0;
  drawShotQuad(shotScaleTurnMove(g.shotHalfWidth[i], 1.2f, 0.5f, g.shotHeading[i], g.shotX[i],
                                 g.playerY + g.shotY[i], g.playerZ),
               shotPicture(9));
}

// Kind 204, in slot 500: the aura around the ship that feeds the pieces.
void centreBeam(int i) {
  const int age = ++g.shotAge[i];
  g.shotLiveFlag[i] = 1;
  setHit(i, 3, 170);
  g.shotHalfHeight[i] = 3.0f;
  // The half width climbs from 2.0 to 2.95 and drops back every 20 frames. It stands at 2.5 at age
  // 250 and then loses 0.04 a frame, ending near 0.5 at age 300.
  if (age <= 250) {
    g.shotHalfWidth[i] = 2.0f + 0.05f * static_cast<float>(age % 20);
  } else {
    g.shotHalfWidth[i] -= 0.04f;
  }
  g.shotX[i] = g.playerX;
  g.shotY[i] = g.playerY;
  g.shotZ[i] = g.playerZ;
  g.leftWeaponActive = 1;
  if (age >= 300 || shipDestroyed()) {
    g.shotKind[i] = 0;
    g.leftWeaponActive = 0;
  }
  if (g.powerShotFrames <= 298) {
    // The start width falls by 0.016 a frame after age 250, from 0.8 towards 0 at age 300, which
    // narrows the foot of the beam as it ends. The kind cycles through 207 to 210 to change the
    // picture.
    const float width = age <= 250 ? 0.8f : 0.8f - static_cast<float>(age - 250) * 0.016f;
    spawnPlayerShot(g.playerX, -1.0f, 0.0f, width, 1.2f, 207 + age % 4);
  }
  drawShotQuad(shotScaleMove(g.shotHalfWidth[i], 3.0f, 0.5f, g.shotX[i], g.shotY[i] - 0.5f,
                             g.shotZ[i] + 0.01f),
               shotPicture(age % 4 <= 1 ? 7 : 8));
}

// Kinds 207 to 210: shotY is the height above the ship; shotHeading the start width.
void centreBeamPiece(int i) {
  const int age = ++g.shotAge[i];
  const int kind = g.shotKind[i];
  g.shotLiveFlag[i] = 1;
  setHit(i, 3, 170);
  g.shotHalfHeight[i] = 0.6f;
  // The width is copied only once because the growth below builds up in shotHalfWidth.
  if (age == 1) g.shotHalfWidth[i] = g.shotHeading[i];
  // A piece starts at height -1 and rises 1.2 a frame, so it lives 18 frames. Laid at 0.8 early in
  // the shot, it grows to about 2.6, inside the 3.0 limit.
  if (g.powerShotFrames <= 250) {
    if (g.powerShotActive == 1 && g.shotHalfWidth[i] <= 3.0f) g.shotHalfWidth[i] += 0.1f;
  } else {
    // Growth fades from 0.098 at frame 251 to about 0 at frame 300. Negative values are skipped,
    // so a piece never shrinks.
    const float growth = 0.1f - static_cast<float>(g.powerShotFrames - 250) * 0.002f;
    if (growth >= 0.0f) g.shotHalfWidth[i] += growth;
  }
  g.shotY[i] += g.shotSpeed[i];
  g.shotX[i] = g.playerX;
  if (g.shotY[i] >= 20.0f) g.shotKind[i] = 0;
  drawShotQuad(shotScaleTurnMove(g.shotHalfWidth[i], 0.6f, 0.5f, g.shotHeading[i], g.shotX[i],
                                 g.playerY + g.shotY[i], g.playerZ),
               shotPicture(3 + (kind - 207)));
}

// Kinds 300 to 303: launched for 8 frames, then parked as the weapon itself.
void orb(int i) {
  const int age = ++g.shotAge[i];
  const int kind = g.shotKind[i];
  g.shotLiveFlag[i] = 1;
  g.leftWeaponActive = 1;
  float drawScale;
  if (age <= 8) {
    setHit(i, 0, 0);
    const float launch = kind <= 301 ? 0.5f : kind == 302 ? 1.0f : 1.5f;
    g.shotHalfWidth[i] = launch;
    g.shotHalfHeight[i] = launch;
    // Kind 303 is launched along heading 0 whatever heading it was spawned with.
    const float a = kind == 303 ? 0.0f : g.shotHeading[i];
    // Each axis stops by itself once it reaches its limit while the other goes on. The test comes
    // before the move, so the last step can carry the orb a little past 8.1 or 7.6.
    if (g.shotX[i] > -8.1f && g.shotX[i] < 8.1f) g.shotX[i] += headingX(a, g.shotSpeed[i]);
    if (g.shotY[i] > -7.6f && g.shotY[i] < 7.6f) g.shotY[i] += headingY(a, g.shotSpeed[i]);
    drawScale = launch;
  } else {
    // From age 9 the orb stays put and takes its damage and full hit size. drawScale 0 collapses
    // its own quad, leaving the spawned effects as the visible part.
    switch (kind) {
      case 300:
      case 301:
        setHit(i, kind == 300 ? 3 : 4, 85);
        g.shotHalfWidth[i] = 3.0f;
        g.shotHalfHeight[i] = 3.0f;
        if (age % 20 <= 10)
          spawnEffect(EffectKind::OrbRing, 1.5f, g.shotX[i], g.shotY[i], g.shotZ[i]);
        break;
      case 302:
        setHit(i, 7, 200);
        g.shotHalfWidth[i] = 3.0f;
        g.shotHalfHeight[i] = 2.0f;
        if (age % 20 <= 10)
          spawnEffect(EffectKind::OrbRingWide, 1.5f, g.shotX[i], g.shotY[i], g.shotZ[i]);
        break;
      default:
        setHit(i, 4, 300);
        g.shotHalfWidth[i] = 6.0f;
        g.shotHalfHeight[i] = 6.0f;
        // Spawned once, on the first parked frame, while the other kinds add a ring on 11 of every
        // 20 frames.
        if (age == 9)
          spawnEffectSpin(EffectKind::Spinner, 1.5f, g.shotX[i], g.shotY[i], g.shotZ[i], 45.0f,
                          0.0f);
        break;
    }
    drawScale = 0.0f;
  }
  // Kind 303 ends by the power shot's own frame count and the others by their age, so a late spawn
  // shortens only a 303.
  const bool expired = kind == 303 ? g.powerShotFrames >= 150 : age >= 150;
  if (expired || shipDestroyed()) {
    g.shotKind[i] = 0;
    g.leftWeaponActive = 0;
  }
  const float x = g.shotX[i], y = g.shotY[i], z = g.shotZ[i];
  if (kind == 303) {
    setAdditiveBlend();
    drawShotQuad(shotScaleTurnMove(drawScale, drawScale, 0.5f, static_cast<float>(age) * 20.0f, x,
                                   y, z),
                 shotPicture(5));
    setNormalBlend();
  } else {
    drawShotQuad(shotScaleTurnMove(drawScale, drawScale, 0.5f, g.shotHeading[i], x, y, z),
                 shotPicture(5));
  }
}
