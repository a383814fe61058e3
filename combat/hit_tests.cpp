#include "combat/hit_tests.h"

#include <cmath>
#include <cstdint>

#include "combat/combat.h"
#include "combat/enemy_bullets.h"
#include "core/game_state.h"
#include "core/math.h"

namespace {

// A hit that only took the shield ends every hit on the ship for the rest of
// that frame: a needle's point tests repeat its centre test, and without this
// one needle would take the shield and then the ship. The sprite pass, the
// frame's last test of the ship, ends the mark; the counter value the frame
// started at, the mode and the mode clock keep it from outliving its frame
// when no sprite pass runs.
struct FrameMark {
  bool set = false;
  int64_t qpc = 0;
  int mode = 0;
  int clock = 0;
};
FrameMark shieldSpent;

bool sameFrame(const FrameMark& mark) {
  return mark.set && mark.qpc == g.qpcNow && mark.mode == g.gameMode &&
         mark.clock == g.modeClock;
}

bool shipHittable() {
  if (g.playerBlink != 0 || g.playerStateCounter < 2) return false;
  // The bomb's blink is cleared by the ship's own blink reset in play; the
  // bomb still shields the ship for as long as it runs.
  if (g.bombActive != 0) return false;
  return !sameFrame(shieldSpent);
}

void testPointAgainstShip(float bx, float by, float r) {
  if (!shipHittable()) return;
  const float px = g.playerX, py = g.playerY;
  if (bx + r >= px && bx - r <= px && by + r >= py && by - r <= py &&
      distance2D(px, py, bx, by) <= r)
    onPlayerHit();
}

bool validShot(int shot) { return shot >= 0 && shot < kShotSlots; }
bool validEnemy(int enemy) { return enemy >= 0 && enemy < kEnemySlots; }

// Preconditions shared by the three shot tests, in their order.
bool shotMayHit(int shot, int enemy) {
  const int hitClass = g.shotHitClass[shot];
  if (hitClass != 1 && (hitClass < 3 || hitClass > 7)) return false;
  const int group = hitMarkGroup(hitClass);
  if (group == 1 && g.enemyHitMarkA[enemy] != 0) return false;
  if (group == 2 && g.enemyHitMarkB[enemy] != 0) return false;
  return g.shotKind[shot] >= 1 && g.shotAge[shot] >= 1 && g.enemyHittable[enemy] >= 1;
}

}  // namespace

void endShipHitFrame() { shieldSpent.set = false; }

void onPlayerHit() {
  if (g.bombLatch == 1 && g.bombHeldFrames <= 6 && g.playerState == PlayerState::Playing &&
      g.bombs >= 1 && g.bombActive == 0) {
    g.bombs -= 1;
    g.bombActive = 1;
    g.bombFrames = 0;
    g.playerBlink = 1;
    return;
  }
  if (g.shieldOn != 0) {
    g.shieldOn = 0;
    bulletWipe();
    shieldSpent.set = true;
    shieldSpent.qpc = g.qpcNow;
    shieldSpent.mode = g.gameMode;
    shieldSpent.clock = g.modeClock;
    return;
  }
  if (g.hitCountMode != 0) {
    bulletWipe();
    g.hitCount += 1;
    g.bombs = 2;
    g.playerStateCounter = 0;
    g.playerBlink = 1;
    return;
  }
  g.sndExplosion1 = 1;
  spawnEffect(EffectKind::DeathRing, 0.0f, g.playerX, g.playerY, g.playerZ);
  spawnEffect(EffectKind::PlayerExplosion, 1.5f, g.playerX, g.playerY, g.playerZ);
  g.playerStateCounter = 0;
  g.playerState = PlayerState::Destroyed;
  g.playerBlink = 1;
}

void bulletWipe() {
  for (int i = 0; i < kBulletSlots; ++i) {
    const int kind = g.bulletKind[i];
    if (kind != BulletKind::BombLaser && kind != BulletKind::BombLaserTrail &&
        kind != BulletKind::BombBlast)
      g.bulletKind[i] = 0;
  }
  for (int r = 0; r < kLinkRecords; ++r)
    if (g.bulletLinks[r].state == 1) g.bulletLinks[r].state = 0;
}

void hitTestBulletVsPlayer(int bank, int slot, float radius) {
  if (bank < 0 || bank >= kBulletBanks || slot < 0 || slot >= kBulletBank) return;
  const int i = bank * kBulletBank + slot;
  const float bx = g.bulletX[i], by = g.bulletY[i], r = radius;
  testPointAgainstShip(bx, by, r);
  if (bx >= 9.5f + r || bx <= -9.5f - r || by >= 9.5f + r || by <= -9.5f - r) {
    // A linked bullet hands its record back too; left in use, the records
    // leak until every linked spawn is dropped.
    if (g.bulletKind[i] != 0 && bulletKindOwnsLink(g.bulletKind[i])) freeBulletLink(i);
    g.bulletKind[i] = 0;
  }
}

void hitTestPointVsPlayer(float x, float y, float radius) { testPointAgainstShip(x, y, radius); }

int hitMarkGroup(int hitClass) {
  switch (hitClass) {
    case 3:
    case 5: return 1;
    case 4:
    case 6:
    case 7: return 2;
    default: return 0;
  }
}

bool shotInBox(int hitClass, float sx, float sy, float ex, float ey, float halfWidth,
               float halfHeight, float shotHalfWidth, float shotHalfHeight) {
  const bool inX = std::fabs(sx - ex) <= halfWidth + shotHalfWidth;
  switch (hitClass) {
    case 1:
    case 3:
    case 4: return inX && std::fabs(sy - ey) <= halfHeight + shotHalfHeight;
    case 5:
    case 6: return inX && sy <= ey + halfHeight;
    case 7: return sy <= ey + halfHeight;
    default: return false;
  }
}

bool shotInCircle(int hitClass, float sx, float sy, float ex, float ey, float radius,
                  float shotRadius) {
  const float reach = radius + shotRadius;
  const bool inX = std::fabs(sx - ex) <= reach;
  const bool inY = std::fabs(sy - ey) <= reach;
  switch (hitClass) {
    case 1: return inX && inY && distance2D(ex, ey, sx, sy) <= reach;
    // A piercing shot has to reach the inner half of the target.
    case 3:
    case 4: return inX && inY && distance2D(ex, ey, sx, sy) <= 0.5f * radius + shotRadius;
    case 5:
    case 6: return inX && sy <= ey + radius;
    case 7: return inY;
    default: return false;
  }
}

void applyShotDamage(int shot, int enemy, bool withSound) {
  g.enemyHp[enemy] -= g.shotDamage[shot];
  g.enemyHitFlash[enemy] = 100;
  g.enemyHitFlashCounter[enemy] = 0;
  g.killMultiplier = (g.powerShotActive == 1 && g.bombActive == 0) ? 2 * g.powerShotLevel : 1;
  const int hitClass = g.shotHitClass[shot];
  if (hitClass == 1) {
    // Gone at once, so a later test this frame cannot hit with it.
    g.shotKind[shot] = 0;
    g.shotX[shot] = -50.0f;
    if (withSound) g.sndShotHit = 1;
    return;
  }
  const int group = hitMarkGroup(hitClass);
  if (group == 1) g.enemyHitMarkA[enemy] = 1;
  if (group == 2) g.enemyHitMarkB[enemy] = 1;
}

void hitTestShotVsEnemyBox(int shot, int enemy, float halfWidth, float halfHeight,
                           float shotHalfWidth, float shotHalfHeight) {
  if (!validShot(shot) || !validEnemy(enemy) || !shotMayHit(shot, enemy)) return;
  if (shotInBox(g.shotHitClass[shot], g.shotX[shot], g.shotY[shot], g.enemyX[enemy],
                g.enemyY[enemy], halfWidth, halfHeight, shotHalfWidth, shotHalfHeight))
    applyShotDamage(shot, enemy, true);
}

void hitTestShotVsEnemy(int shot, int enemy, float radius, float shotRadius) {
  if (!validShot(shot) || !validEnemy(enemy) || !shotMayHit(shot, enemy)) return;
  if (shotInCircle(g.shotHitClass[shot], g.shotX[shot], g.shotY[shot], g.enemyX[enemy],
                   g.enemyY[enemy], radius, shotRadius))
    applyShotDamage(shot, enemy, false);
}

void hitTestShotVsEnemyAt(int shot, int enemy, float x, float y, float radius, float shotRadius) {
  if (!validShot(shot) || !validEnemy(enemy) || !shotMayHit(shot, enemy)) return;
  if (shotInCircle(g.shotHitClass[shot], g.shotX[shot], g.shotY[shot], x, y, radius, shotRadius))
    applyShotDamage(shot, enemy, true);
}
