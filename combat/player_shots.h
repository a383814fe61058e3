// The player-shot table's pieces shared by the pass (player_shots.cpp) and
// the kind handlers (shot_kinds.cpp, power_shot_kinds.cpp). The spawners and
// the pass itself are declared in combat/combat.h.
#pragma once

#include "core/game_state.h"

// What spawnPlayerShot and spawnHomingShot return when slots 0..499 are all taken.
constexpr int kShotTableFull = kShotSpawnSlots;

// Target-search keys.
namespace TargetKey {
constexpr int LowestHp = 0;
constexpr int HighestHp = 1;
constexpr int NearestToShip = 2;
}  // namespace TargetKey

// Picks an enemy for the homing shot in `slot`: every hittable slot with a
// type of 1 or more, first best wins ties. A replacement sets shotTarget and
// shotHomingState = 1 (and, with aimAtBest, turns shotHeading straight at
// it); targetSearchBest ends with the best key. Returns 1 when a target was taken.
int searchTarget(int slot, int key, bool aimAtBest);

// Sets and returns shotTurnDelta: the unsigned angle between the shot's
// heading and `wanted`, across 0/360.
float computeShotTurnDelta(int slot, float wanted);

// ---- Drawing --------------------------------------------------------------------
// Scaling(sx, sy, sz) x RotationZ(degrees) x Translation(x, y, z).
platform::Matrix shotScaleTurnMove(float sx, float sy, float sz, float degrees, float x, float y,
                                   float z);
// RotationZ(degrees) x Scaling(sx, sy, sz) x Translation(x, y, z).
platform::Matrix shotTurnScaleMove(float degrees, float sx, float sy, float sz, float x, float y,
                                   float z);
// Scaling(sx, sy, sz) x Translation(x, y, z).
platform::Matrix shotScaleMove(float sx, float sy, float sz, float x, float y, float z);

// texPlayerShot[index], or nullptr when index lies outside the array (then
// the draw helpers draw nothing).
platform::Texture* const* shotPicture(int index);

// The shared unit quad under `world`. A null picture slot draws nothing.
void drawShotQuad(const platform::Matrix& world, platform::Texture* const* picture);
// Four corners (-1..1 quad layout) filled by the caller, drawn as a fan.
struct QuadVertex;
void drawShotVertices(const platform::Matrix& world, platform::Texture* const* picture,
                      const QuadVertex* corners);
void setAdditiveBlend();
void setNormalBlend();

// ---- Kind handlers (one per family; each runs the whole frame of one slot) ---------
// Ship shots, kinds 1 to 64.
void wideShot(int slot);         // 1, 4, 7
void narrowShot(int slot);       // 2, 5, 8, 10
void spinningShot(int slot);     // 3, 6, 9
void shipLockedShot(int slot);   // 20 to 25
void longShot(int slot);         // 29
void spiralShot(int slot);       // 31 to 36
void waveShot(int slot);         // 40, 41, 42, 49
void homingNeedle(int slot);     // 51, 52
void homingPair(int slot);       // 53 to 64

// Power-shot kinds, 100 to 303.
void laserHead(int slot);        // 100, 101, 110, 111, 130
void laserTrail(int slot);       // 102, 103, 112, 113, 132
void twinBeam(int slot);         // 200, 201
void beamHead(int slot);         // 202, 203
void beamStreak(int slot);       // 205, 206
void centreBeam(int slot);       // 204
void centreBeamPiece(int slot);  // 207 to 210
void orb(int slot);              // 300 to 303
