// The fan cruiser (type 14): enters straight or from either side with a bank,
// fires needle lines and aimed fans of large bullets by fire tier.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// The bound of 11 lies beyond the hittable half-size of 9, so between the two the cruiser is still
// alive but cannot be hit.
constexpr OrdinaryType kFanCruiser{3.0f, 4.0f, 3.5f, 2.2f, 10720, &GameState::sndExplosion5,
                                   3.5f, 11.0f, 9.0f};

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
    // The last third of the entry levels the bank: 135 / entry per frame over entry / 3 frames is
    // 45 degrees. An entry of 90 frames takes off 1.5 a frame from about frame 60, and the clamp
    // stops it at 0.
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
  // An exact match, so F1 must be a whole number of at least 1 for the held attack to be released.
  if (cf == entry) {
    releaseHeldAttack(s);
  }
  // Hovers for 50 frames after the entry: with F1 = 60 it stands still on frames 61 to 110 and
  // moves off along F2 on 111.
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
      // The move runs after hittableBox in the frame, so this 0 is the value that stands.
      g.enemyHittable[s] = 0;
      g.enemyAttackMode[s] = 0;
      float& bank = g.enemyRotY[s];
      // The side is read from x on every frame, with no state saved at the start. From level, the
      // bank takes 15 frames to reach its limit of 45.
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

// Expects a tier in -1..6, which countAttackFrame guarantees, so the default row serves 5 and 6
// and the period stays at 32 or more. Tier 0 fires 5 bullets from -30 to 30 degrees around the aim
// every 60 frames.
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
  // One volley per attack start, along the facing and not aimed. The bullets of a muzzle share a
  // heading but differ in speed, so they string out into a line: tier 3 fires 8 from each side,
  // from 0.08 up to 0.136.
  if (a == 1 && ft >= 3 && ft <= 6) {
    const float h = g.enemyRotZ[s];
    for (int i = 0; i <= ft + 4; ++i) {
      const float speed = 0.08f + 0.008f * static_cast<float>(i);
      fireFromMuzzle(s, h + 35.0f, 1.6f, h, speed, BulletKind::Needle);
      fireFromMuzzle(s, h - 35.0f, 1.6f, h, speed, BulletKind::Needle);
    }
  }
  const Fan fan = fanOfTier(ft);
  // The first fan waits until frame 10, then repeats each period: frames 10, 70 and 130 at tier 0.
  // A period of 10 or less would never match.
  if (a % fan.period != 10) return;
  // Taken once, so the whole fan spreads around a single aim.
  const float aim = aimAtPlayer(s);
  for (int k = 0; k < fan.count; ++k)
    fireFromCentre(s, aim + fan.first + fan.step * static_cast<float>(k), fan.speed,
                   BulletKind::LargeBullet);
}

}  // namespace

void runFanCruiser(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  // Hit points follow the shot power at the moment of entry, and later changes do not alter them:
  // power 3 gives 8500. They have to be set before takeHits, which kills a slot at 0 or below.
  if (g.enemyTimer[s] == 1) firstFrameUpright(s, 1500 * g.shotPower + 4000);
  takeHits(s, kFanCruiser, nullptr, 0, true);
  // Reset only after takeHits, whose kill uses the multiplier for its mark and score; left
  // standing, it would carry over to the next enemy.
  g.killMultiplier = 1;
  offScreenRemoval(s, kFanCruiser.offScreenBound);
  hittableBox(s, kFanCruiser.hittableHalf);
  fanCruiserMove(s);
  fanCruiserAttack(s);
  drawOrdinary(s, g.meshEnemy14, kFanCruiser);
}
