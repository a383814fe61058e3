/*
 * Turns float-degree headings into plane positions, measures angles back from positions, and
 * rotates offsets about a base point. Homing code gets an angle from headingTo, limits the change
 * through turnTowardHeading, then steps with moveByHeading or moveToward. The geometry keeps no
 * state and returns results by value or through output pointers. Only the random generator touches
 * the global state: its sequence lives in g.rand15State, which resetGameState sets back to 0, so
 * seeding has to come after a reset.
 */
#include "core/math.h"

#include <cmath>

#include "core/game_state.h"

namespace {

// Trigonometry in double, rounded once to float: the correctly rounded
// single-precision value on every platform.
float cosDeg(float degrees) { return static_cast<float>(std::cos(static_cast<double>(degrees * kDegToRad))); }
float sinDeg(float degrees) { return static_cast<float>(std::sin(static_cast<double>(degrees * kDegToRad))); }

// Keeps the whole degrees and two decimals of the fraction.
float wrapHeading(float c) {
  // For 725.25 this gives 0.25 + 5 = 5.25. The remainder takes the sign of its operand, so -370.25
  // gives -10.25 and the caller must add 360.
  const float fraction = static_cast<float>(static_cast<double>(ftol(c * 100.0f) % 100) * 0.01);
  return fraction + static_cast<float>(ftol(c) % 360);
}

void turnX(float angle, float* x, float* y, float* z) {
  const float c = cosDeg(angle), s = sinDeg(angle);
  // Both results are computed before either is stored, because each formula needs the old y and z.
  const float ny = *y * c - *z * s;
  const float nz = *y * s + *z * c;
  *y = ny;
  *z = nz;
  (void)x;
}

void turnY(float angle, float* x, float* y, float* z) {
  const float c = cosDeg(angle), s = sinDeg(angle);
  const float nx = *x * c + *z * s;
  const float nz = *z * c - *x * s;
  *x = nx;
  *z = nz;
  (void)y;
}

void turnZ(float angle, float* x, float* y, float* z) {
  const float c = cosDeg(angle), s = sinDeg(angle);
  const float nx = *x * c - *y * s;
  const float ny = *x * s + *y * c;
  *x = nx;
  *y = ny;
  (void)z;
}

}  // namespace

// The test is negated so that NaN, which fails every comparison, also takes the early return;
// casting such a value would be undefined behaviour.
int32_t ftol(float value) {
  // -2^31 itself converts to INT32_MIN as well, so the open range is enough.
  if (!(value > -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The 90 degree offset makes heading 0 point along +y and heading 90 along -x.
float headingX(float heading, float length) { return cosDeg(heading + 90.0f) * length; }

float headingY(float heading, float length) { return sinDeg(heading + 90.0f) * length; }

void moveByHeading(float heading, float distance, float* x, float* y) {
  *x += headingX(heading, distance);
  *y += headingY(heading, distance);
}

void moveToward(float heading, float step, float targetX, float targetY, float* x, float* y) {
  // The axis checks spare distant points the square root. The distance check still matters at
  // corners: with step 5 and offsets 4 and 4 the distance is about 5.66, so it does not snap.
  if (std::fabs(*x - targetX) <= step && std::fabs(*y - targetY) <= step &&
      distance2D(targetX, targetY, *x, *y) <= step) {
    *x = targetX;
    *y = targetY;
    return;
  }
  moveByHeading(heading, step, x, y);
}

void pointAtHeading(float originX, float originY, float heading, float distance, float* x,
                    float* y) {
  *x = originX + headingX(heading, distance);
  *y = originY + headingY(heading, distance);
}

void rotateAboutX(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                  float offsetZ, float angle, float* x, float* y, float* z) {
  const float c = cosDeg(angle), s = sinDeg(angle);
  *x = baseX + offsetX;
  *y = baseY + offsetY * c - offsetZ * s;
  *z = baseZ + offsetY * s + offsetZ * c;
}

void rotateAboutY(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                  float offsetZ, float angle, float* x, float* y, float* z) {
  const float c = cosDeg(angle), s = sinDeg(angle);
  *x = baseX + offsetX * c + offsetZ * s;
  *y = baseY + offsetY;
  *z = baseZ + offsetZ * c - offsetX * s;
}

void rotateAboutZ(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                  float offsetZ, float angle, float* x, float* y, float* z) {
  const float c = cosDeg(angle), s = sinDeg(angle);
  *x = baseX + offsetX * c - offsetY * s;
  *y = baseY + offsetX * s + offsetY * c;
  *z = baseZ + offsetZ;
}

void rotateOffsetYZX(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                     float offsetZ, float angleX, float angleY, float angleZ, float* x, float* y,
                     float* z) {
  // Rotating a copy and adding the base last keeps the base as pivot. Order matters: offset (0, 0,
  // 1) with Y and Z both 90 ends near (0, 1, 0) here, but near (1, 0, 0) in rotateOffsetZYX.
  float ox = offsetX, oy = offsetY, oz = offsetZ;
  turnY(angleY, &ox, &oy, &oz);
  turnZ(angleZ, &ox, &oy, &oz);
  turnX(angleX, &ox, &oy, &oz);
  *x = baseX + ox;
  *y = baseY + oy;
  *z = baseZ + oz;
}

void rotateOffsetZYX(float baseX, float baseY, float baseZ, float offsetX, float offsetY,
                     float offsetZ, float angleX, float angleY, float angleZ, float* x, float* y,
                     float* z) {
  float ox = offsetX, oy = offsetY, oz = offsetZ;
  turnZ(angleZ, &ox, &oy, &oz);
  turnY(angleY, &ox, &oy, &oz);
  turnX(angleX, &ox, &oy, &oz);
  *x = baseX + ox;
  *y = baseY + oy;
  *z = baseZ + oz;
}

float headingTo(float fromX, float fromY, float toX, float toY) {
  const float dx = toX - fromX;
  const float dy = toY - fromY;
  const float radians =
      static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
  const float a = static_cast<float>(static_cast<double>(radians) * kRadToDeg);
  // atan2 measures from +x, so 90 must come off. In the first quadrant that would go negative,
  // hence +270: 30 becomes 300, while 120 becomes 30.
  if (dy >= 0.0f) {
    if (dx >= 0.0f) return a + 270.0f;
    return a - 90.0f;
  }
  return a + 360.0f - 90.0f;
}

float turnTowardPoint(float fromX, float fromY, float heading, float toX, float toY,
                      float maxTurn) {
  return turnTowardHeading(headingTo(fromX, fromY, toX, toY), heading, maxTurn);
}

// Only heading is normalised; target is expected to lie within 0 to 360 already, as headingTo
// returns it.
float turnTowardHeading(float target, float heading, float maxTurn) {
  float c = heading;
  if (c >= 360.0f) c = wrapHeading(c);
  if (c < 0.0f) c = wrapHeading(c) + 360.0f;

  // The difference is not wrapped: from 2 toward 360 with maxTurn 5 it is 358, so the turn goes to
  // 357 and the next call snaps to 360.
  const float diff = target - c;
  if (-maxTurn < diff && diff < maxTurn) return target;

  // The shorter way depends on which half c is in, since the half circle ahead of it crosses the
  // seam only from 180 up. From 358 toward 10 with maxTurn 5, the sum 363 wraps to 3.
  if (c >= 0.0f && c < 180.0f) {
    if (c <= target && target <= c + 180.0f) return c + maxTurn;
    float turned = c - maxTurn;
    if (c <= maxTurn) turned = turned + 360.0f;
    return turned;
  }
  if (c - 180.0f <= target && target <= c) return c - maxTurn;
  float turned = c + maxTurn;
  if (turned >= 360.0f) turned = wrapHeading(turned);
  return turned;
}

float distance2D(float x1, float y1, float x2, float y2) {
  const float dx = x1 - x2;
  const float dy = y1 - y2;
  return std::sqrt(dx * dx + dy * dy);
}

float angleDifference(float a, float b) {
  if (a >= 0.0f && a < 180.0f) {
    // Past half a circle the way across the seam is shorter: 10 and 350 give 20.
    if (b > a + 180.0f) return std::fabs(a - b + 360.0f);
    return std::fabs(a - b);
  }
  if (b < a - 180.0f) return std::fabs(a - b - 360.0f);
  return std::fabs(a - b);
}

int rand15() {
  // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. From state 0 the next
  // state is 2531011, and its bits 16 to 30 give 38.
  g.rand15State = g.rand15State * 214013u + 2531011u;
  return static_cast<int>((g.rand15State >> 16) & 0x7fffu);
}

void seedRand15(uint32_t seed) { g.rand15State = seed; }
