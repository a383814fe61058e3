/*
 * Checks the matrix functions against results worked out by hand, first by mapping points through
 * scale, rotation and translation, then through a fixed camera. Points are row vectors multiplied
 * from the left, so in a product the left factor acts first. The small wrappers return matrices by
 * value, which lets the cases nest them, and transform applies the result without dividing by w.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx.h"

using namespace platform;

namespace {

struct V4 {
  float x, y, z, w;
};

// The input w is taken as 1, which is why row 3, the translation, is added unscaled.
V4 transform(const Matrix& m, float x, float y, float z) {
  V4 r;
  r.x = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
  r.y = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
  r.z = x * m.m[0][2] + y * m.m[1][2] + z * m.m[2][2] + m.m[3][2];
  r.w = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
  return r;
}

// Degrees to radians, pi / 180.
constexpr float kDeg = 0.0174532924f;

Matrix scaling(float x, float y, float z) { Matrix m; return *matrixScaling(&m, x, y, z); }
Matrix translation(float x, float y, float z) { Matrix m; return *matrixTranslation(&m, x, y, z); }
Matrix rotX(float a) { Matrix m; return *matrixRotationX(&m, a); }
Matrix rotY(float a) { Matrix m; return *matrixRotationY(&m, a); }
Matrix rotZ(float a) { Matrix m; return *matrixRotationZ(&m, a); }
Matrix mul(const Matrix& a, const Matrix& b) { Matrix m; return *matrixMultiply(&m, &a, &b); }

struct PointCase {
  const char* name;
  Matrix m;
  float in[3];
  float out[3];
};

// In the bar case (0, 2, 0) is scaled to (0, 3, 0), turned to (-3, 0, 0) and moved to (4.95, -7.5,
// 0).
TEST(Matrix, MapsPointsInRowVectorOrder) {
  const PointCase cases[] = {
      // The leftmost factor acts first.
      {"scale then translate", mul(scaling(2, 3, 4), translation(1, 2, 3)), {1, 1, 1}, {3, 5, 7}},
      {"translate then scale", mul(translation(1, 2, 3), scaling(2, 3, 4)), {1, 1, 1}, {4, 9, 16}},
      {"rotate x 90: +y to +z", rotX(90 * kDeg), {0, 1, 0}, {0, 0, 1}},
      {"rotate x 90: +z to -y", rotX(90 * kDeg), {0, 0, 1}, {0, -1, 0}},
      {"rotate y 90: +x to -z", rotY(90 * kDeg), {1, 0, 0}, {0, 0, -1}},
      {"rotate y 90: +z to +x", rotY(90 * kDeg), {0, 0, 1}, {1, 0, 0}},
      {"rotate z 90: +x to +y", rotZ(90 * kDeg), {1, 0, 0}, {0, 1, 0}},
      {"rotate z 90: +y to -x", rotZ(90 * kDeg), {0, 1, 0}, {-1, 0, 0}},
      {"bar: scale, turn, move", mul(mul(scaling(0.2f, 1.5f, 0), rotZ(3.14159265f / 2)), translation(7.95f, -7.5f, 0)),
       {0, 2, 0}, {4.95f, -7.5f, 0}},
      {"zero scale flattens", scaling(0, 0, 0), {5, -3, 2}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    const V4 p = transform(c.m, c.in[0], c.in[1], c.in[2]);
    EXPECT_NEAR(p.x, c.out[0], 1e-5f) << c.name;
    EXPECT_NEAR(p.y, c.out[1], 1e-5f) << c.name;
    EXPECT_NEAR(p.z, c.out[2], 1e-5f) << c.name;
    // Scale, rotation and translation leave w at exactly 1, so no tolerance is needed.
    EXPECT_EQ(p.w, 1.0f) << c.name;
  }
}

// An output that shares memory with an input would spoil entries still to be read if the product
// were written in place. Equality is exact because the arithmetic is the same in both cases.
TEST(Matrix, MultiplyMayWriteOverEitherInput) {
  const Matrix a = mul(rotZ(0.3f), translation(1, 2, 3));
  const Matrix b = mul(scaling(2, 3, 4), rotX(1.1f));
  const Matrix expected = mul(a, b);
  Matrix left = a, right = b;
  matrixMultiply(&left, &left, &b);
  matrixMultiply(&right, &a, &right);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(left.m[r][c], expected.m[r][c]);
      EXPECT_EQ(right.m[r][c], expected.m[r][c]);
    }
}

// The camera stands at z = 20 and looks at the origin, so the view depth of a point is 20 - z.
class GameCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    const Vector3 eye{0, 0, 20}, at{0, 0, 0}, up{0, 1, 0};
    matrixLookAtLH(&view, &eye, &at, &up);
    // The field of view is 45 degrees, with a square aspect, near plane 1 and far plane 200.
    matrixPerspectiveFovLH(&proj, 0.7853982f, 1.0f, 1.0f, 200.0f);
    viewProj = mul(view, proj);
  }
  Matrix view, proj, viewProj;
};

TEST_F(GameCamera, MatricesHaveTheHandComputedEntries) {
  const float expectedView[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 20, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(view.m[r][c], expectedView[r][c]) << r << "," << c;
  // This is 1 / tan(22.5 degrees), half the field of view.
  EXPECT_FLOAT_EQ(proj.m[0][0], 2.4142134f);
  EXPECT_FLOAT_EQ(proj.m[1][1], 2.4142134f);
  EXPECT_EQ(proj.m[2][2], 200.0f / 199.0f);
  EXPECT_EQ(proj.m[3][2], -200.0f / 199.0f);
  // Copies the view depth into w, so the later division by w gives the perspective.
  EXPECT_EQ(proj.m[2][3], 1.0f);
  EXPECT_EQ(proj.m[3][3], 0.0f);
}

TEST_F(GameCamera, WorldPlusXIsDrawnOnTheLeft) {
  struct Case {
    const char* name;
    float world[3];
    float ndcX, ndcY, depth;
  } cases[] = {
      {"+x edge is the left edge", {8.28427f, 0, 0}, -1, 0, 0.9547739f},
      {"-x edge is the right edge", {-8.28427f, 0, 0}, 1, 0, 0.9547739f},
      {"+y edge is the top", {0, 8.28427f, 0}, 0, 1, 0.9547739f},
      {"near plane", {0, 0, 19}, 0, 0, 0},
      {"far plane", {0, 0, -180}, 0, 0, 1},
  };
  for (const auto& c : cases) {
    const V4 p = transform(viewProj, c.world[0], c.world[1], c.world[2]);
    EXPECT_NEAR(p.x / p.w, c.ndcX, 2e-6f) << c.name;
    EXPECT_NEAR(p.y / p.w, c.ndcY, 2e-6f) << c.name;
    EXPECT_NEAR(p.z / p.w, c.depth, 2e-6f) << c.name;
  }
}

}  // namespace
