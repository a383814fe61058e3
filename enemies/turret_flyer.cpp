// Ordinary enemies 10 to 13 and their parts: the turret flyer and its turret,
// the dash shooter, the line shooter, the heavy gunship and its two arm guns.
#include <cstdint>
#include <initializer_list>

#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_types.h"
#include "render/mesh_record.h"

namespace {

constexpr OrdinaryType kTurretFlyer{0.8f, 0.8f, 0.8f, 0.7f, 1020, &GameState::sndExplosion2,
                                    1.5f, 9.0f, 9.0f};
constexpr OrdinaryType kDashShooter{0.8f, 0.8f, 0.8f, 0.8f, 1320, &GameState::sndExplosion2,
                                    1.5f, 9.0f, 8.0f};
constexpr OrdinaryType kLineShooter{1.0f, 1.0f, 1.0f, 1.2f, 720, &GameState::sndExplosion2,
                                    1.5f, 9.0f, 8.0f};
constexpr OrdinaryType kHeavyGunship{3.2f, 3.2f, 2.0f, 2.2f, 26950, &GameState::sndExplosion5,
                                     3.5f, 11.0f, 9.0f};

// The two side circles of the heavy gunship: radius, angle off its heading, distance.
constexpr float kGunshipSideRadius = 1.0f;
constexpr float kGunshipSideAngle = 58.0f;
constexpr float kGunshipSideDistance = 1.9f;

// Arm guns: where they sit on the gunship, and their draw scale.
constexpr float kArmMountAngle = 63.4f;
constexpr float kArmMountDistance = 2.23f;
constexpr float kArmScaleX = 2.5f, kArmScaleY = 3.0f, kArmScaleZ = 2.0f;

// Turret of each flyer attack (1 to 6): meshTurret entry, draw scale, turn rate.
struct TurretChoice {
  int kind;
  float scale;
  float turnRate;
};
constexpr TurretChoice kFlyerTurrets[6] = {
    {0, 0.65f, 1.5f}, {1, 0.65f, 3.0f}, {2, 0.65f, 2.0f},
    {3, 0.75f, 3.0f}, {6, 0.65f, 3.0f}, {5, 0.65f, 2.0f},
};

// The shot tests, the death test and the kill of the four enemies here.
// Returns true on the frame the slot dies.
bool hitAndKill(int s, const OrdinaryType& t, const HitCircle* extra, int extraCount,
                bool resetTimer) {
  const bool died = takeHits(s, t, extra, extraCount, true);
  if (died && resetTimer) g.enemyTimer[s] = 0;
  g.killMultiplier = 1;
  return died;
}

// Glide step from the saved start (F9, F8) to the target (F0, F1) in F2 frames.
// A glide of no frames has no step.
float glideStep(int s) {
  const float frames = g.enemyParamF2[s];
  if (!(frames > 0.0f)) return 0.0f;
  return distance2D(g.enemyParamF9[s], g.enemyParamF8[s], g.enemyParamF0[s],
                    g.enemyParamF1[s]) /
         frames;
}

void saveStart(int s) {
  g.enemyParamF9[s] = g.enemyX[s];
  g.enemyParamF8[s] = g.enemyY[s];
}

// First glide frame of the shooters: the start saved, the spawner's attack
// mode held in I9 until the glide ends, upright.
void beginHeldGlide(int s) {
  saveStart(s);
  g.enemyParamI9[s] = g.enemyAttackMode[s];
  g.enemyAttackMode[s] = 0;
  g.enemyRotX[s] = 0.0f;
  g.enemyRotY[s] = 0.0f;
}

float headingToTarget(int s) {
  return headingTo(g.enemyX[s], g.enemyY[s], g.enemyParamF0[s], g.enemyParamF1[s]);
}

// The glide heading, faced as well.
void faceGlideTarget(int s) {
  const float toTarget = headingToTarget(s);
  g.enemyParamF6[s] = toTarget;
  g.enemyRotZ[s] = toTarget;
}

// A part flashes with its owner, on its own flash counter and timer.
void drawByOwnerFlash(int s, int owner, const MeshRecord& model) {
  switch (g.enemyHitFlash[owner]) {
    case 0:
      renderMesh(model);
      break;
    case 100:
      hitFlash(s, model, false);
      break;
    default:
      break;
  }
}

const MeshRecord* turretModel(int kind) {
  if (kind < 0 || kind >= static_cast<int>(sizeof g.meshTurret / sizeof g.meshTurret[0]))
    return nullptr;
  return &g.meshTurret[kind];
}

// ---- TurretFlyer -----------------------------------------------------------------

void turretFlyerMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1: {
      g.enemyMoveCounter[s] += 1;
      if (g.enemyMoveCounter[s] == 1) g.enemyRotZ[s] = g.enemyParamF0[s];
      const float t = static_cast<float>(g.enemyTimer[s]);
      const float turnStart = g.enemyParamF2[s];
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

void spawnFlyerTurret(int s, const TurretChoice& c, int moveMode) {
  const int t = spawnEnemy(EnemyType::TurretFlyerTurret, 0.0f, 0.0f, 0.0f);
  g.enemyParamI9[s] = t;
  g.enemyParamI0[t] = s;
  g.enemyParamI1[t] = c.kind;
  g.enemyParamF2[t] = c.scale;
  g.enemyParamF3[t] = c.turnRate;
  g.enemyRotZ[t] = aimAtPlayer(s);
  g.enemyMoveMode[t] = moveMode;
  g.enemyMoveCounter[t] = 0;
}

void turretFlyerAttack(int s) {
  const int mode = g.enemyAttackMode[s];
  if (mode < 1 || mode > 6) return;
  int ft = 0;
  if (!fireTierInTable(&ft)) return;
  g.enemyAttackCounter[s] += 1;
  const int a = g.enemyAttackCounter[s];
  if (a == 1) spawnFlyerTurret(s, kFlyerTurrets[mode - 1], mode == 5 ? 1 : 2);
  const int turret = g.enemyParamI9[s];
  if (!isEnemySlot(turret)) return;
  const float T = g.enemyRotZ[turret];
  const float y = g.enemyY[s];
  const float lowLimit = -2.0f - 0.5f * static_cast<float>(ft);
  switch (mode) {
    case 1:
      if (playerBoxGuard(s, 0.8f) || y < lowLimit) return;
      if (a % (15 * (10 - ft)) != 0) return;
      for (int i = 0; i <= ft + 1; ++i) {
        const float speed = 0.08f - 0.003f * static_cast<float>(i);
        fireFromMuzzle(s, T + 25.0f, 0.8f, T + 5.0f, speed, BulletKind::BigBullet);
        fireFromMuzzle(s, T - 25.0f, 0.8f, T - 5.0f, speed, BulletKind::BigBullet);
      }
      for (int i = 0; i <= ft - 2; ++i) {
        const float speed = 0.06f - 0.005f * static_cast<float>(i);
        fireFromMuzzle(s, T + 25.0f, 0.8f, T + 35.0f, speed, BulletKind::BigBullet);
        fireFromMuzzle(s, T - 25.0f, 0.8f, T - 35.0f, speed, BulletKind::BigBullet);
      }
      break;
    case 2:
      if (playerBoxGuard(s, 1.8f)) return;
      if (a % (70 - 8 * ft) != s % 10) return;
      fireFromMuzzle(s, T, 0.6f, T, 0.05f + 0.005f * static_cast<float>(ft + 1),
                     BulletKind::SpinningBullet);
      break;
    case 3:
      if (playerBoxGuard(s, 1.8f)) return;
      if (a % (10 * (15 - ft)) != 0) return;
      for (int i = 0; i <= ft + 2; ++i) {
        const float speed = 0.08f + 0.005f * static_cast<float>(i);
        fireFromMuzzle(s, T + 25.0f, 0.8f, T, speed, BulletKind::Needle);
        fireFromMuzzle(s, T - 25.0f, 0.8f, T, speed, BulletKind::Needle);
      }
      break;
    case 4: {
      if (playerBoxGuard(s, 1.8f)) return;
      if (a % (4 * (19 - ft)) != 30) return;
      const float speed = 0.09f + 0.01f * static_cast<float>(ft);
      fireFromMuzzle(s, T + 15.0f, 0.8f, T, speed, BulletKind::DartA);
      fireFromMuzzle(s, T - 15.0f, 0.8f, T, speed, BulletKind::DartA);
      break;
    }
    case 5:
      if (playerBoxGuard(s, 1.8f) || y < lowLimit) return;
      if (a % (90 - 7 * ft) != 30) return;
      for (int b = 0; b < ft + 11; ++b)
        fireFromCentre(s, T + 36.0f * static_cast<float>(b), 0.08f, BulletKind::SmallBullet);
      break;
    case 6: {
      if (playerBoxGuard(s, 1.8f)) return;
      if (!(a % 150 <= 8 * (ft + 4) && a % 8 == 1)) return;
      const float spread = static_cast<float>(rand15()) * (8.0f / 32767.0f);
      fireFromMuzzle(s, T, 0.8f, T + 4.0f - spread,
                     0.06f + 0.01f * static_cast<float>(ft + 1), BulletKind::LargeBullet);
      break;
    }
    default:
      break;
  }
}

// ---- DashShooter -------------------------------------------------------------------

void dashShooterMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1: {
      g.enemyMoveCounter[s] += 1;
      const int c = g.enemyMoveCounter[s];
      if (c == 1) {
        beginHeldGlide(s);
        g.enemyRotZ[s] = g.enemyParamF4[s];
        g.enemyParamF6[s] = headingToTarget(s);
      }
      g.enemyRotY[s] += 7.0f;
      const float frames = g.enemyParamF2[s];
      const float v = glideStep(s);
      const float roll = frames > 0.0f ? 360.0f / frames : 0.0f;
      const float cf = static_cast<float>(c);
      if (cf <= frames) {
        g.enemyRotX[s] += roll;
        glideForward(s, v);
      }
      if (cf == frames) {
        releaseHeldAttack(s);
      }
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

// ---- LineShooter -------------------------------------------------------------------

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
  const float step = 0.005f + 0.0015f * static_cast<float>(ft);
  for (int i = 0; i <= ft + 1; ++i)
    fireFromMuzzle(s, h, 1.0f, h, 0.06f + step * static_cast<float>(i), BulletKind::Needle);
}

// ---- HeavyGunship ------------------------------------------------------------------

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
        saveStart(s);
        g.enemyParamF7[s] = g.enemyZ[s];
        faceGlideTarget(s);
      }
      const float frames = g.enemyParamF2[s];
      const float v = glideStep(s);
      const float cf = static_cast<float>(c);
      if (cf <= frames)
        glideForward(s, v);
      if (cf == frames) startGunshipAttack(s, 1);
      if (cf >= frames + g.enemyParamF3[s])
        glideBack(s, v);
      g.enemyRotZ[s] = turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX,
                                       g.playerY, g.enemyParamF4[s]);
      hittableBox(s, kHeavyGunship.hittableHalf);
      break;
    }
    case LeaveMoveMode:
      g.enemyMoveCounter[s] += 1;
      g.enemyAttackMode[s] = 0;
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
  if (g.enemyAttackCounter[s] % (5 * (20 - ft)) != 0) return;
  spawnLinkedBullet(g.enemyX[s], g.enemyY[s], g.enemyZ[s], g.playerX, g.playerY, g.playerZ,
                    1.0f + 0.2f * static_cast<float>(ft), 180.0f, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                    aimAtPlayer(s), 0.1f, 0.0f, 0.0f, BulletKind::ProximityShell);
}

}  // namespace

void runTurretFlyer(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    g.enemyHp[s] = 50 * g.shotPower + 350;
  }
  hitAndKill(s, kTurretFlyer, nullptr, 0, false);
  offScreenRemoval(s, kTurretFlyer.offScreenBound);
  turretFlyerMove(s);
  turretFlyerAttack(s);
  drawOrdinary(s, g.meshEnemy10, kTurretFlyer);
}

void runTurretFlyerTurret(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    g.enemyRotX[s] = 0.0f;
    g.enemyRotY[s] = 0.0f;
  }
  const int owner = g.enemyParamI0[s];
  if (!keepWithOwner(s, owner)) return;

  float localTurn = g.enemyRotZ[s];
  switch (g.enemyMoveMode[s]) {
    case 2:
      g.enemyX[s] = g.enemyX[owner];
      g.enemyY[s] = g.enemyY[owner];
      g.enemyZ[s] = g.enemyZ[owner];
      g.enemyRotZ[s] = turnTowardPoint(g.enemyX[owner], g.enemyY[owner], g.enemyRotZ[s],
                                       g.playerX, g.playerY, g.enemyParamF3[s]);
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
  setWorldTransform(uprightMatrix * matScaling(scale, scale, scale) * matRotY(g.enemyRotY[s]) *
                    matRotZ(localTurn) * matRotX(g.enemyRotX[s]) *
                    matTranslation(0.0f, 0.0f, 0.2f) * matRotY(g.enemyRotY[owner]) *
                    matRotZ(g.enemyRotZ[owner]) * matRotX(g.enemyRotX[owner]) *
                    matTranslation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]));
  drawByOwnerFlash(s, owner, *model);
}

void runDashShooter(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    g.enemyHp[s] = 200 * g.shotPower + 150 * g.gameMode + 700;
  }
  hitAndKill(s, kDashShooter, nullptr, 0, true);
  offScreenRemoval(s, kDashShooter.offScreenBound);
  dashShooterMove(s);
  dashShooterAttack(s);
  drawOrdinary(s, g.meshEnemy11, kDashShooter);
}

void runLineShooter(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    g.enemyHp[s] = 300;
  }
  hitAndKill(s, kLineShooter, nullptr, 0, true);
  offScreenRemoval(s, kLineShooter.offScreenBound);
  lineShooterMove(s);
  lineShooterAttack(s);
  drawOrdinary(s, g.meshEnemy12, kLineShooter);
}

void runHeavyGunship(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s, 180.0f);
    g.enemyHp[s] = 2000 * g.shotPower + 10000;
    const int armA = spawnEnemy(EnemyType::HeavyGunshipArm, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[s] = armA;
    const int armB = spawnEnemy(EnemyType::HeavyGunshipArm, 0.0f, 0.0f, 0.0f);
    g.enemyParamI8[s] = armB;
    g.enemyParamI0[armA] = s;
    g.enemyParamI1[armA] = 0;
    g.enemyParamI0[armB] = s;
    g.enemyParamI1[armB] = 1;
  }
  const float x = g.enemyX[s], y = g.enemyY[s], h = g.enemyRotZ[s];
  const HitCircle sides[2] = {
      {x + headingX(h + kGunshipSideAngle, kGunshipSideDistance),
       y + headingY(h + kGunshipSideAngle, kGunshipSideDistance), kGunshipSideRadius},
      {x + headingX(h - kGunshipSideAngle, kGunshipSideDistance),
       y + headingY(h - kGunshipSideAngle, kGunshipSideDistance), kGunshipSideRadius},
  };
  hitAndKill(s, kHeavyGunship, sides, 2, true);
  offScreenRemoval(s, kHeavyGunship.offScreenBound);
  heavyGunshipMove(s);
  heavyGunshipAttack(s);
  drawOrdinary(s, g.meshEnemy13, kHeavyGunship);
}

void runHeavyGunshipArm(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 1;
  const int owner = g.enemyParamI0[s];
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
  if (g.enemyAttackMode[s] == 0) {
    if (swing < 55.0f) swing += 1.0f;
    if (swing > 55.0f) swing = 55.0f;
  } else if (g.enemyAttackMode[s] == 1) {
    int ft = 0;
    if (fireTierInTable(&ft)) {
      g.enemyAttackCounter[s] += 1;
      const int a = g.enemyAttackCounter[s];
      if (a % 300 < 200) {
        if (swing > -10.0f) swing -= 1.0f;
        if (swing < -10.0f) swing = -10.0f;
      } else {
        if (swing < 55.0f) swing += 1.0f;
        if (swing > 55.0f) swing = 55.0f;
      }
      if (a % (4 * (20 - ft)) == 1) {
        const float D = side == 0 ? g.enemyRotZ[owner] - swing : g.enemyRotZ[owner] + swing;
        const float spreadFactor = static_cast<float>(4 * (ft + 4) * 20) / 32767.0f;
        for (int b = 0; b < 2 * (ft + 2); ++b) {
          const float speedDraw = static_cast<float>(rand15()) * (50.0f / 32767.0f);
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
  setWorldTransform(uprightMatrix * matScaling(kArmScaleX, kArmScaleY, kArmScaleZ) *
                    matRotY(rotY) * matRotZ(rotZ) * matRotX(g.enemyRotX[s]) *
                    matTranslation(localX, 1.0f, 0.0f) * matRotY(g.enemyRotY[owner]) *
                    matRotZ(g.enemyRotZ[owner]) * matRotX(g.enemyRotX[owner]) *
                    matTranslation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]));
  drawByOwnerFlash(s, owner, g.meshEnemy13Part1);
}
