// Row-vector matrices as the game composes them; every step in single
// precision so the products match the original bit for bit.
#include <cmath>

#include "platform/d3dx.h"

namespace platform {

// Builds 4 x 4 transforms for row vectors, with translation in the last row, so a product applies
// its left matrix first. The functions write through out and return it, which lets calls be
// nested. The simple transforms start from matrixIdentity and replace a few cells, while the
// projection and camera matrices set all sixteen. Pointers are used without a null check.
Matrix* matrixIdentity(Matrix* out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out->m[r][c] = (r == c) ? 1.0f : 0.0f;
  return out;
}

Matrix* matrixMultiply(Matrix* out, const Matrix* a, const Matrix* b) {
  Matrix t;  // out may be a or b
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // The terms are added one at a time from left to right; regrouping them could change the
      // rounding.
      float s = a->m[r][0] * b->m[0][c];
      s = s + a->m[r][1] * b->m[1][c];
      s = s + a->m[r][2] * b->m[2][c];
      s = s + a->m[r][3] * b->m[3][c];
      t.m[r][c] = s;
    }
  *out = t;
  return out;
}

Matrix* matrixScaling(Matrix* out, float sx, float sy, float sz) {
  matrixIdentity(out);
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
  return out;
}

Matrix* matrixTranslation(Matrix* out, float x, float y, float z) {
  matrixIdentity(out);
  out->m[3][0] = x;
  out->m[3][1] = y;
  out->m[3][2] = z;
  return out;
}

// Turns +Y towards +Z: at a quarter turn the row vector (0, 1, 0) becomes (0, 0, 1), up to
// rounding.
Matrix* matrixRotationX(Matrix* out, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  matrixIdentity(out);
  out->m[1][1] = c;
  out->m[1][2] = s;
  out->m[2][1] = -s;
  out->m[2][2] = c;
  return out;
}

Matrix* matrixRotationY(Matrix* out, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  matrixIdentity(out);
  out->m[0][0] = c;
  // The sines have the opposite sign layout to the X and Z rotations, because a positive turn
  // takes +Z towards +X.
  out->m[0][2] = -s;
  out->m[2][0] = s;
  out->m[2][2] = c;
  return out;
}

Matrix* matrixRotationZ(Matrix* out, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  matrixIdentity(out);
  out->m[0][0] = c;
  out->m[0][1] = s;
  out->m[1][0] = -s;
  out->m[1][1] = c;
  return out;
}

Matrix* matrixPerspectiveFovLH(Matrix* out, float fovY, float aspect, float zNear, float zFar) {
  // fovY is the full vertical angle: 90 degrees gives a yScale of about 1, and an aspect of 4/3
  // then gives an xScale of 0.75.
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  const float xScale = yScale / aspect;
  for (auto& row : out->m)
    for (float& v : row) v = 0.0f;
  out->m[0][0] = xScale;
  out->m[1][1] = yScale;
  // Together with m[3][2] this maps depth zNear to 0 and zFar to 1 after the divide by w. With 1
  // and 101 the cells are 1.01 and -1.01, so z = 101 gives 101 / 101.
  out->m[2][2] = zFar / (zFar - zNear);
  // Copies view depth into w; m[3][3] must stay 0 for that.
  out->m[2][3] = 1.0f;
  out->m[3][2] = -zNear * zFar / (zFar - zNear);
  return out;
}

namespace {

Vector3 sub(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector3 cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector3 normalize(const Vector3& v) {
  const float len = std::sqrt(dot(v, v));
  if (len == 0.0f) return v;  // a degenerate camera keeps its zero axis rather than NaNs
  return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

Matrix* matrixLookAtLH(Matrix* out, const Vector3* eye, const Vector3* at, const Vector3* up) {
  const Vector3 zaxis = normalize(sub(*at, *eye));
  const Vector3 xaxis = normalize(cross(*up, zaxis));
  // Needs no normalising, as both inputs are perpendicular unit vectors unless degenerate.
  const Vector3 yaxis = cross(zaxis, xaxis);
  const Vector3 e = *eye;
  out->m[0][0] = xaxis.x; out->m[0][1] = yaxis.x; out->m[0][2] = zaxis.x; out->m[0][3] = 0.0f;
  out->m[1][0] = xaxis.y; out->m[1][1] = yaxis.y; out->m[1][2] = zaxis.y; out->m[1][3] = 0.0f;
  out->m[2][0] = xaxis.z; out->m[2][1] = yaxis.z; out->m[2][2] = zaxis.z; out->m[2][3] = 0.0f;
  // Moves the eye to the origin, measured along the camera's axes: an eye at z = -5 looking along
  // +Z gives m[3][2] = 5.
  out->m[3][0] = -dot(xaxis, e);
  out->m[3][1] = -dot(yaxis, e);
  out->m[3][2] = -dot(zaxis, e);
  out->m[3][3] = 1.0f;
  return out;
}

}  // namespace platform
