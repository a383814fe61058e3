// The shots of the held patterns and the shot burst: kinds 1 to 64. Each
// handler ages the shot, moves it, writes this frame's hit attributes, frees
// it on its bounds and draws it, in that order (a freed shot still draws once).
#include <cmath>

#include "combat/combat.h"
#include "combat/player_shots.h"
#include "core/game_state.h"
#include "core/math.h"
#include "render/render.h"

using namespace platform;

namespace {

constexpr int kOrdinaryClass = 1;

// Most handlers call this every frame, so damage and size follow the kind and not what the slot
// held before. Handlers whose shots weaken set their values only at age 1, since a call every
// frame would undo the decay.
void setHit(int i, int damage, float w, float h) {
  g.shotHitClass[i] = kOrdinaryClass;
  g.shotDamage[i] = damage;
  g.shotHalfWidth[i] = w;
  g.shotHalfHeight[i] = h;
}

void moveStraight(int i, float distance) {
  moveByHeading(g.shotHeading[i], distance, &g.shotX[i], &g.shotY[i]);
}

bool outsideField(int i) {
  const float x = g.shotX[i], y = g.shotY[i];
  return x >= 10.0f || x <= -10.0f || y >= 12.0f || y <= -12.0f;
}

// Wider than outsideField, so a homing shot has room to overshoot before its slot is freed.
bool outsideHomingBox(int i) {
  const float x = g.shotX[i], y = g.shotY[i];
  return x >= 15.0f || x <= -15.0f || y >= 15.0f || y <= -15.0f;
}

// The range tests come first, so a bad index is reported as lost without reading the enemy arrays.
bool targetLost(int t) {
  return t < 0 || t >= kEnemySlots || g.enemyType[t] == 0 || g.enemyHittable[t] == 0;
}

}  // namespace

// Kinds 1, 4, 7. shotZ is the number of times the picture repeats across the shot.
void wideShot(int i) {
  ++g.shotAge[i];
  moveStraight(i, g.shotSpeed[i]);
  switch (g.shotKind[i]) {
    case 1: setHit(i, 52, 1.0f, 1.8f); g.shotZ[i] = 4.0f; break;
    case 4: setHit(i, 39, 0.75f, 1.8f); g.shotZ[i] = 3.0f; break;
    default: setHit(i, 32, 0.5f, 1.8f); g.shotZ[i] = 2.0f; break;
  }
  if (outsideField(i)) g.shotKind[i] = 0;
  // The repeat count keeps one copy of the picture 0.5 units wide at every size: 2.0 / 4, 1.5 / 3
  // and 1.0 / 2. With shotZ used for this, the shot is drawn at depth 0.
  const float repeat = g.shotZ[i];
  QuadVertex corners[4];
  setVertex(&corners[0], -1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, repeat, 0.0f);
  setVertex(&corners[1], 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f);
  setVertex(&corners[2], 1.0f, -1.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 1.0f);
  setVertex(&corners[3], -1.0f, -1.0f, 0.0f, 0xFFFFFFFFu, repeat, 1.0f);
  drawShotVertices(shotScaleTurnMove(g.shotHalfWidth[i], g.shotHalfHeight[i], 0.5f,
                                     g.shotHeading[i], g.shotX[i], g.shotY[i], 0.0f),
                   shotPicture(0), corners);
}

// Kinds 2, 5, 8, 10.
void narrowShot(int i) {
  ++g.shotAge[i];
  g.shotLiveFlag[i] = 1;
  moveStraight(i, g.shotSpeed[i]);
  // Damage is 13 for every kind here; only the size differs, and the picture is drawn at the hit
  // size.
  switch (g.shotKind[i]) {
    case 2: setHit(i, 13, 0.5f, 1.8f); break;
    case 5: setHit(i, 13, 0.4f, 1.35f); break;
    case 8: setHit(i, 13, 0.3f, 0.9f); break;
    default: setHit(i, 13, 0.3f, 1.8f); break;
  }
  if (outsideField(i)) g.shotKind[i] = 0;
  drawShotQuad(shotScaleTurnMove(g.shotHalfWidth[i], g.shotHalfHeight[i], 0.5f, g.shotHeading[i],
                                 g.shotX[i], g.shotY[i], g.shotZ[i]),
               shotPicture(0));
}

// Kinds 3, 6, 9.
void spinningShot(int i) {
  const int age = ++g.shotAge[i];
  g.shotLiveFlag[i] = 1;
  moveStraight(i, g.shotSpeed[i]);
  switch (g.shotKind[i]) {
    case 3: setHit(i, 38, 1.8f, 1.8f); break;
    case 6: setHit(i, 38, 1.35f, 1.35f); break;
    default: setHit(i, 38, 0.9f, 0.9f); break;
  }
  if (outsideField(i)) g.shotKind[i] = 0;
  // The picture turns 30 degrees a frame, a full turn in 12 frames. The path still follows
  // shotHeading, so the spin does not bend it.
  drawShotQuad(shotScaleTurnMove(g.shotHalfWidth[i], g.shotHalfHeight[i], 0.5f,
                                 static_cast<float>(age) * 30.0f, g.shotX[i], g.shotY[i],
                                 g.shotZ[i]),
               shotPicture(1));
}

// Kinds 20 to 25: shotZ is the height above the ship; the shot follows it sideways.
void shipLockedShot(int i) {
  const int age = ++g.shotAge[i];
  const int kind = g.shotKind[i];
  // Heading 0 advances only the height, and the x result is thrown away because x is taken from
  // the ship. Keeping the height in shotZ, apart from playerY, lets the shot rise at its own pace
  // while it follows the ship up and down. shotHeading cannot steer here, as kinds 20 and 21 use
  // it as a picture number.
  float discardedX = g.shotX[i];
  moveByHeading(0.0f, g.shotSpeed[i], &discardedX, &g.shotZ[i]);
  g.shotX[i] = g.playerX;
  g.shotY[i] = g.playerY + g.shotZ[i];
  switch (kind) {
    case 20: setHit(i, 20, 1.0f, 0.6f); break;
    case 21: setHit(i, 15, 0.5f, 0.6f); break;
    case 22: setHit(i, 10, 0.3f, 0.6f); break;
    case 23: setHit(i, 150, 3.0f, 3.0f); break;
    case 24: setHit(i, 113, 2.0f, 2.0f); break;
    default: setHit(i, 75, 1.0f, 1.0f); break;
  }
  const bool low = kind <= 22;
  // The limit applies to the centre. The larger kinds stop at 9.5, so a kind 23 shot with half
  // height 3.0 has its top edge at 12.5 by then.
  if (g.shotY[i] >= (low ? 12.5f : 9.5f)) g.shotKind[i] = 0;

  const float x = g.shotX[i], y = g.shotY[i];
  constexpr float depth = -0.0011f;
  if (!low) {
    drawShotQuad(shotTurnScaleMove(static_cast<float>(age) * 30.0f, g.shotHalfWidth[i],
                                   g.shotHalfHeight[i], 0.5f, x, y, depth),
                 shotPicture(5));
    return;
  }
  float sx;
  Texture* const* picture;
  if (kind == 22) {
    // The drawn half width steps through 0.3, 0.25, 0.2, 0.25, 0.3 over five clock ticks, while
    // the hit half width stays 0.3.
    sx = 0.2f + 0.05f * static_cast<float>(std::abs(g.modeClock % 5 - 2));
    picture = shotPicture(4);
  } else {
    // The spawner passes a frame counter mod 3 as the heading: the picture to show.
    sx = kind == 20 ? 1.0f : 0.5f;
    // Headings 0, 1 and 2 select pictures 6, 7 and 8.
    picture = shotPicture(6 + ftol(g.shotHeading[i]));
  }
  // Leaves before the blend mode is touched; the shot has already moved and been checked against
  // its limit.
  if (picture == nullptr) return;
  setAdditiveBlend();
  drawShotQuad(shotTurnScaleMove(0.0f, sx, 0.6f, 0.5f, x, y, depth), picture);
  setNormalBlend();
}

// Kind 29.
void longShot(int i) {
  ++g.shotAge[i];
  moveStraight(i, g.shotSpeed[i]);
  setHit(i, 55, 0.5f, 2.0f);
  // Only the upper edge frees this shot, so it has to be spawned with a heading that carries it
  // upward.
  if (g.shotY[i] >= 12.5f) g.shotKind[i] = 0;
  // The quad is turned before it is scaled, so the stretch stays along the screen axes.
  // shotScaleTurnMove would instead turn the already stretched picture.
  drawShotQuad(shotTurnScaleMove(g.shotHeading[i], 0.5f, 2.0f, 0.5f, g.shotX[i], g.shotY[i],
                                 g.shotZ[i]),
               shotPicture(0));
}

// Kinds 31 to 36: shotZ becomes the radius of the weave about the ship's x.
void spiralShot(int i) {
  const int age = ++g.shotAge[i];
  g.shotLiveFlag[i] = 1;
  const int kind = g.shotKind[i];
  int floor;
  float size;
  int damage;
  // Damage falls by 1 a frame from age 10 to the floor: 22 to 11 takes 11 frames and shrinks the
  // size from 0.8 to 0.36, 16 to 8 leaves 0.28, and 11 to 6 leaves 0.2.
  if (kind <= 32) {
    damage = 22, size = 0.8f, floor = 11;
  } else if (kind <= 34) {
    damage = 16, size = 0.6f, floor = 8;
  } else {
    damage = 11, size = 0.4f, floor = 6;
  }
  if (age == 1) {
    setHit(i, damage, size, size);
    g.shotZ[i] = kind <= 32 ? 1.8f : kind <= 34 ? 1.35f : 0.9f;
  }
  g.shotHitClass[i] = kOrdinaryClass;
  // The damage test guards the size as well, so the shot stops shrinking at its floor and its size
  // stays positive.
  if (age >= 10 && g.shotDamage[i] > floor) {
    g.shotDamage[i] -= 1;
    g.shotHalfWidth[i] -= 0.04f;
    g.shotHalfHeight[i] -= 0.04f;
  }
  const float turn = static_cast<float>(age) * 20.0f;
  // Odd and even kinds weave in opposite directions, so a pair mirrors itself about the ship. One
  // cycle takes 18 frames at 20 degrees a frame. The rise is a fixed 0.4, and neither shotSpeed
  // nor shotHeading is read.
  const float a = kind % 2 == 1 ? turn : -turn;
  g.shotX[i] = g.playerX + headingX(a, g.shotZ[i]);
  g.shotY[i] += 0.4f;
  if (g.shotY[i] >= 12.5f) g.shotKind[i] = 0;
  drawShotQuad(shotScaleTurnMove(g.shotHalfWidth[i], g.shotHalfHeight[i], 0.5f, turn, g.shotX[i],
                                 g.shotY[i], 0.0f),
               shotPicture(1));
}

// Kinds 40, 41, 42, 49.
void waveShot(int i) {
  ++g.shotAge[i];
  moveStraight(i, g.shotSpeed[i]);
  switch (g.shotKind[i]) {
    case 40: setHit(i, 65, 2.0f, 0.8f); break;
    case 41: setHit(i, 48, 1.5f, 0.6f); break;
    case 42: setHit(i, 33, 1.0f, 0.4f); break;
    default: setHit(i, 50, 1.0f, 0.5f); break;
  }
  // The upper edge is the only limit here too, so the heading must lead upward.
  if (g.shotY[i] >= 12.5f) g.shotKind[i] = 0;
  drawShotQuad(shotTurnScaleMove(g.shotHeading[i], g.shotHalfWidth[i], g.shotHalfHeight[i], 0.5f,
                                 g.shotX[i], g.shotY[i], g.shotZ[i]),
               shotPicture(0));
}

// Kinds 51, 52: accelerating needles moving a tenth of their speed.
void homingNeedle(int i) {
  const int age = ++g.shotAge[i];
  g.shotLiveFlag[i] = 1;
  // The first 20 frames add 1.0 in total, and age 20 gets both increases. From then on 0.3 is
  // added until the speed passes 6.0, so it settles at no more than about 6.3, or 0.63 units a
  // frame.
  if (age <= 20) g.shotSpeed[i] += 0.05f;
  if (age >= 20 && g.shotSpeed[i] <= 6.0f) g.shotSpeed[i] += 0.3f;
  const float step = g.shotSpeed[i] * 0.1f;
  bool bounded = true;
  if (g.shotHomingState[i] == 1) {
    // A needle that is chasing a target is not freed by the box, so it can swing outside and come
    // back. The box applies again from the frame after steering ends.
    bounded = false;
    const int t = g.shotTarget[i];
    if (t < 0 || t >= kEnemySlots) {
      g.shotHomingState[i] = 0;
      moveStraight(i, step);
    } else {
      const float ex = g.enemyX[t], ey = g.enemyY[t];
      computeShotTurnDelta(i, headingTo(g.shotX[i], g.shotY[i], ex, ey));
      // Age is tested first: from 50 on the needle flies straight for good, while one that loses
      // its target earlier returns to state 0 and may search again. In both cases it still turns
      // once more this frame.
      if (age >= 50) {
        g.shotHomingState[i] = 2;
      } else if (targetLost(t)) {
        g.shotHomingState[i] = 0;
      }
      g.shotHeading[i] = turnTowardPoint(g.shotX[i], g.shotY[i], g.shotHeading[i], ex, ey, 8.0f);
      moveStraight(i, step);
    }
  } else if (g.shotHomingState[i] == 0) {
    // A target found here is followed from the next frame; this frame's move is straight.
    if (age >= 10)
      searchTarget(i, g.shotKind[i] == 51 ? TargetKey::LowestHp : TargetKey::NearestToShip, false);
    moveStraight(i, step);
  } else {
    moveStraight(i, step);
  }
  g.shotHitClass[i] = kOrdinaryClass;
  g.shotDamage[i] = 10;
  g.shotHalfWidth[i] = 1.0f;
  if (bounded && outsideHomingBox(i)) g.shotKind[i] = 0;
  drawShotQuad(shotScaleTurnMove(0.3f, 0.6f, 0.0f, g.shotHeading[i], g.shotX[i], g.shotY[i],
                                 g.shotZ[i]),
               shotPicture(2));
}

namespace {

// Holds start values, the loss per decay step and the floor at which decay stops. The floor is
// tested before subtracting, so damage can end below it: 87 in steps of 4 goes from 43 to 39 with
// a floor of 40. Sizes have no floor, so a new row must keep them positive over all its steps;
// here 12 steps of 0.135 leave 1.38 of 3.0.
struct PairDecay {
  int damage;
  float w, h;
  int damageStep;
  float wStep, hStep;
  int floor;
  int picture;
  bool spins;  // turned by age x 30 instead of the heading
};
// One row per pair, indexed by (kind - 53) / 2: 53/54, 55/56, ..., 63/64.
constexpr PairDecay kPairs[6] = {
    {12, 0.5f, 1.5f, 1, 0.03f, 0.08f, 6, 1, false},    // 53, 54
    {87, 3.0f, 3.0f, 4, 0.135f, 0.135f, 40, 3, true},  // 55, 56
    {9, 0.3f, 1.3f, 1, 0.04f, 0.15f, 4, 1, false},     // 57, 58
    {66, 2.0f, 2.0f, 3, 0.08f, 0.08f, 30, 3, true},    // 59, 60
    {6, 0.15f, 1.1f, 1, 0.025f, 0.2f, 3, 1, false},    // 61, 62
    {44, 1.0f, 1.0f, 2, 0.05f, 0.05f, 20, 3, true},    // 63, 64
};

// Kinds 53 and 54 lose strength on two frames of every three (6, 7, 9, 10), and the other slim
// pairs on even ages from 6. The spinning pairs decay on every frame, including the first, so a 55
// starts out at 83, not 87.
bool pairDecays(int kind, int age) {
  switch (kind) {
    case 53: case 54: return age >= 5 && (age % 3 == 0 || age % 3 == 1);
    case 57: case 58: case 61: case 62: return age >= 5 && age % 2 == 0;
    default: return age >= 1;
  }
}

}  // namespace

// Kinds 53 to 64: the first frame aims at the best candidate or flies straight for good.
void homingPair(int i) {
  const int age = ++g.shotAge[i];
  g.shotLiveFlag[i] = 1;
  const int kind = g.shotKind[i];
  const float speed = g.shotSpeed[i];
  bool bounded = true;
  if (g.shotHomingState[i] == 0) {
    g.targetSearchBest = 0;
    // State 2 is set before the search, which raises it to 1 on success. With no candidate the 2
    // stays, so the shot never searches again. A found target turns the heading at once, so the
    // move below already goes towards it.
    g.shotHomingState[i] = 2;
    searchTarget(i, kind % 2 == 1 ? TargetKey::LowestHp : TargetKey::HighestHp, true);
    moveStraight(i, speed);
  } else if (g.shotHomingState[i] == 1) {
    bounded = false;
    const int t = g.shotTarget[i];
    // A lost target is not replaced, but the slot's position is steered for once more. The index
    // is checked again below because targetLost is also true for one outside the table.
    if (age >= 100 || targetLost(t)) g.shotHomingState[i] = 2;
    if (t >= 0 && t < kEnemySlots)
      g.shotHeading[i] =
          turnTowardPoint(g.shotX[i], g.shotY[i], g.shotHeading[i], g.enemyX[t], g.enemyY[t], 8.0f);
    moveStraight(i, speed);
  } else {
    moveStraight(i, speed);
  }

  // Integer division pairs the kinds, so 53 and 54 give row 0 and 64 gives 11 / 2 = 5. Kinds
  // outside 53 to 64 must not reach this handler.
  const PairDecay& p = kPairs[(kind - 53) / 2];
  g.shotHitClass[i] = kOrdinaryClass;
  if (age == 1) {
    g.shotDamage[i] = p.damage;
    g.shotHalfWidth[i] = p.w;
    g.shotHalfHeight[i] = p.h;
  }
  if (pairDecays(kind, age) && g.shotDamage[i] > p.floor) {
    g.shotDamage[i] -= p.damageStep;
    g.shotHalfWidth[i] -= p.wStep;
    g.shotHalfHeight[i] -= p.hStep;
  }
  if (bounded && outsideHomingBox(i)) g.shotKind[i] = 0;
  const float turn = p.spins ? static_cast<float>(age) * 30.0f : g.shotHeading[i];
  drawShotQuad(shotScaleTurnMove(g.shotHalfWidth[i], g.shotHalfHeight[i], 0.0f, turn, g.shotX[i],
                                 g.shotY[i], g.shotZ[i]),
               shotPicture(p.picture));
}
