// The riser (mid-boss 25, stage 4): rises from below into place, sways firing
// fans that grow with difficulty and anger, and leaves when the player is
// down or a bomb runs.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr float kRiserScale = 1.5f;
constexpr int kRiserHp = 60000;
constexpr int kRiserPoints = 60000;
constexpr float kRiserRadius = 1.5f;
constexpr int kRiserTimeOut = 10000;
constexpr float kRiserBound = 12.0f;

}  // namespace

void runRisingMidBoss(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;

  if (t == 1) {
    firstFrameAtRest(slot, kRiserHp);
    // Anger lives in a global rather than in the slot, so it is cleared here to keep an earlier
    // value from speeding up this fight.
    g.bossAnger = 0;
  }
  // The rise ends in mode 0 on counter 310, where the boss holds still until this frame starts the
  // sway and the fans. The leave checks for the player and the bomb begin at 350, so this change
  // of mode cannot undo them.
  if (t == 340) {
    g.enemyMoveCounter[slot] = 0;
    g.enemyMoveMode[slot] = 2;
    g.enemyAttackMode[slot] = 1;
    g.enemyHittable[slot] = 1;
  }
  const auto leave = [slot]() {
    g.enemyMoveCounter[slot] = 0;
    g.enemyMoveMode[slot] = 100;
    g.enemyAttackMode[slot] = 0;
    g.enemyHittable[slot] = 0;
  };
  if (t == kRiserTimeOut) leave();
  // This repeats on each frame the condition holds and keeps zeroing the move counter, which does
  // no harm because mode 100 moves without reading it.
  if (t >= 350 && (g.playerState == PlayerState::Destroyed || g.bombActive == 1)) leave();
  // Anger steps up at frames 1200, 2400, 3600, 4800 and 6000, then stays at 5.
  if (t % 1200 == 0 && g.bossAnger < 5) g.bossAnger += 1;

  enemyShotTests(slot, kRiserRadius);

  if (t >= 10 && g.enemyHp[slot] <= 0) {
    bossKillBonus(slot, kRiserPoints, true, BulletClear::Wipe);
    g.enemyAttackMode[slot] = 100;
    g.killCount += 1;
    // The attack switch further down runs this same frame and must count to 1 there, since only a
    // == 1 spawns the explosion and frees the slot.
    g.enemyAttackCounter[slot] = 0;
    g.modeClock = 10000;
    g.enemyHittable[slot] = 0;
  }
  g.killMultiplier = 1;

  offScreenRemoval(slot, kRiserBound, true);

  float* x = &g.enemyX[slot];
  float* y = &g.enemyY[slot];
  switch (g.enemyMoveMode[slot]) {
    // Climbs 100 frames at 0.2, from y = -20 to 0, pitches 90 degrees in 50 frames, then brings z
    // from -5 to 0 in 100 frames while yaw and pitch both reach 180. The last 60 frames at 0.1 end
    // at y = 6.
    case 1: {
      const int c = ++g.enemyMoveCounter[slot];
      if (c == 1) {
        *x = 0.0f;
        *y = -20.0f;
        g.enemyZ[slot] = -5.0f;
        resetRotations(slot);
      }
      if (c <= 100) moveByHeading(0.0f, 0.2f, x, y);
      if (c >= 101 && c <= 150)
        g.enemyRotX[slot] = turnTowardHeading(90.0f, g.enemyRotX[slot], 1.8f);
      if (c >= 151 && c <= 250) {
        g.enemyZ[slot] += 0.05f;
        g.enemyRotY[slot] = turnTowardHeading(180.0f, g.enemyRotY[slot], 1.8f);
        if (c >= 201) g.enemyRotX[slot] = turnTowardHeading(180.0f, g.enemyRotX[slot], 1.8f);
      }
      // Half turns about both x and y equal one half turn about z, so this swap leaves the pose as
      // it was while giving RotZ the 180 degrees that the fans are aimed from.
      if (c == 251) {
        g.enemyRotY[slot] = 0.0f;
        g.enemyRotX[slot] = 0.0f;
        g.enemyRotZ[slot] = 180.0f;
      }
      if (c >= 251) moveByHeading(0.0f, 0.1f, x, y);
      if (c == 310) g.enemyMoveMode[slot] = 0;
      break;
    }
    case 2:
      swaySideways(slot, 200, 50, 150, 0.13f);
      break;
    case 100:
      ++g.enemyMoveCounter[slot];
      // The leave stops the fans, not a death begun this frame: the bomb's
      // damage can land on the leave's first frame.
      if (g.enemyAttackMode[slot] != MidBossDeathAttack) g.enemyAttackMode[slot] = 0;
      g.enemyHittable[slot] = 0;
      moveByHeading(0.0f, 0.2f, x, y);
      break;
    default:
      break;
  }

  switch (g.enemyAttackMode[slot]) {
    case 1:
    case 2: {
      const int a = ++g.enemyAttackCounter[slot];
      // One frame in fifty the boss cannot be hit; the flag is set after this frame's shot tests.
      g.enemyHittable[slot] = t % 50 == 0 ? 0 : 1;
      const int d = g.difficulty;
      const int anger = g.bossAnger;
      // Level drives the whole fan. With d = 1 and anger 2 it is 4: 17 bullets every 20 frames at
      // speed 0.16, starting 70 degrees before RotZ. The period is 5 * (8 - level), which reaches
      // zero at level 8, so it goes through everyFrames instead of a bare remainder.
      const int gLevel = anger + 2 * d;
      const int n = 2 * gLevel + 9;
      if (n > 0 && everyFrames(a, 5 * (8 - 2 * d - anger))) {
        const float rotZ = g.enemyRotZ[slot];
        const float first = rotZ - 50.0f - 5.0f * static_cast<float>(gLevel);
        const float speed = 0.08f + 0.02f * static_cast<float>(gLevel);
        for (int i = 0; i < n; ++i) {
          // Multiplying before dividing keeps the spread: at level 4 the steps run 0, 8, 16 up to
          // 131 whole degrees.
          const int step = 10 * (gLevel + 10) * i / n;
          spawnEnemyBulletOffset(*x, *y, g.enemyZ[slot], rotZ, 1.5f,
                                 first + static_cast<float>(step), speed,
                                 BulletKind::LargeBullet);
        }
      }
      break;
    }
    case 100: {
      const int a = ++g.enemyAttackCounter[slot];
      if (a == 1) {
        spawnEffect(EffectKind::Explosion, 3.5f, *x, *y, g.enemyZ[slot]);
        spawnEffect(EffectKind::DeathRing, 0.0f, *x, *y, g.enemyZ[slot]);
        g.sndExplosion5 = 1;
        g.enemyType[slot] = 0;
      }
      break;
    }
    default:
      break;
  }

  EnemyLook look;
  look.blinkStartHp = kRiserHp;
  drawEnemy(slot, g.meshEnemy25, look, kRiserScale, kRiserScale, kRiserScale);
}
