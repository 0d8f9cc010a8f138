/*
 * Builds the 4x4 row-vector matrices for the camera: a left-handed look-at view, a perspective
 * projection into OpenGL clip space with a movable centre of view, their product and a point
 * transform. The default camera's distance comes from half the screen height over the tangent of
 * half the field of view. At that distance the z = 0 plane fills the screen at one unit per pixel.
 * Callers combine view and projection with Multiply, then push points through TransformPoint,
 * which reads the matrix as row vectors.
 */
#include "kit/camera.h"

#include <cmath>

namespace kit {
namespace {

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalize(Vec3 a) {
    float len = std::sqrt(Dot(a, a));
    // A zero-length vector, such as eye equal to target, yields +z instead of dividing by zero.
    if (len <= 0.0f) return {0, 0, 1};
    return {a.x / len, a.y / len, a.z / len};
}

}  // namespace

Matrix LookAtLH(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 zAxis = Normalize(Sub(target, eye));
    // The y axis is rebuilt from z and x, so the three axes stay perpendicular even when up is not
    // perpendicular to the view direction.
    Vec3 xAxis = Normalize(Cross(up, zAxis));
    Vec3 yAxis = Cross(zAxis, xAxis);
    Matrix m;
    m.m[0][0] = xAxis.x; m.m[0][1] = yAxis.x; m.m[0][2] = zAxis.x; m.m[0][3] = 0;
    m.m[1][0] = xAxis.y; m.m[1][1] = yAxis.y; m.m[1][2] = zAxis.y; m.m[1][3] = 0;
    m.m[2][0] = xAxis.z; m.m[2][1] = yAxis.z; m.m[2][2] = zAxis.z; m.m[2][3] = 0;
    // Minus the eye's coordinate along each axis, so the eye itself lands on the origin.
    m.m[3][0] = -Dot(xAxis, eye);
    m.m[3][1] = -Dot(yAxis, eye);
    m.m[3][2] = -Dot(zAxis, eye);
    m.m[3][3] = 1;
    return m;
}

Vec3 DefaultCameraPosition() {
    // On a 480-pixel-high screen with 60 degrees: 240 / tan(30°) ≈ 415.7, so the camera sits at z
    // ≈ -415.7, facing the screen centre.
    const float distance = static_cast<float>(kScreenHeight / 2) / std::tan(kDefaultFov / 2);
    return {kScreenWidth / 2.0f, kScreenHeight / 2.0f, -distance};
}

Vec3 DefaultCameraTarget() { return {kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0}; }

Matrix PerspectiveLH(float fovRadians, float centerX, float centerY) {
    const float sy = 1.0f / std::tan(fovRadians / 2);
    // Scaled by height over width so the 4:3 screen keeps square pixels: for 640x480, sx = 0.75 *
    // sy.
    const float sx = sy * kScreenHeight / kScreenWidth;
    // The centre of view moves by a shift in normalised device units, applied as
    // a multiple of w so that it holds at every depth.
    const float ox = (centerX - kScreenWidth / 2.0f) / (kScreenWidth / 2.0f);
    // Negated because screen y grows downward while clip y grows upward: centerY 0 gives oy = +1,
    // centerY 240 gives 0.
    const float oy = -(centerY - kScreenHeight / 2.0f) / (kScreenHeight / 2.0f);
    Matrix m;
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    // In row 2 the shifts are multiplied by z, which m[2][3] also copies into w, so after the
    // divide by w the shift is the same at every depth.
    m.m[2][0] = ox;
    m.m[2][1] = oy;
    // With the row 3 term this maps z = near to -1 and z = far to +1 after the divide by w.
    m.m[2][2] = (kFarPlane + kNearPlane) / (kFarPlane - kNearPlane);
    m.m[2][3] = 1;
    m.m[3][2] = -2 * kFarPlane * kNearPlane / (kFarPlane - kNearPlane);
    m.m[3][3] = 0;
    return m;
}

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            // Row times column, so with row vectors p * Multiply(A, B) applies A first, then B.
            for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

void TransformPoint(const Matrix& m, Vec3 p, float out[4]) {
    // p is a row vector with w = 1, so row 3 adds the translation.
    for (int j = 0; j < 4; ++j) out[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
}

Matrix DefaultViewMatrix() { return LookAtLH(DefaultCameraPosition(), DefaultCameraTarget(), {0, 1, 0}); }

}  // namespace kit
