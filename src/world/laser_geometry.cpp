/*
 * Measures points against a laser beam: MeasureOnBeam projects the offset from the base onto the
 * unit beam direction for the along distance, and takes the absolute cross product of the two for
 * the across distance.
 */
#include "world/laser_geometry.h"

#include <cmath>

#include "core/trig.h"
#include "world/object_bullet.h"

Vec2 BeamDirection(const Object_Bullet& laser) {
    return {FastCos(laser.GetLaserAngle()), FastSin(laser.GetLaserAngle())};
}

BeamFrame MeasureOnBeam(const Object_Bullet& laser, Vec2 point) {
    const Vec2 base = laser.GetPosition();
    const Vec2 d = BeamDirection(laser);
    const double dx = point.x - base.x;
    const double dy = point.y - base.y;
    return {dx * d.x + dy * d.y, std::abs(dx * d.y - dy * d.x)};
}

double SoftEndSingle(int32_t length, int32_t halfWidth) {
    // The sum is widened to 64 bits so that length plus half width cannot overflow int32, then
    // converted to float before the scaling.
    return static_cast<double>(0.05f * static_cast<float>(static_cast<int64_t>(length) + halfWidth));
}

double SoftEndDouble(int32_t length, int32_t halfWidth) {
    return 0.05 * static_cast<double>(static_cast<int64_t>(length) + halfWidth);
}
