// Boss 5 hand attacks, side cannons, pods and the charge glow.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss5.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"
#include "platform/d3dx.h"

namespace {

using platform::Matrix;

// ---- Hand attacks --------------------------------------------------------------

struct Hand {
  // Runs the frame-by-frame attacks of the boss's hands and side cannons, and the whole life of
  // its pods and charge glow. The hand, cannon and pod attack code raises the slot's attack
  // counter before it looks at the mode, so an attack whose counter was zeroed opens at count 1.
  // Hands copy their state into a Hand first, while the other parts work straight on the global
  // arrays indexed by slot. Slot 0 is read as the body: its position and angles place the cannons
  // and steer some hand shots. Difficulty feeds the bullet counts, spreads and firing intervals.
  int slot;
  float x, y, z;
  float a;  // aim
  int s;    // side
  int c;
  int d;
};

// Starts the bullet at depth 0 whatever the hand's own z is. Modes 3 and 5 need h.z, so they call
// their spawners directly.
void bullet(const Hand& h, float heading, float speed, int kind) {
  spawnEnemyBullet(h.x, h.y, 0.0f, heading, speed, kind);
}

// Draws z, y and x in separate statements, which fixes the order in which random numbers are used
// up. The results span -1 to 2 in z and -2 to 2 in x and y.
void chargeParticle(const Hand& h) {
  const float z0 = 2.0f - randScaled(3.0f);
  const float y0 = 2.0f - randScaled(4.0f);
  const float x0 = 2.0f - randScaled(4.0f);
  spawnEffectFull(EffectKind::ChargeParticle, 0.0f, x0, y0, z0, 0.0f, 0.0f, h.x, h.y, h.z, 0.5f,
                  15.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Modes 3, 13, 15, 16 and 20 open with a charge.
void charge(const Hand& h, int until) {
  // The count is 1 on the opening frame alone, so the sound is requested once. Particles follow at
  // counts 3, 6, 9 and so on, up to the limit.
  if (h.c == 1) g.sndCharge = 1;
  if (h.c <= until && h.c % 3 == 0) chargeParticle(h);
}

// speed = base + R(0..speedK), heading = R(0..headingK), drawn in that order.
void randomBullet(const Hand& h, float headingBase, float headingK, float speedBase,
                  float speedK, int kind) {
  // C++ leaves the evaluation order of arguments open, so both draws are named here; made inside
  // the call, they could swap their random values.
  const float speed = speedBase + randScaled(speedK);
  const float heading = headingBase + randScaled(headingK);
  bullet(h, heading, speed, kind);
}

// Fires the whole burst in one frame over the full circle, with speeds from 0.03 to 0.075, so
// callers must guard it with c == 1.
void spinningBurst(const Hand& h, int count) {
  for (int i = 0; i < count; ++i) randomBullet(h, 0.0f, 360.0f, 0.03f, 0.045f, BulletKind::SpinningBullet);
}

void handMode(const Hand& h, int mode) {
  const int c = h.c, d = h.d;
  const float df = static_cast<float>(d);
  switch (mode) {
    case 1:
      if (c % 2 == 0)
        spawnLinkedBullet(h.x, h.y, 0.0f, 0.7f + 0.1f * df, 0, 0, 0, 0, 0, 0, 0, 0, 0, h.a, 0.1f,
                          0.0f, 0.0f, BulletKind::SoftOrbShot);
      break;
    case 2:
      // A higher d gives more needles set closer together: d = 0 makes 6 pairs 10 degrees apart,
      // out to 50, and d = 2 makes 10 pairs 6 apart, out to 54. At i = 0 both needles of the pair
      // share the aim line.
      if (everyFrames(c, 5 * (6 - d)))
        for (int i = 0; i <= 2 * d + 5; ++i) {
          const float spread = static_cast<float>(i * (10 - 2 * d));
          bullet(h, h.a + spread, 0.05f, BulletKind::Needle);
          bullet(h, h.a - spread, 0.05f, BulletKind::Needle);
        }
      break;
    case 3:
      charge(h, 50);
      // Hand and glow store each other's slot: the hand needs it to remove the glow at 183, and
      // the glow needs it to follow the hand and to end when the attack is cancelled.
      if (c == 50) {
        const int glow = spawnEnemy(EnemyType::Boss5ChargeGlow, h.x, h.y, h.z);
        setEnemyParams(glow, 3.5f, 100.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        g.enemyParamI5[h.slot] = glow;
        g.enemyParamI0[glow] = h.slot;
      }
      // Swaps the glow for the real shot, which follows the body's rotation and not h.a. An attack
      // cleared before count 183 charges but does not fire.
      if (c == 183) {
        spawnLinkedBullet(h.x, h.y, h.z, 3.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, g.enemyRotZ[0], 0.45f,
                          0.0f, 0.0f, BulletKind::OrbShot);
        // The link is looked up again because the glow may have gone since count 50; a negative
        // result means there is nothing to remove.
        const int glow = boss5Link(g.enemyParamI5[h.slot]);
        if (glow >= 0) g.enemyType[glow] = 0;
      }
      break;
    case 4:
      if (c % 2 == 0) {
        // Steps over a 270 degree fan centred on the body's rotation. The integer division cuts
        // steps to whole degrees, but i == n still lands on exactly 270. With d = 0, n is 18, so
        // 19 headings lie 15 degrees apart, each with three speeds.
        const int n = 4 * d + 18;
        for (int i = 0; i <= n; ++i)
          for (int j = 0; j < 3; ++j)
            bullet(h, (g.enemyRotZ[0] - 135.0f) + static_cast<float>(270 * i / n),
                   0.025f + 0.01f * static_cast<float>(j), BulletKind::Pellet);
      }
      break;
    case 5:
      // Written on each frame of this mode, not just when a ball is spawned, so the shared width
      // follows the current difficulty throughout.
      g.beamWidth = 2.0f + 0.5f * df;
      if (c % 4 == 0) spawnEnemyBulletAhead(h.x, h.y, h.z, 0.0f, h.a, 0.6f, BulletKind::BeamBall);
      break;
    case 6:
      if (c == 1) spinningBurst(h, 50 * d + 200);
      break;
    case 7:
      // Two lines of needles, 25 degrees to either side of the aim. Needles in a line share a
      // heading and differ in speed, so the line stretches as it flies.
      if (c % 3 == 0)
        for (int k : {0, 50})
          for (int i = 0; i <= 2 * d + 2; ++i)
            bullet(h, h.a - 25.0f + static_cast<float>(k), 0.05f + 0.008f * static_cast<float>(i),
                   BulletKind::Needle);
      break;
    case 8:
      if (c % 12 == 0) {
        // Adding c to the heading turns each ring 12 degrees past the one before. With d = 0 the
        // ring has 20 bullets 18 degrees apart, so successive rings don't overlap.
        const int n = 6 * d + 20;
        for (int i = 0; i < n; ++i)
          bullet(h, static_cast<float>(360 * i / n + c), 0.02f, BulletKind::LargeBullet);
      }
      break;
    case 9:
      for (int i = 0; i < 2 * d + 5; ++i) {
        // Large bullets fill a 19 degree band, at d = 0 from 9.5 below the aim to 9.5 above. The
        // pellets cover 10 to 170 degrees on both sides of it. The left pellet also draws speed
        // before heading, as randomBullet does.
        randomBullet(h, h.a - 9.5f + 7.5f * df, 19.0f, 0.06f, 0.1f, BulletKind::LargeBullet);
        const float s1 = 0.03f + randScaled(0.03f);
        const float h1 = h.a - 10.0f - randScaled(160.0f);
        bullet(h, h1, s1, BulletKind::Pellet);
        randomBullet(h, h.a + 10.0f, 160.0f, 0.03f, 0.03f, BulletKind::Pellet);
      }
      break;
    case 10:
      if (c % 2 == 0) {
        // Four layers of a 240 degree arc that begins 90 degrees past the aim. Each layer is
        // turned 15 degrees further and flies 0.01 faster, which gives the arc its twist.
        const int n = 8 * d + 12;
        for (int i = 0; i <= n; ++i)
          for (int j = 0; j < 4; ++j)
            bullet(h, h.a + 90.0f + static_cast<float>(240 * i / n) + static_cast<float>(15 * j),
                   0.03f + 0.01f * static_cast<float>(j), BulletKind::SpinningBullet);
      }
      break;
    case 11:
      if (everyFrames(c, 3 - d)) randomBullet(h, h.a - 90.0f, 180.0f, 0.03f, 0.05f, BulletKind::DartA);
      break;
    case 12:
      if (c % 3 == 0) g.sndExplosion6 = 1;
      for (int k = 0; k < 2; ++k) {
        // The blast point drops 0.3 a frame as c grows, so the column runs downward from the hand;
        // the draw adds up to 2 more.
        const float by = h.y - 0.3f * static_cast<float>(c) - randScaled(2.0f);
        // The draw is as wide as twice the left offset, which centres the column on the hand: for
        // d = 1 it starts at -2.2 and adds 0 to 4.4.
        const float bx = h.x - 1.2f - df +
                         randScaled(static_cast<float>(24 + 20 * d)) * 0.1f;
        spawnEnemyBullet(bx, by, 0.0f, 2.0f, 0.0f, BulletKind::SmallBlast);
      }
      break;
    case 13:
      charge(h, 50);
      if (c >= 80 && everyFrames(c, 20 * (5 - d)))
        bullet(h, 180.0f, 0.05f, BulletKind::RingEmitter);
      break;
    case 14:
      // With d at 0, pairs 1 degree either side of seven headings cover -45 to 45 around the aim.
      // Above that, nine headings 20 degrees apart carry triples spaced by 2 degrees.
      if (everyFrames(c, 5 * (6 - d))) {
        if (d <= 0) {
          for (int i = 0; i <= 6; ++i)
            for (int j = 0; j < 2; ++j)
              bullet(h, h.a - 45.0f + static_cast<float>(15 * i) + 1.0f - static_cast<float>(2 * j),
                     0.05f, BulletKind::Needle);
        } else {
          for (int i = 0; i <= 8; ++i)
            for (int j = 0; j < 3; ++j)
              bullet(h,
                     h.a - 80.0f + 15.0f * df + static_cast<float>(20 * i) + 2.0f -
                         static_cast<float>(2 * j),
                     0.05f, BulletKind::Needle);
        }
      }
      break;
    case 15:
      charge(h, 50);
      // A single volley, so the attack must stay set until count 70. With d = 0 it is five balls
      // from heading 120 to 240, evenly about 180.
      if (c == 70)
        for (int i = 0; i <= 3 * d + 4; ++i)
          bullet(h, 120.0f - 30.0f * df + 30.0f * static_cast<float>(i), 0.05f,
                 BulletKind::BurstBall);
      break;
    case 16:
      charge(h, 60);
      if (c >= 110 && c % 3 == 0) {
        // Both rings close exactly, 40 steps of 9 degrees or 50 of 7.2, so turn moves the gaps by
        // 3 degrees, one way or the other by the side of the screen the hand is on. Difficulties
        // other than Normal and Hard get the charge without bullets.
        const float turn = h.x >= 0.0f ? 3.0f : -3.0f;
        if (d == Difficulty::Normal)
          for (int i = 0; i < 40; ++i)
            bullet(h, 9.0f * static_cast<float>(i) + turn, 0.6f, BulletKind::Needle);
        else if (d == Difficulty::Hard)
          for (int i = 0; i < 50; ++i)
            bullet(h, 7.2f * static_cast<float>(i) + turn, 0.6f, BulletKind::Needle);
      }
      break;
    case 17: {
      // Two independent intervals are added, so a frame on which both are due fires two groups,
      // six bullets where one group gives three.
      const int groups = (everyFrames(c, 3 - d) ? 1 : 0) + (everyFrames(c, 6 - d) ? 1 : 0);
      for (int k = 0; k < groups; ++k)
        for (int kind : {BulletKind::Needle, BulletKind::DartA, BulletKind::DartB})
          randomBullet(h, h.a - 90.0f, 180.0f, 0.03f, 0.03f, kind);
      break;
    }
    case 18:
      if (c == 1) spinningBurst(h, 40 * d + 230);
      break;
    case 19:
      if (c % 3 == 0)
        for (int k = 0; k < 3; ++k)
          for (int i = 0; i <= 2 * d + 2; ++i)
            bullet(h, h.a - 60.0f + 60.0f * static_cast<float>(k),
                   0.05f + 0.008f * static_cast<float>(i), BulletKind::Needle);
      break;
    case 20:
      charge(h, 80);
      if (c == 90)
        for (int i = 0; i <= d + 2; ++i) {
          // The two hands mirror each other about heading 180: with d = 0 side 0 fires at 110, 125
          // and 140, the other at 250, 235 and 220.
          const float fi = 15.0f * static_cast<float>(i);
          bullet(h, h.s == 0 ? 110.0f + fi : 250.0f - fi, 0.15f, BulletKind::FanEmitter);
        }
      break;
    default:
      break;
  }
}

// ---- Side cannon -----------------------------------------------------------------

constexpr float kTurn = 0.02f;
// Degrees a frame for the sweep in mode 2: a half cycle of 100 frames covers 178 degrees, the
// distance from heading 91 to 269.
constexpr float kSweep = 1.78f;

// The cannon's rotation and the bullet's heading are passed separately, so a shot can leave at an
// angle to the direction the cannon faces.
void cannonShot(int slot, float heading, float speed, int kind) {
  spawnEnemyBulletOffset(g.enemyX[slot], g.enemyY[slot], 0.0f, g.enemyRotZ[slot], 0.2f, heading,
                         speed, kind);
}
void cannonAim(int slot, float rate) {
  g.enemyRotZ[slot] = turnTowardPoint(g.enemyX[slot], g.enemyY[slot], g.enemyRotZ[slot],
                                      g.playerX, g.playerY, rate);
}
// rand15 x (k / 32767) x 0.1.
float spread(float k) { return randScaled(k) * 0.1f; }

// Modes 2, 4 and 8 open with a turn of 49 frames toward a heading.
void cannonTurnIn(int slot, int c, float spanTarget, float target) {
  // The angle to cover is measured once and kept in F9, because it would shrink if measured again
  // during the turn. At 0.02 of it a frame, 49 frames cover 98 percent: 90 degrees becomes 1.8 a
  // frame and 88.2 in all.
  if (c == 1) g.enemyParamF9[slot] = angleDifference(g.enemyRotZ[slot], spanTarget);
  if (c < 50)
    g.enemyRotZ[slot] = turnTowardHeading(target, g.enemyRotZ[slot], g.enemyParamF9[slot] * kTurn);
}

// One pellet of a blast: offset is in degrees from the cannon's rotation. Repeated rows in the
// tables below put two pellets on the same path.
struct Shotgun {
  float offset, speed;
};
constexpr Shotgun kShotgunNormal[] = {{0, 0.15f}, {1, 0.14f}, {-1, 0.14f}, {0, 0.13f},
                                      {0, 0.13f}, {2, 0.13f}, {-2, 0.13f}};
constexpr Shotgun kShotgunOther[] = {
    {0, 0.15f},     {0, 0.15f},     {1.5f, 0.15f},  {-1.5f, 0.15f}, {0.75f, 0.14f},
    {-0.75f, 0.14f}, {2.25f, 0.14f}, {-2.25f, 0.14f}, {0, 0.13f},     {0, 0.13f},
    {1.5f, 0.13f},  {-1.5f, 0.13f}, {3, 0.13f},     {-3, 0.13f}};

void cannonMode(int slot, int mode, int side) {
  // The caller lets in modes 1 to 10 alone, so an idle cannon doesn't advance this counter.
  const int c = ++g.enemyAttackCounter[slot];
  const int d = g.difficulty;
  const float df = static_cast<float>(d);
  const float spin = side == 1 ? 4.5f : -4.5f;
  switch (mode) {
    case 1:
      cannonAim(slot, 1.5f);
      if (everyFrames(c, 80 - 15 * d)) cannonShot(slot, g.enemyRotZ[slot], 0.15f, BulletKind::SpinningBullet);
      break;
    case 2:
      cannonTurnIn(slot, c, 90.0f, 91.0f);
      if (c >= 50) {
        // One shot falls within 20 degrees of the cannon's rotation, and the other two ignore it,
        // with headings of 70 to 130 and 240 to 300. Separate statements keep the random draws in
        // order.
        if (everyFrames(c, 4 - d)) {
          const float h1 = g.enemyRotZ[slot] + 20.0f - spread(400.0f);
          cannonShot(slot, h1, 0.07f, BulletKind::SpinningBullet);
          const float h2 = 130.0f - spread(600.0f);
          cannonShot(slot, h2, 0.07f, BulletKind::SpinningBullet);
          const float h3 = 300.0f - spread(600.0f);
          cannonShot(slot, h3, 0.07f, BulletKind::SpinningBullet);
        }
        // The first sweep starts right after the turn-in, since c = 50 gives m = 50. For 100
        // frames the goal is 269, then for 100 frames 91.
        const int m = c % 200;
        const float to = (m >= 50 && m < 150) ? 269.0f : 91.0f;
        g.enemyRotZ[slot] = turnTowardHeading(to, g.enemyRotZ[slot], kSweep);
      }
      break;
    case 3:
      cannonAim(slot, 1.5f);
      if (everyFrames(c, 10 * (3 - d))) cannonShot(slot, g.enemyRotZ[slot], 0.12f, BulletKind::SpinningBullet);
      break;
    case 4: {
      // The sides start at mirrored headings, 20 and 340, and then sweep down to near 180, each on
      // its own side, firing on each frame.
      const float to = side == 1 ? 20.0f : 340.0f;
      cannonTurnIn(slot, c, to, to);
      if (c >= 50) {
        cannonShot(slot, g.enemyRotZ[slot], 0.08f, BulletKind::SpinningBullet);
        g.enemyRotZ[slot] = turnTowardHeading(side == 1 ? 182.0f - df : 178.0f - df,
                                              g.enemyRotZ[slot], 2.0f + 0.5f * df);
      }
      break;
    }
    case 5:
      cannonAim(slot, 2.5f);
      // Fires in bursts with a rest: with d = 0, on multiples of 3 while c % 40 is 0 to 20, then
      // silence for the remaining 19 frames.
      if (c % 40 <= 5 * d + 20 && c % 3 == 0)
        cannonShot(slot, g.enemyRotZ[slot], 0.12f + 0.03f * df, BulletKind::SpinningBullet);
      break;
    case 6:
    case 8: {
      // Mode 8 is mode 6 with a turn-in ahead of it. The break holds back shots and spin until
      // count 50, since spin would fight the turn.
      if (mode == 8) {
        const float to = side == 1 ? 0.0f : 180.0f;
        cannonTurnIn(slot, c, to, to);
        if (c < 50) break;
      }
      const float speed = mode == 6 ? 0.05f : 0.08f;
      const float h1 = g.enemyRotZ[slot] + 20.0f - spread(400.0f);
      cannonShot(slot, h1, speed, BulletKind::SpinningBullet);
      if (d == Difficulty::Hard && c % (mode == 6 ? 6 : 3) == 0) {
        const float h2 = g.enemyRotZ[slot] + 20.0f - spread(400.0f);
        cannonShot(slot, h2, mode == 6 ? 0.06f : 0.08f, BulletKind::SpinningBullet);
      }
      // Turning after the shots means they use the angle reached on the last frame. At 4.5 degrees
      // a full turn takes 80 frames, and the two sides turn opposite ways.
      g.enemyRotZ[slot] += spin;
      break;
    }
    case 7:
    case 10:
      // Aiming stops before firing begins at 31, so the stream keeps a fixed heading the player
      // can step out of. Mode 10 locks after 10 frames and so holds still for 20 before it fires.
      if (c <= (mode == 7 ? 30 : 10)) cannonAim(slot, 6.0f);
      if (c >= 31) cannonShot(slot, g.enemyRotZ[slot], 0.4f + 0.15f * df, BulletKind::DartB);
      break;
    case 9:
      cannonAim(slot, 1.5f);
      if (c % 60 == 0) {
        if (d == Difficulty::Normal)
          for (const Shotgun& s : kShotgunNormal)
            cannonShot(slot, g.enemyRotZ[slot] + s.offset, s.speed, BulletKind::SpinningBullet);
        else
          for (const Shotgun& s : kShotgunOther)
            cannonShot(slot, g.enemyRotZ[slot] + s.offset, s.speed, BulletKind::SpinningBullet);
      }
      break;
    default:
      break;
  }
}

// ---- Pod --------------------------------------------------------------------------

constexpr int kPodHp = 5000;
constexpr float kPodRadius = 1.6f;
constexpr int kPodPoints = 2610;
constexpr float kPodBound = 9.0f;

// Opens, stays and closes on the move counter, with F9 and F8 as the two scales the model is drawn
// with. The closing times count from stay + 80, so a stay of 700 starts the exit at 780 and frees
// the slot at 804.
void podStay(int slot) {
  const int c = ++g.enemyMoveCounter[slot];
  const float stay = g.enemyParamF0[slot];
  const float fc = static_cast<float>(c);
  if (c == 1) {
    // The attack mode must be saved before it is zeroed; it is held back until the pod has
    // finished opening.
    g.enemyParamI9[slot] = g.enemyAttackMode[slot];
    g.enemyAttackMode[slot] = 0;
    g.enemyParamF9[slot] = 0.1f;
    g.enemyParamF8[slot] = 0.1f;
    resetRotations(slot, 180.0f);
  }
  g.enemyHittable[slot] = (c >= 80 && fc <= stay + 80.0f) ? 1 : 0;
  // The steps add up to the resting size: F8 grows to 3.0 by count 29, falls to 0 by 59 and ends
  // at 1.1; F9 rises to 3.1 by 59 and settles at 1.2.
  if (c <= 29) {
    g.enemyParamF8[slot] += 0.1f;
  } else if (c <= 59) {
    g.enemyParamF9[slot] += 0.1f;
    g.enemyParamF8[slot] -= 0.1f;
  } else if (c <= 74) {
    g.enemyParamF9[slot] -= 0.126666665f;
    g.enemyParamF8[slot] += 0.0733333379f;
  }
  if (c == 75) g.enemyAttackMode[slot] = g.enemyParamI9[slot];
  if (fc >= stay + 80.0f) {
    g.enemyParamF9[slot] += 0.05f;
    g.enemyAttackMode[slot] = 0;
    g.enemyParamF8[slot] -= 0.05f;
  }
  if (fc >= stay + 104.0f) g.enemyType[slot] = 0;
  g.enemyRotZ[slot] += 8.0f;
  // Phase 4 of the body cuts the stay short. The counter is zeroed because podLeave counts its 25
  // frames from there.
  if (g.enemyPhase[0] >= 4) {
    g.enemyMoveMode[slot] = 100;
    g.enemyMoveCounter[slot] = 0;
  }
}

void podLeave(int slot) {
  g.enemyHittable[slot] = 0;
  if (++g.enemyMoveCounter[slot] == 25) g.enemyType[slot] = 0;
  g.enemyParamF9[slot] += 0.05f;
  // F8 starts near 1.1 and runs out after about 22 of the 25 frames, so it is held at 0 for the
  // rest.
  if (g.enemyParamF8[slot] <= 0.0f)
    g.enemyParamF8[slot] = 0.0f;
  else
    g.enemyParamF8[slot] -= 0.05f;
  g.enemyRotZ[slot] += 8.0f;
}

// Runs after the move step, so a mode restored at move count 75 attacks on that same frame. The
// counter stands still while the mode is 0.
void podAttack(int slot) {
  const int mode = g.enemyAttackMode[slot];
  if (mode != 1 && mode != 2) return;
  const int c = ++g.enemyAttackCounter[slot];
  const int d = g.difficulty;
  const float x = g.enemyX[slot], y = g.enemyY[slot], z = g.enemyZ[slot];
  if (mode == 1) {
    if (c == 1) {
      g.enemyParamF7[slot] = x >= 0.0f ? 90.0f : 270.0f;
      g.enemyParamF6[slot] = 0.0f;
    }
    // Tested before the 5 frame step because 70 is a multiple of both: the heading returns to its
    // start and then takes its first step. Offset 5 makes every second sweep fall between the
    // lines of the first.
    if (c % 70 == 0) {
      g.enemyParamF7[slot] = x >= 0.0f ? 90.0f : 270.0f;
      g.enemyParamF6[slot] = g.enemyParamF6[slot] == 0.0f ? 5.0f : 0.0f;
    }
    // Both sides sweep through 180: a pod on the right fires at 100, 110 and on to 220, one on the
    // left at 260, 250 and on to 140.
    if (c % 5 == 0) {
      g.enemyParamF7[slot] += x >= 0.0f ? 10.0f : -10.0f;
      for (int i = 0; i <= 3 * d + 3; ++i)
        spawnEnemyBullet(x, y, z, g.enemyParamF7[slot] + g.enemyParamF6[slot],
                         0.13f + 0.005f * static_cast<float>(i), BulletKind::Needle);
    }
    return;
  }
  if (everyFrames(c, 10 * (5 - d)))
    for (int i = 0; i <= 3 * d + 6; ++i) {
      // Speed spans 0.05 to 0.1 and the heading stays within 10 degrees of the line to the player.
      const float speed = 0.05f + randScaled(50.0f) * 0.001f;
      const float heading = headingTo(x, y, g.playerX, g.playerY) + 10.0f -
                            randScaled(200.0f) * 0.1f;
      spawnEnemyBullet(x, y, z, heading, speed, BulletKind::LargeBullet);
    }
}

}  // namespace

void runBoss5HandAttack(int slot, float aim, int side) {
  const int mode = g.enemyAttackMode[slot];
  // Leaves before the counter is raised, so an idle hand's count stays where it was.
  if (mode < 1 || mode > 20) return;
  const int c = ++g.enemyAttackCounter[slot];
  const Hand h{slot, g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], aim, side, c, g.difficulty};
  handMode(h, mode);
}

void runBoss5SideCannon(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const int side = g.enemyParamI0[slot];
  const float offsetX = side == 0 ? -1.1f : 1.1f;
  // Placed before the attack runs, because the shots start from this position. The offset must
  // match the translation in the draw matrix below, or bullets would leave from beside the drawn
  // cannon.
  rotateOffsetYZX(g.enemyX[0], g.enemyY[0], g.enemyZ[0], offsetX, -0.8f, 0.4f,
                  g.enemyParamF7[0] + g.enemyRotX[0], g.enemyParamF8[0] + g.enemyRotY[0],
                  g.enemyParamF9[0] + g.enemyRotZ[0], &g.enemyX[slot], &g.enemyY[slot],
                  &g.enemyZ[slot]);
  if (t == 1) {
    g.enemyRotX[slot] = 0.0f;
    g.enemyRotY[slot] = 0.0f;
    g.enemyAttackMode[slot] = 0;
    g.enemyRotZ[slot] = g.enemyParamF9[0] + g.enemyRotZ[0];
  }
  const int mode = g.enemyAttackMode[slot];
  if (mode >= 1 && mode <= 10) cannonMode(slot, mode, side);

  // The body's Z turn is subtracted because the body frame is applied to the matrix afterwards and
  // would count it twice: a cannon at 100 on a body at 30 is drawn with 70.
  Matrix m = uprightMatrix * matScaling(1.2f, 0.4f, 1.2f) *
             matRotZ(g.enemyRotZ[slot] - g.enemyRotZ[0] - g.enemyParamF9[0]) *
             matRotY(g.enemyRotY[slot]) * matRotX(g.enemyRotX[slot]) *
             matTranslation(offsetX, -0.8f, 0.4f);
  boss5ApplyBodyFrame(&m);
  setWorldTransform(m);
  boss5RigDraw(slot, g.meshBoss5Part3);
}

void runBoss5Pod(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  // Health has to be set before the test for 0 below, or a new pod could count as killed on its
  // first frame.
  if (t == 1) g.enemyHp[slot] = kPodHp;
  enemyShotTests(slot, kPodRadius);
  if (g.enemyHp[slot] <= 0) killSequence(slot, kPodPoints, &g.sndExplosion3, 1.5f);
  g.killMultiplier = 1;
  offScreenRemoval(slot, kPodBound);
  if (g.enemyMoveMode[slot] == 1)
    podStay(slot);
  else if (g.enemyMoveMode[slot] == 100)
    podLeave(slot);
  podAttack(slot);

  const Matrix m = meshWorldMatrix(slot, g.enemyParamF9[slot], g.enemyParamF8[slot], 1.5f);
  g.d3dDevice->setTransform(platform::D3DTS_WORLD, m);
  EnemyLook look;
  look.fromLoadedMesh = true;
  drawEnemyModel(slot, g.meshEnemy9, look);
}

void runBoss5ChargeGlow(int slot) {
  g.enemyRotZ[slot] += 10.0f;
  g.enemyRotY[slot] += 8.0f;
  g.enemyRotX[slot] += 140.0f;
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  if (t == 1) {
    g.enemyMoveMode[slot] = 1;
    g.enemyMoveCounter[slot] = 0;
  }
  offScreenRemoval(slot, 12.0f);
  const int hand = boss5Link(g.enemyParamI0[slot]);
  // Ends the glow when the hand is gone or its attack was cleared, so cancelling a charge needs no
  // extra cleanup.
  if (hand < 0 || g.enemyAttackMode[hand] == 0) g.enemyType[slot] = 0;

  if (g.enemyMoveMode[slot] == 1) {
    const int c = ++g.enemyMoveCounter[slot];
    if (c == 1) g.enemyParamF9[slot] = 0.0f;
    const float frames = g.enemyParamF1[slot];
    // The last step is still added after the mode is cleared, so the growth adds up to the full
    // size: 3.5 over 100 frames is 0.035 a frame, 100 times.
    if (static_cast<float>(c) >= frames) g.enemyMoveMode[slot] = 0;
    // A glow given no growth time takes its full size at once.
    g.enemyParamF9[slot] += frames > 0.0f ? g.enemyParamF0[slot] / frames : g.enemyParamF0[slot];
  }

  const float s = g.enemyParamF9[slot];
  // Drawn at the hand so that it follows its movement. On the frame the link is lost it falls back
  // to its own position, as a negative index can't be used.
  const int at = hand >= 0 ? hand : slot;
  setWorldTransform(uprightMatrix * matScaling(s, s, s) * matRotY(g.enemyRotY[slot]) *
                    matRotZ(g.enemyRotZ[slot]) * matRotX(g.enemyRotX[slot]) *
                    matTranslation(g.enemyX[at], g.enemyY[at], g.enemyZ[at]));
  renderMesh(g.meshParticle);
}
