// The dash shooter (type 11): rolls in along its glide, fires fans of
// spinning bullets by fire tier, and dashes back out.
#include <initializer_list>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr OrdinaryType kDashShooter{0.8f, 0.8f, 0.8f, 0.8f, 1320, &GameState::sndExplosion2,
                                    1.5f, 9.0f, 8.0f};

void dashShooterMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1: {
      g.enemyMoveCounter[s] += 1;
      const int c = g.enemyMoveCounter[s];
      if (c == 1) {
        beginHeldGlide(s);
        g.enemyRotZ[s] = g.enemyParamF4[s];
        // The glide heading is kept apart from RotZ, which only aims the fans. The leave mode
        // reuses it with a negative speed to back out along the same line.
        g.enemyParamF6[s] = headingToGlideTarget(s);
      }
      g.enemyRotY[s] += 7.0f;
      const float frames = g.enemyParamF2[s];
      const float v = glideStep(s);
      // One full turn is spread over the glide: 40 frames give 9 degrees each. The test avoids
      // dividing by a zero length.
      const float roll = frames > 0.0f ? 360.0f / frames : 0.0f;
      const float cf = static_cast<float>(c);
      if (cf <= frames) {
        g.enemyRotX[s] += roll;
        glideForward(s, v);
      }
      // This is an exact match, so F2 must hold a whole number of frames; 40.5 would never release
      // the attack.
      if (cf == frames) {
        releaseHeldAttack(s);
      }
      // F3 is the wait after arrival. With F2 at 40 and F3 at 100, the dash out starts at frame
      // 140 and stops the fire from then on.
      if (cf >= frames + g.enemyParamF3[s]) {
        g.enemyRotX[s] += roll;
        g.enemyAttackMode[s] = 0;
        glideBack(s, v);
      }
      hittableBox(s, kDashShooter.hittableHalf);
      break;
    }
    case LeaveMoveMode:
      g.enemyMoveCounter[s] += 1;
      g.enemyRotY[s] += 7.0f;
      g.enemyHittable[s] = 0;
      g.enemyAttackMode[s] = 0;
      moveByHeading(g.enemyParamF6[s], -0.2f, &g.enemyX[s], &g.enemyY[s]);
      break;
    default:
      break;
  }
}

void dashShooterAttack(int s) {
  int ft = 0;
  if (!countAttackFrame(s, &ft)) return;
  const int a = g.enemyAttackCounter[s];
  const float R = g.enemyRotZ[s];
  auto fan = [s](std::initializer_list<float> headings) {
    for (float h : headings) fireFromCentre(s, h, 0.06f, BulletKind::SpinningBullet);
  };
  // From tier 1 up, two fans alternate half a period apart, and the second aims into the gaps of
  // the first. The lowest tiers fire one bullet, every 50 frames at -1 and every 40 at 0.
  switch (ft) {
    case -1:
    case 0:
      if (a % (10 * (4 - ft)) == 1) fan({R});
      break;
    case 1:
      if (a % 80 == 1) fan({R});
      if (a % 80 == 41) fan({R + 20.0f, R - 20.0f});
      break;
    case 2:
      if (a % 74 == 1) fan({R - 40.0f, R, R + 40.0f});
      if (a % 74 == 38) fan({R + 20.0f, R - 20.0f});
      break;
    case 3:
      if (a % 70 == 1) fan({R - 30.0f, R, R + 30.0f});
      if (a % 70 == 36) fan({R + 45.0f, R + 15.0f, R - 15.0f, R - 45.0f});
      break;
    case 4:
      if (a % 64 == 1) fan({R - 44.0f, R - 22.0f, R, R + 22.0f, R + 44.0f});
      if (a % 64 == 33) fan({R + 33.0f, R + 11.0f, R - 11.0f, R - 33.0f});
      break;
    case 5:
    case 6: {
      // Tier 5 has period 64 with volleys on counts 1 and 33, and tier 6 has 54 with 1 and 28.
      // Five bullets span R-36 to R+36, then six span R+45 to R-45, each 9 degrees off the first
      // set.
      const int P = 114 - 10 * ft;
      if (a % P == 1)
        for (int i = 0; i <= 4; ++i)
          fireFromCentre(s, R - 36.0f + 18.0f * static_cast<float>(i), 0.06f,
                         BulletKind::SpinningBullet);
      if (a % P == P / 2 + 1)
        for (int k = 0; k <= 5; ++k)
          fireFromCentre(s, R + 45.0f - 18.0f * static_cast<float>(k), 0.06f,
                         BulletKind::SpinningBullet);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void runDashShooter(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    // With shotPower 2 and gameMode 1 this is 400 + 150 + 700 = 1250.
    g.enemyHp[s] = 200 * g.shotPower + 150 * g.gameMode + 700;
  }
  takeHitsSilenced(s, kDashShooter, nullptr, 0, true);
  offScreenRemoval(s, kDashShooter.offScreenBound);
  dashShooterMove(s);
  dashShooterAttack(s);
  drawOrdinary(s, g.meshEnemy11, kDashShooter);
}
