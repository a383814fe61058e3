// The spray gunner (type 6): glides in, sprays spinning bullets while it
// spins, and backs out the way it came.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr TypeValues kSprayGunner = {1.7f, 1.4f, 1.4f, 1.4f, 3110, 2.0f, 9.0f, true};
constexpr float kSprayGunnerBox = 8.0f;

// F6 is the line of travel and stays apart from RotZ, because the attack keeps turning RotZ to the
// player. Backing out is therefore a negative step along F6.
void sprayGunnerMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode != 1 && mode != LeaveMoveMode) return;
  const int counter = ++g.enemyMoveCounter[s];
  if (mode == LeaveMoveMode) {
    g.enemyHittable[s] = 0;
    g.enemyAttackMode[s] = 0;
    moveSlot(s, g.enemyParamF6[s], -glideStep(s));
    return;
  }
  if (counter == 1) {
    beginHeldGlide(s);
    faceGlideTarget(s);
  }
  const float c = static_cast<float>(counter);
  const float v = glideStep(s);
  if (c <= g.enemyParamF2[s])
    glideForward(s, v);
  // An exact float comparison, so F2 must be a whole number or the attack never starts. With F2 =
  // 60 and F3 = 200 the gunner glides to frame 60, begins firing there and backs out from frame
  // 260, with the attack still on.
  if (c == g.enemyParamF2[s]) startAttack(s, g.enemyParamI9[s]);
  if (c >= g.enemyParamF2[s] + g.enemyParamF3[s]) moveSlot(s, g.enemyParamF6[s], -v);
  hittableBox(s, kSprayGunnerBox);
}

void sprayGunnerAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  // Spin and aim come before the tier test, so they go on even when the tier allows no shot.
  g.enemyRotY[s] += 10.0f;
  turnToPlayer(s, g.enemyParamF4[s]);
  const int ft = fireTier();
  if (!tierInTable(ft)) return;
  const int a = ++g.enemyAttackCounter[s];
  // One bullet every 12 - ft frames: 12 at tier 0 and 7 at tier 5. Below tier 0 the counter runs
  // but nothing fires.
  if (ft < 0 || a % (12 - ft) != 1) return;
  const float f = static_cast<float>(ft);
  const float h = g.enemyRotZ[s];
  float speed, heading;
  // Each branch subtracts half the width of its random spread, which centres the spray on RotZ.
  // The width grows from 10 degrees at tier 0 to 30, 40 and then 50, and the random part of the
  // speed grows with it.
  if (ft == 0) {
    speed = 0.04f + 0.001f * randScaled(40.0f);
    heading = h - 5.0f + 0.1f * randScaled(100.0f);
  } else if (ft <= 2) {
    speed = 0.04f + 0.01f * (f - 1.0f) + 0.001f * randScaled(50.0f);
    heading = h - 15.0f + 0.1f * randScaled(300.0f);
  } else if (ft <= 4) {
    speed = 0.04f + 0.01f * (f - 3.0f) + 0.001f * randScaled(60.0f);
    heading = h - 20.0f + 0.1f * randScaled(400.0f);
  } else {
    speed = 0.04f + 0.02f * (f - 5.0f) + 0.001f * randScaled(80.0f);
    heading = h - 25.0f + 0.1f * randScaled(500.0f);
  }
  // Only the flight heading scatters; the muzzle stays on RotZ.
  fireFromMuzzle(s, h, 1.7f, heading, speed, BulletKind::SpinningBullet);
}

}  // namespace

void runSprayGunner(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  // Shot power 4 gives 3000 HP, set before the tests that read it on this same frame.
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 250 * g.shotPower + 2000;
  enemyShotTests(s, kSprayGunner.radius);
  if (g.enemyHp[s] <= 0) killSequence(s, kSprayGunner.points, &g.sndExplosion3, kSprayGunner.blast);
  g.killMultiplier = 1;
  offScreenRemoval(s, kSprayGunner.bound);
  sprayGunnerMove(s);
  sprayGunnerAttack(s);
  drawLoadedMesh(s, g.meshEnemy6, kSprayGunner);
}
