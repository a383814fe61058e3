// The spin dart (type 5): a homing dart, or a dancer that dashes, turns to
// aim and spins while it fires.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr TypeValues kSpinDart = {0.7f, 0.7f, 0.6f, 0.7f, 610, 0.9f, 9.0f, true};
constexpr float kSpinDartBoxHoming = 8.0f;
constexpr float kSpinDartBoxDancer = 8.5f;

// With game mode, shot power and difficulty at 0 the homing dart gets 50 and the dancer 5 * 20 =
// 100. At shot power 3 they get 110 and 400.
int spinDartHp(int base) {
  return 10 * (g.gameMode + 2 * g.shotPower + 2 * g.difficulty + base);
}

void spinDartMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode == LeaveMoveMode) {
    leaveTurnAway(s, 0.0f, 0.2f);
    return;
  }
  if (mode != 1 && mode != 2) return;
  const int counter = ++g.enemyMoveCounter[s];
  if (mode == 1) {
    if (g.enemyTimer[s] == 1) g.enemyHp[s] = spinDartHp(5);
    if (counter == 1) {
      g.enemyRotZ[s] = g.enemyParamF0[s];
      g.enemyRotX[s] = 0.0f;
      g.enemyRotY[s] = 0.0f;
      g.enemyAttackMode[s] = 1;
    }
    // Homing lasts for the first F2 frames; after that the dart flies straight on along its last
    // heading.
    if (static_cast<float>(counter) <= g.enemyParamF2[s]) turnToPlayer(s, g.enemyParamF3[s]);
    moveSlot(s, g.enemyRotZ[s], g.enemyParamF1[s]);
    hittableBox(s, kSpinDartBoxHoming);
    return;
  }
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 5 * spinDartHp(2);
  // The dancer repeats a 240 frame cycle: turn until 20, dash until 100, then spin on the spot.
  // The opening 100 frames are a plain glide instead, since no aim has been stored yet.
  const int r = counter % 240;
  if (counter == 1) {
    g.enemyRotZ[s] = g.enemyParamF0[s];
    g.enemyRotX[s] = 0.0f;
    g.enemyRotY[s] = 0.0f;
  }
  // F0 stops being the entry heading here and holds the aim for the next dash. F9 keeps the angle
  // to cover, and a twentieth of it is turned each frame, so 90 degrees goes at 4.5 a frame and is
  // done in time for the dash.
  if (r == 0) {
    g.enemyParamF0[s] = aimAtPlayer(s);
    g.enemyParamF9[s] = angleDifference(g.enemyRotZ[s], g.enemyParamF0[s]);
  }
  if (r == 1) startAttack(s, 3);
  if (r == 101) startAttack(s, 2);
  if (counter <= 100) {
    moveSlot(s, g.enemyRotZ[s], 0.04f);
  } else {
    if (r >= 101) g.enemyRotZ[s] += 3.0f;
    if (r <= 20)
      g.enemyRotZ[s] =
          turnTowardHeading(g.enemyParamF0[s], g.enemyRotZ[s], g.enemyParamF9[s] * 0.05f);
    if (r >= 21 && r <= 100) moveSlot(s, g.enemyRotZ[s], 0.05f);
  }
  hittableBox(s, kSpinDartBoxDancer);
}

// Both darts fly along RotZ from muzzles 45 degrees to either side, so their paths stay parallel.
void dartPair(int s, float speed) {
  const float h = g.enemyRotZ[s];
  fireFromMuzzle(s, h + 45.0f, 0.7f, h, speed, BulletKind::DartA);
  fireFromMuzzle(s, h - 45.0f, 0.7f, h, speed, BulletKind::DartA);
}

void spinDartAttack(int s) {
  const int mode = g.enemyAttackMode[s];
  const int ft = fireTier();
  const float f = static_cast<float>(ft);
  if (mode == 3) {
    const int a = ++g.enemyAttackCounter[s];
    // The slot number shifts the firing frame so that neighbouring darts do not shoot together.
    if (a % (5 * (19 - ft)) == s % 20)
      fireFromCentre(s, aimAtPlayer(s), 0.05f, BulletKind::SpinningBullet);
    return;
  }
  if ((mode != 1 && mode != 2) || !tierInTable(ft)) return;
  const int a = ++g.enemyAttackCounter[s];
  if (mode == 2) {
    int period;
    float speed;
    // The tiers are not all positive: this branch gives speed 0.04 at tier -1 and 0.05 at tier 0.
    if (ft <= 0) {
      period = 20;
      speed = 0.04f + 0.01f * (f + 1.0f);
    } else if (ft <= 2) {
      period = 15;
      speed = 0.05f + 0.01f * (f - 1.0f);
    } else if (ft <= 4) {
      period = 10;
      speed = 0.06f + 0.01f * (f - 3.0f);
    } else {
      period = 7;
      speed = 0.07f + 0.03f * (f - 5.0f);
    }
    // The slot remainder is at most 5 and the shortest period is 7, so every slot gets its turn to
    // fire.
    if (a % period == s % 6) dartPair(s, speed);
    return;
  }
  float floor, speed;
  int period;
  if (ft <= 0) {
    floor = 2.0f;
    period = 20 * (5 - ft);
    speed = 0.08f;
  } else if (ft <= 2) {
    floor = 0.0f;
    period = 20 * (5 - ft);
    speed = 0.08f;
  } else if (ft <= 4) {
    floor = -2.0f;
    period = 15 * (8 - ft);
    speed = 0.08f + 0.02f * (f - 3.0f);
  } else {
    floor = -4.0f;
    period = 125 - 15 * ft;
    speed = 0.1f + 0.02f * (f - 5.0f);
  }
  // Darts below the floor hold fire, and the floor drops from 2 to -4 as the tier rises. A
  // remainder of 20 needs a period above 20; tier 5 gives 50 and tier 6 gives 35.
  if (a % period == 20 && g.enemyY[s] >= floor) dartPair(s, speed);
}

}  // namespace

void runSpinDart(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  enemyShotTests(s, kSpinDart.radius);
  // HP is only set in spinDartMove, after this test on the first frame, so the age check keeps a
  // new dart from being killed for an unset value.
  if (g.enemyHp[s] <= 0 && g.enemyTimer[s] >= 5)
    killSequence(s, kSpinDart.points, &g.sndExplosion2, kSpinDart.blast);
  g.killMultiplier = 1;
  offScreenRemoval(s, kSpinDart.bound);
  spinDartMove(s);
  spinDartAttack(s);
  drawLoadedMesh(s, g.meshEnemy5, kSpinDart);
}
