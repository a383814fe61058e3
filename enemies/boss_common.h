// Helpers shared by the boss bodies, mid-bosses and their parts: link guards,
// world-matrix factors, the part kill, drawing on another slot's flash, and
// the steps two mid-bosses share.
#pragma once

#include <cstdint>

#include "platform/device.h"
#include "render/mesh_record.h"

// A link read from an int parameter names a slot only when it lies in 0..39.
bool isEnemySlot(int slot);
// The linked slot's enemyType, or 0 for a link outside the table.
int enemyTypeAt(int slot);

// A slot's attack (move) mode set with its counter restarted, or its hittable
// flag set; a link outside the table is passed over.
void startPartAttack(int part, int mode);
void startPartMove(int part, int mode);
void setPartHittable(int part, int value);

// A boss fight begins: boss present, full hp, no anger; the body still, on
// move mode 1 and not hittable.
void startBossBody(int slot, int hp);

// The boss body enters the given phase: its timer and the phase clock from 0,
// not hittable until the phase makes it so.
void enterBossPhase(int slot, int phase);

// RotX and RotY 0, RotZ the given heading.
void resetRotations(int slot, float rotZ = 0.0f);

// rand15 x (k / 32767), the factor rounded to float before the product.
float randScaled(float k);
// True when period != 0 and value % period == remainder (a zero period never fires).
bool everyFrames(int value, int period, int remainder = 0);

// Matrix factors in degrees, and the row-vector product (a acts first).
platform::Matrix matScaling(float sx, float sy, float sz);
platform::Matrix matTranslation(float x, float y, float z);
platform::Matrix matRotX(float degrees);
platform::Matrix matRotY(float degrees);
platform::Matrix matRotZ(float degrees);
platform::Matrix operator*(const platform::Matrix& a, const platform::Matrix& b);
// RotationY x RotationZ x RotationX of the given angles / of a slot.
platform::Matrix matRotYZX(float rotY, float rotZ, float rotX);
platform::Matrix slotRotation(int slot);
void setWorldTransform(const platform::Matrix& world);

// A destroyed part: mark, score, sound, effect at (ex, ey, ez), slot freed and
// not hittable, killMultiplier back to 1. No kill is counted.
void partKill(int slot, int points, uint8_t* sound, int effectKind, float effectSize, float ex,
              float ey, float ez);

// The hit-flash rule driven by another slot's enemyHitFlash (0 normal or the
// damage blink when blinkStartHp > 0, 100 the flash on this slot's own counter
// and timer, other values not drawn).
void drawOnFlashOf(int slot, int flashSlot, const MeshRecord& model, bool texturedFlash,
                   int blinkStartHp = 0);

// ---- Mid-bosses ----------------------------------------------------------------
// The attack mode of a mid-boss's explosion sequence.
constexpr int MidBossDeathAttack = 100;

// The kill of the twin gun and the roamer: bonus, then the explosion sequence
// in the given move mode.
void startMidBossDeath(int slot, int points, int deathMoveMode);

// First frame of the roamer, the pod carrier and the riser: move 1 from rest,
// no attack, not hittable.
void firstFrameAtRest(int slot, int hp);

// Sideways sway of the pod carrier and the riser: right at first, then left
// while the move counter's remainder lies in (backFrom, backTo] of each
// period, right otherwise.
void swaySideways(int slot, int period, int backFrom, int backTo, float speed);

// The twin gun and the roamer: the enemy world matrix at these scales, the
// textured flash and the damage blink from startHp.
void drawMidBoss(int slot, float sx, float sy, float sz, const MeshRecord& model, int startHp);
