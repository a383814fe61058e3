// The sprite pass over the enemy-bullet table: plain bullets, fuse shells and
// mines, comets and their debris, and the bomb's lasers.
#include <cmath>

#include "combat/combat.h"
#include "combat/enemy_bullets.h"
#include "combat/hit_tests.h"
#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"
#include "render/render.h"

using namespace platform;

namespace {

// The quad is scaled, then turned, then moved; turning it after the move would swing it around the
// origin. Lighting and the vertex format are not set here but once per pass by
// updateDrawSpriteBullets.
void drawSprite(Texture* texture, float sx, float sy, float sz, float turnDegrees, float x,
                float y, float z) {
  Matrix world, m;
  matrixScaling(&world, sx, sy, sz);
  matrixRotationZ(&m, turnDegrees * kDegToRad);
  matrixMultiply(&world, &world, &m);
  matrixTranslation(&m, x, y, z);
  matrixMultiply(&world, &world, &m);
  Device* dev = g.d3dDevice;
  dev->setTransform(D3DTS_WORLD, world);
  dev->setTexture(0, texture);
  dev->setStreamSource(0, g.quadVB, kQuadStride);
  dev->drawPrimitive(D3DPT_TRIANGLEFAN, 0, 2);
}

void drawSprite(const BulletWork& w, Texture* texture, float sx, float sy, float turnDegrees) {
  drawSprite(texture, sx, sy, 1.0f, turnDegrees, w.x, w.y, w.z);
}

// Reducing the age first keeps the product small without changing the angle, since 360 frames of
// whole degrees make whole turns: at 125 a frame, age 361 gives 125, the same direction as 45125.
float spin(int age, int degreesPerFrame) {
  return static_cast<float>((age % 360) * degreesPerFrame);
}

bool outsideMineBounds(const BulletWork& w) {
  return w.x >= 9.0f || w.x <= -9.0f || w.y >= 8.0f || w.y <= -8.0f;
}

// Tests a square, not a circle, with the edge included.
bool withinOnBothAxes(float x, float y, float cx, float cy, float reach) {
  return std::fabs(x - cx) <= reach && std::fabs(y - cy) <= reach;
}

// A shell or mine ends by handing its entry and record back and leaving a
// blast of the given size where it was.
void endInBlast(BulletWork& w, float size) {
  // The position is read from w after the free, so freeBullet must leave the coordinates intact.
  // Callers do not return afterwards but go on to draw, so the shell or mine shows once more on
  // its last frame.
  freeBullet(w, true);
  g.sndExplosion6 = 1;
  spawnLinkedBullet(w.x, w.y, w.z, 0.0f, size, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                    0.0f, 0.0f, 0.0f, 0.0f, BulletKind::Blast);
}

// ---- Plain bullets 1 to 9 ----------------------------------------------------------------

struct PlainLook {
  int picture;
  float sx, sy;
  int spinPerFrame;  // 0: turned by the heading
  float radius;
};

// Indexed by the kind itself; row 0 only fills the gap so that kinds 1 to 9 need no offset.
const PlainLook kPlainLooks[10] = {
    {0, 0, 0, 0, 0},
    {6, 0.25f, 0.25f, 124, 0.15f},  // 1 spinning bullet
    {1, 0.15f, 0.5f, 0, 0.1f},      // 2 needle
    {2, 0.5f, 0.5f, 12, 0.2f},      // 3 big bullet
    {3, 0.4f, 0.4f, 125, 0.2f},     // 4 large bullet
    {4, 0.3f, 0.3f, 125, 0.15f},    // 5 medium bullet
    {6, 0.2f, 0.2f, 124, 0.1f},     // 6 small bullet
    {5, 0.2f, 0.2f, 124, 0.12f},    // 7 pellet
    {7, 0.1f, 0.35f, 0, 0.08f},     // 8 dart A
    {8, 0.1f, 0.35f, 0, 0.08f},     // 9 dart B
};

void plainBullet(int entry, int kind) {
  BulletWork w = beginBullet(entry, true);
  velocityMotion(w);
  const PlainLook& look = kPlainLooks[kind];
  const float turn = look.spinPerFrame != 0 ? spin(w.age, look.spinPerFrame) : w.heading;
  drawSprite(w, g.texEnemyBullet[look.picture], look.sx, look.sy, turn);
  testBulletVsPlayer(w, look.radius);

  // Long thin bullets are also tested at points along their length.
  float near = 0.0f, pointRadius = 0.0f;
  int points = 0;
  static const float kNeedlePoints[3] = {-0.18f, 0.0f, 0.18f};
  static const float kDartPoints[2] = {-0.12f, 0.12f};
  const float* offsets = nullptr;
  if (kind == BulletKind::Needle) {
    near = 0.5f;
    pointRadius = 0.1f;
    points = 3;
    offsets = kNeedlePoints;
  } else if (kind == BulletKind::DartA || kind == BulletKind::DartB) {
    near = 0.35f;
    pointRadius = 0.08f;
    points = 2;
    offsets = kDartPoints;
  }
  // near equals the drawn half length, 0.5 or 0.35, and skips the trigonometry below for bullets
  // far from the ship.
  if (points == 0 || !withinOnBothAxes(w.x, w.y, g.playerX, g.playerY, near)) return;
  for (int k = 0; k < points; ++k) {
    // The points are laid along the heading, so they turn with the bullet. A needle's outer points
    // at 0.18 with radius 0.1 reach 0.28 from its centre, short of the drawn tip at 0.5.
    const float px = w.x + headingX(w.heading, offsets[k]);
    const float py = w.y + headingY(w.heading, offsets[k]);
    hitTestPointVsPlayer(px, py, pointRadius);
  }
}

// ---- Fuse shells and mines 100 to 105 ----------------------------------------------------

void drawShell(const BulletWork& w) {
  const float s = (w.age % 2 == 0) ? 0.4f : 0.3f;
  drawSprite(w, g.texEnemyBullet[9], s, s, w.heading);
}

void fuseShell(int entry, int kind) {
  BulletWork w = beginBullet(entry, true);
  const float size = w.p[3];
  // p[3] is the blast size, and half of it is the trigger distance on each axis: a size of 3 goes
  // off within 1.5 of the ship or target point.
  const float half = size / 2.0f;
  if (kind == BulletKind::HomingShell) {
    // The homing shell is tested before it moves, so its blast appears where it stood last frame.
    // The other shells move first and are tested at the new position.
    if (w.age >= w.p[4] || withinOnBothAxes(g.playerX, g.playerY, w.x, w.y, half) ||
        outsideMineBounds(w))
      endInBlast(w, size);
    w.heading = turnTowardPoint(w.x, w.y, w.heading, g.playerX, g.playerY, w.p[5]);
    moveByHeading(w.heading, w.speed, &w.x, &w.y);
  } else {
    velocityMotion(w);
    // Both of these shells burst at the point in p[0], p[1]; only ProximityShell also reacts to
    // the ship.
    const bool shipRule = kind == BulletKind::ProximityShell;
    if (w.age >= w.p[4] ||
        (shipRule && withinOnBothAxes(g.playerX, g.playerY, w.x, w.y, half)) ||
        withinOnBothAxes(w.x, w.y, w.p[0], w.p[1], half) || outsideMineBounds(w))
      endInBlast(w, size);
  }
  drawShell(w);
  storeBullet(w);
}

void timedMine(int entry) {
  BulletWork w = beginBullet(entry, true);
  // p[9] holds the drawn scale between frames, so it is set once and then reduced near the end.
  if (w.age == 1) w.p[9] = 0.4f;
  if (w.age <= w.p[0]) velocityMotion(w);
  // The mine flies for p[0] frames and then waits p[1] more. With 60 and 90 it stops after age 60,
  // starts to shrink at 130 and bursts at 150. Leaving the bounds earlier frees it without a
  // blast, and the else keeps one frame from freeing it twice.
  const float end = w.p[0] + w.p[1];
  if (w.age >= end)
    endInBlast(w, w.p[2]);
  else if (outsideMineBounds(w))
    freeBullet(w, true);
  float s;
  if (w.age >= end - 20.0f) {
    // Shrinking covers 21 frames counting both ends, so the scale goes from 0.4 to about 0.022 and
    // stays positive on the last one.
    w.p[9] -= 0.018f;
    s = w.p[9];
  } else {
    s = (w.age % 2 == 0) ? w.p[9] : w.p[9] - 0.1f;
  }
  drawSprite(w, g.texEnemyBullet[9], s, s, w.heading);
  testBulletVsPlayer(w, 0.1f);
}

void proximityMine(int entry) {
  BulletWork w = beginBullet(entry, true);
  velocityMotion(w);
  // p[1] is the trigger distance and p[0] the blast size. Unlike the timed mine, this one also
  // bursts when it leaves the bounds.
  if (withinOnBothAxes(g.playerX, g.playerY, w.x, w.y, w.p[1]) || outsideMineBounds(w))
    endInBlast(w, w.p[0]);
  drawShell(w);
  storeBullet(w);
}

void delayedMine(int entry) {
  BulletWork w = beginBullet(entry, true);
  // p[9] is the armed flag and p[8] the drawn scale; both must be set before the branch below
  // reads them.
  if (w.age == 1) {
    w.p[9] = 0.0f;
    w.p[8] = 0.4f;
  }
  float s;
  if (w.p[9] == 0.0f) {
    velocityMotion(w);
    // Once armed, the mine takes the other branch from the next frame: it no longer moves, ignores
    // the ship and the bounds, and shrinks by 0.02 a frame until the fuse runs out at age 20.
    if (withinOnBothAxes(g.playerX, g.playerY, w.x, w.y, w.p[1])) {
      w.p[9] = 1.0f;
      w.age = 1;  // the fuse counts from the arming
    }
    if (outsideMineBounds(w)) endInBlast(w, w.p[0]);
    s = (w.age % 2 == 0) ? w.p[8] : 0.3f;
  } else {
    if (w.age >= 20) endInBlast(w, w.p[0]);
    w.p[8] -= 0.02f;
    s = w.p[8];
  }
  drawSprite(w, g.texEnemyBullet[9], s, s, w.heading);
  storeBullet(w);
}

// ---- Comets and debris ---------------------------------------------------------------

// Picture choice 0 is the animated picture, 1 to 5 fixed ones; any other
// choice would index past the slots and draws nothing.
Texture** cometPicture(int c, int age) {
  // The animation runs through slots 10 to 14, and choices 1 to 5 hold one of the same five:
  // choice 3 is always slot 12.
  if (c == 0) return &g.texEnemyBullet[10 + age % 5];
  if (c >= 1 && c <= 5) return &g.texEnemyBullet[9 + c];
  return nullptr;
}

void drawCometLike(const BulletWork& w, int choice, float scale, float turn) {
  Texture** picture = cometPicture(choice, w.age);
  if (picture != nullptr) drawSprite(w, *picture, scale, scale, turn);
}

void comet(int entry, int kind) {
  BulletWork w = beginBullet(entry, true);
  float lifetime;
  if (kind == BulletKind::HomingComet) {
    if (w.age <= w.p[2])
      w.heading = turnTowardPoint(w.x, w.y, w.heading, g.playerX, g.playerY, w.p[1]);
    moveByHeading(w.heading, w.speed, &w.x, &w.y);
    lifetime = w.p[4];
  } else if (kind == BulletKind::TwoStageComet) {
    // Up to age p[2] the comet turns by p[1] and moves at its own speed; after that it keeps
    // homing with turn p[5] and speed p[6]. HomingComet stops turning at that age instead.
    if (w.age <= w.p[2]) {
      w.heading = turnTowardPoint(w.x, w.y, w.heading, g.playerX, g.playerY, w.p[1]);
      moveByHeading(w.heading, w.speed, &w.x, &w.y);
    } else {
      w.heading = turnTowardPoint(w.x, w.y, w.heading, g.playerX, g.playerY, w.p[5]);
      moveByHeading(w.heading, w.p[6], &w.x, &w.y);
    }
    lifetime = w.p[4];
  } else {
    // Straight until age p[4], then p[6] is added to the heading each frame at speed p[7], then
    // straight again at speed p[8]. Both ends of the turn count: with p[4] = 40 and p[5] = 30 it
    // turns on ages 40 to 70, 31 times.
    if (w.age < w.p[4]) {
      moveByHeading(w.heading, w.speed, &w.x, &w.y);
    } else if (w.age <= w.p[4] + w.p[5]) {
      w.heading += w.p[6];
      moveByHeading(w.heading, w.p[7], &w.x, &w.y);
    } else {
      moveByHeading(w.heading, w.p[8], &w.x, &w.y);
    }
    // This is the lifetime of the debris, not of the comet. It sits in p[1] here because p[4]
    // already times the curve.
    lifetime = w.p[1];
  }
  // The entry is written back first: the debris goes into the first free
  // entry, and this one is still in use.
  storeBullet(w);
  spawnBulletWithVelocity(w.x, w.y, w.z, BulletKind::Debris, ftol(w.p[3]), w.p[0], ftol(lifetime),
                          0, 0);
  drawCometLike(w, ftol(w.p[3]), w.p[0], w.heading);
  // A curving comet may leave the field during its turn and come back, so its bounds count only
  // from 100 frames after the turn ends.
  const bool mayLeave =
      kind != BulletKind::CurvingComet || w.age > w.p[4] + w.p[5] + 100.0f;
  if (mayLeave && (w.x >= 10.0f || w.x <= -10.0f || w.y >= 10.0f || w.y <= -10.0f))
    freeBullet(w, true);
  testBulletVsPlayer(w, 0.8f * w.p[0]);
}

void debris(int entry) {
  // Nothing moves a piece, so the one a comet drops each frame stays behind and together they form
  // its tail.
  BulletWork w = beginBullet(entry, true);
  // Scale in the heading, lifetime in the speed, picture choice in the link.
  if (w.age >= ftol(w.speed)) freeBullet(w, false);
  drawCometLike(w, w.link, w.heading, w.heading);
  testBulletVsPlayer(w, 0.8f * w.heading);
}

// ---- The bomb's lasers -------------------------------------------------------------------

void bombLaser(int entry) {
  BulletWork w = beginBullet(entry, false);
  const float tx = w.p[0], ty = w.p[1];
  // Measured once per frame and shared by the ten steps. Before age 5 it is overwritten with 0,
  // and the laser runs straight at full step length, ignoring the target.
  g.bulletTurnDelta = turnDelta(w.heading, headingTo(w.x, w.y, tx, ty));
  const float v = w.speed;
  for (int step = 0; step < 10; ++step) {
    // A piece is laid before each step, so the trail joins on to where the last frame ended.
    spawnEnemyBullet(w.x, w.y, w.z, w.heading, 0.0f, BulletKind::BombLaserTrail);
    float length;
    if (w.age >= 5) {
      w.heading = turnTowardPoint(w.x, w.y, w.heading, tx, ty, 2.0f);
      const float d = g.bulletTurnDelta;
      if (d >= 90.0f)
        length = (0.3f * v - d * v / 600.0f) * 0.1f;
      else if (d >= 45.0f)
        length = (0.5f * v - d * v / 360.0f) * 0.1f;
      else
        length = (v - d * v / 180.0f) * 0.1f;
    } else {
      g.bulletTurnDelta = 0.0f;
      length = v * 0.1f;
    }
    moveByHeading(w.heading, length, &w.x, &w.y);
  }
  // Tested only after all ten steps, which together cover up to w.speed units. The target box is 3
  // units across, so a speed above that could carry the laser over it, leaving the age limit to
  // end the flight.
  if (w.age >= 100 || withinOnBothAxes(w.x, w.y, tx, ty, 1.5f)) {
    storeBullet(w);
    spawnEnemyBullet(w.x, w.y, w.z, 0.0f, 0.0f, BulletKind::BombBlast);
    g.sndExplosion6 = 1;
    freeBullet(w, true);
  }
  storeBullet(w);
}

void bombLaserTrail(int entry) {
  BulletWork w = beginBullet(entry, false);
  // The speed field holds the trail piece's width.
  if (w.age == 1)
    w.speed = 0.01f;
  else if (w.age >= 2 && w.age <= 6)
    w.speed += 0.015f;
  else if (w.age >= 8 && w.age <= 12)
    w.speed -= 0.015f;
  // The width runs from 0.01 at age 1 to 0.085 at ages 6 and 7 and back to 0.01 at age 12, when
  // the piece is freed. The small depth shift keeps overlapping pieces of different ages off the
  // same depth.
  drawSprite(g.texLaser, w.speed, 0.1f, 0.0f, w.heading, w.x, w.y,
             w.z + static_cast<float>(w.age) * 0.000001f);
  if (w.age >= 12) freeBullet(w, false);
  storeBullet(w);
}

}  // namespace

// Runs one frame for the kinds listed, each handler moving, drawing and testing its own entry. The
// render state set first is what drawSprite relies on. Other kinds are passed over with their live
// flag unchanged, and endShipHitFrame has to follow the loop, once all entries have made their hit
// tests.
void updateDrawSpriteBullets() {
  Device* dev = g.d3dDevice;
  dev->setRenderState(D3DRS_LIGHTING, 0);
  dev->setVertexShader(kQuadFvf);
  for (int i = 0; i < kBulletSlots; ++i) {
    const int kind = g.bulletKind[i];
    switch (kind) {
      case 0: g.bulletLiveFlag[i] = 0; break;
      case BulletKind::SpinningBullet:
      case BulletKind::Needle:
      case BulletKind::BigBullet:
      case BulletKind::LargeBullet:
      case BulletKind::MediumBullet:
      case BulletKind::SmallBullet:
      case BulletKind::Pellet:
      case BulletKind::DartA:
      case BulletKind::DartB: plainBullet(i, kind); break;
      case BulletKind::ProximityShell:
      case BulletKind::HomingShell:
      case BulletKind::TargetShell: fuseShell(i, kind); break;
      case BulletKind::TimedMine: timedMine(i); break;
      case BulletKind::ProximityMine: proximityMine(i); break;
      case BulletKind::DelayedMine: delayedMine(i); break;
      case BulletKind::HomingComet:
      case BulletKind::TwoStageComet:
      case BulletKind::CurvingComet: comet(i, kind); break;
      case BulletKind::Debris: debris(i); break;
      case BulletKind::BombLaser: bombLaser(i); break;
      case BulletKind::BombLaserTrail: bombLaserTrail(i); break;
      default: break;
    }
  }
  endShipHitFrame();
}
