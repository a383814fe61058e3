/*
 * Runs three player weapons as frame counters kept in the shared state g: each update call
 * advances its counter by one and spawns, wipes or damages according to the new number. The burst
 * goes from updateShotBurst through fireBurstVolley to the selected ship's pattern, which reads
 * powerShotActive on each call, so a power shot that begins or ends mid-burst changes what the
 * remaining frames fire. Counters are incremented before use and must stand at 0 when a weapon
 * starts, or its frame 1 work is missed. The power shot and the bomb zero theirs when they end;
 * the burst does not.
 */
#include "combat/weapons.h"

#include "combat/combat.h"
#include "combat/hit_tests.h"
#include "core/game_state.h"
#include "core/math.h"

namespace {

constexpr float kShotZ = -0.0011f;
constexpr float kShotSpeed = 0.9f;

bool playing() { return g.playerState == PlayerState::Playing; }
// Guards the three-row tables below: at another power the normal patterns fire nothing. The
// power-shot patterns read no table and run without this test.
bool powerInRange() { return g.shotPower >= 0 && g.shotPower <= 2; }

void shot(float x, float y, float heading, int kind) {
  spawnPlayerShot(x, y, kShotZ, heading, kShotSpeed, kind);
}

// The burst's own tables: they share the held patterns' shapes, not their timing.
struct Ship1Burst {
  int centreKind;
  float offset;
  int headingCount;
  float headings[3];
  int firstSideKind;  // on burst frame 1
  int sideKind;
};
// Indexed by shotPower, giving 3, 5 and 7 shots a volley: one centre shot plus a mirrored pair per
// heading. Zeros beyond headingCount are padding and are not fired.
constexpr Ship1Burst kShip1Bursts[3] = {
    {7, 0.2f, 1, {9.0f, 0.0f, 0.0f}, 9, 8},
    {4, 0.3f, 2, {6.0f, 18.0f, 0.0f}, 6, 5},
    {1, 0.5f, 3, {6.0f, 14.0f, 24.0f}, 3, 2},
};

struct Ship2Burst {
  int heavyKind;  // on burst frame 1
  int streamKind;
  int leftKind, rightKind;
};
constexpr Ship2Burst kShip2Bursts[3] = {
    {25, 22, 35, 36},
    {24, 21, 33, 34},
    {23, 20, 31, 32},
};

struct Ship3Burst {
  int centreKind;
  float offset;
  float speed;
  int firstKinds[2];  // on burst frame 1
  int kinds[2];
};
constexpr Ship3Burst kShip3Bursts[3] = {
    {42, 0.2f, 0.6f, {63, 64}, {61, 62}},
    {41, 0.4f, 0.75f, {59, 60}, {57, 58}},
    {40, 0.5f, 0.9f, {55, 56}, {53, 54}},
};

void burstShip1(int f) {
  const float x = g.playerX, y = g.playerY;
  if (g.powerShotActive == 1) {
    // Frames 1, 6, 11 and 16 of a burst, with four mirrored pairs at 8, 18, 28 and 38.
    if (f % 5 != 1) return;
    for (int j = 0; j < 4; ++j) {
      const float spread = static_cast<float>(8 + 10 * j);
      shot(x + 0.5f, y, -spread, 10);
      shot(x - 0.5f, y, spread, 10);
    }
    return;
  }
  // Seven volleys a burst, on frames 1, 4, 7, 10, 13, 16 and 19. The range test has to come before
  // the table is indexed.
  if (f % 3 != 1 || !powerInRange()) return;
  const Ship1Burst& b = kShip1Bursts[g.shotPower];
  const int sideKind = f == 1 ? b.firstSideKind : b.sideKind;
  shot(x, y + 1.0f, 0.0f, b.centreKind);
  for (int i = 0; i < b.headingCount; ++i) {
    const float h = b.headings[i];
    shot(x - b.offset, y - 0.1f, h, sideKind);
    shot(x + b.offset, y - 0.1f, -h, sideKind);
  }
}

void burstShip2(int f) {
  const float x = g.playerX, y = g.playerY;
  if (g.powerShotActive == 1) {
    if (f % 4 != 1) return;
    shot(x + 0.4f, y, 0.0f, 29);
    shot(x - 0.4f, y, 0.0f, 29);
    return;
  }
  if (!powerInRange()) return;
  const Ship2Burst& b = kShip2Bursts[g.shotPower];
  if (f == 1) spawnPlayerShot(x, y, kShotZ, 0.0f, 0.7f, b.heavyKind);
  // The stream fires on every frame. Above power 0 its heading runs 1, 2, 0 over frames 1, 2, 3
  // and repeats.
  const float turn = g.shotPower == 0 ? 0.0f : static_cast<float>(f % 3);
  spawnPlayerShot(x, y, 0.0f, turn, 1.2f, b.streamKind);
  if (f % 3 == 1) {
    spawnPlayerShot(x - 0.3f, y, -0.01f, 0.0f, kShotSpeed, b.leftKind);
    spawnPlayerShot(x + 0.3f, y, -0.01f, 0.0f, kShotSpeed, b.rightKind);
  }
}

void burstShip3(int f) {
  const float x = g.playerX, y = g.playerY;
  if (g.powerShotActive == 1) {
    if (f % 5 == 1) shot(x, y, 0.0f, 49);
    // Frames 1 and 11. The live count is tested once, before the loop, so the fourteen homing
    // shots are requested together or not at all, even with 19 already live.
    if (f % 10 == 1 && g.liveShotCount < 20) {
      for (int j = 0; j < 7; ++j) {
        // Headings mirror about 180: 190 with 170 at j = 0, out to 250 with 110 at j = 6. Kinds 51
        // and 52 alternate with j and are swapped between the two sides.
        spawnHomingShot(x + 0.2f, y + 0.2f, kShotZ, static_cast<float>(190 + 10 * j), kShotSpeed,
                        51 + j % 2);
        spawnHomingShot(x - 0.2f, y + 0.2f, kShotZ, static_cast<float>(170 - 10 * j), kShotSpeed,
                        52 - j % 2);
      }
    }
    return;
  }
  if (f % 3 != 1 || !powerInRange()) return;
  const Ship3Burst& b = kShip3Bursts[g.shotPower];
  const int* kinds = f == 1 ? b.firstKinds : b.kinds;
  shot(x, y, 0.0f, b.centreKind);
  spawnHomingShot(x - b.offset, y + b.offset, kShotZ, 45.0f, b.speed, kinds[0]);
  spawnHomingShot(x + b.offset, y + b.offset, kShotZ, -45.0f, b.speed, kinds[1]);
}

// Each final else stands for level 3, because updatePowerShot lets only levels 1 to 3 through.
void spawnPowerShotObjects(int level) {
  const float x = g.playerX, y = g.playerY;
  switch (g.selectedShip) {
    case 1:
      if (level == 1) {
        spawnPlayerShot(x, y, 0.0f, 0.0f, 0.9f, 200);
        spawnPlayerShot(x, y, 0.0f, 0.0f, 0.9f, 201);
      } else if (level == 2) {
        spawnPlayerShot(x, y, 0.0f, 0.0f, 0.9f, 202);
        spawnPlayerShot(x, y, 0.0f, 0.0f, 0.9f, 203);
      } else {
        setPlayerShot(kCentreBeamSlot, x, y, 0.0f, 0.0f, 0.9f, 204);
      }
      break;
    case 2:
      if (level == 1) {
        spawnHomingShot(x, y, -0.001f, 290.0f, 0.8f, 100);
        spawnHomingShot(x, y, -0.003f, 70.0f, 0.8f, 101);
      } else if (level == 2) {
        spawnHomingShot(x, y, -0.001f, 290.0f, 1.3f, 110);
        spawnHomingShot(x, y, -0.003f, 70.0f, 1.3f, 111);
      } else {
        spawnHomingShot(x, y, 0.0f, 290.0f, 1.0f, 130);
      }
      break;
    case 3:
      if (level == 1) {
        spawnPlayerShot(x, y, 0.0f, 45.0f, 0.5f, 300);
        spawnPlayerShot(x, y, 0.0f, -45.0f, 0.5f, 301);
      } else if (level == 2) {
        spawnPlayerShot(x, y, 0.0f, 0.0f, 0.5f, 302);
      } else {
        spawnPlayerShot(x, y, 0.0f, 0.0f, 0.5f, 303);
      }
      break;
    default:
      break;
  }
}

// Ship 3 waits for the left flag alone; otherwise both flags must be down.
bool powerShotObjectsGone() {
  if (g.selectedShip == 3) return g.leftWeaponActive == 0;
  return g.leftWeaponActive == 0 && g.rightWeaponActive == 0;
}

// Separate statements fix the order of the draws, which the arguments of a single call would leave
// open. With draws from 0 to 32767, the heading spans 0 to 360, target y 7.5 down to -7.5 and
// target x 8 down to -8. The z offset grows with b, so each laser of a bomb gets its own.
void spawnBombLaser(int b) {
  // One random draw per statement: heading, then target y, then target x.
  const float heading = static_cast<float>(rand15()) * (36000.0f / 32767.0f) * 0.01f;
  const float targetY = 7.5f - static_cast<float>(rand15()) * (150.0f / 32767.0f) * 0.1f;
  const float targetX = 8.0f - static_cast<float>(rand15()) * (160.0f / 32767.0f) * 0.1f;
  const float z = g.playerZ - static_cast<float>(b) * 0.0001f;
  spawnLinkedBullet(g.playerX, g.playerY, z, targetX, targetY, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f,
                    8.0f, 9.0f, heading, 2.0f, 0.0f, 0.0f, BulletKind::BombLaser);
}

}  // namespace

void fireBurstVolley(int f) {
  switch (g.selectedShip) {
    case 1: burstShip1(f); break;
    case 2: burstShip2(f); break;
    case 3: burstShip3(f); break;
    default: break;
  }
}

void updateShotBurst() {
  const int f = ++g.shotBurstFrames;
  // Only the firing depends on the player state; the counter runs on regardless, so the burst
  // still ends on frame 20.
  if (playing()) {
    if (f % 3 == 1) g.sndShot = 1;
    fireBurstVolley(f);
  }
  if (f >= kShotBurstFrames) g.shotBurstActive = 0;
}

void updatePowerShot() {
  const int f = ++g.powerShotFrames;
  const int level = g.powerShotLevel;
  if (f == 1 && playing() && level >= 1 && level <= 3) {
    g.sndPowerShot = 1;
    spawnEffect(10007 - level, 0.0f, g.playerX, g.playerY, g.playerZ);
    spawnPowerShotObjects(level);
  }
  // Tested from frame 2 on, so the spawning frame cannot end the shot. Returning here also skips
  // the wipe below for this frame.
  if (f >= 2 && powerShotObjectsGone()) {
    g.powerShotActive = 0;
    g.powerShotFrames = 0;
    return;
  }
  if ((level == 2 && f <= 10) || (level == 3 && f <= 30)) bulletWipe();
}

void updateBomb() {
  if (g.bombEnabled != 1) return;
  const int b = ++g.bombFrames;
  g.killMultiplier = 1;
  // Odd frames 1 to 99, which makes fifty lasers.
  if (b <= 100 && b % 2 == 1) spawnBombLaser(b);
  if (b >= kBombDamageFirstFrame) bulletWipe();
  // Both ends count: 131 frames at 20 points take 2620 from an enemy that stays hittable
  // throughout. Hit points can pass below zero, and this loop does not act on it.
  if (b >= kBombDamageFirstFrame && b <= kBombDamageLastFrame) {
    for (int e = 0; e < kEnemySlots; ++e) {
      if (g.enemyBombImmune[e] != 0 || g.enemyHittable[e] < 1) continue;
      g.enemyHp[e] -= kBombDamage;
      g.enemyHitFlash[e] = 100;
      g.enemyHitFlashCounter[e] = 0;
    }
  }
  // The ship cannot be hit while the bomb runs.
  g.playerBlink = 1;
  // Has to follow the line that sets playerBlink to 1; in the other order the last frame would
  // leave it set.
  if (b >= kBombFrames) {
    g.playerBlink = 0;
    g.bombActive = 0;
    g.bombFrames = 0;
  }
}
