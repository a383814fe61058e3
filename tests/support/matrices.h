// Reference world matrices for the drawing tests, built from the platform's
// matrix maths so the expectations do not lean on the game's own helpers.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/device.h"
#include "platform/recording_device.h"

namespace testsupport {

// Factors in degrees.
platform::Matrix rotX(float deg);
platform::Matrix rotY(float deg);
platform::Matrix rotZ(float deg);
platform::Matrix scaling(float x, float y, float z);
platform::Matrix scaling(float s);
platform::Matrix translation(float x, float y, float z);
// The factors multiplied left to right from the identity (row vectors: the
// leftmost acts first).
platform::Matrix product(std::initializer_list<platform::Matrix> factors);
// An enemy slot's frame: its rotations Y, Z, X, then its position.
platform::Matrix bodyFrame(int slot = 0);

struct Point {
  float x, y, z;
};
Point apply(const platform::Matrix& m, Point p);
// The enemy slot's position, within 1e-4.
void expectAt(int slot, Point p);

// Every element within 1e-4.
void expectMatrix(const platform::Matrix& got, const platform::Matrix& want, const char* what);
// The world matrices set on the device, in order.
std::vector<platform::Matrix> worldTransforms(const platform::RecordingDevice* rec);

}  // namespace testsupport
