// Where a point stands relative to a laser beam, and the numeric guards that the
// beam tests need: a beam starts at the laser's absolute position and runs along its
// laser angle for its length, with its hit radius as half width.
#pragma once

#include <cstdint>

#include "world/vec2.h"

class Object_Bullet;

struct BeamFrame {
    double along = 0;   // distance from the base along the beam (negative: behind it)
    double across = 0;  // distance from the beam's axis, never negative
};

// The unit direction of the laser angle (table cosine and sine).
Vec2 BeamDirection(const Object_Bullet& laser);
// The point measured from the laser's base along and across its beam.
BeamFrame MeasureOnBeam(const Object_Bullet& laser, Vec2 point);
// The soft end taken off both ends of a beam for hits: 0.05 × (length + half width),
// in single precision as the hit tests of objects and cuts use it.
double SoftEndSingle(int32_t length, int32_t halfWidth);
// The same in double precision, as the player test uses it.
double SoftEndDouble(int32_t length, int32_t halfWidth);
