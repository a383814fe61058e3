// The turret flyer (type 10) and its turret (-10): the flyer picks the turret
// of its attack, and fires along the turret's heading.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "render/mesh_record.h"

namespace {

constexpr OrdinaryType kTurretFlyer{0.8f, 0.8f, 0.8f, 0.7f, 1020, &GameState::sndExplosion2,
                                    1.5f, 9.0f, 9.0f};

// Turret of each flyer attack (1 to 6): meshTurret entry, draw scale, turn rate.
struct TurretChoice {
  int kind;
  float scale;
  float turnRate;
};
// Indexed by attack mode - 1. Attack 5 takes kind 6 and attack 6 takes kind 5, so mode and kind
// can't be swapped for each other.
constexpr TurretChoice kFlyerTurrets[6] = {
    {0, 0.65f, 1.5f}, {1, 0.65f, 3.0f}, {2, 0.65f, 2.0f},
    {3, 0.75f, 3.0f}, {6, 0.65f, 3.0f}, {5, 0.65f, 2.0f},
};

void turretFlyerMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1: {
      g.enemyMoveCounter[s] += 1;
      if (g.enemyMoveCounter[s] == 1) g.enemyRotZ[s] = g.enemyParamF0[s];
      const float t = static_cast<float>(g.enemyTimer[s]);
      const float turnStart = g.enemyParamF2[s];
      // Both ends count here: with a start of 60 and a length of 30, frames 60 to 90 turn, 31 in
      // all, one more than the carrier's window.
      if (turnStart <= t && t <= turnStart + g.enemyParamF3[s]) {
        g.enemyRotZ[s] += g.enemyParamF4[s];
        moveByHeading(g.enemyRotZ[s], g.enemyParamF5[s], &g.enemyX[s], &g.enemyY[s]);
      } else {
        moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &g.enemyX[s], &g.enemyY[s]);
      }
      hittableBox(s, kTurretFlyer.hittableHalf);
      break;
    }
    case LeaveMoveMode:
      leaveTurnAway(s, 0.0f, 0.1f);
      break;
    default:
      break;
  }
}

// Links flyer and turret in both directions: the attack code reads the turret's heading through
// enemyParamI9, and the turret follows its flyer through enemyParamI0.
void spawnFlyerTurret(int s, const TurretChoice& c, int moveMode) {
  const int t = spawnEnemy(EnemyType::TurretFlyerTurret, 0.0f, 0.0f, 0.0f);
  g.enemyParamI9[s] = t;
  g.enemyParamI0[t] = s;
  g.enemyParamI1[t] = c.kind;
  g.enemyParamF2[t] = c.scale;
  g.enemyParamF3[t] = c.turnRate;
  // Sets the heading at birth, because turretFlyerAttack reads it later in this same call, before
  // the turret has run a step.
  g.enemyRotZ[t] = aimAtPlayer(s);
  g.enemyMoveMode[t] = moveMode;
  g.enemyMoveCounter[t] = 0;
}

void turretFlyerAttack(int s) {
  const int mode = g.enemyAttackMode[s];
  // Also guards the table index mode - 1.
  if (mode < 1 || mode > 6) return;
  int ft = 0;
  // Leaves before the counter moves, so the attack doesn't advance while no tier is found.
  if (!fireTierInTable(&ft)) return;
  g.enemyAttackCounter[s] += 1;
  const int a = g.enemyAttackCounter[s];
  // Attack 5 gets a spinning turret, the others one that aims at the player.
  if (a == 1) spawnFlyerTurret(s, kFlyerTurrets[mode - 1], mode == 5 ? 1 : 2);
  const int turret = g.enemyParamI9[s];
  if (!isEnemySlot(turret)) return;
  // Shots leave from the flyer's slot but follow the turret's heading.
  const float T = g.enemyRotZ[turret];
  const float y = g.enemyY[s];
  // Attacks 1 and 5 stop below this height: -2 at ft 0, -3 at ft 2.
  const float lowLimit = -2.0f - 0.5f * static_cast<float>(ft);
  switch (mode) {
    case 1:
      if (playerBoxGuard(s, 0.8f) || y < lowLimit) return;
      // Every 150 frames at ft 0, every 105 at ft 3.
      if (a % (15 * (10 - ft)) != 0) return;
      for (int i = 0; i <= ft + 1; ++i) {
        const float speed = 0.08f - 0.003f * static_cast<float>(i);
        fireFromMuzzle(s, T + 25.0f, 0.8f, T + 5.0f, speed, BulletKind::BigBullet);
        fireFromMuzzle(s, T - 25.0f, 0.8f, T - 5.0f, speed, BulletKind::BigBullet);
      }
      // The wide pairs join in from ft 2: the loop doesn't run at ft 0 or 1, runs once at 2 and
      // twice at 3.
      for (int i = 0; i <= ft - 2; ++i) {
        const float speed = 0.06f - 0.005f * static_cast<float>(i);
        fireFromMuzzle(s, T + 25.0f, 0.8f, T + 35.0f, speed, BulletKind::BigBullet);
        fireFromMuzzle(s, T - 25.0f, 0.8f, T - 35.0f, speed, BulletKind::BigBullet);
      }
      break;
    case 2:
      if (playerBoxGuard(s, 1.8f)) return;
      // The slot number shifts the rhythm, so flyers in step with each other don't all fire on one
      // frame. At ft 0 slot 23 fires on counts 3, 73 and 143.
      if (a % (70 - 8 * ft) != s % 10) return;
      fireFromMuzzle(s, T, 0.6f, T, 0.05f + 0.005f * static_cast<float>(ft + 1),
                     BulletKind::SpinningBullet);
      break;
    case 3:
      if (playerBoxGuard(s, 1.8f)) return;
      if (a % (10 * (15 - ft)) != 0) return;
      for (int i = 0; i <= ft + 2; ++i) {
        // The needles of one muzzle share a heading, and the rising speed pulls them apart into a
        // line.
        const float speed = 0.08f + 0.005f * static_cast<float>(i);
        fireFromMuzzle(s, T + 25.0f, 0.8f, T, speed, BulletKind::Needle);
        fireFromMuzzle(s, T - 25.0f, 0.8f, T, speed, BulletKind::Needle);
      }
      break;
    case 4: {
      if (playerBoxGuard(s, 1.8f)) return;
      // The first pair comes at count 30, the next at 106 with ft 0. The period must stay above 30
      // for this remainder to occur.
      if (a % (4 * (19 - ft)) != 30) return;
      const float speed = 0.09f + 0.01f * static_cast<float>(ft);
      fireFromMuzzle(s, T + 15.0f, 0.8f, T, speed, BulletKind::DartA);
      fireFromMuzzle(s, T - 15.0f, 0.8f, T, speed, BulletKind::DartA);
      break;
    }
    case 5:
      if (playerBoxGuard(s, 1.8f) || y < lowLimit) return;
      if (a % (90 - 7 * ft) != 30) return;
      // Steps of 36 degrees close the circle after ten shots; further ones repeat the first
      // headings. At ft 0 the turret spins 270 degrees in the 90 frames between rings, which turns
      // the next ring by 18 degrees, into the gaps.
      for (int b = 0; b < ft + 11; ++b)
        fireFromCentre(s, T + 36.0f * static_cast<float>(b), 0.08f, BulletKind::SmallBullet);
      break;
    case 6: {
      if (playerBoxGuard(s, 1.8f)) return;
      // A burst in each 150 frames: at ft 0 the first one fires on counts 1, 9, 17 and 25.
      if (!(a % 150 <= 8 * (ft + 4) && a % 8 == 1)) return;
      const float spread = static_cast<float>(rand15()) * (8.0f / 32767.0f);
      // Adding 4 centres the 0 to 8 degree roll on the turret's heading.
      fireFromMuzzle(s, T, 0.8f, T + 4.0f - spread,
                     0.06f + 0.01f * static_cast<float>(ft + 1), BulletKind::LargeBullet);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void runTurretFlyer(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    // 350 hit points at shotPower 0 and 550 at 4.
    g.enemyHp[s] = 50 * g.shotPower + 350;
  }
  takeHitsSilenced(s, kTurretFlyer, nullptr, 0, false);
  offScreenRemoval(s, kTurretFlyer.offScreenBound);
  turretFlyerMove(s);
  // Comes after the move, so shots start from this frame's position.
  turretFlyerAttack(s);
  drawOrdinary(s, g.meshEnemy10, kTurretFlyer);
}

void runTurretFlyerTurret(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  // enemyRotZ is left out, since it already holds the aim set by spawnFlyerTurret.
  if (g.enemyTimer[s] == 1) {
    g.enemyRotX[s] = 0.0f;
    g.enemyRotY[s] = 0.0f;
  }
  const int owner = g.enemyParamI0[s];
  // Has to pass before the owner number is used as an index below.
  if (!keepWithOwner(s, owner)) return;

  float localTurn = g.enemyRotZ[s];
  switch (g.enemyMoveMode[s]) {
    case 2:
      g.enemyX[s] = g.enemyX[owner];
      g.enemyY[s] = g.enemyY[owner];
      g.enemyZ[s] = g.enemyZ[owner];
      g.enemyRotZ[s] = turnTowardPoint(g.enemyX[owner], g.enemyY[owner], g.enemyRotZ[s],
                                       g.playerX, g.playerY, g.enemyParamF3[s]);
      // Takes off the flyer's rotation, which the transform below adds again, so the turret is
      // drawn along its aim whichever way the flyer faces.
      localTurn = g.enemyRotZ[s] - g.enemyRotZ[owner];
      break;
    case 1:
      g.enemyRotZ[s] += 3.0f;
      localTurn = g.enemyRotZ[s];
      break;
    default:
      break;
  }

  const MeshRecord* model = turretModel(g.enemyParamI1[s]);
  if (!model) return;
  const float scale = g.enemyParamF2[s];
  // The turret is scaled and turned first, then lifted 0.2 at the flyer's centre, and last given
  // the flyer's rotation and position.
  setWorldTransform(uprightMatrix * matScaling(scale, scale, scale) * matRotY(g.enemyRotY[s]) *
                    matRotZ(localTurn) * matRotX(g.enemyRotX[s]) *
                    matTranslation(0.0f, 0.0f, 0.2f) * matRotY(g.enemyRotY[owner]) *
                    matRotZ(g.enemyRotZ[owner]) * matRotX(g.enemyRotX[owner]) *
                    matTranslation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]));
  drawOnFlashOf(s, owner, *model, false);
}
