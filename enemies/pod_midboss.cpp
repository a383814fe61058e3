// The pod carrier (mid-boss 118, stage 3) with its two pods (-118) and its core
// turret (-1181): the parts fire the body's pattern cycle; a pod's death
// speeds up the survivor and the core.
#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// Runs a boss made of four slots: a body, two pods and a core. The body spawns the parts on its
// first frame, keeps their indices, and gives each part its own index in return. It also keeps the
// clock: its pattern cycle sets the parts' attack modes, and the parts count and fire for
// themselves. The parts take their place from the body on each frame. A dead pod shows as type 0
// through the body's links, and the remaining parts answer with faster fire.
constexpr float kPodBossScale = 4.5f;
constexpr int kPodBossHp = 70000;
constexpr int kPodBossPoints = 60000;
constexpr float kPodBossRadius = 1.5f;
constexpr int kPodBossTimeOut = 6000;
// Has no case in the move switch, so the dying body stays where it is. The kill test accepts modes
// up to 3, so this value also keeps the kill from being paid twice while health stays at or below
// zero.
constexpr int kPodBossDyingMove = 4;

constexpr float kPodScale = 2.0f;
constexpr int kPodHp = 35000;
constexpr int kPodPoints = 25130;
constexpr float kPodRadius = 1.0f;
constexpr float kPodOffset = 3.3f;

constexpr float kCoreScale = 0.5f;
constexpr float kCoreLift = 0.7f;

constexpr float kPodBossBound = 12.0f;

void freeSlot(int slot) {
  if (isEnemySlot(slot)) g.enemyType[slot] = 0;
}

bool outsideField(int slot, float bound) {
  const float x = g.enemyX[slot];
  const float y = g.enemyY[slot];
  return x <= -bound || x >= bound || y <= -bound || y >= bound;
}

// A part drawn on the pod carrier: part factors, then the body's frame.
platform::Matrix onBody(int body, const platform::Matrix& partFactors) {
  return partFactors * slotRotation(body) *
         matTranslation(g.enemyX[body], g.enemyY[body], g.enemyZ[body]);
}

// One cycle lasts 650 frames: the parts get their modes on frame 1, stop on 500 and rest for 150.
// The three picks are independent, so the pods may fire different patterns. A draw of 1.4 gives
// 2.4, cut to mode 2.
void podBossPatternCycle(int slot) {
  const int a = g.enemyAttackCounter[slot];
  const int core = g.enemyParamI7[slot];
  const int pod1 = g.enemyParamI8[slot];
  const int pod0 = g.enemyParamI9[slot];
  if (a == 1) {
    // A draw of 32767 gives a mode without fire: reproduced, it only idles.
    const float podPick1 = randScaled(2.0f);
    startPartAttack(pod1, ftol(1.0f + podPick1));
    const float podPick0 = randScaled(2.0f);
    startPartAttack(pod0, ftol(1.0f + podPick0));
    const float corePick = randScaled(3.0f);
    startPartAttack(core, ftol(1.0f + corePick));
  }
  if (a == 500) {
    startPartAttack(pod1, 0);
    startPartAttack(pod0, 0);
    startPartAttack(core, 0);
  }
  if (a == 650) {
    // Zero, not one: the caller adds one before the next call, which then sees frame 1 and draws
    // new modes.
    g.enemyAttackCounter[slot] = 0;
    g.enemyAttackMode[slot] = 1;
  }
}

void podBossDeathSequence(int slot) {
  const int a = g.enemyAttackCounter[slot];
  const float x = g.enemyX[slot];
  const float y = g.enemyY[slot];
  const float z = g.enemyZ[slot];
  // Ten blasts, on frames 1, 11 and so on to 91, scattered within 1 unit of the centre in x and
  // from 1 above to 4 below it in y.
  if (a <= 91 && a % 10 == 1) {
    const float r1 = randScaled(500.0f) * 0.01f;
    const float r2 = randScaled(200.0f) * 0.01f;
    spawnEffect(EffectKind::MeshExplosion, 0.5f, x - 1.0f + r2, y + 1.0f - r1, z + 1.5f);
    g.sndExplosion3 = 1;
  }
  if (a == 120) {
    // The parts last until now so that they are still drawn during the blasts. Their indices are
    // read from the body, and all four slots go in the same frame.
    freeSlot(g.enemyParamI7[slot]);
    freeSlot(g.enemyParamI8[slot]);
    freeSlot(g.enemyParamI9[slot]);
    spawnEffect(EffectKind::DeathRing, 0.0f, x, y, z);
    spawnEffect(EffectKind::Explosion, 3.5f, x, y, z);
    g.sndExplosion4 = 1;
    g.enemyType[slot] = 0;
  }
}

}  // namespace

void runPodMidBoss(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;

  if (t == 1) {
    firstFrameAtRest(slot, kPodBossHp);
    const int pod0 = spawnEnemy(EnemyType::PodMidBossPod, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[slot] = pod0;
    const int pod1 = spawnEnemy(EnemyType::PodMidBossPod, 0.0f, 0.0f, 0.0f);
    g.enemyParamI8[slot] = pod1;
    // I0 tells the pods apart and picks the side they sit on: 0 at -3.3, 1 at 3.3. I1 leads back
    // to the body for the pods and the core alike.
    g.enemyParamI0[pod0] = 0;
    g.enemyParamI0[pod1] = 1;
    g.enemyParamI1[pod0] = slot;
    g.enemyParamI1[pod1] = slot;
    const int core = spawnEnemy(EnemyType::PodMidBossCore, 0.0f, 0.0f, 0.0f);
    g.enemyParamI7[slot] = core;
    g.enemyParamI1[core] = slot;
  }
  // Read after the spawn block, so that the indices are already the new ones on frame 1.
  const int core = g.enemyParamI7[slot];
  const int pod1 = g.enemyParamI8[slot];
  const int pod0 = g.enemyParamI9[slot];
  // The fight opens here. The attack switch below runs in this same frame and raises the counter
  // to 1, so the first patterns are drawn at once. The core is not made hittable and runs no shot
  // tests; it goes when the body goes.
  if (t == 150) {
    g.enemyHittable[slot] = 1;
    setPartHittable(pod0, 1);
    setPartHittable(pod1, 1);
    g.enemyMoveCounter[slot] = 0;
    g.enemyMoveMode[slot] = 2;
    g.enemyAttackCounter[slot] = 0;
    g.enemyAttackMode[slot] = 1;
  }
  // A body killed in the last frames before its time-out keeps its death
  // sequence: the time-out would start it over and pay the kill again.
  if (t == kPodBossTimeOut && g.enemyMoveMode[slot] != kPodBossDyingMove) {
    // The body's own mode has to be cleared too, or the cycle would hand the parts new attacks.
    // Move 3 then flies the body off along its heading until the bound check frees all four slots.
    g.enemyAttackMode[slot] = 0;
    if (isEnemySlot(pod0)) g.enemyAttackMode[pod0] = 0;
    if (isEnemySlot(pod1)) g.enemyAttackMode[pod1] = 0;
    if (isEnemySlot(core)) g.enemyAttackMode[core] = 0;
    g.enemyHittable[slot] = 0;
    setPartHittable(pod0, 0);
    setPartHittable(pod1, 0);
    g.enemyMoveCounter[slot] = 0;
    g.enemyMoveMode[slot] = 3;
  }

  // A second circle one unit ahead along the heading stretches the target, which reaches 1.5
  // behind the centre and 2.5 in front.
  const HitCircle ahead{g.enemyX[slot] + headingX(g.enemyRotZ[slot], 1.0f),
                        g.enemyY[slot] + headingY(g.enemyRotZ[slot], 1.0f), kPodBossRadius};
  enemyShotTests(slot, kPodBossRadius, &ahead, 1);

  if (g.enemyMoveMode[slot] <= 3 && t >= 10 && g.enemyHp[slot] <= 0) {
    bossKillBonus(slot, kPodBossPoints, true, BulletClear::Wipe);
    g.enemyMoveMode[slot] = kPodBossDyingMove;
    g.killCount += 1;
    // Mode 100 replaces the pattern cycle with the death sequence. With the counter at 0, its
    // frame 1 comes in the switch below, in this same frame.
    g.enemyAttackMode[slot] = 100;
    g.enemyAttackCounter[slot] = 0;
    for (int part : {core, pod0, pod1}) {
      startPartAttack(part, 0);
      setPartHittable(part, 0);
    }
    g.enemyHittable[slot] = 0;
  }
  g.killMultiplier = 1;

  // The entry starts at x = -12, which already counts as outside because the edges are included.
  // The check therefore waits until frame 50.
  if (t >= 50 && outsideField(slot, kPodBossBound)) {
    freeSlot(core);
    freeSlot(pod1);
    freeSlot(pod0);
    g.enemyType[slot] = 0;
    g.enemyHittable[slot] = 0;
  }

  float* x = &g.enemyX[slot];
  float* y = &g.enemyY[slot];
  switch (g.enemyMoveMode[slot]) {
    case 1: {
      const int c = ++g.enemyMoveCounter[slot];
      if (c == 1) {
        *x = -12.0f;
        *y = 5.0f;
        g.enemyZ[slot] = 0.0f;
        g.enemyRotZ[slot] = 180.0f;
        g.enemyRotY[slot] = -60.0f;
      }
      // Thirty frames, 91 to 120, of 2 degrees each bring the tilt from -60 to 0 just as the entry
      // ends. In the same 120 frames the body covers 12 units at 0.1 a frame.
      if (c >= 91) g.enemyRotY[slot] += 2.0f;
      if (c == 120) g.enemyMoveMode[slot] = 0;
      moveByHeading(270.0f, 0.1f, x, y);
      break;
    }
    case 2:
      swaySideways(slot, 600, 150, 450, 0.02f);
      break;
    case 3:
      ++g.enemyMoveCounter[slot];
      moveByHeading(g.enemyRotZ[slot], 0.2f, x, y);
      break;
    default:
      break;
  }

  switch (g.enemyAttackMode[slot]) {
    case 1:
      ++g.enemyAttackCounter[slot];
      podBossPatternCycle(slot);
      break;
    case 100:
      ++g.enemyAttackCounter[slot];
      podBossDeathSequence(slot);
      break;
    default:
      break;
  }

  EnemyLook look;
  look.blinkStartHp = kPodBossHp;
  drawEnemy(slot, g.meshEnemy18, look, kPodBossScale, kPodBossScale, kPodBossScale);
}

void runPodMidBossPod(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const int body = g.enemyParamI1[slot];
  if (!isEnemySlot(body)) {
    g.enemyType[slot] = 0;
    return;
  }
  const float s = g.enemyParamI0[slot] == 0 ? -kPodOffset : kPodOffset;
  // Turns the side offset by the body's angles to get a world position, which the shot tests and
  // muzzles need. Drawing starts from the same s but goes through matrices, so a change to the
  // offset must reach both.
  rotateOffsetYZX(g.enemyX[body], g.enemyY[body], g.enemyZ[body], s, 0.0f, 0.0f,
                  g.enemyRotX[body], g.enemyRotY[body], g.enemyRotZ[body], &g.enemyX[slot],
                  &g.enemyY[slot], &g.enemyZ[slot]);
  // Once set, the flag stays set, even if the dead pod's slot were taken by another enemy. Frame 1
  // clears it afterwards, so nothing left over in the slot counts.
  if (enemyTypeAt(g.enemyParamI9[body]) == 0 || enemyTypeAt(g.enemyParamI8[body]) == 0)
    g.enemyParamI2[slot] = 1;
  if (t == 1) {
    g.enemyHp[slot] = kPodHp;
    g.enemyAttackMode[slot] = 0;
    resetRotations(slot);
    g.enemyParamI2[slot] = 0;
  }

  enemyShotTests(slot, kPodRadius);

  const float x = g.enemyX[slot];
  const float y = g.enemyY[slot];
  const float z = g.enemyZ[slot];
  // Needs no waiting time, since frame 1 has set the health above. A pod has no death sequence:
  // its slot is freed at once, and with the mode at 0 it fires nothing more on its way through the
  // rest of the routine.
  if (g.enemyHp[slot] <= 0) {
    bulletClearAll();
    spawnKillMark(slot);
    // Read before the reset below. A multiplier of 2 and a score factor of 1.5 make the pod worth
    // 2 * 1.5 * 25130 = 75390.
    const float multiplier = static_cast<float>(g.killMultiplier);
    const float gained = multiplier * g.scoreFactor * static_cast<float>(kPodPoints);
    addScore(ftol(gained));
    spawnEffect(EffectKind::MeshExplosion, 2.0f, x, y, z);
    g.enemyAttackCounter[slot] = 0;
    g.enemyAttackMode[slot] = 0;
    g.sndExplosion3 = 1;
    g.enemyType[slot] = 0;
    g.enemyTimer[slot] = 0;
    g.enemyHittable[slot] = 0;
  }
  g.killMultiplier = 1;

  const int mode = g.enemyAttackMode[slot];
  if (mode == 1 || mode == 2) {
    const int a = ++g.enemyAttackCounter[slot];
    const int survivor = g.enemyParamI2[slot];
    const int d = g.difficulty;
    const float aim = headingTo(x, y, g.playerX, g.playerY);
    const float r = g.enemyRotZ[body];
    // The period falls from 90 to 55 frames once the other pod is gone. Seven pairs make a fan of
    // 14 pellets 9 degrees apart, from 58.5 on one side of the aim to 58.5 on the other, with no
    // pellet on the aim line itself.
    if (mode == 1 && everyFrames(a, 90 - 35 * survivor)) {
      g.enemyParamF9[slot] = aim;
      const float f9 = aim;
      const float speed = 0.055f + 0.01f * static_cast<float>(survivor + d);
      for (int i = 0; i < 7; ++i) {
        const float fi = static_cast<float>(i);
        spawnEnemyBulletOffset(x, y, z, r + 2.5f + 5.0f * fi, 0.5f, f9 - 4.5f - 9.0f * fi, speed,
                               BulletKind::Pellet);
        spawnEnemyBulletOffset(x, y, z, r - 2.5f - 5.0f * fi, 0.5f, f9 + 4.5f + 9.0f * fi, speed,
                               BulletKind::Pellet);
      }
    }
    // Bursts begin every 120 frames, or every 80 for a lone pod, with a row on each third frame
    // while the remainder is at most 30. At difficulty 0 a row has five bullets from x - 0.7 to x
    // + 0.7; each level above adds one on the positive side.
    const int burstPeriod = 40 * (3 - survivor);
    if (mode == 2 && burstPeriod != 0 && a % burstPeriod <= 30 && a % 3 == 0) {
      g.enemyParamF9[slot] = aim;
      const float speed = 0.12f + 0.05f * static_cast<float>(survivor) + 0.02f * static_cast<float>(d);
      for (int i = 0; i <= d + 4; ++i) {
        const float bx = x - 0.7f + 0.35f * static_cast<float>(i);
        spawnEnemyBulletOffset(bx, y, z, r, 0.5f, aim, speed, BulletKind::SpinningBullet);
      }
    }
  }

  // Both pods share one mesh, so the second is turned half round to face outward the other way.
  const float sideTurn = g.enemyParamI0[slot] == 1 ? 180.0f : 0.0f;
  const platform::Matrix own = uprightMatrix * matScaling(kPodScale, kPodScale, kPodScale) *
                               matRotZ(g.enemyRotZ[slot]) *
                               matRotY(g.enemyRotY[slot] + sideTurn) * matRotX(g.enemyRotX[slot]) *
                               matTranslation(s, 0.0f, 0.0f);
  setWorldTransform(onBody(body, own));
  EnemyLook look;
  look.blinkStartHp = kPodHp;
  drawEnemyModel(slot, g.meshEnemy18Part1, look);
}

namespace {

void coreFan(float x, float y, float z, float base, float speed, int kind, int count, float step,
             float first) {
  // The first offset is relative to base, so a count of 5 with step 15 and first -30 gives -30,
  // -15, 0, 15 and 30 around it.
  for (int i = 0; i < count; ++i)
    spawnEnemyBulletOffset(x, y, z, 0.0f, 0.0f, base + first + step * static_cast<float>(i),
                           speed, kind);
}

void coreBigPair(float x, float y, float z, float aim, bool shifted) {
  // Unshifted, the pairs lie 0, 10 and so on to 60 degrees off the aim; shifted, they lie 5 to 65
  // degrees off. The shifted volley thus fills the gaps of the other and leaves the aim line open.
  // Outer bullets are faster, from 0.07 up to 0.13.
  const float shift = shifted ? 5.0f : 0.0f;
  for (int i = 0; i < 7; ++i) {
    const float fi = static_cast<float>(i);
    const float speed = 0.07f + 0.01f * fi;
    spawnEnemyBulletOffset(x, y, z, 0.0f, 0.0f, aim + shift + 10.0f * fi, speed,
                           BulletKind::BigBullet);
    spawnEnemyBulletOffset(x, y, z, 0.0f, 0.0f, aim - shift - 10.0f * fi, speed,
                           BulletKind::BigBullet);
  }
}

void coreTwinVolleys(int slot, int a, int period, float x, float y, float z, float aim) {
  if (everyFrames(a, period)) {
    g.enemyParamF9[slot] = aim;
    coreBigPair(x, y, z, aim, false);
  }
  // The shifted volley is set half a period after the plain one: with a period of 60, the two
  // alternate 30 frames apart.
  if (everyFrames(a, period, period / 2)) {
    g.enemyParamF9[slot] = aim;
    coreBigPair(x, y, z, aim, true);
  }
}

}  // namespace

void runPodMidBossCore(int slot) {
  const int t = ++g.enemyTimer[slot];
  g.enemyBombImmune[slot] = 0;
  const int body = g.enemyParamI1[slot];
  if (!isEnemySlot(body)) {
    g.enemyType[slot] = 0;
    return;
  }
  // Each pod has a flag of its own here, so that k counts the losses from 0 to 2. As in the pods,
  // a flag stays set once raised, and frame 1 clears both.
  if (enemyTypeAt(g.enemyParamI9[body]) == 0) g.enemyParamI2[slot] = 1;
  if (enemyTypeAt(g.enemyParamI8[body]) == 0) g.enemyParamI3[slot] = 1;
  if (t == 1) {
    g.enemyParamI2[slot] = 0;
    g.enemyParamI3[slot] = 0;
    g.enemyAttackMode[slot] = 0;
    resetRotations(slot);
  }
  const int k = g.enemyParamI2[slot] + g.enemyParamI3[slot];

  const int mode = g.enemyAttackMode[slot];
  if (mode >= 1 && mode <= 6) {
    const int a = ++g.enemyAttackCounter[slot];
    const int d = g.difficulty;
    // Shots start from the body's position, as this routine gives the core slot none of its own.
    const float x = g.enemyX[body];
    const float y = g.enemyY[body];
    const float z = g.enemyZ[body];
    const float aim = headingTo(x, y, g.playerX, g.playerY);
    float& f9 = g.enemyParamF9[slot];
    if (mode <= 3) {
      g.enemyRotZ[slot] += 80.0f;
      // With both pods gone, modes 1 to 3 become 4 to 6. The switch below uses the copy read
      // earlier, so the old pattern still runs on this frame and the harder one starts on the
      // next, with the counter carried on.
      if (k >= 2) g.enemyAttackMode[slot] = mode + 3;
    } else {
      g.enemyRotZ[slot] += 130.0f;
    }
    switch (mode) {
      case 1:
        // At difficulty 0 the period is 16 frames, 11 with one pod lost. At difficulty 2 it is 0
        // or less, so the mode then depends on how everyFrames treats such a period. The fan's
        // centre falls within 60 degrees of the aim.
        if (everyFrames(a, 8 * (2 - d) - 5 * k)) {
          const float spread = randScaled(120.0f);
          f9 = aim + 60.0f - spread;
          coreFan(x, y, z, f9, 0.09f, BulletKind::MediumBullet, 5, 15.0f, -30.0f);
        }
        break;
      case 2:
        if (everyFrames(a, 20 * (3 - d) - 15 * k)) {
          const float spread = randScaled(120.0f);
          f9 = aim + 60.0f - spread;
          // 24 directions 15 degrees apart close a full ring, with three bullets in each at 0.07,
          // 0.075 and 0.08 that draw apart as they fly.
          for (int j = 0; j < 24; ++j)
            for (int m = 0; m < 3; ++m)
              spawnEnemyBulletOffset(x, y, z, 0.0f, 0.0f, f9 + 15.0f * static_cast<float>(j),
                                     0.07f + 0.005f * static_cast<float>(m),
                                     BulletKind::LargeBullet);
        }
        break;
      case 3:
        coreTwinVolleys(slot, a, 20 * (4 - k - d), x, y, z, aim);
        break;
      case 4: {
        // One volley on each even frame, plus a second when the difficulty period also falls due.
        // At difficulty 2 that period is 4, so every other volley frame fires two fans, each with
        // its own random centre.
        const int volleys = (a % 2 == 0 ? 1 : 0) + (d >= 0 && everyFrames(a, 2 * (4 - d)) ? 1 : 0);
        for (int v = 0; v < volleys; ++v) {
          const float spread = randScaled(140.0f);
          f9 = aim + 70.0f - spread;
          coreFan(x, y, z, f9, 0.13f, BulletKind::MediumBullet, 5, 15.0f, -30.0f);
        }
        break;
      }
      case 5:
        if (everyFrames(a, 4 - d)) {
          // Adds to the stored angle instead of aiming, so the 12 arms turn 8 degrees per volley
          // into a spiral. It carries on from whatever angle the last pattern left in F9.
          f9 += 8.0f;
          for (int j = 0; j < 12; ++j)
            for (int m = 0; m < 2; ++m)
              spawnEnemyBulletOffset(x, y, z, 0.0f, 0.0f, f9 + 30.0f * static_cast<float>(j),
                                     0.1f + 0.004f * static_cast<float>(m),
                                     BulletKind::LargeBullet);
        }
        break;
      case 6:
        coreTwinVolleys(slot, a, 10 * (3 - d), x, y, z, aim);
        if (d >= 0 && a % 20 == 0) {
          f9 = aim;
          spawnEnemyBulletOffset(x, y, z, 0.0f, 0.0f, aim, 0.15f, BulletKind::SpinningBullet);
        }
        break;
      default:
        break;
    }
  }

  const platform::Matrix own = uprightMatrix * matScaling(kCoreScale, kCoreScale, kCoreScale) *
                               matRotZ(g.enemyRotZ[slot]) * matRotY(g.enemyRotY[slot]) *
                               matRotX(g.enemyRotX[slot]) * matTranslation(0.0f, 0.0f, kCoreLift);
  setWorldTransform(onBody(body, own));
  // The body's slot is passed along with the core's because the core takes no hits of its own.
  drawOnFlashOf(slot, body, g.meshTurret[6], false);
}
