// The player's three timed weapons (updateShotBurst, updatePowerShot and
// updateBomb are declared in combat/combat.h) and their numbers.
#pragma once

constexpr int kShotBurstFrames = 20;
constexpr int kBombFrames = 200;
// The bomb takes kBombDamage hit points per frame from its frame
// kBombDamageFirstFrame to kBombDamageLastFrame.
constexpr int kBombDamage = 20;
constexpr int kBombDamageFirstFrame = 20;
constexpr int kBombDamageLastFrame = 150;
// Slot 500 is the power shot's own: the spawners never hand it out.
constexpr int kCentreBeamSlot = 500;

// The shot burst's volley of the selected ship on burst frame f.
void fireBurstVolley(int f);
