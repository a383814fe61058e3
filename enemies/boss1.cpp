// Boss 1: the body that never turns. It sets up its nine parts, enters from
// below, sways, and drives the parts' attack modes through its patterns.
#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Runs the boss's body one frame at a time: the phase step first, then movement, the current
// attack pattern and the draw. The body reaches its parts through slot links in its enemyParamI
// fields and steers them by writing their attack modes. In phase 1 the patterns normally go 1 or
// 2, 3 or 4, 5 or 6, 7 or 8 and round again, and finishing 5 or 6 raises bossAnger, which quickens
// later fire. Losing both arms and all four turrets leads to phase 2; running out of health or
// time leads to phase 3, the death sequence.
constexpr int kBoss1Hp = 100000;
constexpr float kBoss1ScaleX = 2.5f, kBoss1ScaleY = 3.5f, kBoss1ScaleZ = 3.0f;
constexpr float kBoss1Radius = 1.2f;
constexpr int kPhaseTimeLimit = 15500;
constexpr int kPhasePoints = 50000;
constexpr int kEntranceEnd = 160;
constexpr int kPhase2Hittable = 100;
constexpr int kDyingLastFrame = 120;
constexpr int kDeathAttack = 100;
constexpr int kPhase2Attack = 10;

// A range test, so the part types have to stay contiguous in EnemyType. A part type added outside
// the range would be missed when the end of phase 1 clears enemyHittable.
bool isBoss1Part(int type) {
  return type >= EnemyType::Boss1ArmBase && type <= EnemyType::Boss1HomingMissile;
}

// ftol(rand15 x 2 / 32767): 0 or 1, 2 once in 32768 draws.
int pickOffset() { return ftol(randScaled(2.0f)); }

// The counter goes to 0 because attack() adds one before the pattern runs, so a pattern's first
// frame sees 1, the value its start-up steps test for.
void startPattern(int slot, int pattern) {
  g.enemyAttackMode[slot] = pattern;
  g.enemyAttackCounter[slot] = 0;
}

// With resetCounter the part starts its mode from count 1, which is what triggers its opening
// move. Without it only the mode changes and the part carries on mid-count.
void setPartAttack(int part, int mode, bool resetCounter) {
  if (!isEnemySlot(part)) return;
  g.enemyAttackMode[part] = mode;
  if (resetCounter) g.enemyAttackCounter[part] = 0;
}

float aimFrom(int slot) {
  return headingTo(g.enemyX[slot], g.enemyY[slot], g.playerX, g.playerY);
}

void fire(int slot, float heading, float speed, int kind) {
  spawnEnemyBullet(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], heading, speed, kind);
}

// The bases come first because each later pair stores its base's slot in enemyParamI1. The body's
// links sit in fixed fields, side 0 before side 1: I9 and I8 the bases, I7 and I6 the arms, I4 and
// I3 the arm turrets, I2 and I1 the big turrets, with the hatch in I5. drivenPair and the phase 2
// test rely on this layout.
void setUp(int slot) {
  const int base0 = spawnEnemyAt(1, EnemyType::Boss1ArmBase, 0.0f, 0.0f, 0.0f);
  g.enemyParamI9[slot] = base0;
  const int base1 = spawnEnemyAt(2, EnemyType::Boss1ArmBase, 0.0f, 0.0f, 0.0f);
  g.enemyParamI8[slot] = base1;
  g.enemyParamI0[base0] = 0;
  g.enemyParamI0[base1] = 1;
  const struct {
    int targetSlot;
    int type;
    int* link0;
    int* link1;
  } pairs[] = {
      {3, EnemyType::Boss1Arm, &g.enemyParamI7[slot], &g.enemyParamI6[slot]},
      {6, EnemyType::Boss1ArmTurret, &g.enemyParamI4[slot], &g.enemyParamI3[slot]},
      {8, EnemyType::Boss1BigTurret, &g.enemyParamI2[slot], &g.enemyParamI1[slot]},
  };
  for (const auto& p : pairs) {
    if (p.type == EnemyType::Boss1ArmTurret)
      g.enemyParamI5[slot] = spawnEnemyAt(5, EnemyType::Boss1Hatch, 0.0f, 0.0f, 0.0f);
    const int side0 = spawnEnemyAt(p.targetSlot, p.type, 0.0f, 0.0f, 0.0f);
    *p.link0 = side0;
    const int side1 = spawnEnemyAt(p.targetSlot + 1, p.type, 0.0f, 0.0f, 0.0f);
    *p.link1 = side1;
    g.enemyParamI0[side0] = 0;
    g.enemyParamI0[side1] = 1;
    g.enemyParamI1[side0] = base0;
    g.enemyParamI1[side1] = base1;
  }
  resetRotations(slot);
  g.enemyParamI0[slot] = 0;
  startBossBody(slot, kBoss1Hp);
  // Every fight counts its first phase as one that began with the clock at
  // 0, whatever an earlier fight left in it.
  g.bossPhaseTimer = 1;
}

// Clearing the attack mode matters because attack() still runs later in this frame and would
// otherwise fire the old pattern once more.
void endFightPhase(int slot, bool paid, BulletClear clear) {
  bossKillBonus(slot, kPhasePoints, paid, clear);
  g.enemyAttackMode[slot] = 0;
  g.enemyAttackCounter[slot] = 0;
  enterBossPhase(slot, 3);
}

void fightPhaseFrame(int slot) {
  const int phase = g.enemyPhase[slot];
  const int t = ++g.enemyTimer[slot];
  ++g.bossPhaseTimer;
  g.enemyBombImmune[slot] = 0;
  if (phase == 1) {
    if (t == 1) setUp(slot);
    if (t == kEntranceEnd) {
      g.enemyMoveMode[slot] = 2;
      g.enemyMoveCounter[slot] = 0;
      g.enemyHittable[slot] = 1;
      startPattern(slot, 1 + pickOffset());
    }
  } else {
    // Phase 2 opens with 99 quiet frames before lastStand begins. This step depends on enemyTimer
    // being back at 0 when the phase is entered.
    if (t == 1) {
      g.bossAnger = 0;
      g.enemyAttackMode[slot] = 0;
      g.enemyHittable[slot] = 0;
    }
    if (t == kPhase2Hittable) {
      g.enemyHittable[slot] = 1;
      startPattern(slot, kPhase2Attack);
    }
  }

  enemyShotTests(slot, kBoss1Radius);

  const bool byDamage = g.enemyHp[slot] <= 0;
  // Time can end the phase with health left. byDamage is then false and goes to bossKillBonus as
  // paid.
  if (byDamage || g.bossPhaseTimer >= kPhaseTimeLimit) {
    if (phase == 1) {
      endFightPhase(slot, byDamage, BulletClear::Wipe);
      for (int s = 1; s < kEnemySlots; ++s)
        if (isBoss1Part(g.enemyType[s])) g.enemyHittable[s] = 0;
    } else {
      endFightPhase(slot, byDamage, BulletClear::ClearAll);
    }
  }
  if (phase == 1) {
    // The hatch and the two bases are left out of the sum, so the hatch may still be there when
    // phase 2 begins.
    const int sum = enemyTypeAt(g.enemyParamI1[slot]) + enemyTypeAt(g.enemyParamI2[slot]) +
                    enemyTypeAt(g.enemyParamI3[slot]) + enemyTypeAt(g.enemyParamI4[slot]) +
                    enemyTypeAt(g.enemyParamI6[slot]) + enemyTypeAt(g.enemyParamI7[slot]);
    if (sum <= 0) {
      enterBossPhase(slot, 2);
    }
  }
  g.killMultiplier = 1;
}

void move(int slot) {
  float* x = &g.enemyX[slot];
  float* y = &g.enemyY[slot];
  switch (g.enemyMoveMode[slot]) {
    case 1: {
      const int m = ++g.enemyMoveCounter[slot];
      float& step = g.enemyParamF9[slot];
      if (m == 1) {
        *x = 0.0f;
        *y = -15.0f;
        g.enemyZ[slot] = 0.0f;
        step = 0.4f;
      }
      // The bases need 31 frames to unfold and the hatch 20 to drop, so both are done by about
      // frame 120, ahead of the first pattern at kEntranceEnd.
      if (m == 71) {
        for (int base : {g.enemyParamI9[slot], g.enemyParamI8[slot]}) startPartMove(base, 1);
      }
      if (m == 100) {
        const int hatch = g.enemyParamI5[slot];
        if (isEnemySlot(hatch)) {
          g.enemyMoveMode[hatch] = 1;
          g.enemyMoveCounter[hatch] = 0;
        }
      }
      // The floor of 0.05 is what gets the body to its place. Without it the steps would add up to
      // 11.6 + 7.8 = 19.4 of the 20 units between y -15 and 5 before reaching zero and turning
      // negative.
      if (m >= 30) step -= 0.01f;
      const float heading = headingTo(*x, *y, 0.0f, 5.0f);
      moveToward(heading, step < 0.05f ? 0.05f : step, 0.0f, 5.0f, x, y);
      g.enemyZ[slot] = 0.0f;
      break;
    }
    case 2: {
      // An 800 frame cycle: 200 frames at heading 90, 400 at 270, then 200 at 90. At 0.02 a frame
      // that is 4 units out, 8 back across and 4 home, so the sway stays centred.
      const int m = ++g.enemyMoveCounter[slot];
      const int k = m % 800;
      const bool back = m > 200 && k > 200 && k <= 600;
      moveByHeading(back ? 270.0f : 90.0f, 0.02f, x, y);
      break;
    }
    default:
      break;
  }
}

struct DrivenPair {
  int side0, side1;
};

DrivenPair drivenPair(int slot, int pattern) {
  switch (pattern) {
    case 1:
    case 2:
      return {g.enemyParamI2[slot], g.enemyParamI1[slot]};
    case 3:
    case 4:
      return {g.enemyParamI4[slot], g.enemyParamI3[slot]};
    default:
      return {g.enemyParamI7[slot], g.enemyParamI6[slot]};
  }
}

int nextPatternBase(int pattern) {
  if (pattern <= 2) return 3;
  if (pattern <= 4) return 5;
  return 1;
}

// Patterns 1 to 4, 7 and 8: a pair of parts fights; the body adds its own fire.
void pairPattern(int slot, int pattern) {
  const int c = g.enemyAttackCounter[slot];
  const DrivenPair pair = drivenPair(slot, pattern);
  // Odd patterns use part mode 1 and even ones mode 2. Adding 2 further down gives modes 3 and 4,
  // the fiercer versions for a part left alone.
  const int partMode = pattern % 2 == 1 ? 1 : 2;
  const int a = g.bossAnger;
  const int d = g.difficulty;
  if (c == 1) {
    setPartAttack(pair.side0, partMode, true);
    setPartAttack(pair.side1, partMode, true);
  }
  if (c == 500) {
    setPartAttack(pair.side0, 0, true);
    setPartAttack(pair.side1, 0, true);
  }
  if (c == 700) startPattern(slot, nextPatternBase(pattern) + pickOffset());

  const bool gone0 = enemyTypeAt(pair.side0) == 0;
  const bool gone1 = enemyTypeAt(pair.side1) == 0;
  const bool oneGone = (gone0 || gone1) && c >= 1 && c <= 499;
  // This repeats every frame while a partner is gone, so the counter must not be reset: the
  // survivor would be held at count 1 and never reach its firing frames. Stopping at 499 keeps it
  // from undoing the rest mode set at 500.
  if (oneGone) {
    if (gone0) setPartAttack(pair.side1, partMode + 2, false);
    if (gone1) setPartAttack(pair.side0, partMode + 2, false);
  }

  if (pattern == 1) {
    const int alive = (gone0 ? 0 : 1) + (gone1 ? 0 : 1);
    // Losing one turret shortens the period. At difficulty 1 and anger 0 it is 5 * 12 = 60 frames
    // with both alive and 5 * 8 = 40 with one.
    if (c <= 500 && everyFrames(c, 5 * (4 * alive - 2 * d + 6 - a), 1)) {
      const float aim = aimFrom(slot);
      g.bossWorkF2 = aim;
      for (int i = 0; i < 11; ++i)
        fire(slot, aim + 50.0f - 10.0f * static_cast<float>(i), 0.07f, BulletKind::LargeBullet);
    }
  } else if (pattern == 3 || pattern == 4) {
    // A lone arm turret gets help from a string of bullets on one heading, each faster than the
    // last so the string stretches. Difficulty 1 and anger 0 give 7 bullets at speeds 0.1 to 0.13,
    // with a period of 42.
    if (oneGone && everyFrames(c, 50 - 4 * (a + 2 * d), 1)) {
      const float aim = aimFrom(slot);
      g.bossWorkF2 = aim;
      for (int i = 0; i < a + 2 * d + 5; ++i)
        fire(slot, aim, 0.1f + 0.005f * static_cast<float>(i), BulletKind::LargeBullet);
    }
  } else if (pattern == 7 || pattern == 8) {
    // enemyParamI0 is set once an arm has been lost, so the body adds this 18 degree fan only from
    // then on.
    if (g.enemyParamI0[slot] == 1 && c >= 1 && c <= 499 && everyFrames(c, 10 * (8 - a), 1)) {
      const float aim = aimFrom(slot);
      g.bossWorkF2 = aim;
      const float speed = 0.075f + 0.025f * static_cast<float>(a);
      for (int i = 0; i < 7; ++i)
        fire(slot, aim + 9.0f - 3.0f * static_cast<float>(i), speed, BulletKind::LargeBullet);
    }
  }

  // A pair that is already destroyed costs its pattern a single frame instead of 700.
  if (enemyTypeAt(pair.side0) + enemyTypeAt(pair.side1) <= 0)
    startPattern(slot, nextPatternBase(pattern) + pickOffset());
}

void endOpenPattern(int slot) {
  startPattern(slot, 7 + pickOffset());
  // The cap keeps the periods positive: needleRows gets down to 30 - 21 = 9 frames at anger 3, and
  // would go below zero at 5.
  if (g.bossAnger < 3) g.bossAnger += 1;
}

void needleRows(int slot) {
  const int c = g.enemyAttackCounter[slot];
  const int a = g.bossAnger;
  const int d = g.difficulty;
  if (c <= 800 && everyFrames(c, 30 - 7 * a, 1)) {
    const float aim = aimFrom(slot);
    g.bossWorkF2 = aim;
    // One random shift serves the whole volley and puts its centre within 50 degrees of the aim.
    // At difficulty 1 three rows share the same headings at speeds 0.08, 0.06 and 0.04.
    const float spread = randScaled(100.0f);
    const float base = aim + 50.0f - spread;
    for (int j = 0; j < d + 2; ++j) {
      const float speed = 0.08f - 0.02f * static_cast<float>(j);
      for (int k = 0; k < 7; ++k)
        fire(slot, base - 42.0f + 14.0f * static_cast<float>(k), speed, BulletKind::Needle);
    }
  }
  if (c == 1000) endOpenPattern(slot);
}

void needleSweep(int slot) {
  const int c = g.enemyAttackCounter[slot];
  const int a = g.bossAnger;
  const int d = g.difficulty;
  const float fa = static_cast<float>(a);
  if (c == 1) {
    g.bossWorkF2 = 0.0f;
    g.bossWorkF1 = 15.0f - 5.0f * static_cast<float>(d) - fa;
  } else {
    // bossWorkF2 is the sweep angle and bossWorkF1 its step per volley. The bounds are checked
    // before the next step, so a volley may pass 180 by part of a step before the following frame
    // pulls it back and reverses it. At anger 2 the step after a turn is 7 degrees.
    if (g.bossWorkF2 < 0.0f) {
      g.bossWorkF2 = 0.0f;
      g.bossWorkF1 = 10.0f - 1.5f * fa;
    }
    if (g.bossWorkF2 > 180.0f) {
      g.bossWorkF2 = 180.0f;
      g.bossWorkF1 = 1.5f * fa - 10.0f;
    }
  }
  if (a > 0 && c <= 800 && everyFrames(c, 5 * (8 - 2 * d - a), 1))
    fire(slot, aimFrom(slot), 0.08f + 0.01f * fa, BulletKind::SpinningBullet);
  // Answers a player who has climbed near or above the body: 270 to 450 degrees is the half that
  // the needles, sweeping 90 to 270, leave open.
  if (g.enemyY[slot] - 1.0f < g.playerY && c % 50 == 0) {
    for (int i = 0; i < 19; ++i)
      fire(slot, 270.0f + 10.0f * static_cast<float>(i), 0.07f, BulletKind::BigBullet);
  }
  if (c <= 800 && everyFrames(c, 3 * (5 - a), 1)) {
    g.bossWorkF2 += g.bossWorkF1;
    const float x = g.enemyX[slot];
    const float y = g.enemyY[slot];
    const float z = g.enemyZ[slot];
    for (int i = 0; i <= 2 * d + 4; ++i) {
      const float speed = (0.01f + 0.005f * fa) * static_cast<float>(i) + 0.05f;
      // The two needles mirror each other about heading 180; at a sweep angle of 30 they leave at
      // 120 and 240.
      spawnEnemyBullet(x + 0.1f, y, z, g.bossWorkF2 + 90.0f, speed, BulletKind::Needle);
      spawnEnemyBullet(x - 0.1f, y, z, 270.0f - g.bossWorkF2, speed, BulletKind::Needle);
    }
  }
  if (c == 1000) endOpenPattern(slot);
}

// Has no end of its own: fightPhaseFrame stops it through health or time. At difficulty 1 the wide
// fan has a period of 20 frames, and from frame 100 the faster needle fan adds one of 7.
void lastStand(int slot) {
  const int c = g.enemyAttackCounter[slot];
  const int d = g.difficulty;
  const float fd = static_cast<float>(d);
  if (everyFrames(c, 10 * (3 - d))) {
    const float aim = aimFrom(slot);
    g.bossWorkF2 = aim;
    for (int i = 0; i < 11; ++i)
      fire(slot, aim + 50.0f - 10.0f * static_cast<float>(i), 0.07f + 0.03f * fd,
           BulletKind::LargeBullet);
  }
  if (c >= 100 && everyFrames(c, 10 - 3 * d)) {
    const float aim = aimFrom(slot);
    g.bossWorkF2 = aim;
    for (int i = 0; i < 11; ++i)
      fire(slot, aim + 40.0f - 8.0f * static_cast<float>(i), 0.3f + 0.04f * fd,
           BulletKind::Needle);
  }
}

void deathSequence(int slot) {
  const int c = g.enemyAttackCounter[slot];
  // Frames 1, 11 and so on up to 91 give ten explosions, each within 1 unit of the body's x and
  // between 1 above and 4 below its y.
  if (c <= 91 && c % 10 == 1) {
    const float s = randScaled(500.0f) * 0.01f;
    const float r = randScaled(200.0f) * 0.01f;
    spawnEffect(EffectKind::MeshExplosion, 0.5f, g.enemyX[slot] - 1.0f + r,
                g.enemyY[slot] + 1.0f - s, g.enemyZ[slot] + 1.5f);
    g.sndExplosion3 = 1;
  }
  if (c == kDyingLastFrame) bossDeathClear(slot);
}

void attack(int slot) {
  const int pattern = g.enemyAttackMode[slot];
  switch (pattern) {
    case 1: case 2: case 3: case 4: case 7: case 8:
      ++g.enemyAttackCounter[slot];
      pairPattern(slot, pattern);
      break;
    case 5:
      ++g.enemyAttackCounter[slot];
      needleRows(slot);
      break;
    case 6:
      ++g.enemyAttackCounter[slot];
      needleSweep(slot);
      break;
    case kPhase2Attack:
      ++g.enemyAttackCounter[slot];
      lastStand(slot);
      break;
    case kDeathAttack:
      ++g.enemyAttackCounter[slot];
      deathSequence(slot);
      break;
    default:
      break;
  }
}

}  // namespace

void runBoss1Body(int slot) {
  g.bossHpDisplay = g.enemyHp[slot];
  const int phase = g.enemyPhase[slot];
  // Phase 0 only zeroes the timer; the parts are spawned on the next frame, when fightPhaseFrame
  // counts 1.
  if (phase == 0) {
    g.enemyPhase[slot] = 1;
    g.enemyTimer[slot] = 0;
  } else if (phase == 1 || phase == 2) {
    fightPhaseFrame(slot);
  } else {
    const int t = ++g.enemyTimer[slot];
    ++g.bossPhaseTimer;
    if (t == 1) {
      startPattern(slot, kDeathAttack);
      g.enemyHittable[slot] = 0;
    }
  }

  if (g.enemyParamI0[slot] == 0 &&
      (enemyTypeAt(g.enemyParamI7[slot]) <= 0 || enemyTypeAt(g.enemyParamI6[slot]) <= 0))
    g.enemyParamI0[slot] = 1;
  move(slot);
  attack(slot);

  drawEnemy(slot, g.meshBoss1, EnemyLook{}, kBoss1ScaleX, kBoss1ScaleY, kBoss1ScaleZ);
}
