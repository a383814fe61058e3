// The fan platform (type 22): slides in from a side, holds while it fires
// fans of medium bullet pairs, and slides back out.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Each frame runFanPlatform applies shots, then moves, attacks and draws one enemy slot; what it
// remembers between frames sits in the g arrays at index s. The move step parks the attack mode in
// I9 and zeroes it, so the attack step stays idle until entry ends. Volleys are picked from a
// table by fire tier and paced by the attack counter.
constexpr TypeValues kFanPlatform = {4.0f, 4.0f, 4.0f, 2.2f, 14780, 3.5f, 11.0f, false};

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
    // F0 is the speed, F1 the entry length and F2 the hold length. With F1 = 60 and F2 = 200 it
    // slides in on frames 1 to 60, stands until 260 and slides out from 261.
    const float entry = g.enemyParamF1[s];
    const float holdEnd = entry + g.enemyParamF2[s];
    if (c == 1) {
      g.enemyRotZ[s] = 180.0f;
      g.enemyParamI9[s] = g.enemyAttackMode[s];
      g.enemyAttackMode[s] = 0;
      bank = 45.0f * side;
    }
    if (fc <= entry) {
      // The bank comes off in the last third: 135 / entry per frame over entry / 3 frames is 45
      // degrees. With entry 90 that is 1.5 a frame from frame 60.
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
    // fc counts whole frames, so entry and holdEnd must be whole numbers for these equality tests
    // to match.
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
    // Heading 270 leads towards +x, so the platform leaves by the nearer side.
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

// Tiers 1 to 6 give periods of 60, 50, 60, 50, 50 and 40. The tier must stay below 10, or the
// period reaches 0 and the modulo in attackFanPlatform divides by zero.
FanRow fanRow(int tier) {
  if (tier <= 0) return {50, {7, 0.0f, 10.0f}, {0, 0.0f, 0.0f}, false};
  // The second fan starts half a step off, at 5, 15, 25 degrees, and so fills the gaps of the
  // first.
  if (tier <= 2) return {10 * (7 - tier), {7, 0.0f, 10.0f}, {8, 5.0f, 10.0f}, false};
  if (tier <= 4) return {10 * (9 - tier), {10, 0.0f, 7.0f}, {11, 3.5f, 7.0f}, false};
  return {10 * (10 - tier), {10, 0.0f, 7.0f}, {11, 3.5f, 7.0f}, true};
}

// The muzzles spread along world x, 0.7 out for pair 0 and 3.1 for pair 6. With rz at 180 the -x
// bullet leans to -x and the other to +x.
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
  // With period 60, fan a fires on counts 1, 61, 121 and fan b on 30, 90, 150.
  if (a % row.period == 1) fireFanVolley(s, row.a, row.twice);
  if (row.b.pairs > 0 && a % row.period == row.period / 2) fireFanVolley(s, row.b, row.twice);
}

}  // namespace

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
