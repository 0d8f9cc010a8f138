// Camera and projection maths shared by the back ends.
#pragma once

#include "kit/kit.h"

namespace kit {

// Left-handed look-at (z runs into the screen), row vectors: p' = p * M.
Matrix LookAtLH(Vec3 eye, Vec3 target, Vec3 up);
// The camera the game starts with: the plane z = 0 maps one to one onto the
// 640x480 screen, with 3D y = 480 - screen y, seen with a 60 degree field of view.
inline constexpr float kDefaultFov = 1.0471975511965976f;
Vec3 DefaultCameraPosition();
Vec3 DefaultCameraTarget();
Matrix DefaultViewMatrix();

// Near and far planes of the perspective camera (the stage tunnel reaches z 5000).
inline constexpr float kNearPlane = 1.0f;
inline constexpr float kFarPlane = 20000.0f;
// The perspective projection onto the 640x480 screen (aspect 4:3) into
// OpenGL clip space, top of the screen at +1, with the centre of view moved
// to the screen point (centerX, centerY). Row vectors, like the view matrix.
Matrix PerspectiveLH(float fovRadians, float centerX, float centerY);
Matrix Multiply(const Matrix& a, const Matrix& b);
// A point through a matrix (row vector, w = 1): clip coordinates x, y, z, w.
void TransformPoint(const Matrix& m, Vec3 p, float out[4]);

}  // namespace kit
