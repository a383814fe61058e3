// Boss 4 body: two phases of patterns that also command the side guns and
// turrets, then an explosion on Easy or a fly-off on Normal and Hard.
#include <cstdlib>

#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

namespace Boss4 {
constexpr int Hp = 300000;
constexpr float Scale = 6.0f;
constexpr float CoreRadius = 1.2f;
constexpr float NoseRadius = 2.0f, NoseDistance = 1.5f;
// Phase 1 ends at half of Hp and phase 2 at zero, or either one when its clock reaches TimeLimit.
constexpr int Phase1HpLimit = 150000, Phase2HpLimit = 0, TimeLimit = 20500;
constexpr int Phase1Points = 11360, Phase2Points = 80000;
constexpr int StartFrame = 350;
constexpr float Muzzle = 0.4f;
}  // namespace Boss4

// Attack modes of the transitions and ends.
constexpr int kPhase2Start = 50;
constexpr int kFlyOffEnd = 110;
constexpr int kEasyEnd = 111;

// enemyParamI9 and enemyParamI8 hold the slots of side guns 0 and 1, and enemyParamI7 and
// enemyParamI6 those of turrets 0 and 1. setUpFight fills them.
void sideGunsTo(int slot, int mode) {
  startPartAttack(g.enemyParamI9[slot], mode);
  startPartAttack(g.enemyParamI8[slot], mode);
}
void turretsTo(int slot, int mode) {
  startPartAttack(g.enemyParamI7[slot], mode);
  startPartAttack(g.enemyParamI6[slot], mode);
}
void partsTo(int slot, int mode) {
  sideGunsTo(slot, mode);
  turretsTo(slot, mode);
}

// A rate rule only ever moves the rate one way: down from above, or back up
// to 60.
void slowDownRule(bool crowded, int slowRate) {
  if (crowded) {
    if (g.targetFps > slowRate) setTargetFps(slowRate);
  } else if (g.targetFps < 60) {
    setTargetFps(60);
  }
}

// Patterns 2, 6 and 8 call this on their first frame, before they fire linked bullets. Records in
// a state other than 1 are left alone.
void freeLinkRecordsInUse() {
  for (int r = 0; r < kLinkRecords; ++r)
    if (g.bulletLinks[r].state == 1) g.bulletLinks[r].state = 0;
}

float aimHeading(int slot) {
  return headingTo(g.enemyX[slot], g.enemyY[slot], g.playerX, g.playerY);
}
// Aims from a point 0.4 under the centre, the same length as the muzzle distance.
float aimBelow(int slot) {
  return headingTo(g.enemyX[slot], g.enemyY[slot] - 0.4f, g.playerX, g.playerY);
}

void fire(int slot, float heading, float speed, int kind) {
  spawnEnemyBulletOffset(g.enemyX[slot], g.enemyY[slot], 0.0f, g.enemyRotZ[slot], Boss4::Muzzle,
                         heading, speed, kind);
}

void timedMine(int slot, float heading, float speed) {
  spawnLinkedBullet(g.enemyX[slot], g.enemyY[slot], 0.0f, 100.0f, 150.0f,
                    1.8f + 0.2f * g.difficulty, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, heading,
                    speed, g.enemyRotZ[slot], Boss4::Muzzle, BulletKind::TimedMine);
}

// ---- Phases -------------------------------------------------------------------

void setUpFight(int slot) {
  // The returned slots must be stored first, since they index the writes to enemyParamI0 that tell
  // each part its side.
  g.enemyParamI9[slot] = spawnEnemy(EnemyType::Boss4SideGun, 0.0f, 0.0f, 0.0f);
  g.enemyParamI8[slot] = spawnEnemy(EnemyType::Boss4SideGun, 0.0f, 0.0f, 0.0f);
  g.enemyParamI0[g.enemyParamI9[slot]] = 0;
  g.enemyParamI0[g.enemyParamI8[slot]] = 1;
  g.enemyParamI7[slot] = spawnEnemy(EnemyType::Boss4Turret, 0.0f, 0.0f, 0.0f);
  g.enemyParamI6[slot] = spawnEnemy(EnemyType::Boss4Turret, 0.0f, 0.0f, 0.0f);
  g.enemyParamI0[g.enemyParamI7[slot]] = 0;
  g.enemyParamI0[g.enemyParamI6[slot]] = 1;
  resetRotations(slot);
  startBossBody(slot, Boss4::Hp);
  // Every fight counts its first phase as one that began with the clock at
  // 0, whatever an earlier fight left in it.
  g.bossPhaseTimer = 1;
}

// Runs the one-time events of each phase by its timer. They test for exact frames, so the timer
// must rise by one per call and pass through 1 in each phase.
void schedule(int slot) {
  const int phase = g.enemyPhase[slot], t = g.enemyTimer[slot];
  if (phase == 1 && t == 1) setUpFight(slot);
  // Frame 350 comes after the entrance, which ends at move count 300, and after the phase 2
  // transition, which ends at attack count 160. Neither can therefore overlap the first pattern.
  if ((phase == 1 || phase == 2) && t == Boss4::StartFrame) {
    g.enemyHittable[slot] = 1;
    startPartAttack(slot, phase == 1 ? 1 : 6);
  }
  if (phase == 2 && t == 1) {
    // Pattern 4 may have lowered the rate, and the phase can end in the middle of it.
    if (g.targetFps < 60) setTargetFps(60);
    g.bossPresent = 2;
    g.bossAnger = 0;
    startPartAttack(slot, kPhase2Start);
    bulletWipe();
  }
  if (phase == 3 && t == 1) {
    g.bossPresent = 2;
    g.bossAnger = 0;
    if (g.difficulty == Difficulty::Easy) {
      g.enemyAttackMode[slot] = kEasyEnd;
    } else {
      g.enemyAttackMode[slot] = kFlyOffEnd;
      g.enemyMoveMode[slot] = 3;
    }
    // Both counters restart so the ending and the fly-off begin at count 1.
    g.enemyAttackCounter[slot] = 0;
    g.enemyHittable[slot] = 0;
    g.enemyMoveCounter[slot] = 0;
    bulletWipe();
  }
}

void phaseStep(int slot) {
  // The first call only enters phase 1. The timer then reads 1 on the next call, which is what
  // triggers setUpFight.
  if (g.enemyPhase[slot] == 0) {
    g.enemyPhase[slot] = 1;
    g.enemyTimer[slot] = 0;
    return;
  }
  g.enemyTimer[slot] += 1;
  g.bossPhaseTimer += 1;
  g.enemyBombImmune[slot] = 0;
  schedule(slot);
  const int phase = g.enemyPhase[slot];
  if (phase != 1 && phase != 2) return;

  const float h = g.enemyRotZ[slot];
  // A second hit circle sits 1.5 ahead of the centre along the current heading, so it swings round
  // as the boss turns.
  const HitCircle nose{g.enemyX[slot] + headingX(h, Boss4::NoseDistance),
                       g.enemyY[slot] + headingY(h, Boss4::NoseDistance), Boss4::NoseRadius};
  enemyShotTests(slot, Boss4::CoreRadius, &nose, 1);

  const int hpLimit = phase == 1 ? Boss4::Phase1HpLimit : Boss4::Phase2HpLimit;
  // Records whether the phase ended by damage or by the clock, and bossKillBonus receives the
  // answer. If both happen on one frame, damage counts.
  const bool byHp = g.enemyHp[slot] <= hpLimit;
  if (byHp || g.bossPhaseTimer >= Boss4::TimeLimit) {
    bossKillBonus(slot, phase == 1 ? Boss4::Phase1Points : Boss4::Phase2Points, byHp,
                  BulletClear::None);
    // The body and its parts stop firing before the phase changes. schedule has already run for
    // this frame, so the new phase's events start on the next one.
    startPartAttack(slot, 0);
    partsTo(slot, 0);
    enterBossPhase(slot, phase + 1);
  }
  g.killMultiplier = 1;
}

// ---- Movement -------------------------------------------------------------------

void clearFieldSilently() {
  // Empties every slot, the boss's own included, without explosions or points.
  for (int s = 0; s < kEnemySlots; ++s) g.enemyType[s] = 0;
  g.bossPresent = 0;
  g.modeClock = StageClearClock;
}

void moveStep(int slot) {
  const int mode = g.enemyMoveMode[slot];
  if (mode == 0) return;
  const int m = ++g.enemyMoveCounter[slot];
  if (mode == 1) {
    if (m == 1) {
      g.enemyX[slot] = 0.0f;
      g.enemyY[slot] = -20.0f;
      g.enemyZ[slot] = -10.0f;
      resetRotations(slot);
    }
    // The entrance has three stretches. For 100 frames in the middle the boss stays in place in x
    // and y while z rises by 9.5, from -10 to -0.5, and it turns 1.8 degrees a frame through 180.
    // The other 200 frames move it 0.13 each, 26 in total.
    if (m >= 150 && m < 250) {
      g.enemyZ[slot] += 0.095f;
      g.enemyRotZ[slot] = turnTowardHeading(180.0f, g.enemyRotZ[slot], 1.8f);
    } else {
      moveByHeading(0.0f, 0.13f, &g.enemyX[slot], &g.enemyY[slot]);
    }
    // Sets the final heading and depth exactly, removing the rounding left by the repeated
    // additions.
    if (m == 300) {
      g.enemyMoveMode[slot] = 0;
      g.enemyRotZ[slot] = 180.0f;
      g.enemyZ[slot] = -0.5f;
    }
  } else if (mode == 3) {
    // The speed builds up evenly to 0.1992 at m = 249, so the switch to the constant 0.2 causes no
    // jump.
    const float step = m < 250 ? static_cast<float>(m) * 0.0008f : 0.2f;
    moveByHeading(180.0f, step, &g.enemyX[slot], &g.enemyY[slot]);
    if (m >= 300) clearFieldSilently();
  }
}

// ---- Patterns -------------------------------------------------------------------

void pattern1(int slot, int c) {
  // Hands over to the next pattern. Phase 1 loops through 1 to 5 and phase 2 through 6 to 9, each
  // pattern naming its successor at a fixed count.
  if (c == 550) startPartAttack(slot, 2);
  if (c % 20 != 1 || c > 300) return;
  // Each difficulty covers the same 210 degrees: 70 gaps of 3, 50 of 4.2 or 84 of 2.5. Only the
  // density changes.
  int count = 71;
  float step = 3.0f;
  if (g.difficulty == Difficulty::Easy) {
    count = 51;
    step = 4.2f;
  } else if (g.difficulty == Difficulty::Hard) {
    count = 85;
    step = 2.5f;
  }
  const float h = g.enemyRotZ[slot];
  for (int k = 0; k < count; ++k) fire(slot, h - 105.0f + step * k, 0.05f, BulletKind::LargeBullet);
}

void pattern2(int slot, int c) {
  const int d = g.difficulty;
  if (c == 1) freeLinkRecordsInUse();
  if (c == 80) partsTo(slot, 1);
  if (c == 800) partsTo(slot, 0);
  if (c == 950) startPartAttack(slot, 3);
  if (c % ((4 - d) * 20) != 50 || c > 680) return;
  const int n = 2 * d + 12;
  const float aim = aimHeading(slot);
  // All mines share one heading and get evenly rising speeds, so they string out in a line. At
  // difficulty 0 there are 12, from 0.01 to about 0.2.
  for (int k = 0; k < n; ++k) timedMine(slot, aim, 0.01f + 0.21f * k / n);
}

void pattern3(int slot, int c) {
  const int d = g.difficulty;
  if (c == 1) partsTo(slot, 2);
  if (c == 800) partsTo(slot, 0);
  if (c == 850) startPartAttack(slot, 4);
  if (c % (3 - d) != 1 || c < 25 || c > 700) return;
  // The speed falls and rises again every 100 frames: 0.29 at the start, 0.05 around frame 49 and
  // 0.305 at the end. The whole-number division holds each value for three frames.
  const float speed = 0.05f + 0.015f * static_cast<float>(std::abs((c % 100) / 3 - 16));
  fire(slot, aimHeading(slot), speed, BulletKind::LargeBullet);
}

// The body itself fires nothing here. It sets the parts to mode 3 and lowers the frame rate while
// 300 or more bullets are alive.
void pattern4(int slot, int c) {
  slowDownRule(g.liveBulletCount >= 300, 40);
  if (c == 1) partsTo(slot, 3);
  if (c == 700) partsTo(slot, 0);
  if (c == 900) startPartAttack(slot, 5);
}

// Both comets use the same stored values with opposite turns and opposite starting sides, so their
// paths mirror each other. The caller must set enemyParamF0 and enemyParamF1 first.
void curvingPair(int slot) {
  const float h = g.enemyRotZ[slot];
  const float f0 = g.enemyParamF0[slot], f1 = g.enemyParamF1[slot];
  for (float turn : {-1.0f, 1.0f}) {
    spawnLinkedBullet(g.enemyX[slot], g.enemyY[slot], 0.0f, 0.2f, 10.0f, 0.0f, 2.0f, f1, 180.0f,
                      turn, f0, 0.1f, 0.0f, turn < 0.0f ? h + 90.0f : h - 90.0f, 0.1f, h,
                      Boss4::Muzzle, BulletKind::CurvingComet);
  }
}

void pattern5(int slot, int c) {
  const int d = g.difficulty;
  if (c == 1) {
    sideGunsTo(slot, 4);
    turretsTo(slot, 5);
  }
  if (c == 800) partsTo(slot, 0);
  if (c == 850) startPartAttack(slot, 1);
  if (c > 650) return;
  // Two independent timers fire pairs and draw new values each time. On c = 1 both are due and two
  // different pairs leave together.
  if (c % ((3 - d) * 10) == 1) {
    g.enemyParamF0[slot] = 0.035f + randScaled(85.0f) * 0.001f;
    g.enemyParamF1[slot] = 1.0f + randScaled(30.0f);
    curvingPair(slot);
  }
  if (c % 50 == 1) {
    g.enemyParamF0[slot] = 0.11f + randScaled(10.0f) * 0.001f;
    g.enemyParamF1[slot] = 1.0f + randScaled(30.0f);
    curvingPair(slot);
  }
}

void pattern6(int slot, int c) {
  const int d = g.difficulty;
  if (c == 1) freeLinkRecordsInUse();
  if (c == 80) turretsTo(slot, 5);
  if (c == 800) partsTo(slot, 0);
  if (c == 950) startPartAttack(slot, 7);
  if (c % ((6 - d) * 20) != 20 || c > 680) return;
  const float aim = aimBelow(slot);
  // At a steady speed this would cover the distance to the player in 100 frames, so mines fly
  // faster at a player who is further away.
  const float speed =
      0.01f * distance2D(g.enemyX[slot], g.enemyY[slot] - 0.4f, g.playerX, g.playerY);
  // The gaps narrow as mines are added: difficulty 0 reaches 48 degrees to each side in steps of
  // 12, difficulty 1 reaches 50 in steps of 10.
  const float spread = static_cast<float>(12 - 2 * d);
  for (int k = 0; k <= d + 4; ++k) {
    timedMine(slot, aim + spread * k, speed);
    timedMine(slot, aim - spread * k, speed);
  }
}

// Whole degrees added to each spiral arm, with the sign reversed for the mirrored arm.
constexpr int kSpiralJitter[8] = {0, 0, -2, 9, 5, -3, -8, -2};

void pattern7(int slot, int c) {
  const int d = g.difficulty;
  if (c == 1) g.enemyParamF0[slot] = 0.0f;
  if (c == 850) startPartAttack(slot, 8);
  const int p = (3 - d) * 2;
  if (c % p != 1 || c > 680) return;
  g.enemyParamF0[slot] += 7.0f;
  const float f0 = g.enemyParamF0[slot];
  for (int j = 0; j <= 7; ++j) {
    // A new arm joins every 40 frames, and all eight are running from c = 280.
    if (c < 40 * j) continue;
    const int e = kSpiralJitter[j];
    for (int k = 0; k <= 1; ++k) {
      // The subtracted term is the turn made in 40 * j frames, so each arm starts near where the
      // first one did. With p = 6 and j = 3 it is 140; at c = 121 enemyParamF0 is 147, which
      // leaves 7, as for arm 0 on its first shot. The inner loop fires 5 degrees to either side.
      fire(slot, static_cast<float>(-280 * j / p + e) + f0 + 5.0f - 10.0f * k, 0.08f,
           BulletKind::LargeBullet);
      fire(slot, static_cast<float>(280 * j / p - e) - f0 + 5.0f - 10.0f * k, 0.08f,
           BulletKind::LargeBullet);
    }
  }
}

void pattern8(int slot, int c) {
  const int d = g.difficulty;
  if (c == 1) freeLinkRecordsInUse();
  if (c == 80) turretsTo(slot, 7);
  if (c == 750) partsTo(slot, 0);
  if (c == 900) startPartAttack(slot, 9);
  if (d == Difficulty::Easy) {
    if (c % 70 != 1) return;
    const float aim = aimBelow(slot);
    for (int k = 0; k <= 2; ++k) fire(slot, aim, 0.08f + 0.005f * k, BulletKind::LargeBullet);
  } else if (c % ((7 - d) * 10) == 1 && c <= 720) {
    spawnLinkedBullet(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], 0.2f, 3.0f, 50.0f, 0.0f,
                      20.0f, 1.5f, 0.2f, 0.0f, 0.0f, 0.0f, aimBelow(slot), 0.1f, g.enemyRotZ[slot],
                      Boss4::Muzzle, BulletKind::TwoStageComet);
  }
}

void pattern9(int slot, int c) {
  const int d = g.difficulty;
  if (c == 80) turretsTo(slot, 6);
  if (c == 800) partsTo(slot, 0);
  if (c == 950) startPartAttack(slot, 6);
  if (c > 720) return;
  const int p = 160 - 30 * d;
  const float h = g.enemyRotZ[slot];
  // With no arms the loops below do nothing, so frames without a volley need no early return.
  // Rings of 13 and 14 arms alternate half a period apart, offset by 7.5 degrees so that each
  // fills the other's gaps.
  int arms = 0;
  float first = 0.0f;
  if (c % p == 1) {
    arms = 13;
    first = h + 90.0f;
  } else if (c % p == static_cast<int>(p * 0.5f)) {
    arms = 14;
    first = h + 97.5f;
  }
  for (int j = 0; j < arms; ++j)
    for (int k = 0; k < d + 4; ++k)
      fire(slot, first - 15.0f * j, 0.03f + 0.01f * k, BulletKind::BigBullet);
}

void phase2Start(int slot, int c) {
  const float x = g.enemyX[slot], y = g.enemyY[slot], z = g.enemyZ[slot];
  if (c % 15 == 0) {
    g.sndExplosion2 = 1;
    const float dy = randScaled(300.0f) * 0.01f;
    const float dx = randScaled(400.0f) * 0.01f;
    spawnEffect(EffectKind::Explosion, 2.5f, x - 2.0f + dx, y - dy, z);
  }
  if (c == 160) {
    g.sndExplosion5 = 1;
    // Only the side guns are destroyed; the turrets stay for phase 2, where they are the only
    // parts given attacks. Setting the type to 0 empties the slot.
    for (int gun : {g.enemyParamI9[slot], g.enemyParamI8[slot]}) {
      if (!isEnemySlot(gun)) continue;
      spawnEffect(EffectKind::MeshExplosion, 2.5f, g.enemyX[gun], g.enemyY[gun], g.enemyZ[gun]);
      g.enemyType[gun] = 0;
    }
    g.enemyAttackMode[slot] = 0;
  }
}

// Explosions repeat every 10 frames with no end of their own. moveStep stops them by clearing the
// field at move count 300.
void flyOffEnd(int slot, int c) {
  if (c % 10 != 1) return;
  g.sndExplosion3 = 1;
  const float dy = randScaled(500.0f) * 0.01f;
  const float dx = randScaled(200.0f) * 0.01f;
  const float scale = 1.0f + randScaled(20.0f) * 0.1f;
  spawnEffect(EffectKind::Explosion, scale, g.enemyX[slot] - 1.0f + dx, g.enemyY[slot] + 1.0f - dy,
              g.enemyZ[slot] + 1.5f);
}

void easyEnd(int slot, int c) {
  // Ten explosions, at counts 1 to 91, come before the final one at 120.
  if (c % 10 == 1 && c <= 91) {
    g.sndExplosion5 = 1;
    const float dy = randScaled(500.0f) * 0.01f;
    const float dx = randScaled(200.0f) * 0.01f;
    spawnEffect(EffectKind::MeshExplosion, 0.5f, g.enemyX[slot] - 1.0f + dx,
                g.enemyY[slot] + 1.0f - dy, g.enemyZ[slot] + 1.5f);
  }
  if (c == 120) bossDeathClear(slot, 3.9f);
}

void attackStep(int slot) {
  const int mode = g.enemyAttackMode[slot];
  if (mode == 7) {
    const int d = g.difficulty;
    slowDownRule(g.liveBulletCount >= (5 - d) * 50, 45);
  }
  // The mode was read before this call, so a pattern that starts its successor still finishes its
  // own frame, and the new one begins on the next.
  const int c = ++g.enemyAttackCounter[slot];
  switch (mode) {
    case 1: pattern1(slot, c); break;
    case 2: pattern2(slot, c); break;
    case 3: pattern3(slot, c); break;
    case 4: pattern4(slot, c); break;
    case 5: pattern5(slot, c); break;
    case 6: pattern6(slot, c); break;
    case 7: pattern7(slot, c); break;
    case 8: pattern8(slot, c); break;
    case 9: pattern9(slot, c); break;
    case kPhase2Start: phase2Start(slot, c); break;
    case kFlyOffEnd: flyOffEnd(slot, c); break;
    case kEasyEnd: easyEnd(slot, c); break;
    default: break;
  }
}

}  // namespace

void runBoss4Body(int slot) {
  if (!isEnemySlot(slot)) return;
  // Taken before the shot tests, so the display shows the hit points from before this frame's
  // damage.
  g.bossHpDisplay = g.enemyHp[slot];
  // Phases come first, so a mode set by schedule already moves and attacks in the same frame.
  phaseStep(slot);
  moveStep(slot);
  attackStep(slot);
  drawEnemy(slot, g.meshBoss4, EnemyLook{}, Boss4::Scale, Boss4::Scale, Boss4::Scale);
}
