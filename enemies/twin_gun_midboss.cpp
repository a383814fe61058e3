// The twin gun (mid-boss 102, stage 1): an ordinary slot, no boss bar and no
// field clear at death; homing shells, needle fans, sprays and ring bombs.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr int kTwinGunHp = 40000;
constexpr int kTwinGunPoints = 40000;
constexpr float kTwinGunRadius = 3.0f;
// The muzzles lie this many degrees to each side of the heading: at a heading of 180 they are at
// 140 and 220.
constexpr float kMuzzleSpread = 40.0f;
constexpr float kMuzzleDistance = 2.7f;

float muzzleL(int s) { return g.enemyRotZ[s] - kMuzzleSpread; }
float muzzleR(int s) { return g.enemyRotZ[s] + kMuzzleSpread; }

// The muzzle angle only places the bullet's start, 2.7 from the centre; the heading alone gives
// its flight.
void fireMuzzle(int s, float muzzle, float heading, float speed, int kind) {
  spawnEnemyBulletOffset(g.enemyX[s], g.enemyY[s], g.enemyZ[s], muzzle, kMuzzleDistance, heading,
                         speed, kind);
}

void setTwinAttack(int s, int mode) {
  // A death on this frame has already started the explosion sequence.
  if (g.enemyAttackMode[s] == MidBossDeathAttack) return;
  g.enemyAttackMode[s] = mode;
  // twinGunAttack adds 1 before it reads the counter, so each new attack begins at 1.
  g.enemyAttackCounter[s] = 0;
}

// Runs setup, death, attack schedule and movement, in that order. The timer t counts the slot's
// frames; c is the script's own counter, started from 0 at t 1.
void twinGunLife(int s, int t, float d) {
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  if (t == 1) {
    g.enemyHp[s] = kTwinGunHp;
    g.enemyMoveCounter[s] = 0;
    g.enemyAttackMode[s] = 0;
    g.enemyRotY[s] = 0.0f;
    g.enemyRotX[s] = 0.0f;
    g.enemyRotZ[s] = 180.0f;
    // Can't be hit until t reaches 100, about as long as the slide into place below takes.
    g.enemyHittable[s] = 0;
  }
  if (t == 100) g.enemyHittable[s] = 1;
  // Stands before the schedule, so that setTwinAttack sees a death begun on this frame and leaves
  // it alone.
  if (t >= 10 && g.enemyHp[s] <= 0) startMidBossDeath(s, kTwinGunPoints, 2);
  g.killMultiplier = 1;

  const int c = ++g.enemyMoveCounter[s];
  if (c == 1) {
    g.enemyParamF0[s] = 90.0f;
    // Keeps the entry position, from which the slide below works out its step.
    g.enemyParamF1[s] = x;
    g.enemyParamF2[s] = y;
    g.enemyParamF3[s] = g.enemyZ[s];
  }
  // The schedule repeats every 1200 frames, so c 1350 starts attack 1 again just as 150 did.
  // Attack 3 has no end of its own and runs until the entry at 700; the others stop themselves.
  switch (c % 1200) {
    case 1: setTwinAttack(s, 2); break;
    case 150: setTwinAttack(s, 1); break;
    case 300: setTwinAttack(s, 4); break;
    case 400: setTwinAttack(s, 3); break;
    case 700: setTwinAttack(s, 0); break;
    case 850: setTwinAttack(s, 5); break;
    default: break;
  }
  g.enemyRotZ[s] = turnTowardPoint(x, y, g.enemyRotZ[s], g.playerX, g.playerY, 0.5f);
  if (c <= 100) {
    // A hundredth of the way from the stored entry point to height 5.5, repeated for 100 frames.
    // Entering at 12.5 gives steps of 0.07. Measuring from the current position instead would
    // shrink each step.
    const float step = 0.01f * distance2D(g.enemyParamF1[s], g.enemyParamF2[s], x, 5.5f);
    moveToward(180.0f, step, x, 5.5f, &x, &y);
  }
  if (c >= 171 && c <= 4500) {
    // Picks a new heading every 170 frames, the first at 171, where the drift begins. The target
    // lies 2 units past the player: from x 3 with the player at 0 it is -2, so the gun sweeps
    // across.
    if (c % 170 == 1) {
      const float side = x >= g.playerX ? g.playerX - 2.0f : g.playerX + 2.0f;
      g.enemyParamF0[s] = headingTo(x, y, side, 5.5f);
    }
    moveByHeading(g.enemyParamF0[s], 0.02f, &x, &y);
    if (x < -7.0f) x = -7.0f;
    if (x > 7.0f) x = 7.0f;
  }
  if (c > 4500) {
    // Runs after the schedule, so an attack set on this frame is cancelled before twinGunAttack
    // sees it. A death in progress is left to finish.
    if (g.enemyAttackMode[s] != MidBossDeathAttack) g.enemyAttackMode[s] = 0;
    if (x <= -12.0f || x >= 12.0f || y <= -12.0f || y >= 12.0f) {
      g.enemyType[s] = 0;
      g.enemyHittable[s] = 0;
    }
    // The two headings mirror each other, 25 degrees to either side of 180.
    moveByHeading(x >= 0.0f ? 205.0f : 155.0f, 0.1f, &x, &y);
  }
  // With the player within 2.5 of the centre on both axes, a full ring of 36 bullets goes out once
  // in 60 frames, whatever the attack mode.
  if (g.playerX >= x - 2.5f && g.playerX <= x + 2.5f && g.playerY >= y - 2.5f &&
      g.playerY <= y + 2.5f && t % 60 == 1) {
    const float ft = static_cast<float>(t);
    for (int i = 0; i < 36; ++i)
      spawnEnemyBullet(x, y, g.enemyZ[s], g.enemyRotZ[s] + ft + 10.0f * static_cast<float>(i),
                       0.04f + 0.02f * d, BulletKind::BigBullet);
  }
}

void chargeParticle(int s, float muzzle) {
  const float rz = g.enemyRotZ[s];
  const float tx = g.enemyX[s] + headingX(muzzle, kMuzzleDistance);
  const float ty = g.enemyY[s] + headingY(muzzle, kMuzzleDistance);
  const float tz = g.enemyZ[s];
  const float oz = 1.0f - randScaled(20.0f) * 0.1f;
  // Two separate rolls: the x offset uses h2 and the y offset h1, so the particles don't start on
  // one clean arc.
  const float h1 = rz + 75.0f - randScaled(1500.0f) * 0.1f;
  const float h2 = rz + 75.0f - randScaled(1500.0f) * 0.1f;
  spawnEffectFull(EffectKind::ChargeParticle, 0.0f, headingX(h2, 3.0f), headingY(h1, 3.0f), oz,
                  0.0f, 0.0f, tx, ty, tz, 1.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// An attack ends by writing mode 0 to the slot, but the local mode is unchanged, so the rest of
// its case still runs on that frame.
void twinGunAttack(int s, float d) {
  const int mode = g.enemyAttackMode[s];
  if (mode == 0) return;
  const int a = ++g.enemyAttackCounter[s];
  const float x = g.enemyX[s];
  const float y = g.enemyY[s];
  const float z = g.enemyZ[s];
  const float rz = g.enemyRotZ[s];
  const int id = static_cast<int>(d);
  switch (mode) {
    case 1:
      // Difficulty lengthens the attack: it ends at 70 with d 0, after volleys at 1 and 41, and at
      // 110 with d 2, after a third at 81.
      if (static_cast<float>(a) >= 20.0f * d + 70.0f) g.enemyAttackMode[s] = 0;
      if (a % 40 == 1) {
        for (const float muzzle : {muzzleL(s), muzzleR(s)})
          spawnLinkedBullet(x, y, z, g.playerX, g.playerY, g.playerZ, 1.5f + 0.5f * d, 110.0f,
                            0.5f + 0.4f * d, 0.0f, 0.0f, 0.0f, 0.0f, rz, 0.1f + 0.02f * d,
                            muzzle, kMuzzleDistance, BulletKind::HomingShell);
      }
      break;
    case 2: {
      float first = 0.0f;
      // With -1 the loop below does nothing on frames without a fan.
      int last = -1;
      if (a == 1) {
        first = 45.0f;
        last = 2 * id + 6;
      } else if (a == 101) {
        first = 52.5f;
        last = 2 * id + 7;
      }
      for (int i = 0; i <= last; ++i) {
        // The fan stays centred on the heading. With d 0 the first runs from +45 to -45 in 7
        // needles, the second from +52.5 to -52.5 in 8, which fall between the first ones' lines.
        const float heading = rz + first + 15.0f * d - 15.0f * static_cast<float>(i);
        fireMuzzle(s, muzzleR(s), heading, 0.04f, BulletKind::Needle);
        fireMuzzle(s, muzzleL(s), heading, 0.04f, BulletKind::Needle);
      }
      if (a == 120) g.enemyAttackMode[s] = 0;
      break;
    }
    case 3: {
      // 10 frames at id 0 and 5 at id 1. The test for a positive period keeps the remainder from
      // dividing by 0 at id 2.
      const int period = 5 * (2 - id);
      if (period > 0 && a % period == 0) {
        const float hr = rz + 75.0f - randScaled(1500.0f) * 0.1f;
        fireMuzzle(s, muzzleR(s), hr, 0.04f, BulletKind::SpinningBullet);
        const float hl = rz + 75.0f - randScaled(1500.0f) * 0.1f;
        fireMuzzle(s, muzzleL(s), hl, 0.04f, BulletKind::SpinningBullet);
      }
      break;
    }
    case 4: {
      if (a == 50) g.enemyAttackMode[s] = 0;
      const int period = 9 - 2 * id;
      if (period > 0 && a % period == 0) {
        // Speed grows through the attack, so later fans overtake earlier ones: with d 0 it is
        // 0.0416 at count 9 and 0.128 at 45.
        const float speed = 0.02f + 0.3f * static_cast<float>(a) * (0.008f + 0.002f * d);
        for (int j = 0; j <= 140; j += 35) {
          const float heading = rz - 70.0f + static_cast<float>(j);
          fireMuzzle(s, muzzleR(s), heading, speed, BulletKind::LargeBullet);
          fireMuzzle(s, muzzleL(s), heading, speed, BulletKind::LargeBullet);
        }
      }
      break;
    }
    case 5:
      if (a == 1) g.sndCharge = 1;
      // Particles gather at both muzzles on counts 3 to 27; the bombs follow at 51.
      if (a < 30 && a % 3 == 0) {
        chargeParticle(s, muzzleL(s));
        chargeParticle(s, muzzleR(s));
      }
      if (a == 51) {
        spawnLinkedBullet(x, y, z, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                          rz - 20.0f, 0.07f, muzzleL(s), kMuzzleDistance, BulletKind::RingBomb);
        spawnLinkedBullet(x, y, z, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                          rz + 20.0f, 0.07f, muzzleR(s), kMuzzleDistance, BulletKind::RingBomb);
      }
      if (a == 52) g.enemyAttackMode[s] = 0;
      break;
    case MidBossDeathAttack:
      // Ten explosions, on counts 1 to 91. The slot stays in use until 120, when the final effects
      // need its position.
      if (a <= 91 && a % 10 == 1) {
        const float r1 = randScaled(500.0f) * 0.01f;
        const float r2 = randScaled(200.0f) * 0.01f;
        spawnEffect(EffectKind::MeshExplosion, 0.5f, x - 1.0f + r2, y + 1.0f - r1, z + 1.5f);
        g.sndExplosion3 = 1;
      }
      if (a == 120) {
        spawnEffect(EffectKind::DeathRing, 0.0f, x, y, z);
        spawnEffect(EffectKind::Explosion, 3.5f, x, y, z);
        g.enemyType[s] = 0;
        g.sndExplosion4 = 1;
      }
      break;
    default:
      break;
  }
}

}  // namespace

// Shot tests come first so that twinGunLife sees this frame's damage, and the attack comes last so
// that a mode just set starts on the same frame.
void runTwinGunMidBoss(int s) {
  const int t = ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  const float d = static_cast<float>(g.difficulty);
  enemyShotTests(s, kTwinGunRadius);
  if (g.enemyMoveMode[s] == 1) twinGunLife(s, t, d);
  twinGunAttack(s, d);
  drawMidBoss(s, 3.0f, 3.0f, 3.3f, g.meshEnemy2, kTwinGunHp);
}
