// One gun of an enemy: where its muzzle sits, where it points, and what the
// bullets it fires look and behave like. Scripts set the fields; the enemy's
// fire functions read them.
#pragma once

#include <cstdint>

#include "core/name_id.h"
#include "world/vec2.h"

enum class CannonBulletKind : int32_t { Normal = 0, Laser = 1, Homing = 2 };

struct Cannon {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t angle = 0;           // raw
    int32_t muzzleDistance = 0;  // from the offset, along the muzzle direction
    int32_t deflection = 0;      // raw, turns the bullets' heading but not the muzzle
    int32_t wayAngle = 0;        // raw, between ways, and the width of a sprinkle
    int32_t speedStep = 1;       // pixels between the bullets of one column
    double speed = 1.0;
    // Normal keeps an unconfigured cannon firing plain bullets.
    CannonBulletKind kind = CannonBulletKind::Normal;
    int32_t graphic = 1;         // bullet graphic type
    int32_t laserLength = 100;
    int32_t laserWidth = 2;      // the laser's hit radius
    int32_t life = 0;            // above 0: bullets disappear after that many frames
    int32_t expandDuration = 24; // laser growth, and the least ramp time of columns
    int32_t z = 0;               // bullet sprite draw order
    int32_t homingWindow = 341;
    int32_t homingTurn = 11;
    bool follow = false;         // bullets move with the enemy
    bool proof = false;          // bullet-cancelling shots do not erase the bullets
    NameId shotSound;            // played by the script fire functions; empty: silent

    // Where a bullet fired in muzzle direction a leaves, relative to the enemy.
    Vec2 MuzzleOffset(int32_t a) const;
};

// The sum of two raw angles. Only the low bits of an angle count, so the sum wraps
// rather than overflowing.
inline int32_t AddRawAngles(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// How one bullet of a column starts so that the column spreads out: it starts slower
// and accelerates back to the cannon speed, so that once the ramp is over it trails the
// first bullet by about its index times the speed step.
struct SpacingRamp {
    double startSpeed = 0.0;
    double acceleration = 0.0;  // along the column, per frame
    int32_t frames = 0;
    bool ramped = false;        // false: the bullet flies at the start speed with no ramp
};

// The ramp of the bullet with that index in a column. A cannon standing still (speed
// 0) cannot space its bullets by speed, so they are not ramped; the ramp lasts at
// least one frame whatever the expand duration.
SpacingRamp ComputeSpacingRamp(const Cannon& cannon, int32_t index);
