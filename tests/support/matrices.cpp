/*
 * Builds reference matrices with the platform's matrix calls and compares game state or recorded
 * device calls with them. The single-factor builders feed product, bodyFrame chains them from an
 * enemy slot's globals, and apply carries a point through the result. The comparisons use EXPECT,
 * so one run reports each element that is off.
 */
#include "tests/support/matrices.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/math.h"
#include "platform/d3dx.h"

namespace testsupport {

using platform::Matrix;

Matrix rotX(float deg) {
  Matrix m;
  platform::matrixRotationX(&m, deg * kDegToRad);
  return m;
}
Matrix rotY(float deg) {
  Matrix m;
  platform::matrixRotationY(&m, deg * kDegToRad);
  return m;
}
Matrix rotZ(float deg) {
  Matrix m;
  platform::matrixRotationZ(&m, deg * kDegToRad);
  return m;
}
Matrix scaling(float x, float y, float z) {
  Matrix m;
  platform::matrixScaling(&m, x, y, z);
  return m;
}
Matrix scaling(float s) { return scaling(s, s, s); }
Matrix translation(float x, float y, float z) {
  Matrix m;
  platform::matrixTranslation(&m, x, y, z);
  return m;
}

Matrix product(std::initializer_list<Matrix> factors) {
  Matrix out;
  platform::matrixIdentity(&out);
  for (const Matrix& f : factors) {
    Matrix next;
    // The factor goes on the right of the running product. The result lands in a separate matrix,
    // so the multiplication never writes to one of its own inputs.
    platform::matrixMultiply(&next, &out, &f);
    out = next;
  }
  return out;
}

Matrix bodyFrame(int slot) {
  // Reads g at the moment of the call: set the slot's rotations and position first, as later
  // changes do not reach the returned matrix.
  return product({rotY(g.enemyRotY[slot]), rotZ(g.enemyRotZ[slot]), rotX(g.enemyRotX[slot]),
                  translation(g.enemyX[slot], g.enemyY[slot], g.enemyZ[slot])});
}

// Takes w as 1 and ignores column 3, so it suits affine matrices only. With translation(2, 0, 0),
// the point (1, 0, 0) comes out at (3, 0, 0).
Point apply(const Matrix& m, Point p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

void expectAt(int slot, Point p) {
  EXPECT_NEAR(g.enemyX[slot], p.x, 1e-4f) << "slot " << slot;
  EXPECT_NEAR(g.enemyY[slot], p.y, 1e-4f) << "slot " << slot;
  EXPECT_NEAR(g.enemyZ[slot], p.z, 1e-4f) << "slot " << slot;
}

void expectMatrix(const Matrix& got, const Matrix& want, const char* what) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_NEAR(got.m[r][c], want.m[r][c], 1e-4f) << what << " [" << r << "][" << c << "]";
}

// View and projection transforms are left out. The matrices are copies, and rec must not be null.
std::vector<Matrix> worldTransforms(const platform::RecordingDevice* rec) {
  std::vector<Matrix> out;
  for (const auto& call : rec->calls())
    if (call.op == platform::CallOp::SetTransform && call.a == platform::D3DTS_WORLD)
      out.push_back(call.matrix);
  return out;
}

}  // namespace testsupport
