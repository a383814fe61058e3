// The ring spinner (type 9): a spinning ring that warps in, fires rings of
// medium bullets and warps out.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// The ring's x and y scales are animated in F9 and F8.
constexpr TypeValues kRingSpinner = {0.0f, 0.0f, 1.5f, 1.6f, 2610, 1.5f, 9.0f, false};
constexpr float kRingSpinnerBox = 9.0f;

void ringSpinnerMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode != 1 && mode != 2 && mode != LeaveMoveMode) return;
  const int counter = ++g.enemyMoveCounter[s];
  // These are references into the slot, not copies: the run function hands F9 and F8 to the draw
  // as the mesh scales, so writing here is what animates the ring.
  float& scaleX = g.enemyParamF9[s];
  float& scaleY = g.enemyParamF8[s];
  if (mode == 1) {
    hittableBox(s, kRingSpinnerBox);
    if (counter == 1) {
      resetRotations(s, 180.0f);
      scaleX = 1.2f;
      scaleY = 1.2f;
    }
    g.enemyRotZ[s] += 8.0f;
    // Travel follows F0 rather than RotZ, so the 8 degree spin does not bend the path.
    moveSlot(s, g.enemyParamF0[s], g.enemyParamF1[s]);
    return;
  }
  // Widens and flattens the ring while it keeps spinning. The slot is freed on counter 25 exactly,
  // so the counter must enter this mode below 25.
  if (mode == LeaveMoveMode) {
    g.enemyHittable[s] = 0;
    scaleX += 0.05f;
    if (scaleY > 0.0f)
      scaleY -= 0.05f;
    else
      scaleY = 0.0f;
    g.enemyRotZ[s] += 8.0f;
    if (counter == 25) g.enemyType[s] = 0;
    return;
  }
  const float c = static_cast<float>(counter);
  const float stay = g.enemyParamF0[s];
  // F0 is a stay time in this mode, not a heading as in mode 1. With a stay of 200 the ring
  // attacks on counters 65 to 279, can be hit on 80 to 280 and is freed at 304.
  g.enemyHittable[s] = (80.0f <= c && c <= stay + 80.0f) ? 1 : 0;
  if (counter == 1) {
    resetRotations(s, 180.0f);
    scaleX = 0.1f;
    scaleY = 0.1f;
    // The attack mode the slot arrived with is parked in I9 so nothing fires during the warp-in;
    // counter 65 puts it back.
    g.enemyParamI9[s] = g.enemyAttackMode[s];
    g.enemyAttackMode[s] = 0;
  }
  // Both scales start at 0.1. Y grows to 3.0 by counter 29, then X grows to 3.1 while Y shrinks to
  // 0 by counter 59, and the last 15 frames settle the ring at about 1.2 by 1.1.
  if (counter <= 29) {
    scaleY += 0.1f;
  } else if (counter <= 59) {
    scaleX += 0.1f;
    scaleY -= 0.1f;
  } else if (counter <= 74) {
    scaleX -= 0.126666665f;
    scaleY += 0.0733333379f;
  }
  if (counter == 65) g.enemyAttackMode[s] = g.enemyParamI9[s];
  if (c >= stay + 80.0f) {
    scaleX += 0.05f;
    scaleY -= 0.05f;
    g.enemyAttackMode[s] = 0;
  }
  if (c >= stay + 104.0f) g.enemyType[s] = 0;
  g.enemyRotZ[s] += 8.0f;
}

void ringSpinnerAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  const int ft = fireTier();
  if (!tierInTable(ft)) return;
  const int a = ++g.enemyAttackCounter[s];
  if (ft >= 0 && ft <= 4) {
    if (a % (5 * (16 - ft)) != 1) return;
    // One random offset is drawn per volley and shared by its bullets, so the pattern turns as a
    // whole and keeps its spacing.
    g.enemyParamF7[s] = randScaled(10.0f);
    // The integer division gives whole-degree headings: tier 2 has 19 divisions, a period of 70
    // frames and headings of 0, 18, 37 and so on from the offset.
    const int divisions = 4 * ft + 11;
    for (int b = 0; b < 5 * ft + 12; ++b)
      fireFromCentre(s, g.enemyParamF7[s] + static_cast<float>((360 * b) / divisions), 0.05f,
                     BulletKind::MediumBullet);
  } else if (ft >= 5) {
    if (a % 55 != 1) return;
    g.enemyParamF7[s] = randScaled(10.0f);
    for (int k = 0; k < 40; ++k)
      fireFromCentre(s, g.enemyParamF7[s] + 9.0f * static_cast<float>(k), 0.05f,
                     BulletKind::MediumBullet);
  }
}

}  // namespace

// The move runs before the draw, so the scales set on its first counter are already in F9 and F8
// when the mesh is drawn.
void runRingSpinner(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 100 * g.shotPower + 1500;
  enemyShotTests(s, kRingSpinner.radius);
  if (g.enemyHp[s] <= 0) killSequence(s, kRingSpinner.points, &g.sndExplosion2, kRingSpinner.blast);
  g.killMultiplier = 1;
  offScreenRemoval(s, kRingSpinner.bound);
  ringSpinnerMove(s);
  ringSpinnerAttack(s);
  drawLoadedMesh(s, g.meshEnemy9, kRingSpinner, g.enemyParamF9[s], g.enemyParamF8[s]);
}
