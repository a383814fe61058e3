// The rear gunner (type 8): fans of large bullets backward and a needle
// forward while it flies its turn.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// The move, attack and run functions share one slot through the g arrays: the run passes radius,
// points, blast and bound from here to the common steps, and the whole table to the draw.
constexpr TypeValues kRearGunner = {1.4f, 1.7f, 1.4f, 1.4f, 3610, 2.0f, 11.0f, false};
constexpr float kRearGunnerBox = 11.0f;

// Flies at speed F1 along RotZ, but from counter F2 through F2 + F3, both ends included, it adds
// F4 degrees a frame and uses speed F5. With F2 = 60, F3 = 30 and F4 = 3 that is 31 turning
// frames, or 93 degrees.
void rearGunnerMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode != 1 && mode != LeaveMoveMode) return;
  const int counter = ++g.enemyMoveCounter[s];
  if (mode == LeaveMoveMode) {
    moveSlot(s, g.enemyRotZ[s], 0.2f);
    g.enemyHittable[s] = 0;
    g.enemyAttackMode[s] = 0;
    return;
  }
  if (counter == 1) {
    resetRotations(s, g.enemyParamF0[s]);
    g.enemyAttackMode[s] = 1;
  }
  if (counter == 200) g.enemyAttackMode[s] = 1;
  const float c = static_cast<float>(counter);
  if (g.enemyParamF2[s] <= c && c <= g.enemyParamF2[s] + g.enemyParamF3[s]) {
    g.enemyRotZ[s] += g.enemyParamF4[s];
    moveSlot(s, g.enemyRotZ[s], g.enemyParamF5[s]);
  } else {
    moveSlot(s, g.enemyRotZ[s], g.enemyParamF1[s]);
  }
  hittableBox(s, kRearGunnerBox);
}

void rearGunnerAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  const int a = ++g.enemyAttackCounter[s];
  const int d = g.difficulty;
  // The period is 40 - 2d frames and the first volley falls on attack frame 1. It fires d + 4
  // mirrored pairs: at d = 0 the headings are 137.5, 112.5, 87.5 and 62.5 degrees to either side
  // of RotZ.
  if (a % (2 * (20 - d)) == 1) {
    for (int i = 0; i <= d + 3; ++i) {
      const float h = g.enemyRotZ[s];
      const float fi = static_cast<float>(i);
      fireFromMuzzle(s, h + 130.0f - 20.0f * fi, 1.4f, h + 137.5f - 25.0f * fi, 0.05f,
                BulletKind::LargeBullet);
      fireFromMuzzle(s, h - 130.0f + 20.0f * fi, 1.4f, h - 137.5f + 25.0f * fi, 0.05f,
                BulletKind::LargeBullet);
    }
  }
  if (a % (70 - 15 * d) == 1)
    fireFromMuzzle(s, g.enemyRotZ[s], 1.0f, aimAtPlayer(s), 0.1f, BulletKind::Needle);
}

}  // namespace

void runRearGunner(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  // HP has to be in place before the shot and death tests below, which already run on this first
  // frame.
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 2500;
  enemyShotTests(s, kRearGunner.radius);
  if (g.enemyHp[s] <= 0) killSequence(s, kRearGunner.points, nullptr, kRearGunner.blast);
  g.killMultiplier = 1;
  offScreenRemoval(s, kRearGunner.bound);
  // The move goes before the attack, so the attack mode it sets on counter 1 is acted on in the
  // same frame.
  rearGunnerMove(s);
  rearGunnerAttack(s);
  drawLoadedMesh(s, g.meshEnemy8, kRearGunner);
}
