/*
 * Places a muzzle on a circle of muzzleDistance around the cannon offset. Works out the slower
 * start speed and steady acceleration that let a column's later bullets drop back behind its first
 * bullet.
 */
#include "world/cannon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/trig.h"

Vec2 Cannon::MuzzleOffset(int32_t a) const {
    return {offsetX + muzzleDistance * FastCos(a), offsetY + muzzleDistance * FastSin(a)};
}

SpacingRamp ComputeSpacingRamp(const Cannon& cannon, int32_t index) {
    const double speed = cannon.speed;
    // For speed 0, NaN or infinity, the bullet keeps that speed with no ramp, which avoids
    // dividing by zero.
    if (speed == 0.0 || !std::isfinite(speed)) return {speed, 0.0, 0, false};
    const double twiceGap = 2.0 * static_cast<double>(cannon.speedStep) * index;
    // The frames the bullet needs to fall the gap behind; held to the duration range.
    const double natural = std::trunc(twiceGap / speed) + 1.0;
    const double longest = std::numeric_limits<int32_t>::max();
    const int32_t least = std::max(cannon.expandDuration, 1);
    // For example, speedStep 4, index 3 and speed 2 give twiceGap 24 and natural 13, which is
    // raised to expandDuration 24.
    const auto frames = static_cast<int32_t>(std::clamp(natural, static_cast<double>(least), longest));
    const double g = frames;
    // Flying g frames from speed − 2G/g with acceleration 2G/g² covers speed·g − G, so the bullet
    // trails by the gap G; in the example, start 1 and acceleration 24/576.
    return {speed - twiceGap / g, twiceGap / (g * g), frames, true};
}
