// The chaser (type 17) and its flapping wings (-17): flies in, homes on the
// player while it fires, and flies on.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr OrdinaryType kChaser{2.0f, 2.3f, 2.0f, 1.0f, 2610, &GameState::sndExplosion3,
                               2.0f, 9.0f, 9.0f};
constexpr float kWingScaleX = 2.0f, kWingScaleY = 2.0f, kWingScaleZ = 1.5f;

void chaserMove(int s) {
  // Mode 1 runs the whole flight from one counter, and its parameters give the length and speed of
  // each leg. Mode 0 pins the chaser to the origin.
  switch (g.enemyMoveMode[s]) {
    case 0:
      g.enemyX[s] = 0.0f;
      g.enemyY[s] = 0.0f;
      g.enemyZ[s] = 0.0f;
      break;
    case 1: {
      g.enemyMoveCounter[s] += 1;
      const int c = g.enemyMoveCounter[s];
      if (c == 1) {
        g.enemyRotY[s] = 0.0f;
        g.enemyRotX[s] = 0.0f;
        g.enemyRotZ[s] = g.enemyParamF0[s];
        g.enemyAttackMode[s] = 0;
      }
      const float cf = static_cast<float>(c);
      const float entry = g.enemyParamF2[s];
      // F2 and F3 are lengths, not end frames. With 60 and 120, frames 1 to 60 fly straight in, 61
      // to 180 home on the player, and from 181 it keeps its last heading at speed F6.
      const float homingEnd = entry + g.enemyParamF3[s];
      if (cf <= entry) {
        moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &g.enemyX[s], &g.enemyY[s]);
      } else if (cf <= homingEnd) {
        // Nothing in the last leg clears this mode, so firing goes on after homing ends, until the
        // leave mode sets it to 0.
        g.enemyAttackMode[s] = 1;
        g.enemyRotZ[s] = turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX,
                                         g.playerY, g.enemyParamF5[s]);
        moveByHeading(g.enemyRotZ[s], g.enemyParamF4[s], &g.enemyX[s], &g.enemyY[s]);
      } else {
        moveByHeading(g.enemyRotZ[s], g.enemyParamF6[s], &g.enemyX[s], &g.enemyY[s]);
      }
      hittableBox(s, kChaser.hittableHalf);
      break;
    }
    case LeaveMoveMode:
      g.enemyMoveCounter[s] += 1;
      g.enemyHittable[s] = 0;
      g.enemyAttackMode[s] = 0;
      moveByHeading(g.enemyRotZ[s], 0.2f, &g.enemyX[s], &g.enemyY[s]);
      break;
    default:
      break;
  }
}

void chaserAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  g.enemyAttackCounter[s] += 1;
  // Difficulty 0 gives a period of 20 and difficulty 1 gives 10, while 2 gives 0, which the next
  // line must catch before the modulo divides by it. Comparing with s % P staggers the chasers:
  // slot 23 at period 20 fires on counts 3, 23, 43.
  const int P = 10 * (2 - g.difficulty);
  if (P <= 0) return;  // no such difficulty: no period to fire by
  if (g.enemyAttackCounter[s] % P != s % P) return;
  fireFromCentre(s, aimAtPlayer(s), 0.08f + 0.02f * static_cast<float>(g.difficulty),
                 BulletKind::SpinningBullet);
}

}  // namespace

void runChaser(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    const int wings = spawnEnemy(EnemyType::ChaserWings, 0.0f, 0.0f, 0.0f);
    // The link is stored both ways: the chaser keeps the wings' slot, and the wings find their
    // owner through I0.
    g.enemyParamI9[s] = wings;
    g.enemyParamI0[wings] = s;
    g.enemyHittable[s] = 1;
    firstFrameUpright(s, 500 * g.shotPower + 1050);
  }
  takeHits(s, kChaser, nullptr, 0, false);
  g.killMultiplier = 1;
  offScreenRemoval(s, kChaser.offScreenBound);
  chaserMove(s);
  chaserAttack(s);
  EnemyLook look;
  look.fromLoadedMesh = true;
  drawEnemy(s, g.meshEnemy17, look, kChaser.scaleX, kChaser.scaleY, kChaser.scaleZ);
}

void runChaserWings(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 1;
  if (g.enemyTimer[s] == 1) {
    g.enemyRotX[s] = 0.0f;
    g.enemyRotY[s] = 300.0f;
    g.enemyRotZ[s] = 0.0f;
  }
  // Ten frames at 12 degrees cover 120, the arc between 300 and 60 through 0, so the target
  // changes about when a stroke is complete.
  const float target = g.enemyTimer[s] % 20 <= 9 ? 60.0f : 300.0f;
  g.enemyRotY[s] = turnTowardHeading(target, g.enemyRotY[s], 12.0f);
  const int owner = g.enemyParamI0[s];
  // This check has to precede the loop, which indexes the owner's position and rotation.
  if (!keepWithOwner(s, owner)) return;
  for (int i = 0; i < 2; ++i) {
    const float mirror = static_cast<float>(1 - 2 * i);
    // The wing flaps about its own origin before it is offset, and the owner's rotation and
    // position come last so that the pair follows the body. The mirror is 1 then -1, with offsets
    // 0.4 and -0.2.
    setWorldTransform(uprightMatrix * matScaling(kWingScaleX, kWingScaleY, kWingScaleZ) *
                      matRotY(mirror * g.enemyRotY[s]) * matRotZ(g.enemyRotZ[s]) *
                      matRotX(g.enemyRotX[s]) *
                      matTranslation(0.0f, 0.4f - 0.6f * static_cast<float>(i), 0.0f) *
                      matRotY(g.enemyRotY[owner]) * matRotZ(g.enemyRotZ[owner]) *
                      matRotX(g.enemyRotX[owner]) *
                      matTranslation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]));
    renderMeshEx(g.meshEnemy17Part1, nullptr, true);
  }
}
