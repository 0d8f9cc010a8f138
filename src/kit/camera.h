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

}  // namespace kit
