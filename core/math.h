// Angle and vector helpers. Headings are float degrees: heading h points along
// (cos(h + 90), sin(h + 90)), so on screen 0 is up, 90 right, 180 down.
// Every result is rounded to single precision after each step; callers
// compare the results exactly (>= 360, == 360), so keep the formulas as they are.
#pragma once

#include <cstdint>

// Degrees to radians, pi / 180 rounded to float.
constexpr float kDegToRad = 0.0174532924f;
constexpr double kRadToDeg = 57.295779513082323;

float headingX(float heading, float length);
float headingY(float heading, float length);
void moveByHeading(float heading, float distance, float* x, float* y);
// Snaps onto the target when it lies within step (both axes and distance),
// otherwise steps along the given heading; it does not aim by itself.
void moveToward(float heading, float step, float targetX, float targetY, float* x, float* y);
void pointAtHeading(float originX, float originY, float heading, float distance, float* x,
                    float* y);

void rotateAboutX(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                  float offsetZ, float angle, float* x, float* y, float* z);
void rotateAboutY(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                  float offsetZ, float angle, float* x, float* y, float* z);
void rotateAboutZ(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                  float offsetZ, float angle, float* x, float* y, float* z);
// Offset turned about Y, then Z, then X (the enemy world-matrix order), plus base.
void rotateOffsetYZX(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                     float offsetZ, float angleX, float angleY, float angleZ, float* x, float* y,
                     float* z);
// Offset turned about Z, then Y, then X, plus base.
void rotateOffsetZYX(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                     float offsetZ, float angleX, float angleY, float angleZ, float* x, float* y,
                     float* z);

// In (0, 360]: straight up is 360, the same point 270.
float headingTo(float fromX, float fromY, float toX, float toY);
float turnTowardPoint(float fromX, float fromY, float heading, float toX, float toY,
                      float maxTurn);
// May return exactly 360 (heading == maxTurn turning left).
float turnTowardHeading(float target, float heading, float maxTurn);
float distance2D(float x1, float y1, float x2, float y2);
// Unsigned difference across the 0/360 seam; [0, 180] for inputs in [0, 360).
float angleDifference(float a, float b);

// The game's only random source: 0..32767.
int rand15();
void seedRand15(uint32_t seed);

// Float to int, cutting toward zero. Out of range (or NaN) gives INT32_MIN,
// the value the original processor's conversion produced.
int32_t ftol(float value);
