/*
 * Hands out entries of the enemy-bullet table and the link records some kinds carry, and gives
 * bullet handlers a working copy of their entry. A spawner searches for a free entry, shifts the
 * start point if asked, and writes the entry with age 0; when the table is full the bullet is
 * silently dropped. A handler's frame starts with beginBullet, works on the copy, and ends by
 * storing or freeing it. Kind 0 marks a free entry and state 0 a free record, and both must be
 * given back or later spawns run short.
 */
#include "combat/enemy_bullets.h"

#include <cmath>
#include <cstring>

#include "combat/combat.h"
#include "core/game_state.h"
#include "core/math.h"

namespace {

// Slot 0 of each bank is skipped by the search, which leaves 499 entries in each of the three
// banks.
constexpr int kFirstSpawnSlot = 1;
constexpr int kLastSpawnSlot = 499;

// Link and velocity are not touched, so they still hold the previous bullet's values. Spawners
// that need them write them separately.
void writeBullet(int i, float x, float y, float z, float heading, float speed, int kind) {
  g.bulletX[i] = x;
  g.bulletY[i] = y;
  g.bulletZ[i] = z;
  g.bulletHeading[i] = heading;
  g.bulletSpeed[i] = speed;
  g.bulletKind[i] = kind;
  g.bulletAge[i] = 0;
}

}  // namespace

int findFreeBulletEntry() {
  for (int bank = 0; bank < kBulletBanks; ++bank)
    for (int slot = kFirstSpawnSlot; slot <= kLastSpawnSlot; ++slot) {
      const int i = bank * kBulletBank + slot;
      if (g.bulletKind[i] == 0) return i;
    }
  return -1;
}

int findFreeLinkRecord() {
  for (int r = 0; r < kLinkSpawnRecords; ++r)
    if (g.bulletLinks[r].state == 0) return r;
  return -1;
}

// A kind spawned through spawnLinkedBullet must be listed here. Otherwise beginBullet does not
// load its parameters, and freeing the bullet does not return its record.
bool bulletKindOwnsLink(int kind) {
  switch (kind) {
    case BulletKind::ProximityShell:
    case BulletKind::HomingShell:
    case BulletKind::TargetShell:
    case BulletKind::TimedMine:
    case BulletKind::ProximityMine:
    case BulletKind::DelayedMine:
    case BulletKind::HomingComet:
    case BulletKind::TwoStageComet:
    case BulletKind::CurvingComet:
    case BulletKind::HomingOrb:
    case BulletKind::OrbShot:
    case BulletKind::SoftOrbShot:
    case BulletKind::Blast:
    case BulletKind::RingBomb:
    case BulletKind::BombLaser: return true;
    default: return false;
  }
}

// Does not look at the kind. The caller must check bulletKindOwnsLink first, because for other
// kinds the number may be no record index at all.
void freeBulletLink(int entry) {
  const int r = g.bulletLink[entry];
  if (r >= 0 && r < kLinkRecords) g.bulletLinks[r].state = 0;
}

// Heading 10 and wanted 350 differ by 340 directly, so the result is 360 - 340 = 20; 350 and 10
// give 20 through the second half. The result has no sign and does not tell which way to turn.
float turnDelta(float heading, float wanted) {
  if (heading >= 0.0f && heading < 180.0f) {
    if (wanted > heading + 180.0f) return 360.0f - (wanted - heading);
    return std::fabs(wanted - heading);
  }
  if (wanted < heading - 180.0f) return 360.0f - (heading - wanted);
  return std::fabs(wanted - heading);
}

void spawnEnemyBullet(float x, float y, float z, float heading, float speed, int kind) {
  const int i = findFreeBulletEntry();
  if (i < 0) return;
  writeBullet(i, x, y, z, heading, speed, kind);
}

void spawnEnemyBulletAhead(float x, float y, float z, float distance, float heading, float speed,
                           int kind) {
  const int i = findFreeBulletEntry();
  if (i < 0) return;
  if (distance > 0.0f) moveByHeading(heading, distance, &x, &y);
  writeBullet(i, x, y, z, heading, speed, kind);
}

void spawnEnemyBulletOffset(float x, float y, float z, float offsetHeading, float offsetDistance,
                            float heading, float speed, int kind) {
  const int i = findFreeBulletEntry();
  if (i < 0) return;
  if (offsetDistance > 0.0f) moveByHeading(offsetHeading, offsetDistance, &x, &y);
  writeBullet(i, x, y, z, heading, speed, kind);
}

void spawnLinkedBullet(float x, float y, float z, float p1, float p2, float p3, float p4, float p5,
                       float p6, float p7, float p8, float p9, float p10, float heading,
                       float speed, float offsetHeading, float offsetDistance, int kind) {
  const int i = findFreeBulletEntry();
  if (i < 0) return;
  // Both searches finish before anything is written, so a missing record leaves the bullet entry
  // free.
  const int r = findFreeLinkRecord();
  if (r < 0) return;
  BulletLinkRecord& rec = g.bulletLinks[r];
  // bulletWipe releases only records in state 1, so state 2 lets the bomb laser keep its
  // parameters through a wipe.
  rec.state = kind == BulletKind::BombLaser ? 2 : 1;
  g.bulletLink[i] = r;
  if (offsetDistance > 0.0f) moveByHeading(offsetHeading, offsetDistance, &x, &y);
  writeBullet(i, x, y, z, heading, speed, kind);
  const float params[10] = {p1, p2, p3, p4, p5, p6, p7, p8, p9, p10};
  std::memcpy(rec.params, params, sizeof params);
}

void spawnBulletWithVelocity(float x, float y, float z, int kind, int link, float heading,
                             int speed, int velX, int velY) {
  const int i = findFreeBulletEntry();
  if (i < 0) return;
  writeBullet(i, x, y, z, heading, static_cast<float>(speed), kind);
  // Stores the caller's number as it is and reserves no record for it.
  g.bulletLink[i] = link;
  g.bulletVelX[i] = static_cast<float>(velX);
  g.bulletVelY[i] = static_cast<float>(velY);
}

BulletWork beginBullet(int entry, bool live) {
  BulletWork w{};
  w.entry = entry;
  w.bank = entry / kBulletBank;
  w.slot = entry % kBulletBank;
  w.age = ++g.bulletAge[entry];
  if (live) g.bulletLiveFlag[entry] = 1;
  w.x = g.bulletX[entry];
  w.y = g.bulletY[entry];
  w.z = g.bulletZ[entry];
  w.heading = g.bulletHeading[entry];
  w.speed = g.bulletSpeed[entry];
  w.velX = g.bulletVelX[entry];
  w.velY = g.bulletVelY[entry];
  w.link = g.bulletLink[entry];
  // The kind is checked as well as the range, since a stale or unrelated link could happen to be a
  // valid index.
  w.hasRecord = bulletKindOwnsLink(g.bulletKind[entry]) && w.link >= 0 && w.link < kLinkRecords;
  if (w.hasRecord) std::memcpy(w.p, g.bulletLinks[w.link].params, sizeof w.p);
  w.freed = false;
  return w;
}

void storeBullet(const BulletWork& w) {
  // After a free the entry may already belong to a new bullet, which this write would overwrite.
  if (w.freed) return;
  const int i = w.entry;
  g.bulletAge[i] = w.age;
  g.bulletX[i] = w.x;
  g.bulletY[i] = w.y;
  g.bulletZ[i] = w.z;
  g.bulletHeading[i] = w.heading;
  g.bulletSpeed[i] = w.speed;
  g.bulletVelX[i] = w.velX;
  g.bulletVelY[i] = w.velY;
  if (w.hasRecord) std::memcpy(g.bulletLinks[w.link].params, w.p, sizeof w.p);
}

// The copy is stored before the entry is marked free, because storeBullet ignores a freed copy. A
// second call does nothing, so it cannot release a record that has since been claimed again.
void freeBullet(BulletWork& w, bool withRecord) {
  if (w.freed) return;
  storeBullet(w);
  g.bulletKind[w.entry] = 0;
  if (withRecord && w.hasRecord) g.bulletLinks[w.link].state = 0;
  w.freed = true;
}

void velocityMotion(BulletWork& w) {
  // Moving from the origin by speed along the heading yields the step itself. It is computed once,
  // so later changes to heading or speed do not bend the path.
  if (w.age == 1) pointAtHeading(0.0f, 0.0f, w.heading, w.speed, &w.velX, &w.velY);
  w.x += w.velX;
  w.y += w.velY;
}

void testBulletVsPlayer(BulletWork& w, float radius) {
  if (w.freed) {
    hitTestPointVsPlayer(w.x, w.y, radius);
    return;
  }
  // The hit test reads the position from the table, so the copy has to be stored first.
  storeBullet(w);
  hitTestBulletVsPlayer(w.bank, w.slot, radius);
  // The test can clear the entry, either off the field or through a bullet wipe. Marking the copy
  // freed stops later stores from writing to it.
  if (g.bulletKind[w.entry] == 0) w.freed = true;
}
