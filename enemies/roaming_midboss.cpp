// The roamer (mid-boss 116, stage 2): an ordinary slot, no boss bar and no
// field clear at death; rises, then roams firing comets, fans and needle lines.
#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

constexpr int kRoamingHp = 45000;
constexpr int kRoamingPoints = 50000;
constexpr float kRoamingRadius = 1.0f;
constexpr float kRoamingRemovalBound = 12.0f;

// Lands on zero exactly only because the bank changes in steps of 3 and is held at 60, a multiple
// of 3. An angle off that grid would swing around zero forever.
void bankTowardZero(float& angle) {
  if (angle < 0.0f)
    angle += 3.0f;
  else if (angle > 0.0f)
    angle -= 3.0f;
}

// The counter goes up before the switch, so a mode change that zeroes it gives the new mode c == 1
// on the next frame. Roaming takes 750 frames and hovering 400, each ending with 50 quiet frames,
// and the two alternate until the run function orders the exit.
void roamingMove(int s) {
  float& x = g.enemyX[s];
  float& y = g.enemyY[s];
  float& heading = g.enemyParamF9[s];
  const int c = ++g.enemyMoveCounter[s];
  switch (g.enemyMoveMode[s]) {
    case 1:
      if (c == 1) {
        x = 0.0f;
        y = -10.0f;
        g.enemyZ[s] = 0.0f;
      }
      // Over 75 frames at 0.2 the roamer climbs from y = -10 to 5, and the last 25 frames turn it
      // 25 * 7.2 = 180 degrees.
      moveByHeading(0.0f, 0.2f, &x, &y);
      if (c >= 51) g.enemyRotZ[s] += 7.2f;
      if (c == 75) g.enemyMoveMode[s] = 0;
      break;
    case 2:
      if (c == 1) {
        heading = 270.0f;
        g.enemyAttackCounter[s] = 0;
        // Each roam draws attack 1 or 2 at random; attack 3 belongs to the hover.
        g.enemyAttackMode[s] = ftol(1.0f + randScaled(2.0f));
      }
      if (c == 700) {
        g.enemyAttackMode[s] = 0;
        g.enemyAttackCounter[s] = 0;
      }
      if (c == 750) {
        g.enemyMoveCounter[s] = 0;
        g.enemyMoveMode[s] = 3;
      }
      // The hover attack leaves RotZ pointing at the player, so the roam eases it back to 180 at 3
      // degrees a frame.
      g.enemyRotZ[s] = turnTowardHeading(180.0f, g.enemyRotZ[s], 3.0f);
      if (c % 50 == 1) heading = randScaled(360.0f);
      // Heading 0 is up and 90 points toward negative x. Each wall clamps the position and then
      // draws a heading within 70 degrees of straight away from it, here 20 to 160. The y walls
      // are tested last, so they decide the heading in a corner.
      if (x > 7.5f) {
        x = 7.5f;
        heading = 20.0f + randScaled(140.0f);
      }
      if (x < -7.5f) {
        x = -7.5f;
        heading = 200.0f + randScaled(140.0f);
      }
      if (y > 7.0f) {
        y = 7.0f;
        heading = 110.0f + randScaled(140.0f);
      }
      if (y < 3.0f) {
        y = 3.0f;
        // The lower wall also steers back to the middle: from the right half it draws 0 to 70,
        // from the left half 290 to 360.
        heading = x > 0.0f ? randScaled(70.0f) : 290.0f + randScaled(70.0f);
      }
      // Turns the heading into a bank state: 1 for mostly negative x, 2 for mostly positive x, 3
      // for within about 25 degrees of vertical. Heading 90 gives 1, 270 gives 2 and 180 gives 3.
      if (heading >= 25.0f && heading <= 155.0f)
        g.enemyParamI0[s] = 1;
      else if (heading >= 205.0f && heading <= 335.0f)
        g.enemyParamI0[s] = 2;
      else if (heading < 25.0f || heading > 335.0f || (heading > 155.0f && heading < 205.0f))
        g.enemyParamI0[s] = 3;
      moveByHeading(heading, 0.2f, &x, &y);
      break;
    case 3:
      if (c == 1) {
        g.enemyParamI0[s] = 3;
        g.enemyAttackCounter[s] = 0;
        g.enemyAttackMode[s] = 3;
      }
      if (c == 350) {
        g.enemyAttackMode[s] = 0;
        g.enemyAttackCounter[s] = 0;
      }
      if (c == 400) {
        g.enemyMoveCounter[s] = 0;
        g.enemyMoveMode[s] = 2;
      }
      break;
    // Flies out along whatever way it last faced. The attack is off by then, so RotZ no longer
    // tracks the player.
    case 4:
      moveByHeading(g.enemyRotZ[s], 0.3f, &x, &y);
      break;
    default:
      break;
  }

  // The bank follows I0 in every move mode. I0 starts at 0, which matches no case, so the rise
  // leaves the bank alone.
  float& bank = g.enemyRotY[s];
  switch (g.enemyParamI0[s]) {
    case 1:
      if (bank < 60.0f)
        bank += 3.0f;
      else
        bank = 60.0f;
      break;
    case 2:
      if (bank > -60.0f)
        bank -= 3.0f;
      else
        bank = -60.0f;
      break;
    case 3:
      bankTowardZero(bank);
      break;
    default:
      break;
  }
}

// The four needles share one origin and heading and differ only in speed, so they string out into
// a line as they fly. Base 0.1 and step 0.01 give 0.10, 0.11, 0.12 and 0.13.
void needleLine(int s, float heading, float base, float step) {
  for (int k = 0; k < 4; ++k)
    spawnEnemyBullet(g.enemyX[s], g.enemyY[s], g.enemyZ[s], heading,
                     base + step * static_cast<float>(k), BulletKind::Needle);
}

void roamingAttack(int s, float d) {
  const int mode = g.enemyAttackMode[s];
  if (mode == 0) return;
  const int a = ++g.enemyAttackCounter[s];
  const float x = g.enemyX[s];
  const float y = g.enemyY[s];
  const float z = g.enemyZ[s];
  const int id = static_cast<int>(d);
  switch (mode) {
    case 1: {
      // Gives 90, 60 and 30 frames for id 0, 1 and 2, and 0 for id 3. The test for a positive
      // period must come first, or the remainder would divide by zero.
      const int cometPeriod = 30 * (3 - id);
      if (cometPeriod > 0 && a % cometPeriod == 0) {
        // Four mirrored pairs: h is 30, 60, 90 and 120 while turnFrames drops 50, 40, 30 and 20,
        // and the second call flips the signs of h and the 4.0.
        for (int i = 0; i < 4; ++i) {
          const float fi = static_cast<float>(i);
          const float turnFrames = 50.0f - 10.0f * fi;
          const float h = 30.0f * (fi + 1.0f);
          spawnLinkedBullet(x, y, z, 0.2f + 0.05f * d, 30.0f + 5.0f * d, 0.0f, 1.0f, 25.0f,
                            turnFrames, 4.0f, 0.1f, 0.12f + 0.03f * d, 0.0f, h, 0.1f, 0.0f, 0.0f,
                            BulletKind::CurvingComet);
          spawnLinkedBullet(x, y, z, 0.2f + 0.05f * d, 30.0f + 5.0f * d, 0.0f, 1.0f, 25.0f,
                            turnFrames, -4.0f, 0.1f, 0.12f + 0.03f * d, 0.0f, -h, 0.1f, 0.0f,
                            0.0f, BulletKind::CurvingComet);
        }
      }
      const int needlePeriod = 40 - 15 * id;
      if (needlePeriod > 0 && a % needlePeriod == 1) {
        // The aim is taken once, so the 2 * id + 4 needles follow one line and separate by speed
        // alone.
        const float aim = headingTo(x, y, g.playerX, g.playerY);
        for (int i = 0; i < 2 * id + 4; ++i)
          spawnEnemyBullet(x, y, z, aim, 0.1f + 0.005f * static_cast<float>(i),
                           BulletKind::Needle);
      }
      break;
    }
    case 2: {
      const int cometPeriod = 70 - 15 * id;
      if (cometPeriod > 0 && a % cometPeriod == 0) {
        for (const float h : {60.0f, 300.0f})
          spawnLinkedBullet(x, y, z, 0.2f + 0.05f * d, 4.0f, 140.0f, 0.0f, 30.0f + 5.0f * d,
                            1.0f + 0.5f * d, 0.15f + 0.05f * d, 0.0f, 0.0f, 0.0f, h, 0.03f, 0.0f,
                            0.0f, BulletKind::TwoStageComet);
      }
      const int fanPeriod = 5 * (8 - id);
      if (fanPeriod > 0 && a % fanPeriod == 1) {
        // The integer division stops the fan short of its 120 degrees: with id 0, 11 bullets run
        // from RotZ - 60 to RotZ + 49.
        const int n = 2 * id + 11;
        for (int i = 0; i < n; ++i)
          spawnEnemyBullet(x, y, z, g.enemyRotZ[s] - 60.0f + static_cast<float>(120 * i / n),
                           0.1f + 0.02f * d, BulletKind::LargeBullet);
      }
      break;
    }
    case 3: {
      g.enemyRotZ[s] = turnTowardPoint(x, y, g.enemyRotZ[s], g.playerX, g.playerY, 3.0f);
      // The first 50 frames only turn toward the player, up to 150 degrees. The first shot then
      // comes at a = 51 on Hard and a = 61 on Easy and Normal, and tracking goes on between
      // volleys.
      if (a < 51) break;
      const float rz = g.enemyRotZ[s];
      if (g.difficulty == Difficulty::Easy) {
        if (a % 30 == 1) needleLine(s, rz, 0.1f, 0.01f);
      } else if (g.difficulty == Difficulty::Normal) {
        if (a % 30 == 1) needleLine(s, rz, 0.1f, 0.005f);
        if (a % 30 == 16) {
          needleLine(s, rz - 4.0f, 0.1f, 0.005f);
          needleLine(s, rz + 4.0f, 0.1f, 0.005f);
        }
      } else if (g.difficulty == Difficulty::Hard) {
        // Three lines and two lines alternate every 10 frames, with the pair at 4 degrees either
        // side filling the gaps in the trio at 0 and 8.
        if (a % 20 == 1) {
          needleLine(s, rz - 8.0f, 0.15f, 0.008f);
          needleLine(s, rz, 0.15f, 0.008f);
          needleLine(s, rz + 8.0f, 0.15f, 0.008f);
        }
        if (a % 20 == 11) {
          needleLine(s, rz - 4.0f, 0.15f, 0.008f);
          needleLine(s, rz + 4.0f, 0.15f, 0.008f);
        }
      }
      break;
    }
    case MidBossDeathAttack:
      // Relies on the attack counter being zero when this mode starts; the effects play once and
      // the slot is freed at once.
      if (a == 1) {
        spawnEffect(EffectKind::Explosion, 3.5f, x, y, z);
        spawnEffect(EffectKind::DeathRing, 0.0f, x, y, z);
        g.sndExplosion4 = 1;
        g.enemyType[s] = 0;
      }
      break;
    default:
      break;
  }
}

}  // namespace

void runRoamingMidBoss(int s) {
  const int t = ++g.enemyTimer[s];
  g.enemyBombImmune[s] = 0;
  const float d = static_cast<float>(g.difficulty);
  if (t == 1) {
    firstFrameAtRest(s, kRoamingHp);
    g.enemyParamI0[s] = 0;
  }
  // The rise has ended by now. Zeroing the counter lets roamingMove, later in this frame, see c ==
  // 1 and choose an attack, so the 0 written here does not last.
  if (t == 100) {
    g.enemyMoveMode[s] = 2;
    g.enemyMoveCounter[s] = 0;
    g.enemyAttackMode[s] = 0;
    g.enemyHittable[s] = 1;
  }
  if (t == 4500) {
    g.enemyMoveMode[s] = 4;
    g.enemyMoveCounter[s] = 0;
    g.enemyAttackMode[s] = 0;
    g.enemyHittable[s] = 0;
  }
  enemyShotTests(s, kRoamingRadius);
  if (t >= 10 && g.enemyHp[s] <= 0) startMidBossDeath(s, kRoamingPoints, 5);
  g.killMultiplier = 1;
  offScreenRemoval(s, kRoamingRemovalBound, true);
  roamingMove(s);
  roamingAttack(s, d);
  drawMidBoss(s, 2.0f, 2.0f, 2.0f, g.meshEnemy16, kRoamingHp);
}
