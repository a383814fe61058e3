// The mesh pass over the enemy-bullet table: energy orbs, the beam ball, the
// blasts, the last boss's emitter and burst balls, the ring bomb and the
// bomb's own blast.
#include <cmath>

#include "combat/combat.h"
#include "combat/enemy_bullets.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"
#include "render/mesh.h"

using namespace platform;

namespace {

// Scaling(s) x RotationX(rx) x RotationY(ry) x RotationZ(rz) x Translation,
// in the given order of the three turns (degrees).
enum class TurnOrder { XYZ, YXZ };

// The angles follow the order argument: with XYZ, first turns about x and second about y; with
// YXZ, first turns about y and second about x, while third is about z in both. The scale is the
// first factor, so it acts in the model's own axes, and the translation comes last, so the turns
// spin the model in place instead of swinging it round the origin.
void drawModel(const MeshRecord& model, float s, TurnOrder order, float first, float second,
               float third, float x, float y, float z) {
  Matrix world, m;
  matrixScaling(&world, s, s, s);
  if (order == TurnOrder::XYZ) {
    matrixRotationX(&m, first * kDegToRad);
    matrixMultiply(&world, &world, &m);
    matrixRotationY(&m, second * kDegToRad);
  } else {
    matrixRotationY(&m, first * kDegToRad);
    matrixMultiply(&world, &world, &m);
    matrixRotationX(&m, second * kDegToRad);
  }
  // m still holds the second turn of whichever branch ran.
  matrixMultiply(&world, &world, &m);
  matrixRotationZ(&m, third * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&world, &world, &m);
  g.d3dDevice->setTransform(D3DTS_WORLD, world);
  renderMesh(model);
}

// Only a type change; no unit is converted, so the argument is already in degrees or is a plain
// count.
float deg(int value) { return static_cast<float>(value); }

// The limit widens with the scale s, so a large orb is kept until it is well past the edge: at s =
// 2 it counts as outside from x = 12, not 10.
bool outsideOrbBounds(const BulletWork& w, float s) {
  return w.x >= 10.0f + s || w.x <= -10.0f - s || w.y >= 10.0f + s || w.y <= -10.0f - s;
}

// A fixed limit for entries that do not need a margin for their scale.
bool outsideEmitterBounds(const BulletWork& w) {
  return w.x >= 9.0f || w.x <= -9.0f || w.y >= 9.0f || w.y <= -9.0f;
}

// Drawn at z = 0 whatever w.z holds.
void drawOrb(const BulletWork& w, float s) {
  const float a = deg(w.age);
  drawModel(g.meshParticle, s, TurnOrder::XYZ, a * 50.0f, a * 75.0f, a * 100.0f, w.x, w.y, 0.0f);
}

// The emitters, the burst ball and the ring bomb share one look.
void drawBall(const BulletWork& w) {
  // Wrapping the age does not make the spin jump, because each rate below is a whole number of
  // degrees per frame and 360 frames therefore make whole turns. Slot 7 turns 20, 10 and 10
  // degrees a frame about x, y and z; a slot divisible by 5 has no x turn, and one divisible by 3
  // no y turn.
  const int a = w.age % 360;
  drawModel(g.meshBullet, 1.5f, TurnOrder::XYZ, deg(a * (w.slot % 5) * 10),
            deg(a * (w.slot % 3) * 10), deg(a * 10), w.x, w.y, w.z);
}

// The blasts turn each axis at a rate picked by the entry's slot.
void drawBlast(const MeshRecord& model, const BulletWork& w, float s, int step, float z) {
  // The + 1 in each rate keeps all three axes turning. With step 10, slot 7 turns 20 degrees a
  // frame about y, 30 about x and 20 about z.
  const int a = w.age % 360;
  drawModel(model, s, TurnOrder::YXZ, deg(a * ((w.slot % 3) + 1) * step),
            deg(a * ((w.slot % 5) + 1) * step), deg(a * ((w.slot % 2) + 1) * step), w.x, w.y, z);
}

// Grows in place, then homes, then flies straight while shrinking. With p[0] = 10, p[1] = 2 and
// p[3] = 30 the rate is 0.2: ages 1 to 10 bring p[9] to 2, ages 11 to 40 turn toward the ship, and
// ages 41 to 50 take the scale back to 0, where the entry is freed.
void homingOrb(int entry) {
  BulletWork w = beginBullet(entry, true);
  const float growFrames = w.p[0], fullSize = w.p[1], homingFrames = w.p[3];
  // No growth frames: the orb never grows, and must not shrink by infinity.
  const float rate = growFrames != 0.0f ? fullSize / growFrames : 0.0f;
  if (w.age == 1) w.p[9] = 0.0f;
  if (w.age <= growFrames) {
    w.p[9] += rate;
  } else {
    if (w.age <= growFrames + homingFrames)
      w.heading = turnTowardPoint(w.x, w.y, w.heading, g.playerX, g.playerY, w.p[2]);
    moveByHeading(w.heading, w.speed, &w.x, &w.y);
  }
  if (w.age > growFrames + homingFrames) {
    w.p[9] -= rate;
    // Reached, not hit exactly: with fractional parameters the age never
    // equals the end, and the orb would shrink on through zero.
    if (w.age >= 2.0f * growFrames + homingFrames) freeBullet(w, true);
  }
  const float s = w.p[9];
  if (outsideOrbBounds(w, s)) freeBullet(w, true);
  drawOrb(w, s);
  testBulletVsPlayer(w, 0.7f * s);
}

// The scale is fixed at age 1 from p[0]. The two kinds differ only in the size passed to the
// player test: at scale 1 it is 0.9 for OrbShot and 0.5 for SoftOrbShot.
void orbShot(int entry, int kind) {
  BulletWork w = beginBullet(entry, true);
  if (w.age == 1) w.p[9] = w.p[0];
  moveByHeading(w.heading, w.speed, &w.x, &w.y);
  const float s = w.p[9];
  if (outsideOrbBounds(w, s)) freeBullet(w, true);
  drawOrb(w, s);
  testBulletVsPlayer(w, (kind == BulletKind::OrbShot ? 0.9f : 0.5f) * s);
}

// Size and hit size are read from the shared g.beamWidth on each frame, so changing the beam's
// width also changes a ball already in flight. The bounds test comes before the move and so judges
// the position the ball arrived with.
void beamBall(int entry) {
  BulletWork w = beginBullet(entry, true);
  if (outsideEmitterBounds(w)) freeBullet(w, false);
  velocityMotion(w);
  const float s = g.beamWidth;
  drawModel(g.meshBullet, s, TurnOrder::XYZ, 0.0f, 0.0f, deg((w.age % 360) * 10), w.x, w.y, w.z);
  testBulletVsPlayer(w, 0.5f * s);
}

// p[1] is the peak and p[0] the current scale. Forty steps of 0.025 add exactly one peak by age
// 40, the size holds until 59, and six steps from 60 to 65 take off 0.45 of the peak, so the blast
// ends at a little over half size.
void blast(int entry) {
  BulletWork w = beginBullet(entry, true);
  const float peak = w.p[1];
  if (w.age == 1) w.p[0] = 0.01f;
  if (w.age >= 1 && w.age <= 40) w.p[0] += 0.025f * peak;
  if (w.age >= 60) w.p[0] -= 0.075f * peak;
  const float s = w.p[0];
  if (w.age >= 65) freeBullet(w, true);
  drawBlast(g.meshExplosion2, w, s, 10, w.z);
  testBulletVsPlayer(w, 0.8f * s);
}

// Ten steps of 0.1 reach full size at age 10, it holds to 29, and twenty steps of 0.05 have
// brought it back to 0.01 by age 49. Since z carries the scale here, the model is drawn at depth
// 0.
void smallBlast(int entry) {
  BulletWork w = beginBullet(entry, true);
  // Size in the heading, current scale in z.
  const float size = w.heading;
  if (w.age == 1) w.z = 0.01f;
  if (w.age >= 1 && w.age <= 10) w.z += 0.1f * size;
  if (w.age >= 30) w.z -= 0.05f * size;
  const float s = w.z;
  if (w.age >= 50) freeBullet(w, false);
  drawBlast(g.meshExplosion2, w, s, 10, 0.0f);
  testBulletVsPlayer(w, 0.8f * s);
}

void ringEmitter(int entry) {
  BulletWork w = beginBullet(entry, true);
  if (outsideEmitterBounds(w)) freeBullet(w, false);
  // The slot number offsets the 50-frame cycle, so emitters of equal age in neighbouring slots
  // fire on different frames: slot 7 fires at ages 7, 57, 107.
  if (w.age % 50 == w.slot % 50) {
    const int draw = rand15();
    // Integer division makes this a coin toss: draws from 0 to 16383 give 0, and higher ones take
    // the other pattern.
    const int r = draw * 2 / 32767;
    if (r == 0) {
      // Together the two calls cover the circle in steps of 30 degrees; headings 0 and 180 each
      // get two pellets. The next loop adds 15, 45, 345 and 315, which makes the ring denser
      // around heading 0.
      for (int i = 0; i <= 6; ++i) {
        spawnEnemyBullet(w.x, w.y, w.z, deg(30 * i), 0.02f, BulletKind::Pellet);
        spawnEnemyBullet(w.x, w.y, w.z, deg(30 * i + 180), 0.02f, BulletKind::Pellet);
      }
      for (int i = 0; i <= 1; ++i) {
        spawnEnemyBullet(w.x, w.y, w.z, deg(30 * i + 15), 0.02f, BulletKind::Pellet);
        spawnEnemyBullet(w.x, w.y, w.z, deg(345 - 30 * i), 0.02f, BulletKind::Pellet);
      }
    } else {
      // The same ring shifted by 15 degrees, with the headings next to 0 and 180 doubled. The loop
      // after it fills in 0, 30 and 330.
      for (int i = 0; i <= 7; ++i) {
        spawnEnemyBullet(w.x, w.y, w.z, deg(195 - 30 * i), 0.02f, BulletKind::SpinningBullet);
        spawnEnemyBullet(w.x, w.y, w.z, deg(165 + 30 * i), 0.02f, BulletKind::SpinningBullet);
      }
      for (int i = 0; i <= 1; ++i) {
        spawnEnemyBullet(w.x, w.y, w.z, deg(30 * i), 0.02f, BulletKind::SpinningBullet);
        spawnEnemyBullet(w.x, w.y, w.z, deg(360 - 30 * i), 0.02f, BulletKind::SpinningBullet);
      }
    }
  }
  velocityMotion(w);
  drawBall(w);
  testBulletVsPlayer(w, 1.0f);
}

// There is no bounds test, so the ball lasts until age 60 wherever it is.
void burstBall(int entry) {
  BulletWork w = beginBullet(entry, true);
  if (w.age == 60) {
    freeBullet(w, false);
    // Slot and bank turn the whole ring, so several balls do not burst in the same directions.
    // Forty steps of 9 degrees close the circle, and the five speeds from 0.03 to 0.07 repeat
    // every 45 degrees. The sign of x decides which way round the speeds follow each other.
    const int base = w.slot + w.bank;
    for (int i = 0; i < 40; ++i) {
      const float speed = 0.03f + 0.01f * deg(i % 5);
      const float heading = w.x >= 0.0f ? deg(base - 9 * i) : deg(base + 9 * i);
      spawnEnemyBullet(w.x, w.y, w.z, heading, speed, BulletKind::BigBullet);
    }
  }
  velocityMotion(w);
  drawBall(w);
  testBulletVsPlayer(w, 1.0f);
}

void fanEmitter(int entry) {
  BulletWork w = beginBullet(entry, true);
  if (outsideEmitterBounds(w)) freeBullet(w, false);
  if (w.age % 3 == 0) {
    // Aimed at a point on the centre line that rises 0.1 per frame.
    const float h = headingTo(w.x, w.y, 0.0f, deg(w.age) * 0.1f - 8.0f);
    // The four darts are 30 degrees apart and straddle h, so none flies along the aimed line
    // itself. At age 30 the aim point is (0, -5).
    spawnEnemyBullet(w.x, w.y, w.z, h + 45.0f, 0.02f, BulletKind::DartA);
    spawnEnemyBullet(w.x, w.y, w.z, h + 15.0f, 0.02f, BulletKind::DartA);
    spawnEnemyBullet(w.x, w.y, w.z, h - 15.0f, 0.02f, BulletKind::DartA);
    spawnEnemyBullet(w.x, w.y, w.z, h - 45.0f, 0.02f, BulletKind::DartA);
  }
  velocityMotion(w);
  drawBall(w);
  testBulletVsPlayer(w, 1.0f);
}

// p[0] is the age at which braking starts and p[1] the age of the burst. With 60, 100 and a start
// speed of 0.04, each frame takes off 0.001 and the bomb has come to rest after age 99.
void ringBomb(int entry) {
  BulletWork w = beginBullet(entry, true);
  const float slowFrom = w.p[0], burstAt = w.p[1];
  if (w.age == 1) w.p[9] = w.speed;
  if (w.age >= slowFrom) {
    // Slowing and bursting on one frame: stop rather than divide by zero.
    const float span = burstAt - slowFrom;
    w.speed -= span != 0.0f ? w.p[9] / span : w.p[9];
  }
  if (w.age >= burstAt) {
    freeBullet(w, true);
    const int n = 40 + 10 * g.difficulty;
    for (int i = 0; i < n; ++i) {
      // Multiplying before dividing keeps the rounding error under one degree instead of letting
      // it add up: with n = 50 the headings run 0, -7, -14, -21, -28, -36.
      const float heading = deg(-360 * i / n);
      const float speed = 0.02f + 0.01f * deg(i % 5);
      spawnEnemyBullet(w.x, w.y, w.z, heading, speed, BulletKind::BigBullet);
    }
  }
  moveByHeading(w.heading, w.speed, &w.x, &w.y);
  // Only x is held, so a bomb that reaches a side slides along it.
  if (w.x < -7.0f) w.x = -7.0f;
  if (w.x > 7.0f) w.x = 7.0f;
  drawBall(w);
  testBulletVsPlayer(w, 1.0f);
}

// The scale is 0.10 at age 1 and 1.81 at age 20, when the entry is freed. This one ends in
// storeBullet instead of the player test, so the ship is not tested against it here.
void bombBlast(int entry) {
  BulletWork w = beginBullet(entry, true);
  // The speed field holds the scale.
  if (w.age == 1) w.speed = 0.01f;
  w.speed += 0.09f;
  const float s = w.speed;
  if (w.age >= 20) freeBullet(w, false);
  drawBlast(g.meshExplosion1, w, s, 5, w.z);
  storeBullet(w);
}

}  // namespace

// Each entry is moved, drawn and tested in one go by the handler for its kind. Kinds without a
// case, such as Pellet, are neither moved nor drawn by this pass. Lighting is on only for the
// length of the loop.
void updateDrawMeshBullets() {
  g.d3dDevice->setRenderState(D3DRS_LIGHTING, 1);
  for (int i = 0; i < kBulletSlots; ++i) {
    // Read when the loop reaches the slot, so a change made by an earlier slot's handler already
    // counts in this frame.
    const int kind = g.bulletKind[i];
    switch (kind) {
      case BulletKind::HomingOrb: homingOrb(i); break;
      case BulletKind::OrbShot:
      case BulletKind::SoftOrbShot: orbShot(i, kind); break;
      case BulletKind::BeamBall: beamBall(i); break;
      case BulletKind::Blast: blast(i); break;
      case BulletKind::SmallBlast: smallBlast(i); break;
      case BulletKind::RingEmitter: ringEmitter(i); break;
      case BulletKind::BurstBall: burstBall(i); break;
      case BulletKind::FanEmitter: fanEmitter(i); break;
      case BulletKind::RingBomb: ringBomb(i); break;
      case BulletKind::BombBlast: bombBlast(i); break;
      default: break;
    }
  }
  g.d3dDevice->setRenderState(D3DRS_LIGHTING, 0);
}
