// The banking fighter (type 21): turns banking against its turn with dart
// pairs, or homes with guns that hold fire near the player.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr TypeValues kBankingFighter = {1.5f, 1.0f, 1.5f, 0.45f, 880, 0.9f, 12.0f, true};

// There is no clamp at zero, so the angle must be a multiple of the step to settle. Banking also
// moves by 3, so 66 levels out in 22 frames.
void levelRoll(float& angle, float step) {
  if (angle < 0.0f)
    angle += step;
  else if (angle > 0.0f)
    angle -= step;
}

void moveBankingFighter(int s) {
  const int c = ++g.enemyMoveCounter[s];
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  switch (g.enemyMoveMode[s]) {
    case 1: {
      if (c == 1) {
        g.enemyRotY[s] = 0.0f;
        g.enemyRotX[s] = 0.0f;
        g.enemyRotZ[s] = g.enemyParamF0[s];
      }
      const float t = static_cast<float>(g.enemyTimer[s]);
      const float turnStart = g.enemyParamF2[s];
      const float rate = g.enemyParamF4[s];
      // Timed from the spawn by enemyTimer, not by the move counter, with both ends included: a
      // start of 60 and a length of 30 turn for 31 frames.
      if (t >= turnStart && t <= turnStart + g.enemyParamF3[s]) {
        g.enemyRotZ[s] += rate;
        g.enemyAttackMode[s] = 1;
        // It banks against the turn.
        if (rate < 0.0f) {
          if (g.enemyRotY[s] < 66.0f) g.enemyRotY[s] += 3.0f;
        } else {
          if (g.enemyRotY[s] > -66.0f) g.enemyRotY[s] -= 3.0f;
        }
        moveByHeading(g.enemyRotZ[s], g.enemyParamF5[s], &x, &y);
      } else {
        levelRoll(g.enemyRotY[s], 3.0f);
        g.enemyAttackMode[s] = 0;
        moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &x, &y);
      }
      hittableBox(s, 8.0f);
      break;
    }
    case 2:
      if (c == 1) {
        g.enemyRotY[s] = 0.0f;
        g.enemyRotX[s] = 0.0f;
        g.enemyRotZ[s] = g.enemyParamF0[s];
        g.enemyAttackMode[s] = 2;
      }
      // Homes for the first ParamF2 frames, then flies straight on the last heading.
      if (static_cast<float>(c) <= g.enemyParamF2[s])
        g.enemyRotZ[s] =
            turnTowardPoint(x, y, g.enemyRotZ[s], g.playerX, g.playerY, g.enemyParamF3[s]);
      moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &x, &y);
      hittableBox(s, 8.0f);
      break;
    case LeaveMoveMode:
      g.enemyHittable[s] = 0;
      g.enemyAttackMode[s] = 0;
      g.enemyRotY[s] = turnTowardHeading(0.0f, g.enemyRotY[s], 3.0f);
      g.enemyRotX[s] = turnTowardHeading(0.0f, g.enemyRotX[s], 3.0f);
      moveByHeading(g.enemyRotZ[s], 0.3f, &x, &y);
      break;
    default:
      break;
  }
}

void attackBankingFighter(int s) {
  const int tier = fireTier();
  const int mode = g.enemyAttackMode[s];
  if (mode != 1 && mode != 2) return;
  if (!fireTierIndex(nullptr)) return;
  const int a = ++g.enemyAttackCounter[s];
  const float ft = static_cast<float>(tier);
  const float rz = g.enemyRotZ[s];
  if (mode == 1) {
    // The remainder s % 3 staggers neighbouring slots. Tier 0 fires every 16 frames, tier 4 every
    // 8; the tier must stay below 8 or the modulus is zero.
    if (a % (2 * (8 - tier)) == s % 3) {
      const float speed = 0.07f + 0.005f * ft;
      fireFromMuzzle(s, rz + 25.0f, 0.6f, rz, speed, BulletKind::DartB);
      fireFromMuzzle(s, rz - 25.0f, 0.6f, rz, speed, BulletKind::DartB);
    }
    return;
  }
  // The counter has already advanced, so a volley held back here is skipped, not postponed. A
  // higher tier shrinks the guard and lowers the firing floor: 1.2 and -1 at tier 0, 0.8 and -3 at
  // tier 4.
  if (playerBoxGuard(s, 1.2f - 0.1f * ft)) return;
  if (g.enemyY[s] < -1.0f - 0.5f * ft) return;
  if (a % (4 * (10 - tier)) == s % 10) {
    fireFromMuzzle(s, rz + 25.0f, 0.8f, rz, 0.08f, BulletKind::DartA);
    fireFromMuzzle(s, rz - 25.0f, 0.8f, rz, 0.08f, BulletKind::DartA);
  }
}

}  // namespace

void runBankingFighter(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  offScreenRemoval(s, kBankingFighter.bound);
  // gameMode is the stage number while a stage runs: stage 3 at difficulty 1 gives 15 + 10 + 30 =
  // 55. This must precede the shot tests and the kill check, which use the value.
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 5 * g.gameMode + 10 * g.difficulty + 30;
  enemyShotTests(s, kBankingFighter.radius);
  if (g.enemyHp[s] <= 0)
    killSequence(s, kBankingFighter.points, &g.sndExplosion2, kBankingFighter.blast);
  g.killMultiplier = 1;
  // Moving comes first because it sets the attack mode that the attack reads in the same frame.
  moveBankingFighter(s);
  attackBankingFighter(s);
  drawLoadedMesh(s, g.meshEnemy21, kBankingFighter);
}
