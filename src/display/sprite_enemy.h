// The sprite of an enemy or the boss: the enemy's graphic, animated by the
// direction it moves in, with the angle, zoom, z, mirroring, brightness and
// blend its script gives it. It follows one life of the enemy: an enemy
// restarted under a new id (the boss spawned again) is left to the sprite
// bound to the new life, so it is never drawn twice.
#pragma once

#include "display/sprite_following.h"
#include "world/object_enemy.h"

// The movement animation for a velocity: right or left when |vx| > 1 (x is
// tested first), else up or down when |vy| > 1, else "MoveStop".
NameId GetMoveAnimationKey(double vx, double vy);

class Sprite_Enemy : public Sprite_Following<Object_Enemy> {
public:
    using Sprite_Following::Sprite_Following;

    // The enemy's graphic at "MoveStop"; without one, no image until the
    // first Update finds another key.
    void Reset() override;
    // Follows the enemy: the movement key, or "MoveStop", or "Main" when the
    // graphic lacks it; then the look. Frees the sprite once the enemy is
    // dead (after this last copy) or has been restarted.
    void Update() override;
};
