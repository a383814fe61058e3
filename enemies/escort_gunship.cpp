// The escort gunship (type 7): flies its course facing the player, with
// fans from both muzzles and a pair of proximity mines.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_slot_ops.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr TypeValues kEscortGunship = {2.7f, 2.0f, 1.7f, 2.0f, 7640, 3.9f, 9.0f, true};
// The two axes differ, so escortMove tests this box itself instead of calling hittableBox, which
// takes one half-size for both.
constexpr float kEscortBoxX = 9.0f, kEscortBoxY = 8.0f;

// Runs a 180-frame cycle on the move counter: fans for frames 1 to 99, a pause from 100 to 150,
// then mines from 151 until the next cycle starts at 181. The spawner's attack mode is overwritten
// on the first frame.
void escortMove(int s) {
  const int mode = g.enemyMoveMode[s];
  if (mode == LeaveMoveMode) {
    // With a turning speed of 0 the ship turns on the spot for 20 frames before it moves off.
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
  // Travel follows F0 while RotZ turns toward the player, so course and facing are independent.
  // The comparison is strict: F2 = 60 gives 59 frames at F1, then F3.
  moveSlot(s, g.enemyParamF0[s], entering ? g.enemyParamF1[s] : g.enemyParamF3[s]);
  turnToPlayer(s, 2.0f);
  const float x = g.enemyX[s], y = g.enemyY[s];
  g.enemyHittable[s] =
      (-kEscortBoxX <= x && x <= kEscortBoxX && -kEscortBoxY <= y && y <= kEscortBoxY) ? 1 : 0;
}

// Angles are degrees from the ship's facing, and bullet j flies at start + step * j. The first row
// sends small bullets at 30, 0 and -30 and big ones at -15 and 15, into the gaps between them.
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

// Both muzzles fire each bullet on the same heading, so a count of 3 puts six bullets in the air
// as parallel pairs.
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
    // The mines go out once per start of mode 1; the counter then climbs without effect until
    // startAttack resets it.
    if (a != 1) return;
    const float f = static_cast<float>(ft);
    const float h = g.enemyRotZ[s];
    // Speed and blast grow with the tier: tier 4 gives 0.15 and 1.8.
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
  // Higher tiers fire more often, and the big fan falls half a period after the small one. At tier
  // 0 the period is 95, so within the 99 fan frames small fans come on 1 and 96 and a big one on
  // 47.
  const int p = 5 * (19 - ft);
  if (a % p == 1)
    escortFan(s, fan.smallStart, fan.smallStep, fan.smallCount, fan.smallSpeed,
              BulletKind::SmallBullet);
  if (a % p == p / 2)
    escortFan(s, fan.bigStart, fan.bigStep, fan.bigCount, fan.bigSpeed, BulletKind::BigBullet);
}

}  // namespace

void runEscortGunship(int s) {
  g.enemyTimer[s] += 1;
  g.enemyBombImmune[s] = 0;
  offScreenRemoval(s, kEscortGunship.bound);
  // Must come before the shot tests and the death check, which would otherwise act on whatever the
  // slot held before.
  if (g.enemyTimer[s] == 1) g.enemyHp[s] = 8500;
  enemyShotTests(s, kEscortGunship.radius);
  if (g.enemyHp[s] <= 0)
    killSequence(s, kEscortGunship.points, &g.sndExplosion3, kEscortGunship.blast);
  g.killMultiplier = 1;
  // Moving first lets an attack started this frame count its frame 1 at once, and aims it with the
  // updated facing.
  escortMove(s);
  escortAttack(s);
  drawLoadedMesh(s, g.meshEnemy7, kEscortGunship);
}
