// Ordinary enemies 14, 15, 17 and 19 and their parts: the fan cruiser, the
// turret carrier and its turrets, the chaser and its wings, the flower cruiser.
#include <cstdint>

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

constexpr OrdinaryType kFanCruiser{3.0f, 4.0f, 3.5f, 2.2f, 10720, &GameState::sndExplosion5,
                                   3.5f, 11.0f, 9.0f};
constexpr OrdinaryType kTurretCarrier{2.5f, 2.5f, 2.5f, 0.6f, 8050, &GameState::sndExplosion5,
                                      2.5f, 11.0f, 11.0f};
constexpr OrdinaryType kCarrierTurret{0.0f, 0.0f, 0.0f, 0.8f, 1720, &GameState::sndExplosion3,
                                      1.5f, 0.0f, 0.0f};
constexpr OrdinaryType kChaser{2.0f, 2.3f, 2.0f, 1.0f, 2610, &GameState::sndExplosion3,
                               2.0f, 9.0f, 9.0f};
constexpr OrdinaryType kFlowerCruiser{3.5f, 3.5f, 3.0f, 2.5f, 25720, &GameState::sndExplosion5,
                                      3.5f, 11.0f, 9.0f};

// The carrier's second circle lies this far ahead of its centre.
constexpr float kCarrierNoseDistance = 1.0f;
// Turrets sit this far to each side of the carrier.
constexpr float kCarrierTurretOffset = 1.6f;
constexpr float kWingScaleX = 2.0f, kWingScaleY = 2.0f, kWingScaleZ = 1.5f;

// Carrier turret variants 1 to 6 (F8 for turret A, F9 for turret B).
struct TurretVariant {
  int kind;
  float scaleA, scaleB;
  float turnRate;
  int moveMode;  // 1 spins, 2 aims at the player
};
constexpr TurretVariant kCarrierVariants[6] = {
    {0, 0.9f, 1.0f, 1.5f, 2}, {1, 0.9f, 1.0f, 3.0f, 2}, {2, 0.9f, 1.0f, 2.0f, 2},
    {3, 1.0f, 1.1f, 3.0f, 2}, {6, 0.9f, 1.0f, 3.0f, 1}, {5, 0.9f, 1.0f, 2.0f, 2},
};

// rand15 scaled to 0..360 and to 0..20 degrees.
constexpr float kRandTo360 = 0.0109866634f;
constexpr float kRandTo20 = 0.000610370189f;

void firstFrame(int s, int hp) {
  resetRotations(s);
  g.enemyHp[s] = hp;
}

const MeshRecord* turretModel(int kind) {
  if (kind < 0 || kind >= static_cast<int>(sizeof g.meshTurret / sizeof g.meshTurret[0]))
    return nullptr;
  return &g.meshTurret[kind];
}

// Move 1 of both cruisers: heading F0, entry at F1 for F2 frames holding the
// spawner's attack mode in I9, then cruise at F3.
void cruiserEntryMove(int s) {
  g.enemyMoveCounter[s] += 1;
  const int c = g.enemyMoveCounter[s];
  if (c == 1) {
    g.enemyRotZ[s] = g.enemyParamF0[s];
    g.enemyParamI9[s] = g.enemyAttackMode[s];
    g.enemyAttackMode[s] = 0;
  }
  straightEntryStep(s, static_cast<float>(c));
}

// ---- FanCruiser --------------------------------------------------------------------

// Moves 2 (sign +1, toward heading 90) and 3 (sign -1, toward 270).
void fanCruiserSideEntry(int s, float sign) {
  g.enemyMoveCounter[s] += 1;
  const int c = g.enemyMoveCounter[s];
  float& bank = g.enemyRotY[s];
  if (c == 1) {
    g.enemyRotZ[s] = 180.0f;
    g.enemyParamI9[s] = g.enemyAttackMode[s];
    g.enemyAttackMode[s] = 0;
    bank = 45.0f * sign;
  }
  const float cf = static_cast<float>(c);
  const float entry = g.enemyParamF1[s];
  if (cf <= entry) {
    if (cf >= entry * 0.6666667f) {
      if (sign > 0.0f) {
        if (bank > 0.0f) bank -= 135.0f / entry;
        if (bank <= 0.0f) bank = 0.0f;
      } else {
        if (bank < 0.0f) bank += 135.0f / entry;
        if (bank >= 0.0f) bank = 0.0f;
      }
    }
    moveByHeading(sign > 0.0f ? 90.0f : 270.0f, g.enemyParamF0[s], &g.enemyX[s], &g.enemyY[s]);
  }
  if (cf == entry) {
    releaseHeldAttack(s);
  }
  if (cf > entry + 50.0f)
    moveByHeading(g.enemyParamF2[s], g.enemyParamF3[s], &g.enemyX[s], &g.enemyY[s]);
}

void fanCruiserMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1:
      cruiserEntryMove(s);
      break;
    case 2:
      fanCruiserSideEntry(s, 1.0f);
      break;
    case 3:
      fanCruiserSideEntry(s, -1.0f);
      break;
    case LeaveMoveMode: {
      g.enemyMoveCounter[s] += 1;
      g.enemyHittable[s] = 0;
      g.enemyAttackMode[s] = 0;
      float& bank = g.enemyRotY[s];
      if (g.enemyX[s] >= 0.0f) {
        bank += 3.0f;
        if (bank >= 45.0f) bank = 45.0f;
        moveByHeading(270.0f, 0.2f, &g.enemyX[s], &g.enemyY[s]);
      } else {
        bank -= 3.0f;
        if (bank <= -45.0f) bank = -45.0f;
        moveByHeading(90.0f, 0.2f, &g.enemyX[s], &g.enemyY[s]);
      }
      break;
    }
    default:
      break;
  }
}

struct Fan {
  int period;
  int count;
  float first;  // offset of bullet 0 from the aim
  float step;
  float speed;
};

Fan fanOfTier(int ft) {
  switch (ft) {
    case -1:
    case 0:
      return {10 * (6 - ft), 5, -30.0f, 15.0f, 0.05f};
    case 1:
    case 2:
      return {10 * (6 - ft), 7, -45.0f, 15.0f, 0.06f};
    case 3:
    case 4:
      return {69 - 8 * ft, 11, -50.0f, 10.0f, 0.07f};
    default:
      return {8 * (10 - ft), 15, -56.0f, 10.0f, 0.08f + 0.01f * static_cast<float>(ft - 5)};
  }
}

void fanCruiserAttack(int s) {
  int ft = 0;
  if (!countAttackFrame(s, &ft)) return;
  const int a = g.enemyAttackCounter[s];
  if (a == 1 && ft >= 3 && ft <= 6) {
    const float h = g.enemyRotZ[s];
    for (int i = 0; i <= ft + 4; ++i) {
      const float speed = 0.08f + 0.008f * static_cast<float>(i);
      fireFromMuzzle(s, h + 35.0f, 1.6f, h, speed, BulletKind::Needle);
      fireFromMuzzle(s, h - 35.0f, 1.6f, h, speed, BulletKind::Needle);
    }
  }
  const Fan fan = fanOfTier(ft);
  if (a % fan.period != 10) return;
  const float aim = aimAtPlayer(s);
  for (int k = 0; k < fan.count; ++k)
    fireFromCentre(s, aim + fan.first + fan.step * static_cast<float>(k), fan.speed,
                   BulletKind::LargeBullet);
}

// ---- TurretCarrier -----------------------------------------------------------------

void spawnCarrierTurret(int s, float variantParam, int side) {
  const int variant = ftol(variantParam);
  if (variant < 1 || variant > 6) return;
  const TurretVariant& v = kCarrierVariants[variant - 1];
  const int t = spawnEnemy(EnemyType::TurretCarrierTurret, 0.0f, 0.0f, 0.0f);
  if (side == 0)
    g.enemyParamI8[s] = t;
  else
    g.enemyParamI9[s] = t;
  g.enemyParamI0[t] = s;
  g.enemyParamI1[t] = v.kind;
  g.enemyParamI2[t] = side;
  g.enemyParamF2[t] = side == 0 ? v.scaleA : v.scaleB;
  g.enemyParamF3[t] = v.turnRate;
  g.enemyMoveMode[t] = v.moveMode;
  g.enemyMoveCounter[t] = 0;
}

// Frees a remembered turret slot only while it still holds this carrier's turret:
// a turret shot down earlier may have left its slot to another enemy.
void freeOwnTurret(int carrier, int t) {
  if (t <= 0 || !isEnemySlot(t)) return;
  if (g.enemyType[t] == EnemyType::TurretCarrierTurret && g.enemyParamI0[t] == carrier)
    g.enemyType[t] = 0;
}

void turretCarrierMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1: {
      g.enemyMoveCounter[s] += 1;
      if (g.enemyMoveCounter[s] == 1) g.enemyRotZ[s] = g.enemyParamF0[s];
      const float t = static_cast<float>(g.enemyTimer[s]);
      const float turnStart = g.enemyParamF2[s];
      if (t < turnStart || t >= turnStart + g.enemyParamF3[s]) {
        moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &g.enemyX[s], &g.enemyY[s]);
      } else {
        g.enemyRotZ[s] += g.enemyParamF4[s];
        moveByHeading(g.enemyRotZ[s], g.enemyParamF5[s], &g.enemyX[s], &g.enemyY[s]);
      }
      hittableBox(s, kTurretCarrier.hittableHalf);
      break;
    }
    case LeaveMoveMode:
      leaveTurnAway(s, 0.0f, 0.1f, 7, 6);
      break;
    default:
      break;
  }
}

void carrierTurretFire(int s, int kind, int ft) {
  const float h = g.enemyRotZ[s];
  if (kind == 4 || kind < 0 || kind > 6) return;  // kind 4 has no weapon
  g.enemyAttackCounter[s] += 1;
  const int a = g.enemyAttackCounter[s];
  if (g.enemyY[s] < 3.0f - static_cast<float>(ft)) return;
  const float ftf = static_cast<float>(ft);
  switch (kind) {
    case 0: {
      if (a % (10 * (12 - ft)) != 1) return;
      for (int i = 0; i < ft + 3; ++i) {
        const float fi = static_cast<float>(i);
        const float speed = 0.07f + 0.008f * fi;
        fireFromMuzzle(s, h + 25.0f, 0.8f, h + 8.0f * fi, speed, BulletKind::BigBullet);
        fireFromMuzzle(s, h - 25.0f, 0.8f, h - 8.0f * fi, speed, BulletKind::BigBullet);
      }
      break;
    }
    case 1: {
      const int P = 90 - 8 * ft;
      if (a % P == 1)
        fireFromMuzzle(s, h, 0.6f, h, 0.08f + 0.005f * ftf, BulletKind::SpinningBullet);
      if (a % P == P / 2)
        fireFromMuzzle(s, h, 0.6f, h, 0.1f + 0.005f * ftf, BulletKind::SpinningBullet);
      break;
    }
    case 2: {
      if (a % (4 * (25 - ft)) != 1) return;
      for (int i = 0; i < ft + 3; ++i) {
        const float speed = 0.08f + 0.01f * ftf - 0.003f * static_cast<float>(i);
        fireFromMuzzle(s, h + 25.0f, 0.8f, h - 5.0f, speed, BulletKind::Needle);
        fireFromMuzzle(s, h + 25.0f, 0.8f, h + 5.0f, speed, BulletKind::Needle);
        fireFromMuzzle(s, h - 25.0f, 0.8f, h + 5.0f, speed, BulletKind::Needle);
        fireFromMuzzle(s, h - 25.0f, 0.8f, h - 5.0f, speed, BulletKind::Needle);
      }
      break;
    }
    case 3: {
      static constexpr int kTimes[5] = {1, 8, 15, 22, 29};
      static constexpr float kSpeeds[5] = {0.05f, 0.07f, 0.09f, 0.11f, 0.13f};
      const int r = a % (80 - 7 * ft);
      for (int n = 0; n < 5; ++n) {
        if (r != kTimes[n]) continue;
        fireFromMuzzle(s, h + 15.0f, 0.8f, h, kSpeeds[n], BulletKind::DartA);
        fireFromMuzzle(s, h - 15.0f, 0.8f, h, kSpeeds[n], BulletKind::DartA);
      }
      break;
    }
    case 5: {
      if (!(a % 140 <= 6 * (ft + 10) && a % 6 == 1)) return;
      const float spread = static_cast<float>(rand15()) * kRandTo20;
      fireFromMuzzle(s, h, 0.8f, h + 10.0f - spread, 0.09f + 0.005f * ftf,
                     BulletKind::LargeBullet);
      break;
    }
    case 6: {
      if (a % (5 * (24 - ft)) != 1) return;
      const int n = 2 * ft + 10;
      for (int i = 0; i < n; ++i) {
        const float turn = h + 36.0f * static_cast<float>(i);
        fireFromCentre(s, turn, 0.08f, BulletKind::SmallBullet);
        fireFromCentre(s, turn + 18.0f, 0.06f, BulletKind::SmallBullet);
      }
      break;
    }
    default:
      break;
  }
}

// ---- Chaser ------------------------------------------------------------------------

void chaserMove(int s) {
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
      const float homingEnd = entry + g.enemyParamF3[s];
      if (cf <= entry) {
        moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &g.enemyX[s], &g.enemyY[s]);
      } else if (cf <= homingEnd) {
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
  const int P = 10 * (2 - g.difficulty);
  if (P <= 0) return;  // no such difficulty: no period to fire by
  if (g.enemyAttackCounter[s] % P != s % P) return;
  fireFromCentre(s, aimAtPlayer(s), 0.08f + 0.02f * static_cast<float>(g.difficulty),
                 BulletKind::SpinningBullet);
}

// ---- FlowerCruiser -----------------------------------------------------------------

void flowerCruiserMove(int s) {
  switch (g.enemyMoveMode[s]) {
    case 1:
      cruiserEntryMove(s);
      break;
    case LeaveMoveMode:
      g.enemyMoveCounter[s] += 1;
      g.enemyHittable[s] = 0;
      g.enemyAttackMode[s] = 0;
      moveByHeading(g.enemyX[s] >= 0.0f ? 270.0f : 90.0f, 0.1f, &g.enemyX[s], &g.enemyY[s]);
      break;
    default:
      break;
  }
}

void flowerCruiserAttack(int s) {
  int ft = 0;
  if (!countAttackFrame(s, &ft)) return;
  const int a = g.enemyAttackCounter[s];
  if (g.enemyY[s] < 1.0f - static_cast<float>(ft)) return;

  static constexpr float kTwo[2] = {0.0f, 180.0f};
  static constexpr float kTwoMuzzles[2] = {0.0f, 120.0f};
  static constexpr float kThree[3] = {0.0f, 120.0f, 240.0f};
  static constexpr float kFour[4] = {0.0f, 90.0f, 180.0f, 270.0f};
  static constexpr float kFive[5] = {0.0f, 72.0f, 144.0f, 216.0f, 288.0f};
  const float* headings = nullptr;
  const float* muzzles = nullptr;
  int count = 0;
  int period = 0;
  float speed = 0.0f;
  if (ft <= 0) {
    period = 4;
    headings = kTwo;
    muzzles = kTwoMuzzles;
    count = 2;
    speed = 0.04f;
  } else if (ft <= 2) {
    period = 5 - ft;
    headings = muzzles = kThree;
    count = 3;
    speed = 0.045f + 0.01f * static_cast<float>(ft - 1);
  } else if (ft <= 4) {
    period = 7 - ft;
    headings = muzzles = kFour;
    count = 4;
    speed = 0.05f + 0.01f * static_cast<float>(ft - 3);
  } else {
    period = 9 - ft;
    headings = muzzles = kFive;
    count = 5;
    speed = 0.045f + 0.01f * static_cast<float>(ft - 5);
  }
  if (a % period != 0) return;
  g.enemyParamF9[s] -= 12.5f;
  g.enemyParamF8[s] += 7.5f;
  for (int j = 0; j < count; ++j)
    fireFromMuzzle(s, muzzles[j] + g.enemyParamF9[s] + g.enemyParamF6[s], 1.0f,
                   headings[j] + g.enemyParamF7[s] + g.enemyParamF8[s], speed,
                   BulletKind::Needle);
}

}  // namespace

void runFanCruiser(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) firstFrame(s, 1500 * g.shotPower + 4000);
  takeHits(s, kFanCruiser, nullptr, 0, true);
  g.killMultiplier = 1;
  offScreenRemoval(s, kFanCruiser.offScreenBound);
  hittableBox(s, kFanCruiser.hittableHalf);
  fanCruiserMove(s);
  fanCruiserAttack(s);
  drawOrdinary(s, g.meshEnemy14, kFanCruiser);
}

void runTurretCarrier(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) firstFrame(s, 500 * g.shotPower + 4000);
  const HitCircle nose{g.enemyX[s] + headingX(g.enemyRotZ[s], kCarrierNoseDistance),
                       g.enemyY[s] + headingY(g.enemyRotZ[s], kCarrierNoseDistance),
                       kTurretCarrier.shotRadius};
  if (takeHits(s, kTurretCarrier, &nose, 1, false)) {
    freeOwnTurret(s, g.enemyParamI9[s]);
    freeOwnTurret(s, g.enemyParamI8[s]);
  }
  g.killMultiplier = 1;
  offScreenRemoval(s, kTurretCarrier.offScreenBound);
  turretCarrierMove(s);

  g.enemyAttackCounter[s] += 1;
  if (g.enemyAttackCounter[s] == 1) {
    spawnCarrierTurret(s, g.enemyParamF8[s], 0);
    spawnCarrierTurret(s, g.enemyParamF9[s], 1);
  }
  drawOrdinary(s, g.meshEnemy15, kTurretCarrier);
}

void runTurretCarrierTurret(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) firstFrame(s, 500 * g.shotPower + 1400);
  takeHits(s, kCarrierTurret, nullptr, 0, true);
  g.killMultiplier = 1;

  const int owner = g.enemyParamI0[s];
  if (!isEnemySlot(owner)) {
    g.enemyType[s] = 0;
    return;
  }
  g.enemyHittable[s] = g.enemyHittable[owner];
  const int side = g.enemyParamI2[s] == 0 ? 0 : 1;
  if (g.enemyType[owner] == 0) {
    g.enemyType[s] = 0;
  } else {
    const float a = side == 0 ? g.enemyRotZ[owner] + 90.0f : g.enemyRotZ[owner] - 90.0f;
    g.enemyParamF0[s] = headingX(a, kCarrierTurretOffset);
    g.enemyParamF1[s] = headingY(a, kCarrierTurretOffset);
    g.enemyX[s] = g.enemyX[owner] + g.enemyParamF0[s];
    g.enemyY[s] = g.enemyY[owner] + g.enemyParamF1[s];
  }

  float drawnTurn = g.enemyRotZ[s];
  switch (g.enemyMoveMode[s]) {
    case 1:
      g.enemyRotZ[s] += 3.0f;
      drawnTurn = g.enemyRotZ[s];
      break;
    case 2:
      g.enemyRotZ[s] = turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX,
                                       g.playerY, g.enemyParamF3[s]);
      drawnTurn = g.enemyRotZ[s] - g.enemyRotZ[owner];
      break;
    default:
      break;
  }

  // Fire follows the carrier's attack mode, not the turret's own: one shot
  // down this frame still fires, on its reset counter.
  int ft = 0;
  if (g.enemyAttackMode[owner] > 0 && fireTierInTable(&ft))
    carrierTurretFire(s, g.enemyParamI1[s], ft);

  const MeshRecord* model = turretModel(g.enemyParamI1[s]);
  if (!model) return;
  const float scale = g.enemyParamF2[s];
  const float localX = side == 0 ? -kCarrierTurretOffset : kCarrierTurretOffset;
  setWorldTransform(uprightMatrix * matScaling(scale, scale, scale) * matRotY(g.enemyRotY[s]) *
                    matRotZ(drawnTurn) * matRotX(g.enemyRotX[s]) *
                    matTranslation(localX, 0.0f, 0.2f) * matRotY(g.enemyRotY[owner]) *
                    matRotZ(g.enemyRotZ[owner]) * matRotX(g.enemyRotX[owner]) *
                    matTranslation(g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]));
  drawEnemyModel(s, *model, EnemyLook{});
}

void runChaser(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    const int wings = spawnEnemy(EnemyType::ChaserWings, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[s] = wings;
    g.enemyParamI0[wings] = s;
    g.enemyHittable[s] = 1;
    firstFrame(s, 500 * g.shotPower + 1050);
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
  const float target = g.enemyTimer[s] % 20 <= 9 ? 60.0f : 300.0f;
  g.enemyRotY[s] = turnTowardHeading(target, g.enemyRotY[s], 12.0f);
  const int owner = g.enemyParamI0[s];
  if (!keepWithOwner(s, owner)) return;
  for (int i = 0; i < 2; ++i) {
    const float mirror = static_cast<float>(1 - 2 * i);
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

void runFlowerCruiser(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    firstFrame(s, 2000 * g.shotPower + 12000);
    const float headingBase = static_cast<float>(rand15()) * kRandTo360;
    g.enemyParamF7[s] = headingBase;
    const float muzzleBase = static_cast<float>(rand15()) * kRandTo360;
    g.enemyParamF6[s] = muzzleBase;
  }
  takeHits(s, kFlowerCruiser, nullptr, 0, true);
  g.killMultiplier = 1;
  offScreenRemoval(s, kFlowerCruiser.offScreenBound);
  hittableBox(s, kFlowerCruiser.hittableHalf);
  flowerCruiserMove(s);
  flowerCruiserAttack(s);
  drawOrdinary(s, g.meshEnemy19, kFlowerCruiser);
}
