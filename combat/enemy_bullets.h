// The enemy-bullet table's shared pieces: the spawners are declared in
// combat/combat.h; this adds what the two bullet passes and the hit tests use.
#pragma once

#include "core/game_state.h"

// Entry search order of every spawner: bank 0 slots 1..499, then banks 1, 2.
// Returns -1 when all 1497 entries are in use.
int findFreeBulletEntry();
// First free link record among 0..501, or -1.
int findFreeLinkRecord();

// The kinds that carry a link record (debris keeps a picture number in
// bulletLink instead).
bool bulletKindOwnsLink(int kind);
// Hands the entry's record back (state 0); an index outside the table is left.
void freeBulletLink(int entry);

// Unsigned difference of a heading and a wanted heading across the 0/360
// wrap, 0..180 for headings in range.
float turnDelta(float heading, float wanted);

// A handler's working copy of its entry, taken after the age step. Once a
// handler frees its entry, a bullet it spawns may land there, so the rest of
// its step (moving, drawing, the player test) works on the copy and leaves
// the entry alone.
struct BulletWork {
  int entry, bank, slot;
  int age;
  float x, y, z, heading, speed, velX, velY;
  int link;
  bool hasRecord;  // params come from (and go back to) a record in the table
  float p[10];     // the record's parameters; 0 without a record
  bool freed;
};

// Ages the entry by one (and marks it live when `live`), then copies it.
BulletWork beginBullet(int entry, bool live);
// Writes the copy back, unless the entry was freed.
void storeBullet(const BulletWork& w);
// Frees the entry, and its record when withRecord.
void freeBullet(BulletWork& w, bool withRecord);
// First frame: the step along the heading; every frame: add the step.
void velocityMotion(BulletWork& w);
// The player test of the end of a handler's frame, with the off-field
// removal while the entry is still the bullet's own.
void testBulletVsPlayer(BulletWork& w, float radius);
