#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/game_state.h"
#include "core/math.h"

namespace {

uint32_t bitsOf(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

#define EXPECT_SAME_FLOAT(expected, actual) \
  EXPECT_EQ(bitsOf(expected), bitsOf(actual)) << "expected " << (expected) << " got " << (actual)

// Single-precision pi/2 is not exactly pi/2, so heading 0 has a tiny x part;
// a double-precision conversion would give ~6e-17 here instead.
TEST(HeadingComponents, SinglePrecisionValues) {
  EXPECT_SAME_FLOAT(-4.37113883e-08f, headingX(0.0f, 1.0f));
  EXPECT_SAME_FLOAT(1.0f, headingY(0.0f, 1.0f));
  EXPECT_SAME_FLOAT(-2.0f, headingX(90.0f, 2.0f));
  EXPECT_SAME_FLOAT(-1.74845553e-07f, headingY(90.0f, 2.0f));
}

TEST(HeadingTo, SeamAndAxisResults) {
  struct Case {
    float fromX, fromY, toX, toY, expected;
  } cases[] = {
      {0, 0, 0, 1, 360.0f},   // straight up: 360, never 0
      {0, 0, 0, -1, 180.0f},  // straight down
      {0, 0, 1, 0, 270.0f},   // world +x
      {0, 0, -1, 0, 90.0f},   // world -x
      {3, 3, 3, 3, 270.0f},   // same point
      {0, 0, 1, 1, 315.0f},
      {2, 5, 2, 9, 360.0f},   // up from an arbitrary origin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.fromX << "," << c.fromY << ")->(" << c.toX << ","
                                    << c.toY << ")");
    EXPECT_SAME_FLOAT(c.expected, headingTo(c.fromX, c.fromY, c.toX, c.toY));
  }
}

TEST(TurnTowardHeading, TurnRulesAndWraps) {
  struct Case {
    float target, heading, maxTurn, expected;
    const char* what;
  } cases[] = {
      {350, 10, 5, 5.0f, "turns right through 0"},
      {20, 2, 5, 7.0f, "turns left"},
      {300, 3, 5, 358.0f, "crosses the seam below 0"},
      {300, 5, 5, 360.0f, "heading equal to maxTurn gives exactly 360"},
      {12, 10, 5, 12.0f, "within the turn returns the target"},
      {200, 250, 5, 245.0f, "upper half turning down"},
      {10, 358, 5, 3.0f, "upper half crossing 360 wraps"},
      {10, 357.5f, 5, 2.5f, "wrap keeps the fraction"},
      {100, 725.678f, 1, 6.67f, "725.678 wraps to 5.67 first"},
      {100, 370.127f, 1, 11.12f, "370.127 wraps to 10.12 first"},
      {100, -30.5f, 1, 330.5f, "-30.5 wraps to 329.5 first"},
      {530, 100, 5, 95.0f, "target is never wrapped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_SAME_FLOAT(c.expected, turnTowardHeading(c.target, c.heading, c.maxTurn));
  }
}

TEST(TurnTowardHeading, HugeHeadingDoesNotCrash) {
  // Beyond the int range the conversion yields INT32_MIN, so the wrap of a
  // huge heading lands on some arbitrary heading; the turn from it must still
  // be a heading, 0 to 360.
  const float huge[] = {3.0e9f, -3.0e9f, 1.0e20f, -1.0e20f, FLT_MAX, -FLT_MAX, INFINITY, -INFINITY};
  const float targets[] = {10.0f, 200.0f, 359.0f};
  for (float heading : huge) {
    for (float target : targets) {
      SCOPED_TRACE(testing::Message() << "heading " << heading << " target " << target);
      const float r = turnTowardHeading(target, heading, 5.0f);
      EXPECT_GE(r, 0.0f);
      EXPECT_LE(r, 360.0f);
    }
  }
  EXPECT_EQ(INT32_MIN, ftol(3.0e9f));
  EXPECT_EQ(INT32_MIN, ftol(-3.0e9f));
  EXPECT_EQ(-2, ftol(-2.7f));
}

TEST(TurnTowardPoint, AimsWithHeadingTo) {
  // Target straight up is heading 360: from 350 with a 5 degree turn, left to 355.
  EXPECT_SAME_FLOAT(355.0f, turnTowardPoint(0, 0, 350.0f, 0, 4, 5.0f));
  // From 10 the same target is reached by turning right through 0.
  EXPECT_SAME_FLOAT(5.0f, turnTowardPoint(0, 0, 10.0f, 0, 4, 5.0f));
}

TEST(AngleDifference, AcrossTheSeam) {
  struct Case {
    float a, b, expected;
  } cases[] = {
      {10, 350, 20.0f}, {350, 10, 20.0f}, {0, 180, 180.0f}, {90, 100, 10.0f}, {-10, 10, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_SAME_FLOAT(c.expected, angleDifference(c.a, c.b));
  }
}

TEST(MoveToward, SnapsWithinStepElseStepsAlongHeading) {
  float x = 0.05f, y = 0.05f;
  moveToward(123.0f, 0.1f, 0.0f, 0.0f, &x, &y);
  EXPECT_SAME_FLOAT(0.0f, x);
  EXPECT_SAME_FLOAT(0.0f, y);

  // Both axes within the step but the distance is not: a full step along the
  // given heading (up), overshooting the target.
  x = 0.08f;
  y = 0.08f;
  moveToward(0.0f, 0.1f, 0.0f, 0.0f, &x, &y);
  EXPECT_FLOAT_EQ(0.08f, x);
  EXPECT_FLOAT_EQ(0.18f, y);
}

TEST(PointAndMove, AddHeadingComponents) {
  float x = 1.0f, y = 2.0f;
  moveByHeading(90.0f, 2.0f, &x, &y);
  EXPECT_SAME_FLOAT(-1.0f, x);
  EXPECT_FLOAT_EQ(2.0f, y);
  float px, py;
  pointAtHeading(1.0f, 2.0f, 180.0f, 3.0f, &px, &py);
  EXPECT_NEAR(1.0f, px, 1e-6);
  EXPECT_SAME_FLOAT(-1.0f, py);
}

TEST(Rotations, SingleAxesAddBase) {
  struct Case {
    void (*fn)(float, float, float, float, float, float, float, float*, float*, float*);
    float ox, oy, oz;
    float ex, ey, ez;
    const char* what;
  } cases[] = {
      {rotateAboutX, 0, 1, 0, 10, 20, 31, "X: +y goes to +z"},
      {rotateAboutY, 0, 0, 1, 11, 20, 30, "Y: +z goes to +x"},
      {rotateAboutZ, 1, 0, 0, 10, 21, 30, "Z: +x goes to +y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    float x, y, z;
    c.fn(10, 20, 30, c.ox, c.oy, c.oz, 90.0f, &x, &y, &z);
    EXPECT_NEAR(c.ex, x, 1e-5);
    EXPECT_NEAR(c.ey, y, 1e-5);
    EXPECT_NEAR(c.ez, z, 1e-5);
  }
}

TEST(Rotations, CompositeOrderMatters) {
  // (1,0,0) about Y then Z lands on -z; about Z then Y lands on +y.
  float x, y, z;
  rotateOffsetYZX(1, 2, 3, 1, 0, 0, 0, 90, 90, &x, &y, &z);
  EXPECT_NEAR(1.0f, x, 1e-6);
  EXPECT_NEAR(2.0f, y, 1e-6);
  EXPECT_NEAR(2.0f, z, 1e-6);
  rotateOffsetZYX(1, 2, 3, 1, 0, 0, 0, 90, 90, &x, &y, &z);
  EXPECT_NEAR(1.0f, x, 1e-6);
  EXPECT_NEAR(3.0f, y, 1e-6);
  EXPECT_NEAR(3.0f, z, 1e-6);
  // X comes last in both.
  rotateOffsetYZX(0, 0, 0, 0, 1, 0, 90, 0, 90, &x, &y, &z);
  EXPECT_NEAR(-1.0f, x, 1e-6);
  EXPECT_NEAR(0.0f, y, 1e-6);
  EXPECT_NEAR(0.0f, z, 1e-6);
}

TEST(Distance2D, Euclidean) {
  EXPECT_SAME_FLOAT(5.0f, distance2D(1, 1, 4, 5));
  EXPECT_SAME_FLOAT(0.0f, distance2D(2, 2, 2, 2));
}

TEST(Rand15, KnownSequenceAndRange) {
  seedRand15(1);
  EXPECT_EQ(41, rand15());
  EXPECT_EQ(18467, rand15());
  EXPECT_EQ(6334, rand15());

  // The state lives in the game block, so a reset block replays the same run.
  seedRand15(12345);
  const uint32_t state = g.rand15State;
  const int first = rand15();
  g.rand15State = state;
  EXPECT_EQ(first, rand15());

  seedRand15(0xFFFFFFFFu);
  for (int i = 0; i < 1000; ++i) {
    const int r = rand15();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

}  // namespace
