// Boss 3 body: the entrance and sweep of phase 1 that only relays patterns to
// the wing guns, the beam of phase 2, the nose-swinging sprays of phase 3 and
// the long dying sequence that frees only its own slots.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

namespace Boss3 {
constexpr int Hp = 250000;
constexpr float Scale = 4.0f;
constexpr float HitRadius = 1.5f;
constexpr float SecondCircleDistance = 2.0f;
constexpr float MuzzleDistance = 4.2f;
constexpr float BeamSpeed = 0.6f;
// The hp at or below which each phase ends, indexed by phase - 1. From 250000, phase 1 takes
// 100000 damage, phase 2 another 100000 and phase 3 the last 50000.
constexpr int HpLimit[3] = {150000, 50000, 0};
// Counted in steps of the body, not in seconds, so a lowered frame rate stretches a phase in real
// time. Reaching the limit ends a phase just as reaching its hp limit does.
constexpr int TimeLimit[3] = {13600, 17500, 15000};
constexpr int Points[3] = {10500, 15200, 71200};
constexpr int DyingFrames = 240;
constexpr float HomeX = 0.0f, HomeY = 7.0f;
}  // namespace Boss3

// Attack modes of the body.
constexpr int kBeamSweep = 6;
// Phase 2 loops through modes 6, 50, 7, 51, one of 8 to 10, then 11 and back to 6. With mode 8 as
// the pick, one loop takes 1150 + 100 + 1250 + 100 + 1300 + 1350 = 5250 frames.
constexpr int kTrackingBeam = 7;
constexpr int kTrackingBeamLast = 11;
constexpr int kSprayPattern = 20;
constexpr int kShellPattern = 21;
constexpr int kInterludeA = 50;
constexpr int kInterludeB = 51;
constexpr int kPhase2Start = 100;
constexpr int kPhase3Start = 101;
constexpr int kDying = 102;

float dF() { return static_cast<float>(g.difficulty); }
float aF() { return static_cast<float>(g.bossAnger); }

// Part links: I9/I8 wing guns, I7 rotor, I6/I5 side guns (sides 0, 1).
int wingGun(int slot, int side) { return side == 0 ? g.enemyParamI9[slot] : g.enemyParamI8[slot]; }
int sideGun(int slot, int side) { return side == 0 ? g.enemyParamI6[slot] : g.enemyParamI5[slot]; }
int rotor(int slot) { return g.enemyParamI7[slot]; }

void setSideGuns(int slot, int mode) {
  startPartAttack(sideGun(slot, 0), mode);
  startPartAttack(sideGun(slot, 1), mode);
}

// The rotor also counts its spin-up on enemyHitFlashCounter, so every state
// change starts that count again.
void setRotorState(int slot, int state) {
  const int r = rotor(slot);
  if (!isEnemySlot(r)) return;
  g.enemyParamI0[r] = state;
  g.enemyHitFlashCounter[r] = 0;
}

// Only ever lowers the target: a rate already below fps is left as it is, and setTargetFps is not
// called again on every crowded frame.
void slowTo(int fps) {
  if (g.targetFps > fps) setTargetFps(fps);
}

void backToFull() {
  if (g.targetFps < 60) setTargetFps(60);
}

// Runs on the first phase 1 step. The links stored here are what wingGun, sideGun and rotor read
// for the rest of the fight, so the parts must exist before any other step of the schedule.
void setUpFight(int slot) {
  g.bossPresent = 2;
  g.bossAnger = 0;
  g.enemyParamI9[slot] = spawnEnemy(EnemyType::Boss3WingGun, 0.0f, 0.0f, 0.0f);
  g.enemyParamI8[slot] = spawnEnemy(EnemyType::Boss3WingGun, 0.0f, 0.0f, 0.0f);
  // For the guns this field holds the side, 0 or 1, matching the side argument of wingGun and
  // sideGun. For the rotor the same field holds the state that setRotorState writes.
  g.enemyParamI0[g.enemyParamI9[slot]] = 0;
  g.enemyParamI0[g.enemyParamI8[slot]] = 1;
  g.enemyMoveMode[g.enemyParamI9[slot]] = 1;
  g.enemyMoveMode[g.enemyParamI8[slot]] = 1;
  g.enemyParamI7[slot] = spawnEnemy(EnemyType::Boss3Rotor, 0.0f, 0.0f, 0.0f);
  g.enemyParamI0[g.enemyParamI7[slot]] = 0;
  g.enemyParamI6[slot] = spawnEnemy(EnemyType::Boss3SideGun, 0.0f, 0.0f, 0.0f);
  g.enemyParamI5[slot] = spawnEnemy(EnemyType::Boss3SideGun, 0.0f, 0.0f, 0.0f);
  g.enemyParamI0[g.enemyParamI6[slot]] = 0;
  g.enemyParamI0[g.enemyParamI5[slot]] = 1;
  g.enemyHp[slot] = Boss3::Hp;
  g.bossHpMax = Boss3::Hp;
  startPartAttack(slot, 0);
  startPartMove(slot, 1);
  // The body cannot be hit during the entrance; the schedule opens it at frame 400, after the
  // entrance move has ended at its frame 350.
  g.enemyHittable[slot] = 0;
  // Every fight counts its first phase as one that began with the clock at
  // 0, whatever an earlier fight left in it.
  g.bossPhaseTimer = 1;
}

// Modes 1, 2, 3 and 5 alternate with pauses in mode 0. The body fires nothing itself: attackStep
// passes each mode on to the wing guns.
void phase1Schedule(int slot) {
  switch (g.enemyTimer[slot]) {
    case 1: setUpFight(slot); break;
    case 400:
      startPartMove(slot, 3);
      startPartAttack(slot, 0);
      g.enemyHittable[slot] = 1;
      for (int side = 0; side < 2; ++side) {
        const int w = wingGun(slot, side);
        setPartHittable(w, 1);
        if (isEnemySlot(w)) g.enemyMoveMode[w] = 0;
      }
      break;
    case 431: startPartAttack(slot, 1); break;
    case 1000: startPartAttack(slot, 0); break;
    case 1150: startPartAttack(slot, 2); break;
    case 1550: startPartAttack(slot, 0); break;
    case 1700: startPartAttack(slot, 3); break;
    case 2200: startPartAttack(slot, 0); break;
    case 2350: startPartAttack(slot, 5); break;
    case 3100: startPartAttack(slot, 0); break;
    case 3400:
      // Jumps back to just after the one-time setup at 400, so the loop repeats only the attacks:
      // the next step is 402 and attack 1 starts again at 431. Each pass adds one anger, up to 2.
      g.enemyTimer[slot] = 401;
      g.enemyAttackCounter[slot] = 0;
      if (g.bossAnger < 2) g.bossAnger += 1;
      break;
    default: break;
  }
  // A lost wing gun leaves its side gun spraying.
  for (int side = 0; side < 2; ++side)
    if (enemyTypeAt(wingGun(slot, side)) == 0) {
      // Written on every step without touching the attack counter, so the running pattern is not
      // restarted. When the phase ends, endPhase runs after this in the same step, and its mode 0
      // is the one that stays.
      const int s = sideGun(slot, side);
      if (isEnemySlot(s)) g.enemyAttackMode[s] = 3;
    }
}

void phase2Schedule(int slot) {
  const int t = g.enemyTimer[slot];
  if (t == 1) {
    startPartAttack(slot, kPhase2Start);
    g.enemyHittable[slot] = 0;
  }
  // The opening started at frame 1 hands over to mode 0 after 200 frames, which leaves a pause of
  // about 50 before the first sweep.
  if (t == 250) {
    startPartAttack(slot, kBeamSweep);
    g.enemyHittable[slot] = 1;
  }
}

void phase3Schedule(int slot) {
  const int t = g.enemyTimer[slot];
  if (t == 1) {
    startPartAttack(slot, kPhase3Start);
    g.enemyHittable[slot] = 0;
    // The tracking beam of phase 2 may have left the target at 50 when the phase was cut short,
    // and no attack of phase 3 sets it again.
    backToFull();
  }
  if (t == 200) {
    g.enemyHittable[slot] = 1;
    setPartHittable(rotor(slot), 1);
    setPartHittable(sideGun(slot, 0), 1);
    setPartHittable(sideGun(slot, 1), 1);
    setRotorState(slot, 4);
  }
  if (t == 250) startPartAttack(slot, kSprayPattern);
  // Anger goes up at frames 3000 and 6000 and then stays at 2 until the phase ends.
  if (t % 3000 == 0 && g.bossAnger < 2) g.bossAnger += 1;
}

// Tests each shot slot against two equal circles, one at the body's centre and one displaced by
// bossWorkF0 and bossWorkF1. The marks are cleared first so that they describe this frame alone.
void shotTests(int slot) {
  g.enemyHitMarkA[slot] = 0;
  g.enemyHitMarkB[slot] = 0;
  const float cx = g.enemyX[slot] + g.bossWorkF0;
  const float cy = g.enemyY[slot] + g.bossWorkF1;
  for (int i = 0; i < kShotSlots; ++i) {
    hitTestShotVsEnemy(i, slot, Boss3::HitRadius, g.shotHalfWidth[i]);
    hitTestShotVsEnemyAt(i, slot, cx, cy, Boss3::HitRadius, g.shotHalfWidth[i]);
  }
}

// Awards the phase and resets both timers, anger and attack. With enemyTimer at 0, the next step
// counts it to 1, which is the value the following phase's opening waits for. enemyHp is not
// refilled here, so a phase ended by time passes its undealt damage on to the next.
void endPhase(int slot, int phase) {
  bossKillBonus(slot, Boss3::Points[phase - 1], true, BulletClear::ClearAll);
  setSideGuns(slot, 0);
  g.enemyHittable[slot] = 0;
  if (phase == 1) {
    setPartHittable(wingGun(slot, 0), 0);
    setPartHittable(wingGun(slot, 1), 0);
  } else if (phase == 3) {
    g.bossPresent = 0;
    setPartHittable(rotor(slot), 0);
    setPartHittable(sideGun(slot, 0), 0);
    setPartHittable(sideGun(slot, 1), 0);
  }
  g.enemyPhase[slot] = phase + 1;
  g.enemyTimer[slot] = 0;
  g.bossPhaseTimer = 0;
  startPartAttack(slot, 0);
  g.bossAnger = 0;
}

// Phase 0 only arms the fight: it sets phase 1 with the timer at 0, and the next call counts to 1
// and reaches setUpFight. Phases 1 to 3 run their schedule, then the shot tests, then the end
// test, so damage dealt in this frame can end the phase in this frame.
void phaseStep(int slot) {
  const int phase = g.enemyPhase[slot];
  if (phase == 0) {
    g.enemyPhase[slot] = 1;
    g.enemyTimer[slot] = 0;
    return;
  }
  g.enemyTimer[slot] += 1;
  if (phase >= 1 && phase <= 3) {
    g.bossPhaseTimer += 1;
    if (phase == 1) {
      g.enemyBombImmune[slot] = 0;
      g.bossWorkF0 = headingX(g.enemyRotZ[slot], Boss3::SecondCircleDistance);
      g.bossWorkF1 = headingY(g.enemyRotZ[slot], Boss3::SecondCircleDistance);
      phase1Schedule(slot);
    } else if (phase == 2) {
      phase2Schedule(slot);
    } else {
      phase3Schedule(slot);
    }
    shotTests(slot);
    if (g.enemyHp[slot] <= Boss3::HpLimit[phase - 1] ||
        g.bossPhaseTimer >= Boss3::TimeLimit[phase - 1])
      endPhase(slot, phase);
    // Reset after endPhase, so the phase bonus is awarded before the multiplier goes back to 1.
    g.killMultiplier = 1;
  } else if (phase == 4 && g.enemyTimer[slot] == 1) {
    startPartAttack(slot, kDying);
    g.enemyHittable[slot] = 0;
  }
}

// An exact comparison without tolerance: the glides in moveStep end only if moveToward lands
// precisely on the home point.
bool atHome(int slot) { return g.enemyX[slot] == Boss3::HomeX && g.enemyY[slot] == Boss3::HomeY; }

void glideHome(int slot, float step) {
  moveToward(g.bossMoveHeading, step, Boss3::HomeX, Boss3::HomeY, &g.enemyX[slot], &g.enemyY[slot]);
}

// Modes outside 1 to 5 stand still and do not count. The set-up of a mode hangs on m == 1, so a
// mode has to be entered with its counter at 0; entering one by writing enemyMoveMode alone would
// skip its heading.
void moveStep(int slot) {
  const int mode = g.enemyMoveMode[slot];
  if (mode < 1 || mode > 5) return;
  const int m = ++g.enemyMoveCounter[slot];
  float& x = g.enemyX[slot];
  float& y = g.enemyY[slot];
  switch (mode) {
    case 1: {
      constexpr float startX = -20.0f, startY = -10.0f;
      if (m == 1) {
        x = startX;
        y = startY;
        g.enemyZ[slot] = -15.0f;
        g.bossMoveHeading = headingTo(startX, startY, Boss3::HomeX, Boss3::HomeY);
        g.enemyRotZ[slot] = g.bossMoveHeading;
        g.enemyRotX[slot] = 0.0f;
        g.enemyRotY[slot] = 0.0f;
      }
      // A step of 0.003 of the whole path arrives after about 334 frames, shortly before the move
      // ends at 350.
      glideHome(slot, 0.003f * distance2D(startX, startY, Boss3::HomeX, Boss3::HomeY));
      if (m >= 150) g.enemyRotZ[slot] = turnTowardHeading(180.0f, g.enemyRotZ[slot], 1.0f);
      if (m >= 250) {
        // From -15 in steps of 0.15, 93 steps reach -1.05 and the next one snaps to -1.1. Starting
        // at 250, that is done by frame 343, before the move ends.
        if (g.enemyZ[slot] < -1.1f)
          g.enemyZ[slot] += 0.15f;
        else
          g.enemyZ[slot] = -1.1f;
      }
      if (m == 350) startPartMove(slot, 0);
      break;
    }
    case 2:
    case 3:
      if (m == 1) g.bossMoveHeading = headingTo(x, y, Boss3::HomeX, Boss3::HomeY);
      glideHome(slot, 0.03f);
      // Mode 2 would come to rest at home, while mode 3 goes on to the drift of mode 4.
      if (atHome(slot)) startPartMove(slot, mode == 2 ? 0 : 4);
      break;
    case 4: {
      // Re-aims every 170 frames at a point 2 units beyond the player, seen from the body. At x =
      // 3 with the player at 1 the aim is x = -1, so the body crosses over the player instead of
      // stopping above.
      if (m % 170 == 1) {
        const float tx = x >= g.playerX ? g.playerX - 2.0f : g.playerX + 2.0f;
        g.bossMoveHeading = headingTo(x, y, tx, Boss3::HomeY);
      }
      const float edge = x >= 0.0f ? 7.0f : -7.0f;
      moveToward(g.bossMoveHeading, 0.02f, edge, Boss3::HomeY, &x, &y);
      // Past the side limit the body glides home in mode 3, which then starts this drift again.
      if (x >= 7.0f || x <= -7.0f) startPartMove(slot, 3);
      break;
    }
    case 5:
      if (m == 1) {
        g.bossMoveHeading = headingTo(x, y, Boss3::HomeX, Boss3::HomeY);
        // Saving the starting distance makes the glide take about 100 frames however far away the
        // body is. Already at home, the step is 0 and the move ends at once.
        g.bossMoveDistance = distance2D(x, y, Boss3::HomeX, Boss3::HomeY);
      }
      glideHome(slot, g.bossMoveDistance * 0.01f);
      if (atHome(slot)) startPartMove(slot, 0);
      break;
    default: break;
  }
}

void beamBall(int slot) {
  spawnEnemyBulletAhead(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], Boss3::MuzzleDistance,
                        g.enemyRotZ[slot], Boss3::BeamSpeed, BulletKind::BeamBall);
}

// Draws the z, y and x offsets in separate statements, which fixes the order in which random
// numbers are used; inside the call the order would be unspecified. The offsets run from 2 down to
// -1 in z and down to -2 in y and x.
void chargeParticle(int slot) {
  const float oz = 2.0f - randScaled(30.0f) * 0.1f;
  const float oy = 2.0f - randScaled(40.0f) * 0.1f;
  const float ox = 2.0f - randScaled(40.0f) * 0.1f;
  const float h = g.enemyRotZ[slot];
  spawnEffectFull(EffectKind::ChargeParticle, 0.0f, ox, oy, oz, 0.0f, 0.0f,
                  g.enemyX[slot] + headingX(h, Boss3::MuzzleDistance),
                  g.enemyY[slot] + headingY(h, Boss3::MuzzleDistance), g.enemyZ[slot], 0.5f,
                  15.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

void turnToward(int slot, float target, float step) {
  g.enemyRotZ[slot] = turnTowardHeading(target, g.enemyRotZ[slot], step);
}

void turnToPlayer(int slot, float step) {
  g.enemyRotZ[slot] =
      turnTowardPoint(g.enemyX[slot], g.enemyY[slot], g.enemyRotZ[slot], g.playerX, g.playerY, step);
}

// Turns to 180, charges, then swings the beam to one side, across and back while beamWidth grows
// and finally shrinks. The frame windows share their end frames, so on a frame such as 450 both
// turns are applied.
void beamSweep(int slot, int c) {
  const float d = dF();
  backToFull();
  if (c == 1) {
    g.beamWidth = 1.0f;
    startPartMove(slot, 5);
    // Keeps the starting angle to 180, so that a hundredth of it per frame brings the nose round
    // in about 100 frames from any heading.
    g.bossWorkF2 = angleDifference(g.enemyRotZ[slot], 180.0f);
  }
  if (c == 100) {
    setSideGuns(slot, 13);
    g.sndCharge = 1;
    setRotorState(slot, 2);
  }
  if (c >= 100 && c <= 150 && c % 2 == 0) chargeParticle(slot);
  if (c >= 150 && c % 4 == 0) beamBall(slot);
  // At difficulty 0 the width grows by 0.015 from 1.0 to about 2.5 in some 100 frames. The
  // shrinking from frame 1050 takes 0.025 for about 100 frames, which brings it back to nearly 0.
  if (c >= 250 && c <= 500 && g.beamWidth <= d + 2.5f) g.beamWidth += 0.015f + 0.005f * d;
  // A hundredth of the swing per frame. At difficulty 0 this is 0.25: 100 frames go from 180 to
  // 205, 200 frames to 155, 200 back to 205, and the last 100 end near 180.
  const float swing = (25.0f + 5.0f * d) * 0.01f;
  if (c >= 1 && c <= 350) turnToward(slot, 180.0f, g.bossWorkF2 * 0.01f);
  if (c >= 350 && c <= 450) turnToward(slot, 205.0f + 5.0f * d, swing);
  if (c >= 450 && c <= 650) turnToward(slot, 155.0f - 5.0f * d, swing);
  if (c >= 650 && c <= 850) turnToward(slot, 205.0f + 5.0f * d, swing);
  if (c >= 850 && c <= 950) turnToward(slot, 155.0f - 5.0f * d, swing);
  if (c >= 1050) g.beamWidth -= 0.025f + 0.01f * d;
  if (c == 1150) {
    startPartAttack(slot, kInterludeA);
    // The first sweep ends well before frame 3000, so it never raises anger; later sweeps do, up
    // to 2.
    if (g.bossAnger < 2 && g.enemyTimer[slot] >= 3000) g.bossAnger += 1;
  }
}

// 6 + int(rnd(7)): 6 to 12, and 13 on rand15 32767.
int sideGunShowcasePick() { return 6 + ftol(randScaled(7.0f)); }

// Repeats a cycle of 400 frames: drift and quick turning up to 100, charge from 150, fire from 200
// to 399. The heading is held from 101 to 249, so the first 50 frames of fire go straight before
// the slow tracking begins. Ending at 1250 leaves three full volleys.
void trackingBeam(int slot, int c) {
  const int mode = g.enemyAttackMode[slot];
  const float d = dF();
  // The crowding limit drops with difficulty: 200 live bullets at difficulty 0, 120 at difficulty
  // 2.
  if (g.liveBulletCount >= (5 - g.difficulty) * 40)
    slowTo(50);
  else
    backToFull();
  if (c == 1) {
    startPartMove(slot, 4);
    g.beamWidth = 2.0f + 0.5f * d;
    const int s0 = sideGun(slot, 0), s1 = sideGun(slot, 1);
    if (isEnemySlot(s0)) g.enemyAttackCounter[s0] = 0;
    if (isEnemySlot(s1)) g.enemyAttackCounter[s1] = 0;
    // Side 1 draws before side 0, and both draw even when a gun's link is invalid, so the number
    // and order of random draws do not depend on which guns are left.
    const int pick1 = sideGunShowcasePick();
    if (isEnemySlot(s1)) g.enemyAttackMode[s1] = pick1;
    const int pick0 = sideGunShowcasePick();
    if (isEnemySlot(s0)) g.enemyAttackMode[s0] = pick0;
  }
  if (mode == kTrackingBeam && c == 1250) {
    startPartAttack(slot, kInterludeB);
    backToFull();
  }
  if (mode == kTrackingBeamLast) {
    if (c == 1250) setSideGuns(slot, 0);
    if (c == 1350) startPartAttack(slot, kBeamSweep);
  }
  const int r = c % 400;
  if (r == 1) {
    startPartMove(slot, 4);
    setRotorState(slot, 1);
  }
  if (r == 100) startPartMove(slot, 0);
  if (r == 150) {
    g.sndCharge = 1;
    setRotorState(slot, 3);
  }
  if (r >= 150 && r <= 200 && c % 2 == 0) chargeParticle(slot);
  if (r >= 200 && c % 4 == 0) beamBall(slot);
  // At difficulty 2 and anger 2 the step is 0.12 + 0.06 + 0.03 = 0.21, still under half of the 0.5
  // used between volleys.
  if (r >= 250) turnToPlayer(slot, 0.12f + 0.03f * d + 0.015f * aF());
  if (r <= 100) turnToPlayer(slot, 0.5f);
}

struct Showcase {
  int mode, sideGunAttack;
  float beamWidth, beamWidthPerDifficulty;
  int clearAt, endAt;
};
// Indexed by mode - 8, so the rows must stay in mode order. Mode 9 reads the second row: side gun
// attack 15, width 2.0 at any difficulty, guns stopped at 900 and the attack over at 1200, after
// 300 quiet frames.
constexpr Showcase kShowcases[] = {
    {8, 14, 2.0f, 0.5f, 1000, 1300},
    {9, 15, 2.0f, 0.0f, 900, 1200},
    {10, 16, 2.0f, 0.0f, 1000, 1300},
};

void showcase(int slot, int c, const Showcase& s) {
  turnToward(slot, 180.0f, 0.2f);
  if (c == 1) {
    startPartMove(slot, 4);
    setSideGuns(slot, s.sideGunAttack);
    g.beamWidth = s.beamWidth + s.beamWidthPerDifficulty * dF();
  }
  if (c == s.clearAt) setSideGuns(slot, 0);
  if (c == s.endAt) {
    startPartAttack(slot, kTrackingBeamLast);
    backToFull();
  }
}

void interlude(int slot, int c, bool second) {
  if (c == 1) {
    setRotorState(slot, 1);
    setSideGuns(slot, 0);
  }
  if (c == 100) {
    if (!second) {
      startPartAttack(slot, kTrackingBeam);
    } else {
      // 8 to 10, and 11 on rand15 32767.
      const int pick = 8 + ftol(randScaled(3.0f));
      // The rare 11 is a valid mode too: it is kTrackingBeamLast, so that roll skips the showcase
      // and goes straight to the last tracking beam.
      startPartAttack(slot, pick);
    }
  }
}

// The darts a lost side gun leaves on its side.
void lostSideDarts(int slot, int c, bool extras) {
  const float x = g.enemyX[slot], y = g.enemyY[slot], z = g.enemyZ[slot];
  const float h = g.enemyRotZ[slot];
  // On each fifth frame anger adds to the single dart, so at anger 2 a lost side throws 3 on that
  // frame.
  const int extra = extras && c % 5 == 0 ? g.bossAnger : 0;
  if (enemyTypeAt(sideGun(slot, 0)) == 0)
    for (int k = 0; k < 1 + extra; ++k) {
      // The random half circle runs from h to h + 180 and is centred on the side where the dart
      // starts, h + 90. Side 1 mirrors this from h - 180 to h.
      const float heading = h + randScaled(180.0f);
      spawnEnemyBulletOffset(x, y, z, h + 90.0f, 1.5f, heading, 0.03f, 9);
    }
  if (enemyTypeAt(sideGun(slot, 1)) == 0)
    for (int k = 0; k < 1 + extra; ++k) {
      const float heading = h - randScaled(180.0f);
      spawnEnemyBulletOffset(x, y, z, h + 270.0f, 1.5f, heading, 0.03f, 9);
    }
}

void sprayPattern(int slot, int c) {
  if (c == 1) {
    setSideGuns(slot, 1);
    startPartMove(slot, 4);
  }
  if (c == 700) setSideGuns(slot, 0);
  if (c == 1000) startPartAttack(slot, kShellPattern);
  // The two headings are 180 degrees apart, and 2 degrees per frame for 90 frames covers exactly
  // that, so the nose arrives as the target switches.
  turnToward(slot, c % 180 < 90 ? 90.0f : 270.0f, 2.0f);
  const float x = g.enemyX[slot], y = g.enemyY[slot], z = g.enemyZ[slot];
  const float h = g.enemyRotZ[slot];
  if (c <= 700) {
    const float speed = 0.03f + randScaled(20.0f) * 0.001f;
    const float heading = h + 50.0f - randScaled(100.0f);
    spawnEnemyBulletOffset(x, y, z, h, 4.6f, heading, speed, 5);
    if (c % 6 == 0) {
      // At difficulty 2 and anger 1, each sixth frame adds 4 bullets at the fixed speed 0.06,
      // ahead of the regular ones at 0.03 to 0.05.
      const int more = g.difficulty + g.bossAnger + 1;
      for (int k = 0; k < more; ++k) {
        const float extraHeading = h + 50.0f - randScaled(100.0f);
        spawnEnemyBulletOffset(x, y, z, h, 4.6f, extraHeading, 0.06f, 5);
      }
    }
  }
  // Runs outside the frame 700 limit, so a lost side gun keeps darts coming through the pause
  // until 1000.
  lostSideDarts(slot, c, true);
}

void shellPattern(int slot, int c) {
  if (c == 1) {
    setSideGuns(slot, 2);
    startPartMove(slot, 4);
  }
  if (c == 700) setSideGuns(slot, 0);
  if (c == 1000) startPartAttack(slot, kSprayPattern);
  turnToPlayer(slot, 1.0f);
  const float a = aF(), d = dF();
  const float h = g.enemyRotZ[slot];
  // The interval shrinks with anger from 100 to 90 to 80 frames. The shell's 6.5f divisor is the
  // same number, so at anger 2 it becomes 6.5 / 80 = 0.08125; change the two together.
  if (c <= 700 && everyFrames(c, (10 - g.bossAnger) * 10, 1))
    spawnLinkedBullet(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], 0.0f, 0.0f, 0.0f,
                      3.0f + 0.15f * (a + 2.0f * d), 120.0f - 10.0f * a, 3.0f, 0.0f, 0.0f, 0.0f,
                      0.0f, h, 6.5f / (100.0f - 10.0f * a), h, Boss3::MuzzleDistance,
                      BulletKind::TargetShell);
  lostSideDarts(slot, c, false);
}

// A blast position around the body: the y offset is drawn before the x offset.
void blastAround(int slot, int kind, float scale, float xBase, float xSpan, float zOffset) {
  const float dy = randScaled(500.0f) * 0.01f;
  const float dx = randScaled(xSpan) * 0.01f;
  spawnEffect(kind, scale, g.enemyX[slot] + xBase + dx, g.enemyY[slot] + 1.0f - dy,
              g.enemyZ[slot] + zOffset);
}

void phase2Start(int slot, int c) {
  // From the -1.1 of phase 1, 19 steps of 0.06 reach 0.04, and the next one snaps to exactly 0.
  if (g.enemyZ[slot] < 0.0f)
    g.enemyZ[slot] += 0.06f;
  else
    g.enemyZ[slot] = 0.0f;
  if (c % 2 == 0) {
    g.sndExplosion2 = 1;
    blastAround(slot, EffectKind::Explosion, 0.5f, -1.5f, 300.0f, 1.5f);
  }
  if (c % 6 == 0) g.sndExplosion2 = 1;
  // Removes the wing guns that are still alive, since phase 2 fights without them. A gun already
  // at type 0 is skipped and gets no second explosion.
  if (c == 150)
    for (int side = 0; side < 2; ++side) {
      const int w = wingGun(slot, side);
      if (!isEnemySlot(w) || g.enemyType[w] < 1) continue;
      g.sndExplosion5 = 1;
      spawnEffect(EffectKind::MeshExplosion, 2.0f, g.enemyX[w], g.enemyY[w], g.enemyZ[w]);
      g.enemyType[w] = 0;
    }
  if (c == 200) startPartAttack(slot, 0);
}

void phase3Start(int slot, int c) {
  if (c % 20 == 0) {
    g.sndExplosion5 = 1;
    blastAround(slot, EffectKind::MeshExplosion, 2.0f, -2.0f, 400.0f, 0.0f);
  }
  if (c == 160) startPartAttack(slot, 0);
}

// Blasts come every 14 frames, with larger ones on even frames after 200. At 240 it hands the mode
// clock to the stage clear and frees the rotor, both side guns and, last, the body whose slot the
// links are read from.
void dying(int slot, int c) {
  if (c % 14 == 0) {
    g.sndExplosion3 = 1;
    blastAround(slot, EffectKind::MeshExplosion, 0.5f, -1.5f, 300.0f, 1.5f);
  }
  if (c > 200 && c % 2 == 0) {
    g.sndExplosion5 = 1;
    blastAround(slot, EffectKind::MeshExplosion, 1.5f, -1.5f, 300.0f, 1.5f);
  }
  if (c >= Boss3::DyingFrames) {
    g.modeClock = StageClearClock;
    for (int part : {rotor(slot), sideGun(slot, 0), sideGun(slot, 1)})
      if (isEnemySlot(part)) g.enemyType[part] = 0;
    g.enemyType[slot] = 0;
  }
}

// Counts before dispatching, so a new attack sees c == 1 first. One started by phaseStep begins in
// the same frame, while one started from inside an attack begins in the next, because mode was
// read before the switch.
void attackStep(int slot) {
  const int mode = g.enemyAttackMode[slot];
  const int c = ++g.enemyAttackCounter[slot];
  switch (mode) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      // Also on the frame a phase ends, which stops the wing guns there.
      if (c == 1) {
        startPartAttack(wingGun(slot, 0), mode);
        startPartAttack(wingGun(slot, 1), mode);
      }
      break;
    case kBeamSweep: beamSweep(slot, c); break;
    case kTrackingBeam:
    case kTrackingBeamLast: trackingBeam(slot, c); break;
    case 8:
    case 9:
    case 10: showcase(slot, c, kShowcases[mode - 8]); break;
    case kSprayPattern: sprayPattern(slot, c); break;
    case kShellPattern: shellPattern(slot, c); break;
    case kInterludeA: interlude(slot, c, false); break;
    case kInterludeB: interlude(slot, c, true); break;
    case kPhase2Start: phase2Start(slot, c); break;
    case kPhase3Start: phase3Start(slot, c); break;
    case kDying: dying(slot, c); break;
    default: break;
  }
}

}  // namespace

// The order matters: the phase step may start a move or an attack that the next two steps pick up
// at once, and attacks fire from the position already moved this frame. The displayed hp is read
// first, so it shows the value before this frame's shot tests.
void runBoss3Body(int slot) {
  if (!isEnemySlot(slot)) return;
  g.bossHpDisplay = g.enemyHp[slot];
  phaseStep(slot);
  moveStep(slot);
  attackStep(slot);
  drawEnemy(slot, g.meshBoss3, EnemyLook{}, Boss3::Scale, Boss3::Scale, Boss3::Scale);
}
