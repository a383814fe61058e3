// Boss 5 patterns: timelines on the body's attack counter that start poses,
// move the body and hand attack modes to the arms and the cannons.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss5.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Drives the boss's attack patterns as timelines: runBoss5Pattern raises the body's attack counter
// and runPattern compares it with fixed frame numbers. At those frames it starts poses, changes
// the body's movement and writes attack modes into the linked arms and cannons, which then run on
// counters of their own. End rules at the foot of each pattern zero the body's counter and store
// the next mode, so that pattern opens at count 1. Modes 50, 51 and 100 play explosions instead of
// attacks.
struct Body {
  int slot;
  int c;  // attack counter after its increment
};

// Sets mode and counter together so the part opens at count 1, even when it is handed the mode it
// already had. A part whose link gives a negative slot is skipped, so patterns needn't check which
// parts are left.
void childAttack(int link, int mode) {
  const int s = boss5Link(link);
  if (s < 0) return;
  g.enemyAttackMode[s] = mode;
  g.enemyAttackCounter[s] = 0;
}
void arm0(const Body& b, int mode) { childAttack(g.enemyParamI9[b.slot], mode); }
void arm1(const Body& b, int mode) { childAttack(g.enemyParamI8[b.slot], mode); }
void arms(const Body& b, int mode) {
  arm0(b, mode);
  arm1(b, mode);
}
void cannons(const Body& b, int mode) {
  childAttack(g.enemyParamI7[b.slot], mode);
  childAttack(g.enemyParamI6[b.slot], mode);
}
void allFour(const Body& b) {
  arms(b, 0);
  cannons(b, 0);
}
// The frame count restarts with the pose, also when the same pose is set again.
void pose(int p) {
  g.bossPose = p;
  g.bossPoseFrame = 0;
}
void move(const Body& b, int m) {
  g.enemyMoveMode[b.slot] = m;
  g.enemyMoveCounter[b.slot] = 0;
}
void next(const Body& b, int mode) {
  g.enemyAttackCounter[b.slot] = 0;
  g.enemyAttackMode[b.slot] = mode;
}
void aim(const Body& b, float rate) {
  const int s = b.slot;
  g.enemyRotZ[s] = turnTowardPoint(g.enemyX[s], g.enemyY[s], g.enemyRotZ[s], g.playerX,
                                   g.playerY, rate);
}
void linkRelease() {
  for (BulletLinkRecord& r : g.bulletLinks)
    if (r.state == 1) r.state = 0;
}

// Needs calling on frames outside the window too, because that is where the frame rate is
// restored. The rate is lowered only from above lowRate, so a rate already at or below it is left
// alone.
void slowDown(bool inWindow, int threshold, int lowRate) {
  if (inWindow && g.liveBulletCount >= threshold) {
    if (g.targetFps > lowRate) boss5SetFps(lowRate);
  } else {
    boss5RestoreFps();
  }
}

// Gives 4 or 5 by the parity of the timer plus a random number; sidePick uses the same method for
// 0 or 1.
int swayMove(int slot) {
  const int r = ftol(randScaled(40.0f));
  return 4 + (g.enemyTimer[slot] + r) % 2;
}
int sidePick(int slot) {
  const int r = ftol(randScaled(40.0f));
  return (g.enemyTimer[slot] + r) % 2;
}

// The timelines shared by a pattern and its phase-3 variants.
void timeline2(const Body& b, int armMode, int cannonMode) {
  if (b.c >= 50) aim(b, 1.0f);
  if (b.c == 1) {
    pose(4);
    move(b, 2);
  }
  if (b.c == 50) {
    arms(b, armMode);
    cannons(b, cannonMode);
  }
  if (b.c == 850) allFour(b);
  if (b.c == 890) pose(1);
}

// The cannons start at once and the arms at 90. The optional move at 200 is undone at 1000, when
// all four parts fall silent.
void timeline5(const Body& b, bool noseSwing) {
  if (b.c == 1) {
    move(b, 2);
    cannons(b, 2);
  }
  if (b.c == 30) pose(8);
  if (b.c == 90) {
    pose(-8);
    arms(b, 5);
  }
  if (noseSwing && b.c == 200) move(b, 7);
  if (b.c == 1000) {
    move(b, 2);
    allFour(b);
  }
  if (b.c == 1030) pose(1);
}

// Two arm attacks follow each other without a pause: the first runs from 95 to 160, and the second
// replaces it until 210.
void timeline6(const Body& b, int first, int second) {
  if (b.c == 1) move(b, 2);
  if (b.c == 30) pose(9);
  if (b.c == 90) pose(-9);
  if (b.c == 95) arms(b, first);
  if (b.c == 100) pose(-2);
  if (b.c == 160) {
    pose(-3);
    arms(b, second);
  }
  if (b.c == 210) allFour(b);
  if (b.c == 230) pose(1);
}

// The arms fire for 250 frames. With the flag set, the cannons take over as they stop and run
// until 500.
void timeline7(const Body& b, bool cannonsAt340) {
  if (b.c == 1) {
    pose(3);
    move(b, 2);
  }
  if (b.c == 50) move(b, 3);
  if (b.c == 90) arms(b, 8);
  if (b.c == 340) {
    arms(b, 0);
    if (cannonsAt340) cannons(b, 4);
  }
  if (b.c == 500) cannons(b, 0);
}

void timeline8(const Body& b) {
  slowDown(b.c >= 120 && b.c <= 810, 300, 40);
  // Splits the pattern into rounds of 150 frames, with volleys at 110, 260, 410, 560 and 710. The
  // limit of 800 falls one frame before m would reach 51 and wind up a sixth.
  const int m = b.c % 150;
  if (b.c <= 800) {
    if (m == 51) pose(12);
    if (m == 110) {
      pose(-12);
      arms(b, 9);
    }
    if (m == 120) arms(b, 0);
    if (m == 140) pose(1);
  }
  if (b.c == 800) {
    pose(1);
    allFour(b);
  }
  // Aims only between volleys, so the heading is settled before the arms swing and holds while
  // they fire.
  if (b.c <= 800 && (m >= 140 || m < 20)) aim(b, 2.0f);
}

// The 1 is the move mode that podStay runs under, and 700 is the stay it reads. The pods start at
// mirrored x, and podAttack takes its sweep direction from that.
void spawnPods(float y, int attack) {
  for (float x : {7.0f, -7.0f}) {
    const int pod = spawnEnemyEx(EnemyType::Boss5Pod, 1, attack, x, y, 0.0f);
    setEnemyParams(pod, 700.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  }
}

// The pods come at 80, and the arms and cannons join at 160. The callers give no early end, so an
// empty screen doesn't cut this timeline short.
void timeline10(const Body& b, float podY, int podAttack) {
  if (b.c >= 145) aim(b, 1.0f);
  if (b.c == 1) move(b, 2);
  if (b.c == 30) pose(-17);
  if (b.c == 80) {
    pose(17);
    spawnPods(podY, podAttack);
  }
  if (b.c == 95) pose(3);
  if (b.c == 160) {
    arms(b, 11);
    cannons(b, 3);
  }
  if (b.c == 960) allFour(b);
  if (b.c == 980) pose(1);
}

// Patterns 4, 9 and 12's halves: a turn, a swing and one arm's attack.
void swingHalf(const Body& b, int c0, int turnPose, void (*arm)(const Body&, int), int mode) {
  if (b.c == c0) pose(turnPose);
  if (b.c == c0 + 60) {
    pose(-turnPose);
    arm(b, mode);
  }
  if (b.c == c0 + 100) arm(b, 0);
  if (b.c == c0 + 120) pose(1);
}

int armPick() {
  const int r = ftol(randScaled(2.0f));
  return r == 0 ? 4 : 10;
}

// Each coordinate is a corner plus a draw of 0 to 4, so a spread of 2 centres the blasts on the
// body. Another spread would shift them off centre, as the draw doesn't scale with it.
void deathExplosions(const Body& b, float spread, int kind, float scale) {
  const float ry = randScaled(400.0f) * 0.01f;
  const float rx = randScaled(400.0f) * 0.01f;
  const int s = b.slot;
  spawnEffect(kind, scale, g.enemyX[s] - spread + rx, g.enemyY[s] + spread - ry, g.enemyZ[s]);
}

// Normal end at `end`; early end once no bullet lived last frame from `early` on
// (0: none). The early test reads the counter as the normal end left it.
template <typename Next>
void endRules(const Body& b, int end, int early, Next nextMode) {
  if (b.c == end) {
    const int mode = nextMode();
    next(b, mode);
  }
  // A normal end on this frame has zeroed the counter, which can't reach a positive early, so
  // nextMode runs at most once and no second random draw is used. In pattern 2 the two ends are
  // 1000 and, with no bullets left, 940.
  if (early > 0 && g.liveBulletCount <= 0 && g.enemyAttackCounter[b.slot] >= early) {
    const int mode = nextMode();
    next(b, mode);
  }
}

void fixedEnd(const Body& b, int end, int early, int mode) {
  endRules(b, end, early, [mode] { return mode; });
}
void pickEnd(const Body& b, int end, int early, int base) {
  endRules(b, end, early, [base] { return boss5PickPattern(base); });
}

// Patterns 1 to 5 and 6 to 9 form two closed loops in fixed order. From 10 on the next one is
// random: 10 to 15 draw from base 16, 16 to 21 from base 22, and 22 to 27 from base 10.
void runPattern(const Body& b, int mode) {
  const int c = b.c;
  switch (mode) {
    case 1:
      if (c == 1) {
        linkRelease();
        pose(-2);
      }
      if (c == 60) {
        pose(-3);
        arms(b, 1);
      }
      if (c == 110) arms(b, 0);
      if (c == 130) pose(1);
      fixedEnd(b, 180, 180, 2);
      break;
    case 2:
      timeline2(b, 2, 1);
      fixedEnd(b, 1000, 940, 3);
      break;
    case 3:
      // Each arm holds mode 3 for 190 frames, 50 to 240 and 300 to 490. Its main shot comes at
      // count 183, so a shorter hold would lose it.
      aim(b, 2.0f);
      if (c == 1) pose(5);
      if (c == 50) arm0(b, 3);
      if (c == 230) pose(-5);
      if (c == 240) arm0(b, 0);
      if (c == 251) pose(6);
      if (c == 300) arm1(b, 3);
      if (c == 480) pose(-6);
      if (c == 490) arm1(b, 0);
      if (c == 510) pose(1);
      fixedEnd(b, 590, 560, 4);
      break;
    case 4:
      // Aiming stops on the frame the arm starts. Hand mode 4 centres its fan on the body's
      // rotation, so turning on would drag the fan along.
      if (c <= 110) aim(b, 1.0f);
      slowDown(c <= 550, 300, 40);
      swingHalf(b, 50, 15, arm1, 4);
      fixedEnd(b, 600, 220, 5);
      break;
    case 5:
      timeline5(b, false);
      fixedEnd(b, 1150, 880, 1);
      break;
    case 6:
      timeline6(b, 6, 7);
      fixedEnd(b, 430, 280, 7);
      break;
    case 7:
      timeline7(b, false);
      fixedEnd(b, 950, 390, 8);
      break;
    case 8:
      timeline8(b);
      fixedEnd(b, 950, 850, 9);
      break;
    case 9:
      if (c <= 110) aim(b, 1.0f);
      slowDown(c <= 650, 300, 40);
      swingHalf(b, 50, 16, arm0, 10);
      fixedEnd(b, 700, 220, 6);
      break;
    case 10:
      timeline10(b, 7.0f, 1);
      pickEnd(b, 1060, 0, 16);
      break;
    case 11:
      timeline7(b, true);
      pickEnd(b, 950, 390, 16);
      break;
    case 12:
      // Aims in two windows, each closing before or as an arm fires. The second covers the pause
      // between the swings.
      if (c <= 110 || (c >= 170 && c <= 300)) aim(b, 1.0f);
      slowDown(c >= 150 && c <= 800, 300, 40);
      if (c == 50) pose(15);
      if (c == 110) {
        pose(-15);
        const int pick = armPick();
        arm1(b, pick);
      }
      if (c == 150) arm1(b, 0);
      if (c == 170) pose(1);
      if (c == 300) pose(16);
      if (c == 360) {
        pose(-16);
        const int pick = armPick();
        arm0(b, pick);
      }
      if (c == 400) arm0(b, 0);
      if (c == 420) pose(1);
      pickEnd(b, 850, 470, 16);
      break;
    case 13:
      if (c == 1) {
        linkRelease();
        move(b, 2);
      }
      if (c == 51) pose(-2);
      if (c == 110) {
        pose(-3);
        arms(b, 1);
      }
      if (c == 170) pose(-2);
      if (c == 230) arms(b, 0);
      if (c == 250) pose(1);
      pickEnd(b, 320, 300, 16);
      break;
    case 14:
      if (c == 1) {
        linkRelease();
        const int sway = swayMove(b.slot);
        move(b, sway);
        // Kept in global state because the choice must hold for the whole pattern, while this
        // function starts afresh each frame.
        g.bossSidePick = sidePick(b.slot);
        g.bossSwaySpeed = 6;
        cannons(b, 8);
      }
      // The window opens at c = 50 with m = 50, so armB swings first. It closes at 860, where m is
      // 20, just as armA is switched off, so no swing is left half done.
      if (c >= 50 && c <= 860) {
        const int m = c % 140;
        const int s = g.bossSidePick;
        void (*armA)(const Body&, int) = s == 0 ? arm1 : arm0;
        void (*armB)(const Body&, int) = s == 0 ? arm0 : arm1;
        if (m == 5) {
          // The formulas flip the sign of the pose with the side: s = 0 gives -11 and s = 1 gives
          // 11.
          pose(22 * s - 11);
          armA(b, 12);
        }
        if (m == 20) {
          pose(12);
          armA(b, 0);
        }
        if (m == 50) pose(10 - 20 * s);
        if (m == 75) {
          pose(11 - 22 * s);
          armB(b, 12);
        }
        if (m == 90) {
          pose(12);
          armB(b, 0);
        }
        if (m == 120) pose(20 * s - 10);
      }
      if (c == 861) {
        move(b, 2);
        pose(1);
        allFour(b);
      }
      pickEnd(b, 930, 911, 16);
      break;
    case 15:
      // Slows the game only while the player is at least 1 below the body; moving higher restores
      // the speed, however many bullets there are.
      slowDown(c >= 200 && c <= 1050 && g.enemyY[b.slot] - 1.0f >= g.playerY, 250, 45);
      if (c == 1) {
        pose(18);
        move(b, 2);
      }
      if (c == 90) arms(b, 13);
      if (c == 180) {
        const int sway = swayMove(b.slot);
        move(b, sway);
        g.bossSwaySpeed = 2;
      }
      if (c == 700) arms(b, 0);
      if (c == 850) {
        pose(1);
        move(b, 2);
      }
      pickEnd(b, 1250, 900, 16);
      break;
    case 16:
      timeline6(b, 18, 19);
      pickEnd(b, 430, 280, 22);
      break;
    case 17:
      timeline2(b, 14, 9);
      pickEnd(b, 1000, 940, 22);
      break;
    case 18:
      timeline5(b, true);
      pickEnd(b, 1150, 880, 22);
      break;
    case 19:
      if (c == 1) {
        move(b, 2);
        arms(b, 16);
      }
      if (c == 70) pose(13);
      if (c == 160) cannons(b, 7);
      // Replaces cannon mode 7 after 60 frames. The counter restarts, so the cannons aim again for
      // 10 frames and resume fire at their count 31.
      if (c == 220 && g.difficulty == Difficulty::Hard) cannons(b, 10);
      if (c == 500) {
        allFour(b);
        pose(1);
      }
      pickEnd(b, 550, 0, 22);
      break;
    case 20:
      timeline10(b, 3.0f, 2);
      pickEnd(b, 1060, 0, 22);
      break;
    case 21:
      if (c == 1) {
        move(b, 2);
        linkRelease();
      }
      if (c == 30) {
        pose(9);
        arms(b, 15);
      }
      if (c == 95) pose(-9);
      // Hand mode 15 fires its one volley at count 70, and 30 to 100 is just long enough. Clearing
      // the arms a frame earlier would lose it.
      if (c == 100) arms(b, 0);
      if (c == 130) pose(1);
      pickEnd(b, 600, 180, 22);
      break;
    case 22:
      timeline10(b, 3.0f, 2);
      pickEnd(b, 1060, 0, 10);
      break;
    case 23:
      timeline10(b, 7.0f, 1);
      pickEnd(b, 1060, 0, 10);
      break;
    case 24:
      aim(b, 2.0f);
      // Three rounds with a new side each. The chosen arm holds its charge attack from c0 + 49 to
      // c0 + 239, 190 frames, which takes in the shot at its count 183.
      for (int c0 : {1, 251, 501}) {
        if (c == c0) {
          g.bossSidePick = sidePick(b.slot);
          pose(g.bossSidePick == 0 ? 5 : 6);
          cannons(b, 6);
        }
        if (c == c0 + 49) {
          if (g.bossSidePick == 0)
            arm0(b, 3);
          else
            arm1(b, 3);
        }
        if (c == c0 + 229) pose(g.bossSidePick == 0 ? -5 : -6);
        if (c == c0 + 239) allFour(b);
      }
      if (c == 760) pose(1);
      pickEnd(b, 840, 0, 10);
      break;
    case 25:
      if (c == 1) cannons(b, 5);
      timeline8(b);
      pickEnd(b, 950, 850, 10);
      break;
    case 26: {
      const bool hard = g.difficulty == Difficulty::Hard;
      if (c >= 90 && c <= 800) {
        float t = 270.0f;
        if (c > 130) {
          // Swings between headings 270 and 90 in halves of 80 frames, and 80 times 2.25 is the
          // 180 degrees between them.
          const int m = c % 160;
          t = (m > 50 && m <= 130) ? 270.0f : 90.0f;
        }
        g.enemyRotZ[b.slot] = turnTowardHeading(t, g.enemyRotZ[b.slot], 2.25f);
      }
      if (c <= 900)
        slowDown(c >= 150, 300, hard ? 35 : 40);
      else
        slowDown(true, 200, hard ? 45 : 50);
      if (c == 1) move(b, 2);
      if (c == 50) pose(19);
      if (c == 90) {
        pose(-19);
        arms(b, 17);
      }
      if (c == 800) arms(b, 0);
      if (c == 802) {
        move(b, 2);
        pose(1);
      }
      const bool ends =
          c == 950 || (g.liveBulletCount <= 0 && c >= 850);
      // The slow window here lasts to the very end, so the rate could still be low when the
      // pattern changes. The test repeats the end rules and must come before them, as they reset
      // the counter.
      if (ends) boss5RestoreFps();
      pickEnd(b, 950, 850, 10);
      break;
    }
    case 27:
      if (c == 1) {
        linkRelease();
        move(b, 2);
        // The arms are cleared at 105, after hand mode 20 has fired its one volley at count 90.
        arms(b, 20);
        pose(-2);
      }
      if (c == 90) pose(20);
      if (c == 105) {
        pose(1);
        arms(b, 0);
      }
      pickEnd(b, 900, 150, 10);
      break;
    case 50:
      if (c == 160) next(b, 0);
      if (g.enemyAttackCounter[b.slot] % 20 == 0) {
        g.sndExplosion2 = 1;
        deathExplosions(b, 2.0f, EffectKind::MeshExplosion, 2.0f);
      }
      break;
    case 51:
      if (c == 1 || c == 16 || c == 31 || c == 46) {
        deathExplosions(b, 2.0f, EffectKind::MeshExplosion, 2.0f);
        g.sndExplosion5 = 1;
      }
      if (c == 160) next(b, 0);
      // Reads the live counter, not c. On frame 160 next() has zeroed it, so one last explosion
      // goes off although 160 isn't a multiple of 15.
      if (g.enemyAttackCounter[b.slot] % 15 == 0) {
        g.sndExplosion2 = 1;
        deathExplosions(b, 2.0f, EffectKind::Explosion, 2.9f);
      }
      break;
    case 100: {
      const int s = b.slot;
      // Gives ten explosions, at 1, 11 and on to 91. They lie within 1 of the body in x and from 1
      // above it to 4 below.
      if (c <= 91 && (c - 1) % 10 == 0) {
        const float by = randScaled(500.0f) * 0.01f;
        const float ax = randScaled(200.0f) * 0.01f;
        spawnEffect(EffectKind::MeshExplosion, 0.5f, g.enemyX[s] - 1.0f + ax,
                    g.enemyY[s] + 1.0f - by, g.enemyZ[s] + 1.5f);
        g.sndExplosion5 = 1;
      }
      if (c == 120) {
        bossDeathClear(s, 3.9f);
      }
      break;
    }
    default:
      break;
  }
}

// Must agree with the cases of runPattern: a case added there stays dead until its number is let
// through here.
bool hasTimeline(int mode) {
  return (mode >= 1 && mode <= 27) || mode == 50 || mode == 51 || mode == 100;
}

}  // namespace

int boss5PickPattern(int base) {
  // ftol drops the fraction, so a draw of 3.7 on base 16 gives pattern 19.
  const int r = ftol(randScaled(6.0f));
  return base + r;
}

void runBoss5Pattern(int slot) {
  const int mode = g.enemyAttackMode[slot];
  // Returns before the counter is raised, so the body idles in mode 0 with its count unchanged.
  if (!hasTimeline(mode)) return;
  const Body b{slot, ++g.enemyAttackCounter[slot]};
  runPattern(b, mode);
}
