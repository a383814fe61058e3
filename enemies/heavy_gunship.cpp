// The heavy gunship (type 13) and its two arm guns (-13): two side hit
// circles, proximity shells from fire tier 3, and sweeping arm sprays.
#include <initializer_list>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Runs a gunship body and two arm guns that live in enemy slots of their own. The body keeps the
// arm slots in I9 and I8; an arm keeps the body's slot in I0 and its side in I1. When the glide in
// ends, the body switches itself and both arms to attack mode 1. An arm takes its position from
// the body again on each frame and frees its slot once the body's is empty.
constexpr OrdinaryType kHeavyGunship{3.2f, 3.2f, 2.0f, 2.2f, 26950, &GameState::sndExplosion5,
                                     3.5f, 11.0f, 9.0f};

// The two side circles of the heavy gunship: radius, angle off its heading, distance.
constexpr float kGunshipSideRadius = 1.0f;
// At 1.9 units out, 58 degrees puts a circle about 1.6 to the side and 1.0 ahead of the centre.
constexpr float kGunshipSideAngle = 58.0f;
constexpr float kGunshipSideDistance = 1.9f;

// Arm guns: where they sit on the gunship, and their draw scale.
constexpr float kArmMountAngle = 63.4f;
constexpr float kArmMountDistance = 2.23f;
constexpr float kArmScaleX = 2.5f, kArmScaleY = 3.0f, kArmScaleZ = 2.0f;

void startGunshipAttack(int s, int mode) {
  g.enemyAttackMode[s] = mode;
  g.enemyAttackCounter[s] = 0;
  for (int arm : {g.enemyParamI9[s], g.enemyParamI8[s]}) startPartAttack(arm, mode);
}

void heavyGunshipMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1: {
      g.enemyMoveCounter[s] += 1;
      const int c = g.enemyMoveCounter[s];
      if (c == 1) {
        g.enemyRotX[s] = 0.0f;
        g.enemyRotY[s] = 0.0f;
        saveGlideStart(s);
        g.enemyParamF7[s] = g.enemyZ[s];
        faceGlideTarget(s);
      }
      const float frames = g.enemyParamF2[s];
      const float v = glideStep(s);
      const float cf = static_cast<float>(c);
      if (cf <= frames)
        glideForward(s, v);
      // F2 must be a whole number of frames for this to match. With F2 = 60 and F3 = 300 the guns
      // start on frame 60 and the glide back on 360.
      if (cf == frames) startGunshipAttack(s, 1);
      if (cf >= frames + g.enemyParamF3[s])
        glideBack(s, v);
      // The turn to the player runs during the glides too, so the nose does not show the direction
      // of travel.
      g.enemyRotZ[s] = turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX,
                                       g.playerY, g.enemyParamF4[s]);
      hittableBox(s, kHeavyGunship.hittableHalf);
      break;
    }
    case LeaveMoveMode:
      g.enemyMoveCounter[s] += 1;
      g.enemyAttackMode[s] = 0;
      // The arms have their own attack modes and would go on firing if only the body's were
      // cleared.
      for (int arm : {g.enemyParamI9[s], g.enemyParamI8[s]})
        if (isEnemySlot(arm)) g.enemyAttackMode[arm] = 0;
      g.enemyHittable[s] = 0;
      moveByHeading(0.0f, 0.2f, &g.enemyX[s], &g.enemyY[s]);
      break;
    default:
      break;
  }
}

void heavyGunshipAttack(int s) {
  int ft = 0;
  if (!countAttackFrame(s, &ft)) return;
  if (ft < 3 || ft > 6) return;
  // The period is 85 frames at tier 3 and 70 at tier 6.
  if (g.enemyAttackCounter[s] % (5 * (20 - ft)) != 0) return;
  spawnLinkedBullet(g.enemyX[s], g.enemyY[s], g.enemyZ[s], g.playerX, g.playerY, g.playerZ,
                    1.0f + 0.2f * static_cast<float>(ft), 180.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                    aimAtPlayer(s), 0.1f, 0.0f, 0.0f, BulletKind::ProximityShell);
}

}  // namespace

void runHeavyGunship(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s, 180.0f);
    g.enemyHp[s] = 2000 * g.shotPower + 10000;
    // The origin is only a starting value: an arm works out its real place from the body before it
    // draws.
    const int armA = spawnEnemy(EnemyType::HeavyGunshipArm, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[s] = armA;
    const int armB = spawnEnemy(EnemyType::HeavyGunshipArm, 0.0f, 0.0f, 0.0f);
    g.enemyParamI8[s] = armB;
    g.enemyParamI0[armA] = s;
    g.enemyParamI1[armA] = 0;
    g.enemyParamI0[armB] = s;
    g.enemyParamI1[armB] = 1;
  }
  // Taken before the move step, so the side circles use the position and heading the ship had
  // going into this frame.
  const float x = g.enemyX[s], y = g.enemyY[s], h = g.enemyRotZ[s];
  const HitCircle sides[2] = {
      {x + headingX(h + kGunshipSideAngle, kGunshipSideDistance),
       y + headingY(h + kGunshipSideAngle, kGunshipSideDistance), kGunshipSideRadius},
      {x + headingX(h - kGunshipSideAngle, kGunshipSideDistance),
       y + headingY(h - kGunshipSideAngle, kGunshipSideDistance), kGunshipSideRadius},
  };
  takeHitsSilenced(s, kHeavyGunship, sides, 2, true);
  offScreenRemoval(s, kHeavyGunship.offScreenBound);
  heavyGunshipMove(s);
  heavyGunshipAttack(s);
  drawOrdinary(s, g.meshEnemy13, kHeavyGunship);
}

void runHeavyGunshipArm(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 1;
  const int owner = g.enemyParamI0[s];
  // The owner index is checked before it is used on the arrays; type 0 gives the arm's slot back.
  if (!isEnemySlot(owner)) {
    g.enemyType[s] = 0;
    return;
  }
  const int side = g.enemyParamI1[s] == 0 ? 0 : 1;
  const float mount = side == 0 ? g.enemyRotZ[owner] + kArmMountAngle
                                : g.enemyRotZ[owner] - kArmMountAngle;
  g.enemyParamF0[s] = headingX(mount, kArmMountDistance);
  g.enemyParamF1[s] = headingY(mount, kArmMountDistance);
  g.enemyX[s] = g.enemyX[owner] + g.enemyParamF0[s];
  g.enemyY[s] = g.enemyY[owner] + g.enemyParamF1[s];
  if (g.enemyTimer[s] == 1) {
    resetRotations(s, 55.0f);
    g.enemyAttackMode[s] = 0;
  }
  if (g.enemyType[owner] == 0) g.enemyType[s] = 0;

  float& swing = g.enemyRotZ[s];
  // Rest pose: the arm folds back to 55 degrees, one degree a frame. Mode 0 from the body brings
  // it here.
  if (g.enemyAttackMode[s] == 0) {
    if (swing < 55.0f) swing += 1.0f;
    if (swing > 55.0f) swing = 55.0f;
  } else if (g.enemyAttackMode[s] == 1) {
    int ft = 0;
    if (fireTierInTable(&ft)) {
      g.enemyAttackCounter[s] += 1;
      const int a = g.enemyAttackCounter[s];
      // A 300-frame sweep. From 55 the arm needs 65 frames to reach -10, holds there until count
      // 200, then takes 65 frames to return and waits for the next cycle.
      if (a % 300 < 200) {
        if (swing > -10.0f) swing -= 1.0f;
        if (swing < -10.0f) swing = -10.0f;
      } else {
        if (swing < 55.0f) swing += 1.0f;
        if (swing > 55.0f) swing = 55.0f;
      }
      if (a % (4 * (20 - ft)) == 1) {
        // The sides mirror each other: with the body at 180 and swing 55, one gun points to 125
        // and the other to 235.
        const float D = side == 0 ? g.enemyRotZ[owner] - swing : g.enemyRotZ[owner] + swing;
        // headingDraw runs from 0 to 80 * (ft + 4), and a tenth of it is taken off below. The
        // spray is therefore centred on D with 4 * (ft + 4) degrees either way, or 28 at tier 3.
        const float spreadFactor = static_cast<float>(4 * (ft + 4) * 20) / 32767.0f;
        for (int b = 0; b < 2 * (ft + 2); ++b) {
          const float speedDraw = static_cast<float>(rand15()) * (50.0f / 32767.0f);
          // The draw takes off up to 0.05, so tier 3 speeds lie between 0.045 and 0.095. That
          // strings out the 10 bullets of one burst.
          const float speed = 0.08f + 0.005f * static_cast<float>(ft) - 0.001f * speedDraw;
          const float headingDraw = static_cast<float>(rand15()) * spreadFactor;
          const float heading =
              D + 4.0f * static_cast<float>(ft) + 16.0f - 0.1f * headingDraw;
          fireFromMuzzle(s, D, 2.2f, heading, speed, BulletKind::SpinningBullet);
        }
      }
    }
  }

  const float rotY = side == 0 ? g.enemyRotY[s] + 180.0f : g.enemyRotY[s];
  const float rotZ = side == 0 ? -swing : swing;
  const float localX = side == 0 ? -2.0f : 2.0f;
  // The leftmost factor applies first: the arm is scaled and swung about its own origin, set on
  // its mount, then turned and moved with the body. Putting the mount offset before the swing
  // would make the arm orbit the body's centre.
  setWorldTransform(uprightMatrix * matScaling(kArmScaleX, kArmScaleY, kArmScaleZ) *
                    matRotY(rotY) * matRotZ(rotZ) * matRotX(g.enemyRotX[s]) *
                    matTranslation(localX, 1.0f, 0.0f) * matRotY(g.enemyRotY[owner]) *
                    matRotZ(g.enemyRotZ[owner]) * matRotX(g.enemyRotX[owner]) *
                    matTranslation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]));
  drawOnFlashOf(s, owner, g.meshEnemy13Part1, false);
}
