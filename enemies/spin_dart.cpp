// Ordinary enemies 5 to 9.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_types.h"

namespace {

struct TypeConstants {
  float sx, sy, sz;
  float radius;
  int points;
  float blast;
  float bound;
  bool texturedFlash;
};

constexpr TypeConstants kSpinDart = {0.7f, 0.7f, 0.6f, 0.7f, 610, 0.9f, 9.0f, true};
constexpr TypeConstants kSprayGunner = {1.7f, 1.4f, 1.4f, 1.4f, 3110, 2.0f, 9.0f, true};
constexpr TypeConstants kEscortGunship = {2.7f, 2.0f, 1.7f, 2.0f, 7640, 3.9f, 9.0f, true};
constexpr TypeConstants kRearGunner = {1.4f, 1.7f, 1.4f, 1.4f, 3610, 2.0f, 11.0f, false};
// The ring's x and y scales are animated in F9 and F8.
constexpr TypeConstants kRingSpinner = {0.0f, 0.0f, 1.5f, 1.6f, 2610, 1.5f, 9.0f, false};

constexpr float kSpinDartBoxHoming = 8.0f;
constexpr float kSpinDartBoxDancer = 8.5f;
constexpr float kSprayGunnerBox = 8.0f;
constexpr float kEscortBoxX = 9.0f, kEscortBoxY = 8.0f;
constexpr float kRearGunnerBox = 11.0f;
constexpr float kRingSpinnerBox = 9.0f;


void startAttack(int s, int mode) {
  g.enemyAttackMode[s] = mode;
  g.enemyAttackCounter[s] = 0;
}

void draw(int s, const MeshRecord& model, const TypeConstants& k, float sx, float sy) {
  EnemyLook look;
  look.fromLoadedMesh = true;
  look.texturedFlash = k.texturedFlash;
  drawEnemy(s, model, look, sx, sy, k.sz);
}

void draw(int s, const MeshRecord& model, const TypeConstants& k) {
  draw(s, model, k, k.sx, k.sy);
}

// ---- SpinDart ------------------------------------------------------------------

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
    if (static_cast<float>(counter) <= g.enemyParamF2[s]) turnToPlayer(s, g.enemyParamF3[s]);
    moveSlot(s, g.enemyRotZ[s], g.enemyParamF1[s]);
    hittableBox(s, kSpinDartBoxHoming);
    return;
  }
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 5 * spinDartHp(2);
  const int r = counter % 240;
  if (counter == 1) {
    g.enemyRotZ[s] = g.enemyParamF0[s];
    g.enemyRotX[s] = 0.0f;
    g.enemyRotY[s] = 0.0f;
  }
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
    if (a % (5 * (19 - ft)) == s % 20)
      fireFromCentre(s, aimAtPlayer(s), 0.05f, BulletKind::SpinningBullet);
    return;
  }
  if ((mode != 1 && mode != 2) || !tierInTable(ft)) return;
  const int a = ++g.enemyAttackCounter[s];
  if (mode == 2) {
    int period;
    float speed;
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
  if (a % period == 20 && g.enemyY[s] >= floor) dartPair(s, speed);
}

// ---- SprayGunner ---------------------------------------------------------------

// The glide's step; a glide of no frames has none (and no way back either).
float sprayGunnerStep(int s) {
  const float frames = g.enemyParamF2[s];
  if (!(frames > 0.0f)) return 0.0f;
  return distance2D(g.enemyParamF9[s], g.enemyParamF8[s], g.enemyParamF0[s], g.enemyParamF1[s]) /
         frames;
}

void sprayGunnerMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode != 1 && mode != LeaveMoveMode) return;
  const int counter = ++g.enemyMoveCounter[s];
  if (mode == LeaveMoveMode) {
    g.enemyHittable[s] = 0;
    g.enemyAttackMode[s] = 0;
    moveSlot(s, g.enemyParamF6[s], -sprayGunnerStep(s));
    return;
  }
  if (counter == 1) {
    g.enemyParamF9[s] = g.enemyX[s];
    g.enemyParamF8[s] = g.enemyY[s];
    g.enemyParamI9[s] = g.enemyAttackMode[s];
    g.enemyAttackMode[s] = 0;
    g.enemyRotX[s] = 0.0f;
    g.enemyRotY[s] = 0.0f;
    g.enemyParamF6[s] = headingTo(g.enemyX[s], g.enemyY[s], g.enemyParamF0[s], g.enemyParamF1[s]);
    g.enemyRotZ[s] = g.enemyParamF6[s];
  }
  const float c = static_cast<float>(counter);
  const float v = sprayGunnerStep(s);
  if (c <= g.enemyParamF2[s])
    glideForward(s, v);
  if (c == g.enemyParamF2[s]) startAttack(s, g.enemyParamI9[s]);
  if (c >= g.enemyParamF2[s] + g.enemyParamF3[s]) moveSlot(s, g.enemyParamF6[s], -v);
  hittableBox(s, kSprayGunnerBox);
}

void sprayGunnerAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  g.enemyRotY[s] += 10.0f;
  turnToPlayer(s, g.enemyParamF4[s]);
  const int ft = fireTier();
  if (!tierInTable(ft)) return;
  const int a = ++g.enemyAttackCounter[s];
  if (ft < 0 || a % (12 - ft) != 1) return;
  const float f = static_cast<float>(ft);
  const float h = g.enemyRotZ[s];
  float speed, heading;
  if (ft == 0) {
    speed = 0.04f + 0.001f * randScaled(40.0f);
    heading = h - 5.0f + 0.1f * randScaled(100.0f);
  } else if (ft <= 2) {
    speed = 0.04f + 0.01f * (f - 1.0f) + 0.001f * randScaled(50.0f);
    heading = h - 15.0f + 0.1f * randScaled(300.0f);
  } else if (ft <= 4) {
    speed = 0.04f + 0.01f * (f - 3.0f) + 0.001f * randScaled(60.0f);
    heading = h - 20.0f + 0.1f * randScaled(400.0f);
  } else {
    speed = 0.04f + 0.02f * (f - 5.0f) + 0.001f * randScaled(80.0f);
    heading = h - 25.0f + 0.1f * randScaled(500.0f);
  }
  fireFromMuzzle(s, h, 1.7f, heading, speed, BulletKind::SpinningBullet);
}

// ---- EscortGunship -------------------------------------------------------------

void escortMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode == LeaveMoveMode) {
    leaveTurnAway(s, 0.0f, 0.1f, 9, 8);
    return;
  }
  if (mode != 1) return;
  const int counter = ++g.enemyMoveCounter[s];
  const int r = counter % 180;
  if (counter == 1) {
    g.enemyRotZ[s] = g.enemyParamF0[s];
    g.enemyRotX[s] = 0.0f;
    g.enemyRotY[s] = 0.0f;
    g.enemyAttackMode[s] = 0;
  }
  if (r == 1) startAttack(s, 2);
  if (r == 100) startAttack(s, 0);
  if (r == 151) startAttack(s, 1);
  const bool entering = static_cast<float>(counter) < g.enemyParamF2[s];
  moveSlot(s, g.enemyParamF0[s], entering ? g.enemyParamF1[s] : g.enemyParamF3[s]);
  turnToPlayer(s, 2.0f);
  const float x = g.enemyX[s], y = g.enemyY[s];
  g.enemyHittable[s] =
      (-kEscortBoxX <= x && x <= kEscortBoxX && -kEscortBoxY <= y && y <= kEscortBoxY) ? 1 : 0;
}

struct EscortFan {
  float smallStart, smallStep;
  int smallCount;
  float smallSpeed;
  float bigStart, bigStep;
  int bigCount;
  float bigSpeed;
};
// By fire tier pair: (-1, 0), (1, 2), (3, 4), (5, 6).
constexpr EscortFan kEscortFans[4] = {
    {30.0f, -30.0f, 3, 0.06f, -15.0f, 30.0f, 2, 0.05f},
    {42.0f, -14.0f, 7, 0.07f, 30.0f, -20.0f, 4, 0.06f},
    {48.0f, -12.0f, 9, 0.08f, 40.0f, -20.0f, 5, 0.07f},
    {50.0f, -10.0f, 11, 0.09f, 40.0f, -16.0f, 6, 0.07f},
};

void escortFan(int s, float start, float step, int count, float speed, int kind) {
  for (int j = 0; j < count; ++j) {
    const float h = g.enemyRotZ[s];
    const float heading = h + start + step * static_cast<float>(j);
    fireFromMuzzle(s, h + 70.0f, 1.7f, heading, speed, kind);
    fireFromMuzzle(s, h - 70.0f, 1.7f, heading, speed, kind);
  }
}

void escortAttack(int s) {
  const int mode = g.enemyAttackMode[s];
  const int ft = fireTier();
  if (mode == 1) {
    const int a = ++g.enemyAttackCounter[s];
    if (a != 1) return;
    const float f = static_cast<float>(ft);
    const float h = g.enemyRotZ[s];
    const float speed = 0.1f + 0.01f * (f + 1.0f);
    const float blast = 1.0f + 0.2f * f;
    spawnLinkedBullet(g.enemyX[s], g.enemyY[s], 0.0f, blast, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, 0.0f, 0.0f, h, speed, h - 70.0f, 1.7f, BulletKind::ProximityMine);
    spawnLinkedBullet(g.enemyX[s], g.enemyY[s], 0.0f, blast, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, 0.0f, 0.0f, h, speed, h + 70.0f, 1.7f, BulletKind::ProximityMine);
    return;
  }
  if (mode != 2 || !tierInTable(ft)) return;
  const int a = ++g.enemyAttackCounter[s];
  const EscortFan& fan = kEscortFans[ft <= 0 ? 0 : (ft + 1) / 2];
  const int p = 5 * (19 - ft);
  if (a % p == 1)
    escortFan(s, fan.smallStart, fan.smallStep, fan.smallCount, fan.smallSpeed,
              BulletKind::SmallBullet);
  if (a % p == p / 2)
    escortFan(s, fan.bigStart, fan.bigStep, fan.bigCount, fan.bigSpeed, BulletKind::BigBullet);
}

// ---- RearGunner ----------------------------------------------------------------

void rearGunnerMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode != 1 && mode != LeaveMoveMode) return;
  const int counter = ++g.enemyMoveCounter[s];
  if (mode == LeaveMoveMode) {
    moveSlot(s, g.enemyRotZ[s], 0.2f);
    g.enemyHittable[s] = 0;
    g.enemyAttackMode[s] = 0;
    return;
  }
  if (counter == 1) {
    resetRotations(s, g.enemyParamF0[s]);
    g.enemyAttackMode[s] = 1;
  }
  if (counter == 200) g.enemyAttackMode[s] = 1;
  const float c = static_cast<float>(counter);
  if (g.enemyParamF2[s] <= c && c <= g.enemyParamF2[s] + g.enemyParamF3[s]) {
    g.enemyRotZ[s] += g.enemyParamF4[s];
    moveSlot(s, g.enemyRotZ[s], g.enemyParamF5[s]);
  } else {
    moveSlot(s, g.enemyRotZ[s], g.enemyParamF1[s]);
  }
  hittableBox(s, kRearGunnerBox);
}

void rearGunnerAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  const int a = ++g.enemyAttackCounter[s];
  const int d = g.difficulty;
  if (a % (2 * (20 - d)) == 1) {
    for (int i = 0; i <= d + 3; ++i) {
      const float h = g.enemyRotZ[s];
      const float fi = static_cast<float>(i);
      fireFromMuzzle(s, h + 130.0f - 20.0f * fi, 1.4f, h + 137.5f - 25.0f * fi, 0.05f,
                BulletKind::LargeBullet);
      fireFromMuzzle(s, h - 130.0f + 20.0f * fi, 1.4f, h - 137.5f + 25.0f * fi, 0.05f,
                BulletKind::LargeBullet);
    }
  }
  if (a % (70 - 15 * d) == 1)
    fireFromMuzzle(s, g.enemyRotZ[s], 1.0f, aimAtPlayer(s), 0.1f, BulletKind::Needle);
}

// ---- RingSpinner ---------------------------------------------------------------

void ringSpinnerMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode != 1 && mode != 2 && mode != LeaveMoveMode) return;
  const int counter = ++g.enemyMoveCounter[s];
  float& scaleX = g.enemyParamF9[s];
  float& scaleY = g.enemyParamF8[s];
  if (mode == 1) {
    hittableBox(s, kRingSpinnerBox);
    if (counter == 1) {
      resetRotations(s, 180.0f);
      scaleX = 1.2f;
      scaleY = 1.2f;
    }
    g.enemyRotZ[s] += 8.0f;
    moveSlot(s, g.enemyParamF0[s], g.enemyParamF1[s]);
    return;
  }
  if (mode == LeaveMoveMode) {
    g.enemyHittable[s] = 0;
    scaleX += 0.05f;
    if (scaleY > 0.0f)
      scaleY -= 0.05f;
    else
      scaleY = 0.0f;
    g.enemyRotZ[s] += 8.0f;
    if (counter == 25) g.enemyType[s] = 0;
    return;
  }
  const float c = static_cast<float>(counter);
  const float stay = g.enemyParamF0[s];
  g.enemyHittable[s] = (80.0f <= c && c <= stay + 80.0f) ? 1 : 0;
  if (counter == 1) {
    resetRotations(s, 180.0f);
    scaleX = 0.1f;
    scaleY = 0.1f;
    g.enemyParamI9[s] = g.enemyAttackMode[s];
    g.enemyAttackMode[s] = 0;
  }
  if (counter <= 29) {
    scaleY += 0.1f;
  } else if (counter <= 59) {
    scaleX += 0.1f;
    scaleY -= 0.1f;
  } else if (counter <= 74) {
    scaleX -= 0.126666665f;
    scaleY += 0.0733333379f;
  }
  if (counter == 65) g.enemyAttackMode[s] = g.enemyParamI9[s];
  if (c >= stay + 80.0f) {
    scaleX += 0.05f;
    scaleY -= 0.05f;
    g.enemyAttackMode[s] = 0;
  }
  if (c >= stay + 104.0f) g.enemyType[s] = 0;
  g.enemyRotZ[s] += 8.0f;
}

void ringSpinnerAttack(int s) {
  if (g.enemyAttackMode[s] != 1) return;
  const int ft = fireTier();
  if (!tierInTable(ft)) return;
  const int a = ++g.enemyAttackCounter[s];
  if (ft >= 0 && ft <= 4) {
    if (a % (5 * (16 - ft)) != 1) return;
    g.enemyParamF7[s] = randScaled(10.0f);
    const int divisions = 4 * ft + 11;
    for (int b = 0; b < 5 * ft + 12; ++b)
      fireFromCentre(s, g.enemyParamF7[s] + static_cast<float>((360 * b) / divisions), 0.05f,
                     BulletKind::MediumBullet);
  } else if (ft >= 5) {
    if (a % 55 != 1) return;
    g.enemyParamF7[s] = randScaled(10.0f);
    for (int k = 0; k < 40; ++k)
      fireFromCentre(s, g.enemyParamF7[s] + 9.0f * static_cast<float>(k), 0.05f,
                     BulletKind::MediumBullet);
  }
}

}  // namespace

void runSpinDart(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  enemyShotTests(s, kSpinDart.radius);
  if (g.enemyHp[s] <= 0 && g.enemyTimer[s] >= 5)
    killSequence(s, kSpinDart.points, &g.sndExplosion2, kSpinDart.blast);
  g.killMultiplier = 1;
  offScreenRemoval(s, kSpinDart.bound);
  spinDartMove(s);
  spinDartAttack(s);
  draw(s, g.meshEnemy5, kSpinDart);
}

void runSprayGunner(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 250 * g.shotPower + 2000;
  enemyShotTests(s, kSprayGunner.radius);
  if (g.enemyHp[s] <= 0) killSequence(s, kSprayGunner.points, &g.sndExplosion3, kSprayGunner.blast);
  g.killMultiplier = 1;
  offScreenRemoval(s, kSprayGunner.bound);
  sprayGunnerMove(s);
  sprayGunnerAttack(s);
  draw(s, g.meshEnemy6, kSprayGunner);
}

void runEscortGunship(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  offScreenRemoval(s, kEscortGunship.bound);
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 8500;
  enemyShotTests(s, kEscortGunship.radius);
  if (g.enemyHp[s] <= 0)
    killSequence(s, kEscortGunship.points, &g.sndExplosion3, kEscortGunship.blast);
  g.killMultiplier = 1;
  escortMove(s);
  escortAttack(s);
  draw(s, g.meshEnemy7, kEscortGunship);
}

void runRearGunner(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 2500;
  enemyShotTests(s, kRearGunner.radius);
  if (g.enemyHp[s] <= 0) killSequence(s, kRearGunner.points, nullptr, kRearGunner.blast);
  g.killMultiplier = 1;
  offScreenRemoval(s, kRearGunner.bound);
  rearGunnerMove(s);
  rearGunnerAttack(s);
  draw(s, g.meshEnemy8, kRearGunner);
}

void runRingSpinner(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 100 * g.shotPower + 1500;
  enemyShotTests(s, kRingSpinner.radius);
  if (g.enemyHp[s] <= 0) killSequence(s, kRingSpinner.points, &g.sndExplosion2, kRingSpinner.blast);
  g.killMultiplier = 1;
  offScreenRemoval(s, kRingSpinner.bound);
  ringSpinnerMove(s);
  ringSpinnerAttack(s);
  draw(s, g.meshEnemy9, kRingSpinner, g.enemyParamF9[s], g.enemyParamF8[s]);
}
