// Boss 2's parts: the destroyable turrets, the centre gun, the fins, and the
// phase-2 arms with their hands and the orbs the hands launch.
#include "combat/combat.h"
#include "core/allocators.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// The parts find their body at this fixed slot instead of through a link, so the fight needs the
// body in slot 0. The I5 to I9 of this slot are part links, while the parts use the same fields of
// their own slots for other things.
constexpr int kBody = 0;

struct TurretValues {
  int hp;
  float radius;
  int points;
  float scale;
  float offsetX, offsetY, offsetZ;  // side 0; side 1 mirrors x
};
constexpr TurretValues kTurretA{21000, 1.2f, 25570, 1.5f, -3.5f, -2.0f, 0.1f};
constexpr TurretValues kTurretB{36000, 0.7f, 24570, 0.8f, -3.0f, 0.7f, 0.0f};

constexpr float kMuzzleA = 1.7f;
constexpr float kCenterMuzzle = 1.4f;

// Multiplied with the negated offset: for TurretA, side 0 gives x -3.5 and side 1 gives 3.5.
float sideSign(int slot) { return g.enemyParamI0[slot] == 1 ? 1.0f : -1.0f; }

// Turns an offset in the body's own space into a world position. Hit tests and muzzles use that
// position, so they follow the body's tilt and turn.
void placeOnBody(int slot, float ox, float oy, float oz) {
  rotateOffsetYZX(g.enemyX[kBody], g.enemyY[kBody], g.enemyZ[kBody], ox, oy, oz,
                  g.enemyRotX[kBody], g.enemyRotY[kBody], g.enemyRotZ[kBody], &g.enemyX[slot],
                  &g.enemyY[slot], &g.enemyZ[slot]);
}

// The drawing counterpart of placeOnBody: a part's matrix ends with this product, so the part's
// own offset is applied before the body's turn and position.
platform::Matrix bodyFrame() {
  return slotRotation(kBody) * matTranslation(g.enemyX[kBody], g.enemyY[kBody], g.enemyZ[kBody]);
}

void trackPlayer(int slot, float maxTurn) {
  g.enemyRotZ[slot] =
      turnTowardPoint(g.enemyX[slot], g.enemyY[slot], g.enemyRotZ[slot], g.playerX, g.playerY, maxTurn);
}

// The bullet starts muzzleDistance away from the part along muzzleHeading and flies along heading.
// Keeping the two apart lets a ring of muzzles fire parallel shots or fans.
void fire(int slot, float muzzleHeading, float muzzleDistance, float heading, float speed, int kind) {
  spawnEnemyBulletOffset(g.enemyX[slot], g.enemyY[slot], 0.0f, muzzleHeading, muzzleDistance, heading,
                         speed, kind);
}

// The flash rule of parts that flash with the body: the body's own draw ends
// the flash, so this slot's counter never resets the flag.
void drawWithBodyFlash(int slot, const MeshRecord& model) {
  // At values other than 0 and 100 the part is not drawn at all. The slot's own flag and counter
  // are put back after hitFlash, with the counter advanced by one per call.
  const int flash = g.enemyHitFlash[kBody];
  if (flash == 0) {
    renderMesh(model);
  } else if (flash == 100) {
    const int ownFlash = g.enemyHitFlash[slot];
    const int ownCounter = g.enemyHitFlashCounter[slot];
    hitFlash(slot, model, false);
    g.enemyHitFlash[slot] = ownFlash;
    g.enemyHitFlashCounter[slot] = ownCounter + 1;
  }
}

// ---- Turrets --------------------------------------------------------------------

void turretFrameStart(int slot, const TurretValues& t, int flagLinkA, int flagLinkB, int* flag) {
  g.enemyTimer[slot] += 1;
  g.enemyBombImmune[slot] = 0;
  const float s = sideSign(slot);
  // Placed before the shot tests below, so hits are checked where the turret is on this frame.
  placeOnBody(slot, -t.offsetX * s, t.offsetY, t.offsetZ);
  // One of the two links is this turret itself, which is not empty while it runs, so the test
  // means that the partner is gone, whichever side this is. After the first frame nothing clears
  // the flag, so it holds even if another enemy takes the slot.
  if (enemyTypeAt(flagLinkA) == 0 || enemyTypeAt(flagLinkB) == 0) *flag = 1;
  // Health has to be set before the tests below, or a value of 0 left in the slot would destroy
  // the turret at once.
  if (g.enemyTimer[slot] == 1) {
    g.enemyHp[slot] = t.hp;
    g.enemyAttackMode[slot] = 0;
    resetRotations(slot);
    *flag = 0;
  }
  enemyShotTests(slot, t.radius);
  if (g.enemyHp[slot] <= 0) {
    bossKillBonus(slot, t.points, true, BulletClear::ClearAll);
    g.sndExplosion5 = 1;
    spawnEffect(EffectKind::MeshExplosion, 2.0f, g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot]);
    // The caller still runs the attack and draw steps on this frame; mode 0 makes the attack do
    // nothing. The emptied type is what the partner, the gun and the body look at.
    g.enemyAttackCounter[slot] = 0;
    g.enemyAttackMode[slot] = 0;
    g.enemyType[slot] = 0;
    g.enemyTimer[slot] = 0;
    g.enemyHittable[slot] = 0;
  }
  g.killMultiplier = 1;
}

void drawTurret(int slot, const TurretValues& t, const MeshRecord& model, float ownRotZ) {
  const float s = sideSign(slot);
  const platform::Matrix world = uprightMatrix * matScaling(t.scale, t.scale, t.scale) *
                                 matRotZ(ownRotZ) * matRotY(20.0f * s) *
                                 matRotX(g.enemyRotX[slot]) *
                                 matTranslation(-t.offsetX * s, t.offsetY, t.offsetZ) * bodyFrame();
  setWorldTransform(world);
  EnemyLook look;
  look.blinkStartHp = t.hp;
  drawEnemyModel(slot, model, look);
}

void turretAVolley(int slot, int volley, float speed) {
  const float h = g.enemyRotZ[slot];
  const int d = g.difficulty;
  switch (volley) {
    case 1:
    // Each fan has 2d + 5 bullets 2.5 degrees apart, and the -2.5 * d term keeps it centred as it
    // widens. Volley 1 centres its five fans at -80, -40, 0, 40 and 80 degrees from the turret's
    // heading; volley 3 has six, from -100 to 100, which fall into the gaps of volley 1.
    case 3: {
      const int kMax = volley == 1 ? 4 : 5;
      const float muzzle0 = volley == 1 ? -30.0f : -37.5f;
      const float heading0 = volley == 1 ? -85.0f : -105.0f;
      for (int k = 0; k <= kMax; ++k)
        for (int n = 0; n <= 2 * d + 4; ++n)
          fire(slot, h + muzzle0 + 15.0f * k, kMuzzleA,
               h + heading0 - 2.5f * d + 40.0f * k + 2.5f * n, speed, BulletKind::LargeBullet);
      break;
    }
    case 2:
    // Volley 2 sends 21 bullets from -80 to 80 degrees, volley 4 sends 22 from -84 to 84. Both use
    // steps of 8, so one fills the gaps of the other.
    case 4: {
      const int qMax = volley == 2 ? 20 : 21;
      const float muzzle0 = volley == 2 ? -36.0f : -37.8f;
      const float heading0 = volley == 2 ? -80.0f : -84.0f;
      for (int q = 0; q <= qMax; ++q)
        fire(slot, h + muzzle0 + 3.6f * q, kMuzzleA, h + heading0 + 8.0f * q, speed,
             BulletKind::SpinningBullet);
      break;
    }
    default:
      break;
  }
}

void turretAAttack(int slot) {
  const int d = g.difficulty, a = g.bossAnger, v = a + 2 * d;
  const int lost = g.enemyParamI1[slot];
  const bool side1 = g.enemyParamI0[slot] == 1;
  switch (g.enemyAttackMode[slot]) {
    case 1: {
      const int c = ++g.enemyAttackCounter[slot];
      trackPlayer(slot, 2.0f);
      bool fires;
      if (side1) {
        fires = everyFrames(c, 150 - 50 * lost - 25 * a);
      } else {
        // Side 0 passes half its period as well, to take turns with side 1. With no anger and both
        // turrets alive the period is 150 on either side and the half is 75.
        const int p = 150 - 30 * lost - 25 * a;
        fires = everyFrames(c, p, ftol(static_cast<float>(p) * 0.5f));
      }
      if (!fires) break;
      const int jMax = lost ? d + 6 : d + 2;
      const float step = lost ? 7.5f : 15.0f;
      const float h = g.enemyRotZ[slot];
      // Muzzles spread to both sides but every needle keeps heading h, so they fly in parallel.
      // The outer ones are slightly slower, which bends the row into a wedge.
      for (int j = 0; j <= jMax; ++j) {
        const float speed = 0.09f + 0.03f * lost + 0.01f * a - 0.001f * j;
        fire(slot, h + step * j, kMuzzleA, h, speed, BulletKind::Needle);
        fire(slot, h - step * j, kMuzzleA, h, speed, BulletKind::Needle);
      }
      break;
    }
    case 3: {
      const int c = ++g.enemyAttackCounter[slot];
      // For 50 frames the turret only swings to its firing angle. Clearing both fields makes the
      // cycle below start at volley 1 and keeps anything from firing during the swing.
      if (c <= 50) {
        g.enemyRotZ[slot] = turnTowardHeading(side1 ? 225.0f : 135.0f, g.enemyRotZ[slot], 3.6f);
        g.enemyParamI8[slot] = 0;
        g.enemyParamI9[slot] = 0;
      } else if (a <= 1) {
        // I8 steps through volleys 1 to 4 and I9 holds the one due now. At v = 0 that is one every
        // 40 frames, or every 20 with the partner lost.
        if (everyFrames(c, (40 - 3 * v) / (lost + 1))) {
          g.enemyParamI8[slot] += 1;
          if (g.enemyParamI8[slot] == 5) g.enemyParamI8[slot] = 1;
          g.enemyParamI9[slot] = g.enemyParamI8[slot];
        }
      } else if (everyFrames(c, 5 * (9 - 2 * d - a))) {
        g.enemyParamI9[slot] = ftol(randScaled(4.0f) + 1.0f);
      }
      // A lone TurretA gives up the fixed angle and follows the player.
      if (enemyTypeAt(g.enemyParamI9[kBody]) == 0 || enemyTypeAt(g.enemyParamI8[kBody]) == 0)
        trackPlayer(slot, 2.0f);
      turretAVolley(slot, g.enemyParamI9[slot], 0.07f + 0.007f * (2 * d + a));
      // Cleared after use so that a volley goes out once; on the frames between, turretAVolley
      // gets 0 and does nothing.
      g.enemyParamI9[slot] = 0;
      break;
    }
    case 5: {
      const int c = ++g.enemyAttackCounter[slot];
      trackPlayer(slot, 2.0f);
      if (!everyFrames(c, 150 - 50 * lost - 15 * a - 30 * d)) break;
      const float h = g.enemyRotZ[slot];
      if (!lost) {
        // Seventeen columns with headings from -76 to 76 degrees, each made of five bullets of
        // falling speed that draw out into a line.
        for (int j = 0; j <= 16; ++j)
          for (int k = 0; k <= 4; ++k)
            fire(slot, h - 36.0f + 1.5f * j, kMuzzleA, h - 76.0f + 9.5f * j,
                 0.09f - k * (0.004f + 0.001f * d), BulletKind::LargeBullet);
      } else {
        for (int j = 0; j <= 22; ++j)
          for (int k = 0; k <= 4; ++k)
            fire(slot, h - 36.0f + 3.2f * j, kMuzzleA, h - 77.0f + 7.0f * j,
                 0.14f - k * (0.004f + 0.001f * d), BulletKind::LargeBullet);
        // These headings, 3.5, 10.5 and so on to either side, lie halfway between the 7-degree
        // columns above. At difficulty 0 their speeds are 0.146 and 0.114, one ahead of and one
        // behind the columns, which run from 0.14 down to 0.124.
        for (int j = 0; j <= 11; ++j)
          for (int n : {0, 4}) {
            const float speed = 0.146f - n * (0.008f + 0.001f * d);
            fire(slot, h + 1.8f + 3.2f * j, kMuzzleA, h + 3.5f + 7.0f * j, speed,
                 BulletKind::LargeBullet);
            fire(slot, h - 1.8f - 3.2f * j, kMuzzleA, h - 3.5f - 7.0f * j, speed,
                 BulletKind::LargeBullet);
          }
      }
      break;
    }
    default:
      break;
  }
}

void turretBAttack(int slot) {
  const int d = g.difficulty, a = g.bossAnger;
  const int lost = g.enemyParamI9[slot];
  const bool side1 = g.enemyParamI0[slot] == 1;
  const float sigma = side1 ? 1.0f : -1.0f;
  const float x = g.enemyX[slot], y = g.enemyY[slot];
  switch (g.enemyAttackMode[slot]) {
    case 1: {
      const int c = ++g.enemyAttackCounter[slot];
      if (side1)
        g.enemyRotZ[slot] += static_cast<float>(6 + 2 * d + a);
      else
        g.enemyRotZ[slot] -= static_cast<float>(6 - 2 * d - a);
      const int p = 12 - a - 2 * d;
      if (!everyFrames(c, p)) break;
      // The number of the volley within a 360-frame round. It adds 5 degrees per volley on top of
      // the turret's own spin, and sigma mirrors that addition for the other side.
      const int k = (c % 360) / p;
      const float base = g.enemyRotZ[slot] + sigma * 5.0f * k;
      if (lost) {
        spawnEnemyBullet(x, y, 0.0f, base + 0.0f, 0.05f, BulletKind::SmallBullet);
        spawnEnemyBullet(x, y, 0.0f, base + 120.0f, 0.06f, BulletKind::SmallBullet);
        spawnEnemyBullet(x, y, 0.0f, base + 240.0f, 0.07f, BulletKind::SmallBullet);
      } else {
        spawnEnemyBullet(x, y, 0.0f, base, 0.05f, BulletKind::SmallBullet);
        spawnEnemyBullet(x, y, 0.0f, base + 180.0f, 0.05f, BulletKind::SmallBullet);
      }
      break;
    }
    case 3: {
      const int c = ++g.enemyAttackCounter[slot];
      g.enemyRotZ[slot] += side1 ? 6.0f : -6.0f;
      const int p = 10 - 2 * a;
      if (!everyFrames(c, p)) break;
      const int n = d + 3 * lost + 3;
      // The headings come from the volley number and not from the turret's spin. With anger,
      // difficulty and losses at 0, frame 10 is volley 1 and gives 23, 39 and 55 degrees; frame 20
      // starts at 46.
      for (int i = 0; i < n; ++i)
        spawnEnemyBullet(x, y, 0.0f, sigma * static_cast<float>(16 * i + 23 * ((c % 360) / p)),
                         0.03f + 0.005f * (i + a), BulletKind::SpinningBullet);
      break;
    }
    case 5: {
      const int c = ++g.enemyAttackCounter[slot];
      const int r = 30 + 10 * lost + 5 * a;
      // With no anger and the partner alive r is 30, so the turret fires while the remainder is 0
      // to 60 and rests for the other 59 frames of each 120.
      if (c % 120 <= 2 * r) {
        g.enemyRotZ[slot] += sigma * 26.0f;
        if (c % 3 == 0) {
          // Counts the shots of a burst, moving the muzzle 30 degrees round the turret each time
          // while the aim stays on the player. The rest period sets it back to 0.
          g.enemyParamF9[slot] += 1.0f;
          fire(slot, sigma * 30.0f * g.enemyParamF9[slot], 0.5f, headingTo(x, y, g.playerX, g.playerY),
               0.13f + 0.05f * (lost + d), BulletKind::Needle);
        }
      } else {
        g.enemyParamF9[slot] = 0.0f;
      }
      break;
    }
    default:
      break;
  }
}

// ---- Centre gun ------------------------------------------------------------------

void centerAimedShot(int slot, int kind) {
  const float h = g.enemyRotZ[slot];
  // The same muzzle point that fire uses, computed here so that the aim is taken from where the
  // bullet appears.
  const float mx = g.enemyX[slot] + headingX(h, kCenterMuzzle);
  const float my = g.enemyY[slot] + headingY(h, kCenterMuzzle);
  fire(slot, h, kCenterMuzzle, headingTo(mx, my, g.playerX, g.playerY), 0.06f, kind);
}

void centerGunAttack(int slot) {
  const int d = g.difficulty, a = g.bossAnger, v = a + 2 * d;
  // Each flag means that both turrets of that pair are gone, unlike a turret's own flag, which
  // needs just one loss.
  const int aGone = g.enemyParamI9[slot], bGone = g.enemyParamI8[slot];
  switch (g.enemyAttackMode[slot]) {
    case 1: {
      const int c = ++g.enemyAttackCounter[slot];
      if (c < 50)
        g.enemyRotZ[slot] = turnTowardHeading(180.0f, g.enemyRotZ[slot], 3.6f);
      else if (aGone || bGone)
        trackPlayer(slot, 5.5f);
      const float h = g.enemyRotZ[slot];
      // At difficulty 0 the round is 125 frames: two streams for frames 0 to 100, then a pause.
      // They start 10 degrees to either side, cross near frame 9 and end 100 degrees out on the
      // opposite sides, getting faster as they go.
      const int q = c % (125 - 25 * d);
      const int every = 6 - 3 * bGone;
      if (q <= 100 && c % every == 0) {
        const float speed = 0.03f + (0.01f + 0.005f * d) * static_cast<float>(q / every);
        fire(slot, h, kCenterMuzzle, h + 10.0f + 10.0f * d - 1.1f * q, speed, BulletKind::BigBullet);
        fire(slot, h, kCenterMuzzle, h - 10.0f - 10.0f * d + 1.1f * q, speed, BulletKind::BigBullet);
        // A second, narrower pair of streams on a 50-frame round of its own, sweeping inwards from
        // 60 degrees on either side.
        if (bGone) {
          const int n = c % 50;
          const float speed2 = 0.03f + (0.01f + 0.005f * d) * static_cast<float>(n / 3);
          fire(slot, h, kCenterMuzzle, h + 60.0f - 2.2f * n, speed2, BulletKind::BigBullet);
          fire(slot, h, kCenterMuzzle, h - 60.0f + 2.2f * n, speed2, BulletKind::BigBullet);
        }
      }
      if (aGone && c % 30 == 0) centerAimedShot(slot, BulletKind::BigBullet);
      break;
    }
    case 3: {
      const int c = ++g.enemyAttackCounter[slot];
      // With TurretB alive, frames 0 to 50 of 150 only aim, and the rest fire; without them the
      // aiming part shrinks to frames 0 to 10 of 60.
      const int q = c % (150 - 90 * bGone);
      if (q <= 50 - 40 * bGone) {
        g.enemyParamF9[slot] = 0.0f;
        // Overwritten on each aiming frame, so the stream that follows goes for the player's
        // position at the end of aiming and not for the current one.
        g.enemyParamF7[slot] = g.playerX;
        g.enemyParamF6[slot] = g.playerY;
        trackPlayer(slot, 2.0f + 4.0f * bGone);
      } else {
        g.enemyParamF9[slot] += 1.0f + 1.5f * bGone;
        g.enemyRotZ[slot] = turnTowardPoint(g.enemyX[slot], g.enemyY[slot], g.enemyRotZ[slot],
                                            g.enemyParamF7[slot], g.enemyParamF6[slot],
                                            2.0f + 2.0f * bGone);
        const float w = 0.15f + 0.075f * d + 0.05f * bGone;
        const float f9 = g.enemyParamF9[slot];
        // Runs from 1 down to -1. The deviation grows with f9: at difficulty 0 with TurretB alive,
        // the last frame of a stream has f9 = 99, up to 14.85 degrees off course and a speed of
        // 0.2775.
        const float spread = 1.0f - randScaled(2.0f);
        fire(slot, g.enemyRotZ[slot], kCenterMuzzle, g.enemyRotZ[slot] + w * f9 * spread,
             0.03f + (0.0025f + 0.001f * d) * f9, BulletKind::LargeBullet);
      }
      if (bGone && c % 30 == 0) centerAimedShot(slot, BulletKind::LargeBullet);
      break;
    }
    case 5: {
      const int c = ++g.enemyAttackCounter[slot];
      trackPlayer(slot, 2.0f);
      if (everyFrames(c, 10 - 5 * bGone - 3 * d)) {
        const float heading = g.enemyRotZ[slot] - 20.0f + randScaled(40.0f);
        fire(slot, g.enemyRotZ[slot], kCenterMuzzle, heading, 0.08f + 0.03f * (bGone + aGone),
             BulletKind::SpinningBullet);
      }
      break;
    }
    case 6: {
      const int c = ++g.enemyAttackCounter[slot];
      trackPlayer(slot, 2.0f);
      if (everyFrames(c, 15 - 2 * v)) {
        const float heading = g.enemyRotZ[slot] - 40.0f + randScaled(80.0f);
        fire(slot, g.enemyRotZ[slot], kCenterMuzzle, heading, 0.06f + 0.008f * v,
             BulletKind::SpinningBullet);
      }
      break;
    }
    default:
      break;
  }
}

// ---- Arms and hands ------------------------------------------------------------------

void commandHand(int arm, int mode) {
  // The arm's I9 holds its hand's slot, set on the arm's first frame.
  startPartMove(g.enemyParamI9[arm], mode);
}

struct ArmSwing {
  int mode;
  float dx;             // rotX per frame
  float dz, dy;         // rotZ, rotY per frame while the second half runs
  bool secondHalf;      // from m = 100 (opening) or up to m = 100 (closing)
  int nextMode;         // own and hand mode at m = 200
};
// Rows come in pairs that undo each other. Opening with mode 1 takes rotX to -110 in 200 frames
// and rotZ to 25.25 in the 101 frames from 100 to 200; mode 3 then sets 25 exactly. Change a rate
// and the matching hold angles in runBoss2Arm must follow.
constexpr ArmSwing kArmSwings[] = {
    {1, -0.55f, 0.25f, -0.25f, true, 3},
    {2, 0.55f, -0.25f, 0.25f, false, 0},
    {4, -0.45f, 0.15f, -0.1f, true, 6},
    {5, 0.45f, -0.15f, 0.1f, false, 0},
};

// The opposite sign to sideSign. A link outside the table gives 1, so the hand can still be placed
// without reading a bad index.
float armSign(int arm) {
  return (isEnemySlot(arm) && g.enemyParamI0[arm] == 1) ? -1.0f : 1.0f;
}

}  // namespace

void runBoss2TurretA(int slot) {
  if (!isEnemySlot(slot)) return;
  turretFrameStart(slot, kTurretA, g.enemyParamI9[kBody], g.enemyParamI8[kBody],
                   &g.enemyParamI1[slot]);
  turretAAttack(slot);
  // bodyFrame adds the body's turn again, so it is taken off here; with the body at 180 and a
  // heading of 225 the turret is drawn at 45 within the body's frame.
  drawTurret(slot, kTurretA, g.meshTurret[0], g.enemyRotZ[slot] - g.enemyRotZ[kBody]);
}

void runBoss2TurretB(int slot) {
  if (!isEnemySlot(slot)) return;
  turretFrameStart(slot, kTurretB, g.enemyParamI7[kBody], g.enemyParamI6[kBody],
                   &g.enemyParamI9[slot]);
  turretBAttack(slot);
  drawTurret(slot, kTurretB, g.meshTurret[6], g.enemyRotZ[slot]);
}

void runBoss2CenterGun(int slot) {
  if (!isEnemySlot(slot)) return;
  g.enemyTimer[slot] += 1;
  g.enemyBombImmune[slot] = 0;
  // The gun sits 0.5 from the body's centre, opposite to the body's heading. The -0.5 in the
  // matrix below is the same offset in the body's own space.
  const float back = g.enemyRotZ[kBody] + 180.0f;
  g.enemyParamF0[slot] = headingX(back, 0.5f);
  g.enemyParamF1[slot] = headingY(back, 0.5f);
  g.enemyX[slot] = g.enemyX[kBody] + g.enemyParamF0[slot];
  g.enemyY[slot] = g.enemyY[kBody] + g.enemyParamF1[slot];
  if (g.enemyTimer[slot] == 1) {
    g.enemyAttackMode[slot] = 0;
    resetRotations(slot);
    g.enemyParamI6[slot] = g.enemyParamI7[slot] = g.enemyParamI8[slot] = g.enemyParamI9[slot] = 0;
  }
  // Set after the first-frame clearing and not cleared again, so each flag survives a later reuse
  // of the turret slots.
  if (enemyTypeAt(g.enemyParamI9[kBody]) == 0 && enemyTypeAt(g.enemyParamI8[kBody]) == 0)
    g.enemyParamI9[slot] = 1;
  if (enemyTypeAt(g.enemyParamI7[kBody]) == 0 && enemyTypeAt(g.enemyParamI6[kBody]) == 0)
    g.enemyParamI8[slot] = 1;
  centerGunAttack(slot);
  const platform::Matrix world =
      uprightMatrix * matScaling(1.3f, 1.3f, 1.3f) * matRotZ(g.enemyRotZ[slot] - g.enemyRotZ[kBody]) *
      matRotY(g.enemyRotY[slot]) * matRotX(g.enemyRotX[slot]) * matTranslation(0.0f, -0.5f, 1.0f) *
      bodyFrame();
  setWorldTransform(world);
  drawWithBodyFlash(slot, g.meshBoss2Part1);
}

void runBoss2Fin(int slot) {
  if (!isEnemySlot(slot)) return;
  g.enemyTimer[slot] += 1;
  g.enemyBombImmune[slot] = 0;
  if (g.enemyTimer[slot] == 1) g.enemyRotX[slot] = g.enemyRotY[slot] = g.enemyRotZ[slot] = 0.0f;
  const float offsetX = g.enemyParamI0[slot] == 1 ? -1.5f : 1.5f;
  // The mesh is one half of the fin, drawn twice with half a turn between. The flash helper
  // therefore runs twice a frame and advances the counter by two.
  for (float k : {0.0f, 180.0f}) {
    const platform::Matrix world = uprightMatrix * matScaling(1.0f, 2.0f, 1.7f) *
                                   matRotZ(k + g.enemyRotZ[slot]) * matRotY(g.enemyRotY[slot]) *
                                   matRotX(g.enemyRotX[slot]) *
                                   matTranslation(offsetX, -1.3f, -0.1f) * bodyFrame();
    setWorldTransform(world);
    drawWithBodyFlash(slot, g.meshCoverHalf);
  }
}

void runBoss2Arm(int slot) {
  if (!isEnemySlot(slot)) return;
  g.enemyTimer[slot] += 1;
  g.enemyBombImmune[slot] = 0;
  if (g.enemyTimer[slot] == 1) {
    // Arm and hand point at each other through I9. The hand's own first-frame setup leaves I9 and
    // I0 alone, so these links survive it.
    const int hand = spawnEnemy(EnemyType::Boss2Hand, 0.0f, 0.0f, 0.0f);
    g.enemyParamI9[slot] = hand;
    g.enemyParamI9[hand] = slot;
    g.enemyParamI0[hand] = g.enemyParamI0[slot];
    g.enemyMoveCounter[slot] = 0;
    g.enemyMoveMode[slot] = 0;
    g.enemyAttackMode[slot] = 0;
    resetRotations(slot);
  }
  const int mode = g.enemyMoveMode[slot];
  if (mode == 0) {
    resetRotations(slot);
  } else if (mode == 3) {
    g.enemyRotX[slot] = -110.0f;
    g.enemyRotZ[slot] = 25.0f;
    g.enemyRotY[slot] = -25.0f;
  } else if (mode == 6) {
    g.enemyRotX[slot] = -90.0f;
    g.enemyRotZ[slot] = 15.0f;
    g.enemyRotY[slot] = -10.0f;
  } else {
    // Modes 0, 3 and 6 above hold a fixed pose; the four in the table are swings. The hand is
    // given the same mode on frame 1 and the hold mode on frame 200, so the arm keeps the time for
    // both.
    for (const ArmSwing& s : kArmSwings) {
      if (s.mode != mode) continue;
      const int m = ++g.enemyMoveCounter[slot];
      if (m == 1) commandHand(slot, mode);
      g.enemyRotX[slot] += s.dx;
      if (s.secondHalf ? m >= 100 : m <= 100) {
        g.enemyRotZ[slot] += s.dz;
        g.enemyRotY[slot] += s.dy;
      }
      if (m == 200) {
        g.enemyMoveMode[slot] = s.nextMode;
        commandHand(slot, s.nextMode);
      }
      break;
    }
  }
  const float s = armSign(slot);
  // Only rotZ, rotY and the x offset take the sign, which mirrors the arm across the body while
  // both arms swing forward alike.
  const platform::Matrix world = uprightMatrix * matScaling(0.2f, 1.5f, 0.2f) *
                                 matRotZ(s * g.enemyRotZ[slot]) * matRotY(s * g.enemyRotY[slot]) *
                                 matRotX(g.enemyRotX[slot]) *
                                 matTranslation(1.5f * s, 0.1f, 0.25f) * bodyFrame();
  setWorldTransform(world);
  renderMesh(g.meshBoss2Part3);
}

void runBoss2Hand(int slot) {
  if (!isEnemySlot(slot)) return;
  g.enemyTimer[slot] += 1;
  g.enemyBombImmune[slot] = 0;
  const int arm = g.enemyParamI9[slot];
  const float s = armSign(arm);
  const float armX = isEnemySlot(arm) ? g.enemyRotX[arm] : 0.0f;
  const float armY = isEnemySlot(arm) ? g.enemyRotY[arm] : 0.0f;
  const float armZ = isEnemySlot(arm) ? g.enemyRotZ[arm] : 0.0f;

  float px, py, pz;
  // Follows the same chain as the matrix at the end: the hand's own turn, 3 units down, the arm's
  // turn, the shoulder offset, then the body. The stored position feeds the charge effect and the
  // orb launch, so the two chains must be changed together.
  rotateOffsetYZX(0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.0f, g.enemyRotX[slot], g.enemyRotY[slot],
                  g.enemyRotZ[slot], &px, &py, &pz);
  py -= 3.0f;
  rotateOffsetZYX(0.0f, 0.0f, 0.0f, px, py, pz, armX, s * armY, s * armZ, &px, &py, &pz);
  px += 1.5f * s;
  py += 0.1f;
  pz += 0.25f;
  placeOnBody(slot, px, py, pz);

  if (g.enemyTimer[slot] == 1) {
    g.enemyMoveCounter[slot] = 0;
    g.enemyMoveMode[slot] = 0;
    g.enemyAttackMode[slot] = 0;
    resetRotations(slot);
  }

  switch (g.enemyMoveMode[slot]) {
    case 0:
      g.enemyRotZ[slot] = 0.0f;
      g.enemyRotY[slot] = 0.0f;
      g.enemyRotX[slot] = 10.0f;
      break;
    // The counter does not end these turns; the arm does. From the rest angle of 10, 200 steps of
    // 0.425 reach the 95 of mode 3, and 200 of 0.375 the 85 of mode 6.
    case 1: g.enemyMoveCounter[slot] += 1; g.enemyRotX[slot] += 0.425f; break;
    case 2: g.enemyMoveCounter[slot] += 1; g.enemyRotX[slot] -= 0.425f; break;
    case 3: g.enemyRotX[slot] = 95.0f; break;
    case 4: g.enemyMoveCounter[slot] += 1; g.enemyRotX[slot] += 0.375f; break;
    case 5: g.enemyMoveCounter[slot] += 1; g.enemyRotX[slot] -= 0.375f; break;
    case 6: g.enemyRotX[slot] = 85.0f; break;
    default: break;
  }

  if (g.enemyAttackMode[slot] == 1) {
    const int c = ++g.enemyAttackCounter[slot];
    if (c == 1) g.sndCharge = 1;
    if (c <= 200 && c % 3 == 0) {
      // Each of the three values falls between -3 and 3. The draws are separate statements, which
      // fixes the order in which random numbers are used.
      const float oz = 3.0f - randScaled(60.0f) * 0.1f;
      const float oy = 3.0f - randScaled(60.0f) * 0.1f;
      const float ox = 3.0f - randScaled(60.0f) * 0.1f;
      spawnEffectFull(EffectKind::ChargeParticle, 0.0f, ox, oy, oz, 0.0f, 0.0f, g.enemyX[slot],
                      g.enemyY[slot], g.enemyZ[slot], 0.5f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    // The orb is sent to (0, 3) over 50 frames. The body's attack starts the hand on its frame 1,
    // so the orb gets there at about frame 250, when the special goes off from that point.
    if (c == 200) {
      const int orb = spawnEnemyEx(EnemyType::Boss2Orb, 1, 1, g.enemyX[slot], g.enemyY[slot],
                                   g.enemyZ[slot]);
      setEnemyParams(orb, 0.0f, 3.0f, 50.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
  }

  const platform::Matrix world =
      uprightMatrix * matScaling(3.4f, 2.5f, 3.4f) * slotRotation(slot) *
      matTranslation(0.0f, -3.0f, 0.0f) * matRotZ(s * armZ) * matRotY(s * armY) * matRotX(armX) *
      matTranslation(1.5f * s, 0.1f, 0.25f) * bodyFrame();
  setWorldTransform(world);
  renderMesh(g.meshBoss2Part2);
}

void runBoss2Orb(int slot) {
  if (!isEnemySlot(slot)) return;
  g.enemyTimer[slot] += 1;
  g.enemyBombImmune[slot] = 0;
  g.enemyRotZ[slot] += 10.0f;
  g.enemyRotY[slot] += 8.0f;
  g.enemyRotX[slot] += 140.0f;
  if (g.enemyMoveMode[slot] == 1) {
    const int m = ++g.enemyMoveCounter[slot];
    float& tx = g.enemyParamF0[slot];
    float& ty = g.enemyParamF1[slot];
    const float frames = g.enemyParamF2[slot];
    // The start position and heading are stored because x, y and z change during the flight and
    // rotZ goes on spinning. The scale has to be set here, before the first draw reads it.
    if (m == 1) {
      g.enemyParamF9[slot] = g.enemyX[slot];
      g.enemyParamF8[slot] = g.enemyY[slot];
      g.enemyParamF7[slot] = g.enemyZ[slot];
      resetRotations(slot, headingTo(g.enemyX[slot], g.enemyY[slot], tx, ty));
      g.enemyParamF6[slot] = g.enemyRotZ[slot];
      g.enemyParamF5[slot] = 1.0f;
    }
    // frames is only divided by when it is at least 1. Over the flight z runs from its starting
    // value to 0 and the scale from 1 to 0.1, reaching both as the orb arrives.
    if (static_cast<float>(m) <= frames) {
      const float step = distance2D(g.enemyParamF9[slot], g.enemyParamF8[slot], tx, ty) / frames;
      moveToward(g.enemyParamF6[slot], step, tx, ty, &g.enemyX[slot], &g.enemyY[slot]);
      g.enemyZ[slot] -= g.enemyParamF7[slot] / frames;
      g.enemyParamF5[slot] -= 0.9f / frames;
    }
    // This exact comparison needs a whole number of frames, such as the 50 the hand passes; with a
    // fraction the orb would never be removed.
    if (static_cast<float>(m) == frames) g.enemyType[slot] = 0;
  }
  const float scale = g.enemyParamF5[slot];
  drawEnemy(slot, g.meshParticle, EnemyLook{}, scale, scale, scale);
}
