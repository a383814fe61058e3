// Ordinary enemies 20 to 23: the homing gunship, the banking fighter, the fan
// platform and the door carrier with its sliding doors.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"

namespace {

struct TypeValues {
  float sx, sy, sz;
  float radius;
  int killPoints;
  float explosionSize;
  float removalBound;
};

constexpr TypeValues kHomingGunship = {1.0f, 1.0f, 1.0f, 0.8f, 2080, 1.9f, 12.0f};
constexpr TypeValues kBankingFighter = {1.5f, 1.0f, 1.5f, 0.45f, 880, 0.9f, 12.0f};
constexpr TypeValues kFanPlatform = {4.0f, 4.0f, 4.0f, 2.2f, 14780, 3.5f, 11.0f};
constexpr TypeValues kDoorCarrier = {3.5f, 2.0f, 2.0f, 2.0f, 30720, 3.5f, 13.0f};
// The two fighters draw the loaded mesh and flash textured.
constexpr EnemyLook kLoadedTexturedLook{true, true, 0};
constexpr float kDoorCarrierFrontDistance = 2.0f;
constexpr float kDoorScale = 4.5f;

// After the shot tests of the two platforms: the kill with the attack
// stopped, then the off-screen removal and the hittable box.
void platformDeathAndBounds(int s, const TypeValues& t) {
  if (g.enemyHp[s] <= 0) {
    killSequence(s, t.killPoints, &g.sndExplosion5, t.explosionSize);
    g.enemyAttackMode[s] = 0;
    g.enemyAttackCounter[s] = 0;
  }
  g.killMultiplier = 1;
  offScreenRemoval(s, t.removalBound);
  hittableBox(s, 9.0f);
}

void fireFromPoint(int slot, float px, float py, float heading, float speed, int kind) {
  spawnEnemyBulletOffset(px, py, g.enemyZ[slot], 0.0f, 0.0f, heading, speed, kind);
}

// ---- HomingGunship ---------------------------------------------------------------

void moveHomingGunship(int s) {
  if (g.enemyMoveMode[s] == LeaveMoveMode) {
    // Target heading kept in F9, span in F8.
    leaveTurnAway(s, 0.0f, 0.2f, 9, 8);
    return;
  }
  const int c = ++g.enemyMoveCounter[s];
  if (g.enemyMoveMode[s] != 1) return;
  const float fc = static_cast<float>(c);
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  const float entryEnd = g.enemyParamF3[s];
  const float homingEnd = entryEnd + g.enemyParamF6[s];
  const float turnEnd = homingEnd + 30.0f;
  if (c == 1) {
    g.enemyRotY[s] = 0.0f;
    g.enemyRotX[s] = 0.0f;
    g.enemyRotZ[s] = g.enemyParamF0[s];
  }
  if (fc <= entryEnd) moveByHeading(g.enemyParamF1[s], g.enemyParamF2[s], &x, &y);
  if (fc > entryEnd && fc <= homingEnd) {
    g.enemyAttackMode[s] = 2;
    g.enemyRotZ[s] =
        turnTowardPoint(x, y, g.enemyRotZ[s], g.playerX, g.playerY, g.enemyParamF5[s]);
    moveByHeading(g.enemyRotZ[s], g.enemyParamF4[s], &x, &y);
  }
  if (fc == homingEnd) {
    g.enemyAttackMode[s] = 0;
    g.enemyParamF9[s] = headingTo(0.0f, 0.0f, x, y);  // away from the centre
    g.enemyParamF8[s] = angleDifference(g.enemyRotZ[s], g.enemyParamF9[s]);
  }
  if (fc > homingEnd && fc <= turnEnd)
    g.enemyRotZ[s] =
        turnTowardHeading(g.enemyParamF9[s], g.enemyRotZ[s], g.enemyParamF8[s] * 0.0333333351f);
  if (fc > turnEnd) moveByHeading(g.enemyRotZ[s], 0.1f, &x, &y);
  g.enemyHittable[s] = (x >= -8.0f && x <= 8.0f && y >= -7.5f && y <= 7.5f) ? 1 : 0;
}

void fireHomingGunshipSides(int s, float speed) {
  const float rz = g.enemyRotZ[s];
  fireFromMuzzle(s, rz + 90.0f, 0.9f, rz, speed, BulletKind::Needle);
  fireFromMuzzle(s, rz + 270.0f, 0.9f, rz, speed, BulletKind::Needle);
}

void attackHomingGunship(int s) {
  const int tier = fireTier();
  const int mode = g.enemyAttackMode[s];
  if (mode != 1 && mode != 2) return;
  if (!fireTierIndex(nullptr)) return;
  const int a = ++g.enemyAttackCounter[s];
  const float ft = static_cast<float>(tier);
  if (mode == 1) {
    const float x = g.enemyX[s];
    const float y = g.enemyY[s];
    if (x < -8.0f || x > 8.0f || y < -8.0f || y > 8.0f) return;
    for (int i = 0; i < tier; ++i)
      fireHomingGunshipSides(s, 0.08f + 0.005f * ft + 0.01f * static_cast<float>(i));
    g.enemyAttackMode[s] = 0;
  } else if (a % (8 * (10 - tier)) == 0) {
    fireHomingGunshipSides(s, 0.08f + 0.003f * ft);
  }
}

// ---- BankingFighter --------------------------------------------------------------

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
    if (a % (2 * (8 - tier)) == s % 3) {
      const float speed = 0.07f + 0.005f * ft;
      fireFromMuzzle(s, rz + 25.0f, 0.6f, rz, speed, BulletKind::DartB);
      fireFromMuzzle(s, rz - 25.0f, 0.6f, rz, speed, BulletKind::DartB);
    }
    return;
  }
  if (playerBoxGuard(s, 1.2f - 0.1f * ft)) return;
  if (g.enemyY[s] < -1.0f - 0.5f * ft) return;
  if (a % (4 * (10 - tier)) == s % 10) {
    fireFromMuzzle(s, rz + 25.0f, 0.8f, rz, 0.08f, BulletKind::DartA);
    fireFromMuzzle(s, rz - 25.0f, 0.8f, rz, 0.08f, BulletKind::DartA);
  }
}

// ---- FanPlatform -----------------------------------------------------------------

void moveFanPlatform(int s) {
  const int c = ++g.enemyMoveCounter[s];
  const float fc = static_cast<float>(c);
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  float& bank = g.enemyRotY[s];
  const int mode = g.enemyMoveMode[s];
  if (mode == 1 || mode == 2) {
    // Move 2 is move 1 mirrored: it enters from the -x side.
    const float side = mode == 1 ? 1.0f : -1.0f;
    const float inHeading = mode == 1 ? 90.0f : 270.0f;
    const float outHeading = mode == 1 ? 270.0f : 90.0f;
    const float entry = g.enemyParamF1[s];
    const float holdEnd = entry + g.enemyParamF2[s];
    if (c == 1) {
      g.enemyRotZ[s] = 180.0f;
      g.enemyParamI9[s] = g.enemyAttackMode[s];
      g.enemyAttackMode[s] = 0;
      bank = 45.0f * side;
    }
    if (fc <= entry) {
      if (fc >= entry * 0.6666667f) {
        if (mode == 1) {
          if (bank > 0.0f) bank -= 135.0f / entry;
          if (bank <= 0.0f) bank = 0.0f;
        } else {
          if (bank < 0.0f) bank += 135.0f / entry;
          if (bank >= 0.0f) bank = 0.0f;
        }
      }
      moveByHeading(inHeading, g.enemyParamF0[s], &x, &y);
    }
    if (fc == entry) releaseHeldAttack(s);
    if (fc == holdEnd) {
      g.enemyAttackCounter[s] = 0;
      g.enemyAttackMode[s] = 0;
    }
    if (fc > holdEnd) {
      if (mode == 1) {
        bank += 1.5f;
        if (bank > 45.0f) bank = 45.0f;
      } else {
        bank -= 1.5f;
        if (bank < -45.0f) bank = -45.0f;
      }
      moveByHeading(outHeading, g.enemyParamF0[s], &x, &y);
    }
  } else if (mode == LeaveMoveMode) {
    g.enemyHittable[s] = 0;
    g.enemyAttackMode[s] = 0;
    if (x >= 0.0f) {
      bank += 3.0f;
      if (bank > 45.0f) bank = 45.0f;
      moveByHeading(270.0f, 0.2f, &x, &y);
    } else {
      bank -= 3.0f;
      if (bank < -45.0f) bank = -45.0f;
      moveByHeading(90.0f, 0.2f, &x, &y);
    }
  }
}

struct FanVolley {
  int pairs;  // 0: no volley
  float firstStep;
  float stepPerPair;
};

struct FanRow {
  int period;
  FanVolley a, b;
  bool twice;
};

FanRow fanRow(int tier) {
  if (tier <= 0) return {50, {7, 0.0f, 10.0f}, {0, 0.0f, 0.0f}, false};
  if (tier <= 2) return {10 * (7 - tier), {7, 0.0f, 10.0f}, {8, 5.0f, 10.0f}, false};
  if (tier <= 4) return {10 * (9 - tier), {10, 0.0f, 7.0f}, {11, 3.5f, 7.0f}, false};
  return {10 * (10 - tier), {10, 0.0f, 7.0f}, {11, 3.5f, 7.0f}, true};
}

void fireFanPair(int s, int i, float step, float speed) {
  const float x = g.enemyX[s];
  const float y = g.enemyY[s];
  const float rz = g.enemyRotZ[s];
  const float fi = static_cast<float>(i);
  fireFromPoint(s, x - 0.7f - 0.4f * fi, y - 0.5f, rz - step, speed, BulletKind::MediumBullet);
  fireFromPoint(s, x + 0.7f + 0.4f * fi, y - 0.5f, rz + step, speed, BulletKind::MediumBullet);
}

void fireFanVolley(int s, const FanVolley& v, bool twice) {
  for (int i = 0; i < v.pairs; ++i) {
    const float step = v.firstStep + v.stepPerPair * static_cast<float>(i);
    if (twice) {
      fireFanPair(s, i, step, 0.09f);
      fireFanPair(s, i, step, 0.08f);
    } else {
      fireFanPair(s, i, step, 0.08f);
    }
  }
}

void attackFanPlatform(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  const int tier = fireTier();
  if (!fireTierIndex(nullptr)) return;
  const int a = ++g.enemyAttackCounter[s];
  const FanRow row = fanRow(tier);
  if (a % row.period == 1) fireFanVolley(s, row.a, row.twice);
  if (row.b.pairs > 0 && a % row.period == row.period / 2) fireFanVolley(s, row.b, row.twice);
}

// ---- DoorCarrier -----------------------------------------------------------------

void commandDoors(int s, int moveMode) {
  const int doors = g.enemyParamI9[s];
  if (isEnemySlot(doors)) g.enemyMoveMode[doors] = moveMode;
}

void moveDoorCarrier(int s) {
  const int c = ++g.enemyMoveCounter[s];
  const float fc = static_cast<float>(c);
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  if (g.enemyMoveMode[s] == 1) {
    const float entry = g.enemyParamF2[s];
    const float backOut = entry + g.enemyParamF4[s];
    if (c == 1) {
      g.enemyRotZ[s] = 180.0f;
      g.enemyAttackMode[s] = 0;
    }
    if (fc <= entry) {
      g.enemyAttackMode[s] = 0;
      moveByHeading(g.enemyRotZ[s], g.enemyParamF1[s], &x, &y);
    }
    if (fc == entry) {
      g.enemyAttackCounter[s] = 0;
      g.enemyAttackMode[s] = 1;
    }
    if (fc > entry && fc < backOut) moveByHeading(g.enemyRotZ[s], g.enemyParamF3[s], &x, &y);
    if (fc > backOut) moveByHeading(0.0f, 0.05f, &x, &y);
  } else if (g.enemyMoveMode[s] == LeaveMoveMode) {
    g.enemyHittable[s] = 0;
    g.enemyAttackMode[s] = 0;
    commandDoors(s, 1);
    float& bank = g.enemyRotY[s];
    if (x >= 0.0f) {
      bank += 3.0f;
      if (bank > 45.0f) bank = 45.0f;
      moveByHeading(270.0f, 0.1f, &x, &y);
    } else {
      bank -= 3.0f;
      if (bank < -45.0f) bank = -45.0f;
      moveByHeading(90.0f, 0.1f, &x, &y);
    }
  }
}

void attackDoorCarrier(int s) {
  const int mode = g.enemyAttackMode[s];
  if (mode == 0) {
    commandDoors(s, 1);
    return;
  }
  if (mode != 1 && mode != 2) return;
  const int tier = fireTier();
  if (!fireTierIndex(nullptr)) return;
  const int a = ++g.enemyAttackCounter[s];
  const float x = g.enemyX[s];
  const float y = g.enemyY[s];
  const float rz = g.enemyRotZ[s];
  if (mode == 1) {
    if (a == 1) commandDoors(s, 1);
    if (a == 80) {
      g.enemyAttackMode[s] = 2;
      g.enemyAttackCounter[s] = 0;
    }
    if (a >= 20 && a % (5 * (16 - tier)) == s % 10 + 21) {
      for (int i = 0; i < tier + 5; ++i) {
        const float speed = 0.08f + 0.005f * static_cast<float>(i);
        fireFromPoint(s, x + 0.3f, y - 4.5f, rz, speed, BulletKind::SpinningBullet);
        fireFromPoint(s, x + 2.0f, y, rz + 10.0f, speed, BulletKind::SpinningBullet);
        fireFromPoint(s, x - 0.3f, y - 4.5f, rz, speed, BulletKind::SpinningBullet);
        fireFromPoint(s, x - 2.0f, y, rz - 10.0f, speed, BulletKind::SpinningBullet);
      }
    }
    return;
  }
  float& sweep = g.enemyParamF9[s];
  float& sweepStep = g.enemyParamF8[s];
  if (a == 1) {
    sweep = 90.0f;
    sweepStep = 10.0f;
    commandDoors(s, 2);
  }
  if (a == 600) {
    g.enemyAttackMode[s] = 1;
    g.enemyAttackCounter[s] = 0;
  }
  if (a >= 20 && a % 8 == 0) {
    sweep += sweepStep;
    if (sweep > 270.0f) {
      sweep = 275.0f;
      sweepStep = -10.0f;
    }
    if (sweep < 90.0f) {
      sweep = 90.0f;
      sweepStep = 10.0f;
    }
    for (int i = 0; i < tier + 2; ++i) {
      const float fi = static_cast<float>(i);
      const float speed = 0.04f + 0.005f * fi;
      fireFromPoint(s, x - 0.1f, y + 0.5f, sweep + 7.5f * fi, speed, BulletKind::Pellet);
      fireFromPoint(s, x + 0.1f, y + 0.5f, -sweep - 7.5f * fi, speed, BulletKind::Pellet);
    }
  }
  if (a >= 20 && a % 60 == 0) {
    for (int i = 0; i < tier + 2; ++i) {
      const float fi = static_cast<float>(i);
      fireFromPoint(s, x - 0.1f, y - 0.5f, 60.0f + 15.0f * fi, 0.06f, BulletKind::LargeBullet);
      fireFromPoint(s, x + 0.1f, y - 0.5f, -60.0f - 15.0f * fi, 0.06f, BulletKind::LargeBullet);
    }
  }
}

// The hit-flash tint: red full, green and blue halved.
platform::ColorValue flashTint(platform::ColorValue c) { return {1.0f, c.g * 0.5f, c.b * 0.5f, c.a}; }

void drawDoorHalf(const MeshRecord& look, platform::Mesh* subsets, int flash, int doorTimer) {
  if (look.mesh == nullptr || subsets == nullptr) return;
  platform::Device* dev = g.d3dDevice;
  const bool tinted = flash == 100 && doorTimer % 2 == 0;
  for (uint32_t i = 0; i < look.numMaterials; ++i) {
    if (tinted && i < static_cast<uint32_t>(kMaterialScratch)) {
      platform::Material& m = g.materialScratch[i];
      m = look.materials[i];
      m.diffuse = flashTint(m.diffuse);
      m.ambient = flashTint(m.ambient);
      m.specular = flashTint(m.specular);
      m.emissive = flashTint(m.emissive);
      dev->setTexture(0, nullptr);
      dev->setMaterial(m);
    } else if (flash == 100) {
      dev->setTexture(0, look.textures[i]);
      dev->setMaterial(look.materials[i]);
    } else {
      dev->setMaterial(look.materials[i]);
      dev->setTexture(0, look.textures[i]);
    }
    dev->drawSubset(subsets, i);
  }
}

}  // namespace

void runHomingGunship(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  offScreenRemoval(s, kHomingGunship.removalBound);
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 150 * g.shotPower + 500;
  enemyShotTests(s, kHomingGunship.radius);
  if (g.enemyHp[s] <= 0)
    killSequence(s, kHomingGunship.killPoints, &g.sndExplosion3, kHomingGunship.explosionSize);
  g.killMultiplier = 1;
  moveHomingGunship(s);
  attackHomingGunship(s);
  drawEnemy(s, g.meshEnemy20, kLoadedTexturedLook, kHomingGunship.sx, kHomingGunship.sy,
            kHomingGunship.sz);
}

void runBankingFighter(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  offScreenRemoval(s, kBankingFighter.removalBound);
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 5 * g.gameMode + 10 * g.difficulty + 30;
  enemyShotTests(s, kBankingFighter.radius);
  if (g.enemyHp[s] <= 0)
    killSequence(s, kBankingFighter.killPoints, &g.sndExplosion2, kBankingFighter.explosionSize);
  g.killMultiplier = 1;
  moveBankingFighter(s);
  attackBankingFighter(s);
  drawEnemy(s, g.meshEnemy21, kLoadedTexturedLook, kBankingFighter.sx, kBankingFighter.sy,
            kBankingFighter.sz);
}

void runFanPlatform(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    g.enemyHp[s] = 1000 * g.shotPower + 6000;
  }
  enemyShotTests(s, kFanPlatform.radius);
  platformDeathAndBounds(s, kFanPlatform);
  moveFanPlatform(s);
  attackFanPlatform(s);
  drawEnemy(s, g.meshEnemy22, EnemyLook{}, kFanPlatform.sx, kFanPlatform.sy, kFanPlatform.sz);
}

void runDoorCarrier(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    g.enemyHp[s] = 2000 * g.shotPower + 12000;
    const int doors = spawnEnemy(EnemyType::DoorCarrierDoors, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[s] = doors;
    g.enemyParamI1[doors] = s;
  }
  const HitCircle front = {
      g.enemyX[s] + headingX(g.enemyRotZ[s], kDoorCarrierFrontDistance),
      g.enemyY[s] + headingY(g.enemyRotZ[s], kDoorCarrierFrontDistance), kDoorCarrier.radius};
  enemyShotTests(s, kDoorCarrier.radius, &front, 1);
  platformDeathAndBounds(s, kDoorCarrier);
  moveDoorCarrier(s);
  attackDoorCarrier(s);
  drawEnemy(s, g.meshEnemy23, EnemyLook{}, kDoorCarrier.sx, kDoorCarrier.sy, kDoorCarrier.sz);
}

void runDoorCarrierDoors(int s) {
  ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 1;
  float& offset = g.enemyParamF0[s];
  if (g.enemyTimer[s] == 1) {
    resetRotations(s);
    offset = 0.0f;
    g.enemyMoveMode[s] = 0;
  }
  const int owner = g.enemyParamI1[s];
  if (!keepWithOwner(s, owner)) return;

  if (g.enemyMoveMode[s] == 2) {
    if (offset > -0.5f) offset -= 0.025f;
    if (offset <= -0.5f) {
      offset = -0.5f;
      g.enemyMoveMode[s] = 0;
    }
  } else if (g.enemyMoveMode[s] == 1) {
    if (offset < 0.0f) offset += 0.025f;
    if (offset >= 0.0f) {
      offset = 0.0f;
      g.enemyMoveMode[s] = 0;
    }
  }

  const int flash = g.enemyHitFlash[owner];
  if (flash != 0 && flash != 100) return;
  using namespace platform;
  for (int half = 0; half < 2; ++half) {
    // Factors applied left to right, as the row-vector convention reads.
    Matrix world, m;
    matrixScaling(&m, kDoorScale, kDoorScale, kDoorScale);
    matrixMultiply(&world, &uprightMatrix, &m);
    matrixTranslation(&m, half == 0 ? -offset : offset, 0.5f, 0.0f);
    matrixMultiply(&world, &world, &m);
    matrixRotationY(&m, g.enemyRotY[owner] * kDegToRad);
    matrixMultiply(&world, &world, &m);
    matrixRotationZ(&m, g.enemyRotZ[owner] * kDegToRad);
    matrixMultiply(&world, &world, &m);
    matrixRotationX(&m, g.enemyRotX[owner] * kDegToRad);
    matrixMultiply(&world, &world, &m);
    matrixTranslation(&m, g.enemyX[owner], g.enemyY[owner], g.enemyZ[owner]);
    matrixMultiply(&world, &world, &m);
    g.d3dDevice->setTransform(D3DTS_WORLD, world);
    platform::Mesh* subsets =
        half == 0 ? g.meshEnemy23Part2.drawMesh : g.meshEnemy23Part1.drawMesh;
    drawDoorHalf(g.meshEnemy23Part1, subsets, flash, g.enemyTimer[s]);
  }
}
