// Boss 5: the body, its pose controller and patterns, the two arm rigs, the
// side cannons, the pods and the charge glow. Steps the boss-5 files share.
#pragma once

#include "platform/device.h"
#include "render/mesh_record.h"

// A link read from a slot field: valid enemy slot or -1.
int boss5Link(int value);

// The slow-down step: counts per frame for the rate, and the rate recorded.
void boss5SetFps(int fps);
// setTargetFps(60) when the rate was lowered.
void boss5RestoreFps();

// One frame of a pose turn: current toward target by span / bossPoseDuration.
float boss5PoseTurn(float current, float target, float span);

// The body frame the rig and the cannons hang on, multiplied onto m factor
// by factor: m x RotY x RotZ x RotX x Translation of slot 0, pose angles added.
void boss5ApplyBodyFrame(platform::Matrix* m);

// Rig parts flash with the body: slot 0's hit flash decides, the part keeps
// its own flash counter.
void boss5RigDraw(int slot, const MeshRecord& model);

// The body's attack mode (patterns, transitions, death).
void runBoss5Pattern(int slot);
// base + ftol(rand15 x (6 / 32767)).
int boss5PickPattern(int base);

// The hand's attack mode, from its tip (x, y, z), aim and side.
void runBoss5HandAttack(int slot, float aim, int side);
