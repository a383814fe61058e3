// The line shooter (type 12): glides in facing the player and fires a line
// of needles of rising speed at each stop.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Moves an enemy in, holds it while it turns after the player, and fires one short volley at two
// set moments before it backs off. The move step runs before the attack step in a frame, so a
// release can be acted on at once. The attack step clears the attack mode itself, which leaves one
// volley per release.
constexpr OrdinaryType kLineShooter{1.0f, 1.0f, 1.0f, 1.2f, 720, &GameState::sndExplosion2,
                                    1.5f, 9.0f, 8.0f};

void lineShooterMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1: {
      g.enemyMoveCounter[s] += 1;
      const int c = g.enemyMoveCounter[s];
      if (c == 1) {
        beginHeldGlide(s);
        faceGlideTarget(s);
      }
      g.enemyRotZ[s] = turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX,
                                       g.playerY, g.enemyParamF4[s]);
      const float frames = g.enemyParamF2[s];
      const float between = g.enemyParamF3[s];
      const float v = glideStep(s);
      const float cf = static_cast<float>(c);
      if (cf <= frames) {
        // Frame F2 passes through here and then through the release below; in the other order this
        // clear would wipe out the first release. The releases test for equality, so F2 and F2 +
        // F3 must be whole numbers.
        g.enemyAttackMode[s] = 0;
        glideForward(s, v);
      }
      if (cf == frames || cf == frames + between) {
        releaseHeldAttack(s);
      }
      if (cf > frames + between + 3.0f) {
        g.enemyAttackMode[s] = 0;
        glideBack(s, v);
      }
      hittableBox(s, kLineShooter.hittableHalf);
      break;
    }
    case LeaveMoveMode:
      g.enemyMoveCounter[s] += 1;
      moveByHeading(g.enemyRotZ[s], -0.2f, &g.enemyX[s], &g.enemyY[s]);
      g.enemyHittable[s] = 0;
      g.enemyAttackMode[s] = 0;
      break;
    default:
      break;
  }
}

void lineShooterAttack(int s) {
  int ft = 0;
  if (!countAttackFrame(s, &ft)) return;
  if (g.enemyAttackCounter[s] != 1) return;
  g.enemyAttackMode[s] = 0;
  const float h = g.enemyRotZ[s];
  // The needles share heading and muzzle and differ only in speed, so they string out into a line.
  // With ft at 2 the step is 0.008 and four needles leave at 0.06, 0.068, 0.076 and 0.084.
  const float step = 0.005f + 0.0015f * static_cast<float>(ft);
  for (int i = 0; i <= ft + 1; ++i)
    fireFromMuzzle(s, h, 1.0f, h, 0.06f + step * static_cast<float>(i), BulletKind::Needle);
}

}  // namespace

void runLineShooter(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    g.enemyHp[s] = 300;
  }
  takeHitsSilenced(s, kLineShooter, nullptr, 0, true);
  offScreenRemoval(s, kLineShooter.offScreenBound);
  lineShooterMove(s);
  lineShooterAttack(s);
  drawOrdinary(s, g.meshEnemy12, kLineShooter);
}
