// Boss 3 parts: the two wing guns of phase 1, the rotor that spins with the
// beam, and the two side guns of phases 2 and 3. Each sits at a fixed offset
// in the body's frame and fires what the body commands.
#include <algorithm>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"
#include "enemies/boss_common.h"
#include "enemies/enemy_steps.h"
#include "enemies/enemy_types.h"

namespace {

// The parts read position and rotation from this slot, so the body has to occupy slot 0 for them
// to follow it.
constexpr int kBody = 0;

// One row per kind of part. commonFrame takes the offset, hit points, hit radius, points and death
// scale from it, while blinkStartHp goes to the drawing code and equals hp in all three rows.
struct PartTable {
  float offX, offY, offZ;  // offset in the body's frame; x is for side 1, negated for side 0
  int hp;
  float hitRadius;
  int points;
  uint8_t bombImmune;
  float deathScale;
  int blinkStartHp;
};
constexpr PartTable kWingGun = {2.5f, 0.0f, 1.1f, 35000, 1.0f, 32570, 0, 2.0f, 35000};
constexpr PartTable kRotor = {0.0f, 3.0f, 0.0f, 5000, 1.0f, 32570, 1, 2.0f, 5000};
constexpr PartTable kSideGun = {2.5f, 0.0f, 0.0f, 55000, 1.5f, 46570, 0, 3.0f, 55000};

float dF() { return static_cast<float>(g.difficulty); }
float aF() { return static_cast<float>(g.bossAnger); }

// Any nonzero enemyParamI0 counts as side 1. The rotor keeps its spin mode in the same field,
// which does no harm because its offX is 0 and negating it changes nothing.
int sideOf(int slot) { return g.enemyParamI0[slot] == 0 ? 0 : 1; }
float sideX(int slot, const PartTable& p) { return sideOf(slot) == 0 ? -p.offX : p.offX; }

float aimOf(int slot) {
  return headingTo(g.enemyX[slot], g.enemyY[slot], g.playerX, g.playerY);
}

// Steps 1 to 6 of every part's frame: count, place on the body, set up, shot
// tests, death, multiplier reset.
void commonFrame(int slot, const PartTable& p) {
  // The count rises before anything else, so a new part sees 1 on its first frame. The set-up
  // below and in the three run functions tests for that value.
  g.enemyTimer[slot] += 1;
  g.enemyBombImmune[slot] = p.bombImmune;
  // The part is placed before the shot tests, so its hit circle is at this frame's position and
  // not the last one.
  rotateOffsetYZX(g.enemyX[kBody], g.enemyY[kBody], g.enemyZ[kBody], sideX(slot, p), p.offY,
                  p.offZ, g.enemyRotX[kBody], g.enemyRotY[kBody], g.enemyRotZ[kBody],
                  &g.enemyX[slot], &g.enemyY[slot], &g.enemyZ[slot]);
  // Hit points must be filled before the death test below, or a part starting at 0 would die on
  // its first frame.
  if (g.enemyTimer[slot] == 1) g.enemyHp[slot] = p.hp;
  enemyShotTests(slot, p.hitRadius);
  // The caller goes on with its frame after a death. With the attack mode at 0 the gun patterns
  // fall through to their default case, so a gun that has just died fires nothing more.
  if (g.enemyHp[slot] <= 0) {
    bulletClearAll();
    partKill(slot, p.points, &g.sndExplosion5, EffectKind::MeshExplosion, p.deathScale,
             g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot]);
    g.enemyAttackMode[slot] = 0;
    g.enemyAttackCounter[slot] = 0;
    g.enemyTimer[slot] = 0;
  }
  g.killMultiplier = 1;
}

// uprightMatrix x own factors x the body's frame.
platform::Matrix onBody(const platform::Matrix& own) {
  return uprightMatrix * own * slotRotation(kBody) *
         matTranslation(g.enemyX[kBody], g.enemyY[kBody], g.enemyZ[kBody]);
}

// ---- Wing gun -------------------------------------------------------------------

float muzzle(int slot) { return g.enemyParamF0[slot] <= 90.0f ? 1.5f : 1.2f; }

// enemyParamF0 is the barrel's angle relative to the gun's heading. At 9 degrees a frame a half
// turn takes 20 frames, which is why the patterns allow about that long before firing. The angle
// also sets the muzzle distance: 1.5 up to 90 degrees, 1.2 beyond.
void turnBarrel(int slot, float target, float step) {
  g.enemyParamF0[slot] = turnTowardHeading(target, g.enemyParamF0[slot], step);
}

void turnGun(int slot, float target, float step) {
  g.enemyRotZ[slot] = turnTowardHeading(target, g.enemyRotZ[slot], step);
}

// Only x can be replaced; y is always the gun's own. Passing another x makes the gun point along a
// line parallel to the one from that point to the player.
void aimGunFrom(int slot, float fromX, float step) {
  g.enemyRotZ[slot] =
      turnTowardPoint(fromX, g.enemyY[slot], g.enemyRotZ[slot], g.playerX, g.playerY, step);
}

void ahead(int slot, float heading, float speed, int kind) {
  spawnEnemyBulletAhead(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], muzzle(slot), heading,
                        speed, kind);
}

// The two guns swap roles every 200 frames of a 400-frame cycle. Side 0 throws fans for r from 20
// to 200 while side 1 fires aimed shots, and from 220 on it is the reverse. The barrels turn in
// the gaps, so the fan gun has its barrel at 0 and the aiming gun at 180.
void wingPattern1(int slot, int c) {
  const int side = sideOf(slot);
  const float a = aF();
  const int r = c % 400;
  if (r <= 20) turnBarrel(slot, side == 0 ? 0.0f : 180.0f, 9.0f);
  if (r >= 200 && r <= 220) turnBarrel(slot, side == 0 ? 180.0f : 0.0f, 9.0f);

  bool fan;
  if (r >= 20 && r <= 200)
    fan = side == 0;
  else if (r >= 220)
    fan = side == 1;
  else
    return;
  if (!fan) {
    aimGunFrom(slot, g.enemyX[slot], 6.0f);
    const float h = g.enemyRotZ[slot];
    // The interval shrinks with difficulty and anger: at difficulty 0 and anger 0 it is 14 frames,
    // at anger 2 it is 12. The second stream below starts from 20 frames and scatters up to 20
    // degrees to either side.
    if (everyFrames(c, 2 * (7 - g.difficulty) - g.bossAnger))
      ahead(slot, h, 0.15f + 0.05f * a, 2);
    if (everyFrames(c, 2 * (2 * (5 - g.difficulty) - g.bossAnger), 1)) {
      const float heading = h - 20.0f + randScaled(40.0f);
      spawnEnemyBulletOffset(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], h, muzzle(slot),
                             heading, 0.08f, 2);
    }
  } else {
    // The fan gun aims as if it stood at the body's x.
    aimGunFrom(slot, g.enemyX[kBody], 6.0f);
    const float h = g.enemyRotZ[slot];
    // Two fans alternate half a period apart. Seven shots cover h+45 to h-45 and eight cover
    // h+52.5 to h-52.5, both 15 degrees apart, so the second fan fills the gaps of the first. At
    // difficulty 0 and anger 1 the period is 53 and the half, cut to a whole number, is 26.
    const int period = 60 - 7 * (g.bossAnger + 2 * g.difficulty);
    if (everyFrames(c, period))
      for (int k = 0; k < 7; ++k) ahead(slot, h + 45.0f - 15.0f * k, 0.05f, 4);
    if (everyFrames(c, period, ftol(static_cast<float>(period) * 0.5f)))
      for (int k = 0; k < 8; ++k) ahead(slot, h + 52.5f - 15.0f * k, 0.05f, 4);
  }
}

// The flight heading and the heading of the muzzle offset are separate, so a shell can leave from
// one side of the barrel and fly at a narrower angle.
void homingShell(int slot, float heading, float offsetHeading, float speed) {
  const float a = aF(), d = dF();
  spawnLinkedBullet(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], g.playerX, g.playerY,
                    g.playerZ, 2.0f, 110.0f, a + 0.3f * (d + 1.0f), 0.0f, 0.0f, 0.0f, 0.0f,
                    heading, speed, offsetHeading, muzzle(slot), BulletKind::HomingShell);
}

// The gun tracks the player on every frame, and a 200-frame cycle fires two scatter bursts at 40
// and 100, one shell at 160 and a pair at 180. Later bursts are narrower.
void wingPattern2(int slot, int c) {
  const float a = aF(), d = dF();
  if (c <= 20) turnBarrel(slot, 0.0f, 9.0f);
  aimGunFrom(slot, g.enemyX[slot], 6.0f);
  const float h = g.enemyRotZ[slot];
  const int r = c % 200;
  if (r == 40) {
    // At difficulty 1 and anger 2 this gives 10 + 30 + 26 = 66 bullets. Their speeds then run from
    // 0.054 to 0.094, so one burst spreads out in depth as well as in angle.
    const int n = 10 * g.difficulty + 30 + 13 * g.bossAnger;
    for (int k = 0; k < n; ++k) {
      const float speed = 0.03f + 0.001f * (randScaled(40.0f) + 6.0f * (a + 2.0f * d));
      const float heading = h - 70.0f + randScaled(140.0f);
      ahead(slot, heading, speed, 9);
    }
  }
  if (r == 100) {
    const int n = 5 * g.difficulty + 15 + 7 * g.bossAnger;
    for (int k = 0; k < n; ++k) {
      const float speed = 0.05f + 0.001f * (randScaled(40.0f) + 6.0f * (a + 2.0f * d));
      const float heading = h - 30.0f + randScaled(60.0f);
      ahead(slot, heading, speed, 8);
    }
  }
  if (r == 160) homingShell(slot, h, h, 0.2f + 0.025f * (a + 2.0f * d));
  // The pair leaves from 10 degrees to each side of the aim but flies only 5 degrees off it.
  if (r == 180)
    for (int j = 0; j < 2; ++j)
      homingShell(slot, h + 5.0f - 10.0f * j, h + 10.0f - 20.0f * j,
                  0.15f + 0.025f * (a + 2.0f * d));
}

// Each gun sweeps 120 degrees across the player in a 110-frame cycle: a quick turn to 60 degrees
// beside the aim, a slow pass at 2 degrees a frame, then tracking. Side 1 runs the same cycle 60
// frames later and in the opposite direction, so the streams cross.
void wingPattern3(int slot, int c) {
  const float a = aF(), d = dF();
  if (c <= 20) turnBarrel(slot, 180.0f, 9.0f);
  const int r = c % 110;
  // The sweep's start heading is taken once per cycle and kept in the slot, so the sweep does not
  // follow a player who moves during it.
  float& base = g.enemyParamF1[slot];
  if (sideOf(slot) == 0) {
    if (r == 1) base = aimOf(slot) + 60.0f;
    if (r <= 15) turnGun(slot, base, 6.0f);
    // These 61 frames at 2 degrees cover the full 120 degrees before tracking resumes.
    if (r >= 15 && r <= 75) turnGun(slot, base - 120.0f, 2.0f);
    if (r >= 75) aimGunFrom(slot, g.enemyX[slot], 6.0f);
  } else if (c >= 61) {
    if (r == 61) base = aimOf(slot) - 60.0f;
    if (r >= 61 && r <= 75) turnGun(slot, base, 6.0f);
    // The slow pass of side 1 wraps over the end of the cycle, from 75 to 109 and then 0 to 25,
    // again 61 frames. That is why the test uses "or".
    if (r >= 75 || r <= 25) turnGun(slot, base + 120.0f, 2.0f);
    if (r >= 25 && r <= 60) aimGunFrom(slot, g.enemyX[slot], 6.0f);
  }
  // The first shots wait until the gun has turned to its start heading. With a period of 3, side 0
  // opens at c = 21 and side 1 at c = 81.
  const int firstShot = sideOf(slot) == 0 ? 20 : 81;
  const int period = g.difficulty == -1 ? 5 : 3;
  if (c >= firstShot && c % period == 0)
    ahead(slot, g.enemyRotZ[slot], 0.17f + 0.03f * (a + 2.0f * d), g.bossAnger >= 2 ? 4 : 1);
}

// Both guns fold their barrels and turn outward for 40 frames, then spin in opposite directions at
// 6 degrees a frame, one full turn every 60 frames. The muzzle distance is a fixed 1.3 here
// instead of the barrel's own value.
void wingPattern5(int slot, int c) {
  const float d = dF();
  const int side = sideOf(slot);
  if (c <= 40) {
    turnBarrel(slot, 180.0f, 4.5f);
    turnGun(slot, side == 0 ? 45.0f : 315.0f, 4.5f);
  }
  if (c >= 50) g.enemyRotZ[slot] += side == 0 ? 6.0f : -6.0f;
  const float x = g.enemyX[slot], y = g.enemyY[slot], z = g.enemyZ[slot];
  const float h = g.enemyRotZ[slot];
  if (everyFrames(c, 7 - g.bossAnger)) {
    // The bullets leave from an arc behind the gun and fan outward. Bullet k = 3 leaves and flies
    // at h-180; each step moves the start by 12 degrees but the flight by 20. At difficulty 0 and
    // anger 0 there are seven, symmetric about that line, and further ones extend one side.
    const int last = g.difficulty + g.bossAnger + 6;
    for (int k = 0; k <= last; ++k)
      spawnEnemyBulletOffset(x, y, z, h - 216.0f + 12.0f * k, 1.3f, h - 240.0f + 20.0f * k,
                             0.03f, 2);
  }
  if (everyFrames(c, 5 - 2 * g.difficulty)) {
    const float heading = h + 5.0f - randScaled(100.0f) * 0.1f;
    spawnEnemyBulletAhead(x, y, z, 1.3f, heading, 0.07f + 0.03f * d, 1);
  }
}

// ---- Rotor ----------------------------------------------------------------------

void spinRotor(int slot) {
  float& spin = g.enemyRotY[slot];
  float& tilt = g.enemyRotX[slot];
  switch (g.enemyParamI0[slot]) {
    case 0: spin += 3.5f; break;
    case 1:
      spin += 3.5f;
      if (tilt >= -45.0f) tilt -= 1.0f;
      break;
    case 2: {
      // The spin-up count lives in the hit-flash counter, which rotorBladeFlash also advances and
      // zeroes, so the two uses must be changed together. The speed grows by 0.025 a frame and
      // reaches its cap of 10 at a count of 400.
      const int n = g.enemyHitFlashCounter[slot] + 1;
      g.enemyHitFlashCounter[slot] = n;
      spin += std::min(0.025f * static_cast<float>(n), 10.0f);
      if (tilt <= 0.0f) tilt += 1.0f;
      break;
    }
    case 3:
      spin += 6.0f;
      // Both tests run in order, which holds the tilt steady: at -22 the first makes it -23 and
      // the second brings it back to -22.
      if (tilt >= -22.5f) tilt -= 1.0f;
      if (tilt <= -22.5f) tilt += 1.0f;
      break;
    case 4:
      spin += 12.0f;
      if (tilt <= 0.0f) tilt += 1.0f;
      break;
    default: break;
  }
}

// The textured red flash of one blade. Four blades a frame raise the counter
// by four, so the flash still ends after five frames.
void rotorBladeFlash(int slot, const MeshRecord& model) {
  // Counting happens outside the mesh test, so the flash runs out even when there is no model to
  // draw.
  g.enemyHitFlashCounter[slot] += 1;
  if (model.mesh && model.drawMesh) {
    platform::Device* dev = g.d3dDevice;
    // The tint shows on every other frame. The timer does not change between blades, so all four
    // flicker together.
    const bool tinted = g.enemyTimer[slot] % 2 == 0;
    uint32_t n = model.numMaterials;
    // The loop indexes both lists, so the count is cut to the shorter one.
    n = std::min<uint32_t>(n, static_cast<uint32_t>(model.materials.size()));
    n = std::min<uint32_t>(n, static_cast<uint32_t>(model.textures.size()));
    for (uint32_t i = 0; i < n; ++i) {
      // The tint works on a fresh copy taken each time. Halving green and blue in the model's own
      // materials would darken them further with each blade. Materials past the scratch array use
      // the local copy.
      platform::Material spare;
      platform::Material& m =
          i < static_cast<uint32_t>(kMaterialScratch) ? g.materialScratch[i] : spare;
      m = model.materials[i];
      for (platform::ColorValue* col : {&m.diffuse, &m.ambient, &m.specular, &m.emissive}) {
        col->r = 1.0f;
        col->g = col->g * 0.5f;
        col->b = col->b * 0.5f;
      }
      dev->setTexture(0, model.textures[i]);
      dev->setMaterial(tinted ? m : model.materials[i]);
      dev->drawSubset(model.drawMesh, i);
    }
  }
  if (g.enemyHitFlashCounter[slot] >= 20) {
    g.enemyHitFlash[slot] = 0;
    g.enemyHitFlashCounter[slot] = 0;
  }
}

void drawRotor(int slot) {
  constexpr float kBladeTurn[4] = {0.0f, 180.0f, 90.0f, 270.0f};
  const MeshRecord& model = g.meshBoss3Part2;
  for (float turn : kBladeTurn) {
    // The blade is tilted before it is moved 3.5 out and turned about Y after it, so it tilts in
    // place but circles the hub.
    setWorldTransform(onBody(matScaling(0.6f, 1.6f, 1.4f) * matRotX(g.enemyRotX[slot]) *
                             matTranslation(0.0f, 3.5f, 0.6f) *
                             matRotY(g.enemyRotY[slot] + turn)));
    // Read again for each blade, because the calls below may end the flash partway through the
    // loop.
    const int flash = g.enemyHitFlash[slot];
    if (flash == 0)
      damageBlink(slot, model, kRotor.blinkStartHp);
    else if (flash == 100)
      rotorBladeFlash(slot, model);
  }
}

// ---- Side gun -------------------------------------------------------------------

void shoot(int slot, float heading, float speed, int kind) {
  spawnEnemyBullet(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], heading, speed, kind);
}

// Lowers the frame rate while many bullets are alive. The rate is lowered only from above the
// target and raised only from below 60, so repeated calls by both guns change nothing further.
// Mode 15 has no limit of its own and just restores 60; modes not named here leave the rate alone.
void sideGunSlowDown(int mode) {
  if (mode == 14) {
    const int low = g.bossAnger == 2 ? 35 : 45;
    if (g.liveBulletCount >= 300) {
      if (g.targetFps > low) setTargetFps(low);
    } else if (g.targetFps < 60) {
      setTargetFps(60);
    }
  } else if (mode == 15) {
    if (g.targetFps < 60) setTargetFps(60);
  } else if (mode == 16) {
    if (g.liveBulletCount >= 1300) {
      if (g.targetFps > 50) setTargetFps(50);
    } else if (g.targetFps < 60) {
      setTargetFps(60);
    }
  }
}

// Speeds depend on a dart's distance from the middle one. In the first row the V gives 0.04, 0.07,
// 0.1, 0.07, 0.04 and the inverted V 0.1, 0.07, 0.04, 0.07, 0.1. darts must be odd, and
// firstOffset must equal step times darts / 2, or the shape is no longer centred on the aim.
struct DartV {
  int darts;
  float firstOffset, step;
  float vBase, vSlope, invBase, invSlope;
};
constexpr DartV kDartV[3] = {
    {5, 16.0f, 8.0f, 0.1f, 0.03f, 0.04f, 0.03f},
    {7, 24.0f, 8.0f, 0.1f, 0.02f, 0.03f, 0.02f},
    {9, 24.0f, 6.0f, 0.13f, 0.02f, 0.03f, 0.02f},
};

// A V and an inverted V alternate half a period apart. At anger 0 the period is 60, with the
// shapes due at remainders 1 and 31.
void sidePattern12(int slot, int c) {
  const int period = (4 - g.bossAnger) * 15;
  const bool v = everyFrames(c, period, 1);
  const bool inverted = everyFrames(c, period, 1 + period / 2);
  if (!v && !inverted) return;
  // Difficulty -1, 0 and 1 pick rows 0, 1 and 2; the clamp keeps other values inside the table.
  const int row = std::clamp(g.difficulty + 1, 0, 2);
  const DartV& t = kDartV[row];
  const float aim = aimOf(slot);
  const int mid = t.darts / 2;
  for (int m = 0; m < t.darts; ++m) {
    const float off = static_cast<float>(std::abs(m - mid));
    const float speed = v ? t.vBase - t.vSlope * off : t.invBase + t.invSlope * off;
    shoot(slot, aim + t.firstOffset - t.step * m, speed, 8);
  }
}

// Two streams close in on the heading the player had at the start of a 140-frame cycle, beginning
// 70.5 degrees to either side. Side 1 starts 70 frames later and must return before then, as its
// base heading is not yet set.
void sidePattern13(int slot, int c) {
  const bool side1 = sideOf(slot) == 1;
  float& half = side1 ? g.enemyParamF3[slot] : g.enemyParamF1[slot];
  float& base = side1 ? g.enemyParamF4[slot] : g.enemyParamF2[slot];
  if (side1 && c < 71) return;
  if (c % 140 == (side1 ? 71 : 1)) {
    base = aimOf(slot);
    half = 70.5f;
  }
  const int q = 7 - g.difficulty - g.bossAnger;
  if (!everyFrames(c, q)) return;
  // The step is scaled to the firing interval so the streams meet as the cycle ends: with q = 7
  // there are 20 shots of 3.525 degrees, together 70.5. For q of 5 or less the minimum of 3
  // applies, half goes below zero and the streams cross.
  half -= std::max(3.0f, static_cast<float>(q) * 0.503571451f);
  const float speed = 0.1f + 0.025f * aF();
  shoot(slot, base - half, speed, 1);
  shoot(slot, base + half, speed, 1);
}

// Modes 8, 9, 10, 11 and 16 keep a turning heading in f1 and set it at c = 1 or 2, so the attack
// counter has to restart from 0 when the mode changes. Modes without a case fire nothing.
void sideGunPattern(int slot, int mode, int c) {
  const float a = aF(), d = dF();
  const int ai = g.bossAnger, di = g.difficulty;
  const bool side0 = sideOf(slot) == 0;
  float& f1 = g.enemyParamF1[slot];
  switch (mode) {
    case 1:
      if (everyFrames(c, (10 - di - ai) * 5)) {
        const float aim = aimOf(slot);
        // All shots share one heading and differ in speed, so they stretch into a line as they
        // fly.
        for (int k = 0; k < ai + 2 * di + 3; ++k) shoot(slot, aim, 0.06f + 0.005f * k, 4);
      }
      break;
    case 2:
      if (everyFrames(c, (6 - di - ai) * 5)) {
        const float r = static_cast<float>(rand15());
        const float heading = aimOf(slot) - 70.0f + 10.0f * a + r * (140.0f + 20.0f * a) / 32767.0f;
        spawnLinkedBullet(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot], 0.3f, 0.5f, 60.0f, 0.0f,
                          15.0f + 5.0f * d, 0.6f + 0.2f * d, 0.2f + 0.02f * d, 0.0f, 0.0f, 0.0f,
                          heading, 0.07f + 0.01f * a, 0.0f, 0.0f, BulletKind::TwoStageComet);
      }
      break;
    case 3:
      // There is no interval test, so each gun adds two bullets in random directions on every
      // frame.
      for (int k = 0; k < 2; ++k) {
        const float heading = randScaled(360.0f);
        spawnEnemyBulletOffset(g.enemyX[slot], g.enemyY[slot], 0.0f, 0.0f, 0.0f, heading, 0.05f,
                               1);
      }
      break;
    case 6:
      if (side0) {
        if (everyFrames(c, (4 - ai) * 10))
          for (int k = 0; k < 2 * di + 7; ++k) {
            const float heading = aimOf(slot) - 2.5f + randScaled(5.0f);
            shoot(slot, heading, 0.04f + 0.01f * k, 1);
          }
      } else {
        const int period = (3 - di) * 12;
        // A period of 0 would divide by zero, so it becomes -1 and leaves the case at the next
        // line. Otherwise shots fall in the first 25 frames of each period, and the later ones are
        // faster and close up on the earlier ones.
        const int r = period != 0 ? c % period : -1;
        if (r < 0 || r > 24) break;
        float speed = 0.0f;
        if (ai <= 1) {
          if (c % 4 != 0) break;
          speed = 0.03f + (0.005f + 0.001f * a) * r;
        } else {
          if (c % 3 != 0) break;
          speed = 0.03f + 0.006f * r;
        }
        const float heading = aimOf(slot) - 2.5f + randScaled(5.0f);
        shoot(slot, heading, speed, 1);
      }
      break;
    case 7: {
      // Fans of seven and eight alternate. They span 51 and 59.5 degrees to each side in steps of
      // 17, so each fills the other's gaps.
      const int period = (5 - di - ai) * 10;
      const float speed = 0.05f + 0.005f * a;
      if (everyFrames(c, period)) {
        const float aim = aimOf(slot);
        for (int k = 0; k < 7; ++k) shoot(slot, aim + 51.0f - 17.0f * k, speed, 4);
      }
      if (everyFrames(c, period, ftol(static_cast<float>(period) * 0.5f))) {
        const float aim = aimOf(slot);
        for (int k = 0; k < 8; ++k) shoot(slot, aim + 59.5f - 17.0f * k, speed, 4);
      }
      break;
    }
    case 8:
      if (c == 1) f1 = side0 ? 0.0f : 60.0f;
      if (everyFrames(c, 4 - ai)) {
        f1 += side0 ? 6.0f - 0.5f * a : -(6.0f + 0.5f * a);
        const int n = di + 3;
        for (int k = 0; k < n; ++k)
          shoot(slot, f1 + static_cast<float>(k * 360 / n), 0.05f + 0.005f * a, 3);
      }
      break;
    case 9:
      if (c == 1) f1 = side0 ? 45.0f : 135.0f;
      if (everyFrames(c, (4 - di) * 5 - 4 * ai, 1)) {
        // Each bullet is 7 degrees further round and 0.015 faster than the one before, which bends
        // the two opposite arms into curves.
        for (int k = 0; k <= di + ai + 6; ++k) {
          const float speed = 0.03f + 0.015f * k;
          shoot(slot, f1 + 7.0f * k, speed, 9);
          shoot(slot, f1 + 7.0f * k + 180.0f, speed, 9);
        }
        f1 += side0 ? 12.0f : -12.0f;
      }
      break;
    case 10:
      if (c == 2) f1 = side0 ? 0.0f : 9.0f;
      if (everyFrames(c, (5 - ai) * 20)) {
        const int arms = ai + 15;
        for (int j = 0; j < arms; ++j)
          for (int k = 0; k < 3 * di + 6; ++k)
            shoot(slot, f1 + static_cast<float>(j * 360 / arms), 0.03f + 0.01f * k, 2);
        // Half the angle between arms, so the next ring falls into the gaps: with 15 arms they
        // stand 24 degrees apart and the ring shifts by 12.
        f1 += static_cast<float>(180 / arms);
      }
      break;
    case 11:
      if (c == 2) f1 = 0.0f;
      if (everyFrames(c, 8 - ai)) {
        for (int k = 0; k < 3 * di + 9 + 2 * ai; ++k) shoot(slot, f1 + 60.0f - 15.0f * k, 0.06f, 6);
        f1 += side0 ? 18.0f : -18.0f;
      }
      break;
    case 12: sidePattern12(slot, c); break;
    case 13: sidePattern13(slot, c); break;
    case 14:
      if (c % 60 <= 10 * ai + 31 && everyFrames(c, 15 - 2 * ai, 1)) {
        const int n = 10 * di + 36;
        // Each ring in the 60-frame cycle is faster than the last. At anger 0 the rings come at
        // remainders 1, 16 and 31 with speeds 0.03, 0.05 and 0.07; the one due at 46 falls outside
        // the window.
        const float speed = 0.03f + 0.02f * static_cast<float>((c % 60) / (15 - 2 * ai));
        for (int k = 0; k < n; ++k)
          shoot(slot, static_cast<float>(k) * 360.0f / static_cast<float>(n), speed, 1);
      }
      break;
    case 15:
      if (everyFrames(c, 10 - ai, 1)) {
        const float aim = aimOf(slot);
        // The speed climbs in 12 steps over 120 frames, from 0.03 to 0.195, and then starts again.
        const float speed = 0.03f + 0.015f * static_cast<float>((c % 120) / 10);
        for (int k = 0; k <= di + 3; ++k) {
          shoot(slot, aim - 2.5f * k, speed, 3);
          shoot(slot, aim + 2.5f * k, speed, 3);
        }
      }
      break;
    case 16:
      if (c == 1) f1 = 0.0f;
      if (everyFrames(c, (3 - ai) * 2)) {
        for (int k = 0; k < 3 * di + 9; ++k)
          shoot(slot, f1 - 80.0f + 20.0f * k, 0.03f + 0.01f * a, 9);
        f1 += side0 ? 11.0f : -11.0f;
      }
      break;
    default: break;
  }
}

}  // namespace

void runBoss3WingGun(int slot) {
  if (!isEnemySlot(slot)) return;
  commonFrame(slot, kWingGun);
  if (g.enemyTimer[slot] == 1) g.enemyHittable[slot] = 0;
  // Locks the gun to the body's heading with its barrel at 180. This comes before the patterns, so
  // an attack can still turn the gun within the same frame.
  if (g.enemyMoveMode[slot] == 1) {
    g.enemyParamF0[slot] = 180.0f;
    g.enemyRotZ[slot] = g.enemyRotZ[kBody];
  }
  const int mode = g.enemyAttackMode[slot];
  const int c = ++g.enemyAttackCounter[slot];
  switch (mode) {
    case 1: wingPattern1(slot, c); break;
    case 2: wingPattern2(slot, c); break;
    case 3: wingPattern3(slot, c); break;
    case 5: wingPattern5(slot, c); break;
    default: break;
  }
  // enemyRotZ is a heading in the world, and onBody adds the body's rotation again, so it is taken
  // off here. With the gun at 190, the body at 180 and the barrel at 0, the model turns by 10.
  const float turn = g.enemyParamF0[slot] + g.enemyRotZ[slot] - g.enemyRotZ[kBody];
  setWorldTransform(onBody(matScaling(1.2f, 1.5f, 1.2f) * matRotZ(turn) *
                           matTranslation(sideX(slot, kWingGun), kWingGun.offY, kWingGun.offZ)));
  EnemyLook look;
  look.blinkStartHp = kWingGun.blinkStartHp;
  drawEnemyModel(slot, g.meshBoss3Part1, look);
}

void runBoss3Rotor(int slot) {
  if (!isEnemySlot(slot)) return;
  commonFrame(slot, kRotor);
  if (g.enemyTimer[slot] == 1) {
    g.enemyHittable[slot] = 0;
    g.enemyRotX[slot] = -45.0f;
  }
  spinRotor(slot);
  drawRotor(slot);
}

void runBoss3SideGun(int slot) {
  if (!isEnemySlot(slot)) return;
  commonFrame(slot, kSideGun);
  // Clearing the mode here drops any attack set before the part's first frame.
  if (g.enemyTimer[slot] == 1) {
    g.enemyAttackMode[slot] = 0;
    resetRotations(slot);
  }
  const int mode = g.enemyAttackMode[slot];
  const int c = ++g.enemyAttackCounter[slot];
  sideGunSlowDown(mode);
  sideGunPattern(slot, mode, c);
  // Side 1 shows the same mesh turned half round. The turn is added for drawing only and is not
  // stored.
  const float ownY = g.enemyRotY[slot] + (sideOf(slot) == 1 ? 180.0f : 0.0f);
  setWorldTransform(onBody(matScaling(4.0f, 4.0f, 4.0f) * matRotZ(g.enemyRotZ[slot]) *
                           matRotY(ownY) * matRotX(g.enemyRotX[slot]) *
                           matTranslation(sideX(slot, kSideGun), 0.0f, 0.0f)));
  EnemyLook look;
  look.blinkStartHp = kSideGun.blinkStartHp;
  drawEnemyModel(slot, g.meshBoss3Part3, look);
}
