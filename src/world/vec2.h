// A pair of doubles: a position or a velocity on the play field.
#pragma once

#include <cmath>

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const Vec2&) const = default;
};

// The vector scaled to length 1; a zero vector has no direction and comes back unchanged.
inline Vec2 Vec2Normalized(Vec2 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0) return v;
    return {v.x / length, v.y / length};
}
