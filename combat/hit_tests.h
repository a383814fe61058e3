// What a hit does, the bullet wipe, and the shot shape table the three shot
// tests share. The test entry points themselves are in combat/combat.h.
#pragma once

// The first case that applies: automatic bomb, shield, hit-count mode, death.
void onPlayerHit();
// Ends the frame's hits on the ship (a shield taken this frame stops them
// until then); the sprite-bullet pass calls it last.
void endShipHitFrame();
// Clears every enemy bullet except the bomb's own pieces, and every link
// record in state 1 (a bomb laser's state-2 record stays).
void bulletWipe();

// Which hit mark a piercing class sets and honours: 0 none, 1 A, 2 B.
int hitMarkGroup(int hitClass);
// Shape tests by shot hit class; every bound is inclusive.
bool shotInBox(int hitClass, float sx, float sy, float ex, float ey, float halfWidth,
               float halfHeight, float shotHalfWidth, float shotHalfHeight);
bool shotInCircle(int hitClass, float sx, float sy, float ex, float ey, float radius,
                  float shotRadius);
// Damage, hit flash, kill multiplier, and removal (class 1) or group mark.
void applyShotDamage(int shot, int enemy, bool withSound);
