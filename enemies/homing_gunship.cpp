// The homing gunship (type 20): enters, homes on the player firing needle
// pairs from its sides, then turns away from the centre.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Steers one gunship slot through four phases timed by the move counter: entry, homing, a 30-frame
// turn and a straight flight out. The move step also drives the guns, setting attack mode 2 while
// homing and 0 when it ends, and so must run before the attack step. Mode 1 is a separate one-time
// burst that clears itself.
constexpr TypeValues kHomingGunship = {1.0f, 1.0f, 1.0f, 0.8f, 2080, 1.9f, 12.0f, true};

void moveHomingGunship(int s) {
  if (g.enemyMoveMode[s] == LeaveMoveMode) {
    // Target heading kept in F9, span in F8.
    leaveTurnAway(s, 0.0f, 0.2f, 9, 8);
    return;
  }
  const int c = ++g.enemyMoveCounter[s];
  if (g.enemyMoveMode[s] != 1) return;
  const float fc = static_cast<float>(c);
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  // With F3 = 60 and F6 = 300, entry lasts to frame 60, homing to 360 and the turn to 390.
  const float entryEnd = g.enemyParamF3[s];
  const float homingEnd = entryEnd + g.enemyParamF6[s];
  const float turnEnd = homingEnd + 30.0f;
  if (c == 1) {
    g.enemyRotY[s] = 0.0f;
    g.enemyRotX[s] = 0.0f;
    g.enemyRotZ[s] = g.enemyParamF0[s];
  }
  if (fc <= entryEnd) moveByHeading(g.enemyParamF1[s], g.enemyParamF2[s], &x, &y);
  if (fc > entryEnd && fc <= homingEnd) {
    g.enemyAttackMode[s] = 2;
    // It turns first and then flies along its nose, so it curves after the player at turn rate F5
    // instead of sliding sideways.
    g.enemyRotZ[s] =
        turnTowardPoint(x, y, g.enemyRotZ[s], g.playerX, g.playerY, g.enemyParamF5[s]);
    moveByHeading(g.enemyRotZ[s], g.enemyParamF4[s], &x, &y);
  }
  // F3 + F6 must be whole for this frame to occur. It stores the outward heading and the angle
  // still to cover, which the turn below depends on.
  if (fc == homingEnd) {
    g.enemyAttackMode[s] = 0;
    g.enemyParamF9[s] = headingTo(0.0f, 0.0f, x, y);  // away from the centre
    g.enemyParamF8[s] = angleDifference(g.enemyRotZ[s], g.enemyParamF9[s]);
  }
  // One thirtieth of the stored angle per frame finishes the turn in 30 frames; a gap of 90
  // degrees turns 3 a frame.
  if (fc > homingEnd && fc <= turnEnd)
    g.enemyRotZ[s] =
        turnTowardHeading(g.enemyParamF9[s], g.enemyRotZ[s], g.enemyParamF8[s] * 0.0333333351f);
  if (fc > turnEnd) moveByHeading(g.enemyRotZ[s], 0.1f, &x, &y);
  g.enemyHittable[s] = (x >= -8.0f && x <= 8.0f && y >= -7.5f && y <= 7.5f) ? 1 : 0;
}

// Both needles fly parallel to the nose, so the aim comes only from the homing turn.
void fireHomingGunshipSides(int s, float speed) {
  const float rz = g.enemyRotZ[s];
  fireFromMuzzle(s, rz + 90.0f, 0.9f, rz, speed, BulletKind::Needle);
  fireFromMuzzle(s, rz + 270.0f, 0.9f, rz, speed, BulletKind::Needle);
}

void attackHomingGunship(int s) {
  const int tier = fireTier();
  const int mode = g.enemyAttackMode[s];
  if (mode != 1 && mode != 2) return;
  if (!fireTierIndex(nullptr)) return;
  const int a = ++g.enemyAttackCounter[s];
  const float ft = static_cast<float>(tier);
  if (mode == 1) {
    const float x = g.enemyX[s];
    const float y = g.enemyY[s];
    // The burst waits for the ship to come within 8 units, keeping mode 1 until then.
    if (x < -8.0f || x > 8.0f || y < -8.0f || y > 8.0f) return;
    // The pairs leave together at rising speeds: tier 3 fires three at 0.095, 0.105 and 0.115.
    // Tier 0 or below fires none, but the mode is still cleared.
    for (int i = 0; i < tier; ++i)
      fireHomingGunshipSides(s, 0.08f + 0.005f * ft + 0.01f * static_cast<float>(i));
    g.enemyAttackMode[s] = 0;
  } else if (a % (8 * (10 - tier)) == 0) {
    // The period shrinks from 88 frames at tier -1 to 32 at tier 6.
    fireHomingGunshipSides(s, 0.08f + 0.003f * ft);
  }
}

}  // namespace

void runHomingGunship(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  offScreenRemoval(s, kHomingGunship.bound);
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 150 * g.shotPower + 500;
  enemyShotTests(s, kHomingGunship.radius);
  if (g.enemyHp[s] <= 0)
    killSequence(s, kHomingGunship.points, &g.sndExplosion3, kHomingGunship.blast);
  g.killMultiplier = 1;
  moveHomingGunship(s);
  attackHomingGunship(s);
  drawLoadedMesh(s, g.meshEnemy20, kHomingGunship);
}
