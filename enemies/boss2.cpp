// Boss 2 body: the entrance glide, the phase-1 patterns that only command the
// turrets, the transformation into arms, the phase-2 fire with its specials,
// and the death.
#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

namespace Boss2 {
// Handed to startBossBody when the fight is set up. Phase 1 ends once health is at 70000 or less,
// so winning it by damage takes 120000 points.
constexpr int Hp = 190000;
constexpr float ScaleX = 6.0f, ScaleY = 6.0f, ScaleZ = 8.0f;
constexpr float BoxHalfWidth = 1.8f, BoxHalfHeight = 2.5f;
constexpr float Phase2Radius = 2.0f;
constexpr int Phase1HpLimit = 70000, Phase1TimeLimit = 20000, Phase1Points = 10000;
constexpr int Phase2TimeLimit = 15500, Phase2Points = 60000;
// Values of the body's timer in phase 1. The first one also swaps the entrance move for the sway,
// so it must stay beyond the 330 move frames the entrance needs.
constexpr int HittableFrame = 380, FirstPatternFrame = 430;
constexpr int Phase2HittableFrame = 250;
constexpr int AngerPeriod = 3000, AngerMax = 3;
constexpr int DeathFrames = 120;
}  // namespace Boss2

// Attack modes of the body.
constexpr int kTransform = 100;
constexpr int kDying = 101;

// I5..I9: the centre gun, both TurretB, both TurretA.
void setGuns(int slot, int mode) {
  startPartAttack(g.enemyParamI5[slot], mode);
  startPartAttack(g.enemyParamI6[slot], mode);
  startPartAttack(g.enemyParamI7[slot], mode);
  startPartAttack(g.enemyParamI8[slot], mode);
  startPartAttack(g.enemyParamI9[slot], mode);
}

// A destroyed turret writes 0 into its own type, so the sum is 0 when both slots are empty.
// Patterns 2 and 4 use this to skip ahead when no TurretA is left to play them.
bool bothTurretAGone(int slot) {
  return enemyTypeAt(g.enemyParamI9[slot]) + enemyTypeAt(g.enemyParamI8[slot]) == 0;
}

// Gives each paired part a side in its I0: the parts in I9, I7 and I2 get side 0, those in I8, I6
// and I1 side 1. The parts mirror their offset by that value, so two parts of a pair with the same
// side would sit on one spot.
void setUpFight(int slot) {
  g.enemyParamI9[slot] = spawnEnemy(EnemyType::Boss2TurretA, 0.0f, 0.0f, 0.0f);
  g.enemyParamI8[slot] = spawnEnemy(EnemyType::Boss2TurretA, 0.0f, 0.0f, 0.0f);
  g.enemyParamI7[slot] = spawnEnemy(EnemyType::Boss2TurretB, 0.0f, 0.0f, 0.0f);
  g.enemyParamI6[slot] = spawnEnemy(EnemyType::Boss2TurretB, 0.0f, 0.0f, 0.0f);
  g.enemyParamI5[slot] = spawnEnemy(EnemyType::Boss2CenterGun, 0.0f, 0.0f, 0.0f);
  g.enemyParamI2[slot] = spawnEnemy(EnemyType::Boss2Fin, 0.0f, 0.0f, 0.0f);
  g.enemyParamI1[slot] = spawnEnemy(EnemyType::Boss2Fin, 0.0f, 0.0f, 0.0f);
  // Spawns return 0..39, so these links are always in the table.
  g.enemyParamI0[g.enemyParamI9[slot]] = 0;
  g.enemyParamI0[g.enemyParamI7[slot]] = 0;
  g.enemyParamI0[g.enemyParamI2[slot]] = 0;
  g.enemyParamI0[g.enemyParamI8[slot]] = 1;
  g.enemyParamI0[g.enemyParamI6[slot]] = 1;
  g.enemyParamI0[g.enemyParamI1[slot]] = 1;
  resetRotations(slot, 180.0f);
  startBossBody(slot, Boss2::Hp);
  // Every fight counts its first phase as one that began with the clock at
  // 0, whatever an earlier fight left in it.
  g.bossPhaseTimer = 1;
}

void phase1(int slot) {
  const int t = g.enemyTimer[slot];
  // phaseStep zeroes the timer in phase 0 and adds 1 before each call, so 1 is the first frame
  // here. The spawns must come before the code below that reads I5 to I9.
  if (t == 1) setUpFight(slot);
  // The turrets open up together with the body. The centre gun is left out because its own step
  // runs no shot tests.
  if (t == Boss2::HittableFrame) {
    startPartMove(slot, 2);
    g.enemyHittable[slot] = 1;
    for (int part : {g.enemyParamI6[slot], g.enemyParamI7[slot], g.enemyParamI8[slot],
                     g.enemyParamI9[slot]})
      setPartHittable(part, 1);
  }
  if (t == Boss2::FirstPatternFrame) startPartAttack(slot, 1);

  // Cleared ahead of the shot loop so that no mark from the frame before carries over into this
  // one.
  g.enemyHitMarkA[slot] = 0;
  g.enemyHitMarkB[slot] = 0;
  for (int i = 0; i < kShotSlots; ++i)
    hitTestShotVsEnemyBox(i, slot, Boss2::BoxHalfWidth, Boss2::BoxHalfHeight, g.shotHalfWidth[i],
                          g.shotHalfHeight[i]);

  // Kept in a variable because the bonus call also needs to know whether damage or the clock ended
  // the phase. If both happen on one frame, it counts as damage.
  const bool byHp = g.enemyHp[slot] <= Boss2::Phase1HpLimit;
  if (byHp || g.bossPhaseTimer >= Boss2::Phase1TimeLimit) {
    bossKillBonus(slot, Boss2::Phase1Points, byHp, BulletClear::Wipe);
    // The body and its guns are silenced before the phase changes, so no phase-1 pattern runs on
    // into the transformation. Anger restarts at 0 and climbs by the clock in phase 2.
    startPartAttack(slot, 0);
    setGuns(slot, 0);
    for (int part : {g.enemyParamI5[slot], g.enemyParamI6[slot], g.enemyParamI7[slot],
                     g.enemyParamI8[slot], g.enemyParamI9[slot]})
      setPartHittable(part, 0);
    enterBossPhase(slot, 2);
    g.bossAnger = 0;
  }
}

void phase2(int slot) {
  const int t = g.enemyTimer[slot];
  // The body takes no hits until frame 250. By then the parts have been swapped (attack frame 119)
  // and move 3 has ended (move frame 200), so mode -5 starts from a settled body.
  if (t == 1) {
    startPartAttack(slot, kTransform);
    g.enemyHittable[slot] = 0;
    startPartMove(slot, 3);
  }
  if (t == Boss2::Phase2HittableFrame) {
    startPartAttack(slot, -5);
    g.enemyHittable[slot] = 1;
  }
  // Adds one at frames 3000, 6000 and 9000 when starting from 0; after that the cap holds it at 3.
  if (t % Boss2::AngerPeriod == 0 && g.bossAnger < Boss2::AngerMax) g.bossAnger += 1;

  g.enemyHitMarkA[slot] = 0;
  g.enemyHitMarkB[slot] = 0;
  for (int i = 0; i < kShotSlots; ++i)
    hitTestShotVsEnemy(i, slot, Boss2::Phase2Radius, g.shotHalfWidth[i]);

  const bool byHp = g.enemyHp[slot] <= 0;
  if (byHp || g.bossPhaseTimer >= Boss2::Phase2TimeLimit) {
    bossKillBonus(slot, Boss2::Phase2Points, byHp, BulletClear::ClearAll);
    // A Vortex is an effect rather than a bullet, so it is removed by kind here and cannot outlive
    // the phase that spawned it.
    for (int e = 0; e < kEffectSlots; ++e)
      if (g.effectKind[e] == EffectKind::Vortex) g.effectKind[e] = 0;
    startPartAttack(slot, 0);
    enterBossPhase(slot, 3);
  }
}

void phaseStep(int slot) {
  // Read once, so a phase change made inside phase1 or phase2 reaches this dispatch on the next
  // frame. Phase 0 lasts a single frame and only prepares the timer.
  const int phase = g.enemyPhase[slot];
  if (phase == 0) {
    g.enemyPhase[slot] = 1;
    g.enemyTimer[slot] = 0;
    return;
  }
  g.enemyTimer[slot] += 1;
  g.bossPhaseTimer += 1;
  if (phase == 1 || phase == 2) {
    g.enemyBombImmune[slot] = 0;
    if (phase == 1)
      phase1(slot);
    else
      phase2(slot);
    g.killMultiplier = 1;
  } else if (phase == 3 && g.enemyTimer[slot] == 1) {
    // The death mode is written directly below, so the counter has to be zeroed by hand for dying
    // to begin at 1. The gun's link is checked because it is used as an index.
    g.enemyAttackCounter[slot] = 0;
    g.enemyHittable[slot] = 0;
    const int gun = g.enemyParamI5[slot];
    if (isEnemySlot(gun)) g.enemyAttackMode[gun] = 0;
    g.enemyAttackMode[slot] = kDying;
  }
}

// A glide set up on its first frame: start point in F9/F8, heading in F7.
void startGlide(int slot, float tx, float ty) {
  g.enemyParamF9[slot] = g.enemyX[slot];
  g.enemyParamF8[slot] = g.enemyY[slot];
  g.enemyParamF7[slot] = headingTo(g.enemyX[slot], g.enemyY[slot], tx, ty);
}

// The step is a share of the whole distance from the stored start, not of what remains, so the
// speed is constant: a rate of 0.005 arrives in 200 frames, 0.01 in 100. startGlide must have run
// first.
void glide(int slot, float tx, float ty, float rate) {
  const float step = distance2D(g.enemyParamF9[slot], g.enemyParamF8[slot], tx, ty) * rate;
  moveToward(g.enemyParamF7[slot], step, tx, ty, &g.enemyX[slot], &g.enemyY[slot]);
}

// Frames 1 to 100 go one way, 101 to 300 the other, 301 to 500 back again. At 0.02 a frame that is
// 2 units out and then 4 units across, so the body swings evenly about its starting point.
void sway(int slot, float first, float second) {
  const int m = g.enemyMoveCounter[slot];
  float heading = first;
  if (m > 100) {
    const int k = m % 400;
    heading = (k > 100 && k <= 300) ? second : first;
  }
  moveByHeading(heading, 0.02f, &g.enemyX[slot], &g.enemyY[slot]);
}

void moveStep(int slot) {
  const int mode = g.enemyMoveMode[slot];
  switch (mode) {
    case 1: {
      const int m = ++g.enemyMoveCounter[slot];
      if (m == 1) {
        g.enemyX[slot] = -20.0f;
        g.enemyY[slot] = 20.0f;
        g.enemyZ[slot] = -16.0f;
        startGlide(slot, 0.0f, 2.0f);
        g.enemyRotZ[slot] = 180.0f;
        g.enemyRotY[slot] = -60.0f;
        g.enemyRotX[slot] = -60.0f;
      }
      // The gun is drawn relative to the body's turn, so copying the heading keeps it straight on
      // the body during the entrance.
      const int gun = g.enemyParamI5[slot];
      if (isEnemySlot(gun)) g.enemyRotZ[gun] = g.enemyRotZ[slot];
      // The glide covers its whole path in 200 frames, while z climbs from -16 to -1 (200 *
      // 0.075).
      if (m <= 200) {
        glide(slot, 0.0f, 2.0f, 0.005f);
        g.enemyZ[slot] += 0.075f;
      }
      // These 51 steps of 1.2 level the body out, taking both angles from -60 to 1.2.
      if (m >= 150 && m <= 200) {
        g.enemyRotY[slot] += 1.2f;
        g.enemyRotX[slot] += 1.2f;
      }
      // Frames 231 to 330 are 100 steps of 0.03, just the 3 units from y 2 up to y 5, so the move
      // ends on arrival.
      if (m >= 231) moveToward(0.0f, 0.03f, 0.0f, 5.0f, &g.enemyX[slot], &g.enemyY[slot]);
      if (m == 330) g.enemyMoveMode[slot] = 0;
      break;
    }
    case 2:
    case -2: {
      const int m = ++g.enemyMoveCounter[slot];
      (void)m;
      if (mode == 2)
        sway(slot, 90.0f, 270.0f);
      else
        sway(slot, 270.0f, 90.0f);
      break;
    }
    case 3:
    case 4:
    case -4: {
      const int m = ++g.enemyMoveCounter[slot];
      const float ty = mode == 3 ? 4.0f : 8.0f;
      if (m == 1) {
        startGlide(slot, 0.0f, ty);
        g.enemyRotZ[slot] = 180.0f;
      }
      if (m <= 100) glide(slot, 0.0f, ty, 0.01f);
      // The glide is over at frame 100 in these modes. Mode -4 stops there because it starts late,
      // after frame 140 of the opening attack, and has to finish before the special at 250.
      if (mode == -4 ? m == 100 : m == 200) g.enemyMoveMode[slot] = 0;
      break;
    }
    default:
      break;
  }
}

// ---- Phase-1 patterns --------------------------------------------------------

void phase1Pattern(int slot) {
  // The patterns hand over in the order 1, 2, 3, 4 and back to 1. With a TurretA alive one round
  // takes 900 + 1100 + 900 + 900 = 3800 frames, so pattern 1, begun at timer 430, returns at 4230
  // and raises the anger for the first time.
  const int mode = g.enemyAttackMode[slot];
  const int c = ++g.enemyAttackCounter[slot];
  switch (mode) {
    case 1:
      if (c == 1) {
        setGuns(slot, 1);
        if (g.bossAnger < 3 && g.enemyTimer[slot] > 2000) g.bossAnger += 1;
      }
      if (c == 700) setGuns(slot, 0);
      if (c == 900) startPartAttack(slot, 2);
      break;
    case 2: {
      if (c == 1) {
        startPartAttack(g.enemyParamI8[slot], 3);
        startPartAttack(g.enemyParamI9[slot], 3);
      }
      if (c == 900) setGuns(slot, 0);
      if (c == 1100) startPartAttack(slot, 3);
      const int gun = g.enemyParamI5[slot];
      // With either TurretA dead the centre gun joins in. Only the mode is written, so repeating
      // this every frame does not restart the gun's counter.
      if (enemyTypeAt(g.enemyParamI9[slot]) == 0 && isEnemySlot(gun)) g.enemyAttackMode[gun] = 5;
      if (enemyTypeAt(g.enemyParamI8[slot]) == 0 && isEnemySlot(gun)) g.enemyAttackMode[gun] = 5;
      // Tested after the two writes above, so that setGuns has the last word on the gun's mode.
      if (bothTurretAGone(slot)) {
        setGuns(slot, 0);
        startPartAttack(slot, 3);
      }
      break;
    }
    case 3:
      if (c == 1) {
        startPartAttack(g.enemyParamI5[slot], 3);
        startPartAttack(g.enemyParamI6[slot], 3);
        startPartAttack(g.enemyParamI7[slot], 3);
      }
      if (c == 701) {
        startPartAttack(g.enemyParamI5[slot], 0);
        startPartAttack(g.enemyParamI6[slot], 0);
        startPartAttack(g.enemyParamI7[slot], 0);
      }
      if (c == 900) startPartAttack(slot, 4);
      break;
    case 4:
      if (c == 1) setGuns(slot, 5);
      if (c == 701) setGuns(slot, 0);
      if (c == 900) startPartAttack(slot, 1);
      // With both TurretA dead, patterns 2 and 4 end on their first frame and the body alternates
      // between 1 and 3.
      if (bothTurretAGone(slot)) {
        setGuns(slot, 0);
        startPartAttack(slot, 1);
      }
      break;
    default:
      break;
  }
}

// ---- Transformation --------------------------------------------------------------

void transformation(int slot) {
  const int c = ++g.enemyAttackCounter[slot];
  // Surviving turrets are removed by type alone, so they pay no kill bonus. The old slots are
  // freed before the arms are spawned, and mode 0 then leaves the body idle until phase2 starts
  // the fire.
  if (c == 119) {
    for (int part : {g.enemyParamI6[slot], g.enemyParamI7[slot], g.enemyParamI8[slot],
                     g.enemyParamI9[slot]}) {
      if (enemyTypeAt(part) == 0) continue;
      g.enemyType[part] = 0;
      spawnEffect(EffectKind::MeshExplosion, 0.5f, g.enemyX[part], g.enemyY[part], g.enemyZ[part]);
    }
    for (int fin : {g.enemyParamI1[slot], g.enemyParamI2[slot]})
      if (isEnemySlot(fin)) g.enemyType[fin] = 0;
    g.sndExplosion5 = 1;
    g.enemyParamI4[slot] = spawnEnemy(EnemyType::Boss2Arm, 0.0f, 0.0f, 0.0f);
    g.enemyParamI3[slot] = spawnEnemy(EnemyType::Boss2Arm, 0.0f, 0.0f, 0.0f);
    g.enemyAttackMode[slot] = 0;
    g.enemyParamI0[g.enemyParamI4[slot]] = 0;
    g.enemyParamI0[g.enemyParamI3[slot]] = 1;
  }
  if (c % 10 == 0 && c <= 110) {
    g.sndExplosion2 = 1;
    const float x = g.enemyX[slot], y = g.enemyY[slot], z = g.enemyZ[slot];
    const float left = randScaled(260.0f) * 0.01f;
    spawnEffect(EffectKind::MeshExplosion, 0.5f, x - 1.5f, y + left, z + 1.0f);
    const float right = randScaled(260.0f) * 0.01f;
    spawnEffect(EffectKind::MeshExplosion, 0.5f, x + 1.5f, y + right, z + 1.0f);
  }
}

// ---- Phase-2 patterns -------------------------------------------------------------

int randomTwo() { return ftol(randScaled(2.0f)); }

// Arm modes 1 and 4 open, 2 and 5 close. The pose is drawn once per cycle, so the closing call
// picks the counterpart of the opening one. Zeroing the counter matters because the arm passes its
// mode to the hand on frame 1.
void setArms(int slot, int poseOneMode, int otherMode) {
  for (int arm : {g.enemyParamI4[slot], g.enemyParamI3[slot]}) {
    if (!isEnemySlot(arm)) continue;
    if (g.bossPose == 1)
      g.enemyMoveMode[arm] = poseOneMode;
    else if (g.bossPose == 0 || g.bossPose == 2)
      g.enemyMoveMode[arm] = otherMode;
    g.enemyMoveCounter[arm] = 0;
  }
}

void special(int v) {
  const int d = g.difficulty, a = g.bossAnger;
  switch (g.bossPose) {
    case 0:
      spawnEffect(EffectKind::Vortex, 0.0f, 0.0f, 3.0f, 0.0f);
      break;
    case 1:
      spawnLinkedBullet(0.0f, 3.0f, 0.0f, 100.0f, 2.0f + 0.25f * v, 0.25f + 0.1f * v,
                        500.0f + 20.0f * v, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f,
                        headingTo(0.0f, 3.0f, g.playerX, g.playerY), 0.02f + 0.004f * v, 0.0f,
                        0.0f, BulletKind::HomingOrb);
      break;
    case 2: {
      const int rings = d + a + 3;
      const int count = 5 * (v + 10);
      const int divisor = 2 * a + 8 * d + 49;
      for (int j = 0; j < rings; ++j) {
        g.bossMoveHeading = randScaled(360.0f);
        // The division is between whole numbers, so headings land on whole degrees: with
        // difficulty and anger at 0 the divisor is 49 and the first bullets sit at 0, 7, 14 and
        // 22. Each later ring is faster by 0.005 and has its own random start.
        for (int i = 0; i < count; ++i)
          spawnEnemyBullet(0.0f, 3.0f, 0.0f,
                           g.bossMoveHeading + static_cast<float>(360 * i / divisor),
                           0.02f + 0.005f * j, BulletKind::LargeBullet);
      }
      break;
    }
    default:
      break;
  }
}

// Each muzzle draws its own heading, up to 90 degrees to either side of the body's.
void spreadPair(int slot, float dx, float dy, float speed, int kind) {
  const float x = g.enemyX[slot], y = g.enemyY[slot];
  const float h1 = g.enemyRotZ[slot] - 90.0f + randScaled(180.0f);
  spawnEnemyBulletOffset(x - dx, y - dy, 0.0f, 0.0f, 0.0f, h1, speed, kind);
  const float h2 = g.enemyRotZ[slot] - 90.0f + randScaled(180.0f);
  spawnEnemyBulletOffset(x + dx, y - dy, 0.0f, 0.0f, 0.0f, h2, speed, kind);
}

// The heading is worked out from each muzzle rather than from the body, so both shots meet at the
// player.
void aimedPair(int slot, float dx, float dy, float speed, int kind) {
  const float y = g.enemyY[slot] - dy;
  for (float x : {g.enemyX[slot] - dx, g.enemyX[slot] + dx})
    spawnEnemyBulletOffset(x, y, 0.0f, 0.0f, 0.0f, headingTo(x, y, g.playerX, g.playerY), speed,
                           kind);
}

void phase2Pattern(int slot) {
  const int v = g.bossAnger + 2 * g.difficulty;
  const int c = ++g.enemyAttackCounter[slot];
  const int pattern = g.enemyAttackMode[slot];
  if (c == 1) {
    g.bossPose = ftol(randScaled(3.0f));
    setArms(slot, 1, 4);
    startPartAttack(g.enemyParamI5[slot], 6);
    for (int arm : {g.enemyParamI4[slot], g.enemyParamI3[slot]})
      if (isEnemySlot(arm)) startPartAttack(g.enemyParamI9[arm], 1);
    if (pattern != -5) startPartMove(slot, 4);
  }
  // The opening attack skips the climb at frame 1 and makes it here, with the shorter mode -4.
  if (c == 140 && pattern == -5) startPartMove(slot, -4);
  if (c == 250) {
    special(v);
    // randomTwo is meant to give 0 or 1, which turns into sway mode 2 or -2, and below into attack
    // 5 or 6.
    startPartMove(slot, 2 - 4 * randomTwo());
  }
  if (c == 251) setArms(slot, 2, 5);
  if (c == 800) {
    g.enemyAttackCounter[slot] = 0;
    g.enemyAttackMode[slot] = 5 + randomTwo();
  }

  // Read again because frame 800 may just have changed both. On that frame the counter is 0, and
  // the new attack's setup runs on the next frame, when it becomes 1.
  const int mode = g.enemyAttackMode[slot];
  const int n = g.enemyAttackCounter[slot];
  if ((mode == -5 && n >= 200) || mode == 5) {
    if (everyFrames(n, 25 - 3 * v)) spreadPair(slot, 1.5f, 2.5f, 0.08f + 0.01f * v, BulletKind::DartB);
    if (everyFrames(n, 20 - 3 * v)) spreadPair(slot, 2.5f, 4.0f, 0.05f + 0.01f * v, BulletKind::Needle);
  } else if (mode == 6) {
    // At v = 0 the period is 100 and pairs leave at remainders 0, 5, 10, 15 and 20, a burst of
    // five followed by a pause. Higher v shortens the period by 7 a point.
    const int period = 100 - 7 * v;
    if (period != 0 && n % period <= 20 && n % 5 == 0)
      aimedPair(slot, 1.5f, 2.5f, 0.11f + 0.01f * v, BulletKind::DartB);
    if (everyFrames(n, 25 - 3 * v)) aimedPair(slot, 2.5f, 4.0f, 0.09f + 0.01f * v, BulletKind::Needle);
  }
}

// ---- Death ---------------------------------------------------------------------------

void dying(int slot) {
  const int c = ++g.enemyAttackCounter[slot];
  // Ten explosions, at frames 1, 11 and so on up to 91, leaving a quiet gap before the clear at
  // 120.
  if (c % 10 == 1 && c <= 91) {
    const float s = randScaled(500.0f) * 0.01f;
    const float r = randScaled(200.0f) * 0.01f;
    spawnEffect(EffectKind::MeshExplosion, 0.5f, g.enemyX[slot] - 1.0f + r,
                g.enemyY[slot] + 1.0f - s, g.enemyZ[slot] + 1.5f);
    g.sndExplosion5 = 1;
  }
  if (c == Boss2::DeathFrames) bossDeathClear(slot);
}

void attackStep(int slot) {
  switch (g.enemyAttackMode[slot]) {
    case 1:
    case 2:
    case 3:
    case 4:
      phase1Pattern(slot);
      break;
    case kTransform:
      transformation(slot);
      break;
    case -5:
    case 5:
    case 6:
      phase2Pattern(slot);
      break;
    case kDying:
      dying(slot);
      break;
    default:
      break;
  }
}

}  // namespace

void runBoss2Body(int slot) {
  if (!isEnemySlot(slot)) return;
  // Taken before phaseStep, so the displayed health does not yet include hits from this frame.
  g.bossHpDisplay = g.enemyHp[slot];
  // Phases run first, so moves and attacks they start take effect in the same frame. A move
  // started by an attack waits for the next frame, because attacks run last.
  phaseStep(slot);
  moveStep(slot);
  attackStep(slot);
  drawEnemy(slot, g.meshBoss2, EnemyLook{}, Boss2::ScaleX, Boss2::ScaleY, Boss2::ScaleZ);
}
