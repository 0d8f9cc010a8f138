// The sprite of one bullet, laser or player shot. Once its bullet dies or is
// reused for a new shot, the sprite goes back to its pool. The bullet's look
// (blend, zoom, brightness, spin, z) is copied every frame, so whoever fires
// a bullet styles it through the bullet.
#pragma once

#include "display/sprite_following.h"
#include "world/object_bullet.h"

// The graphic of a bullet graphic type, "bullet0" to "bullet23"; the empty
// name for any other type (scripts may pass any small integer).
NameId BulletGraphic(int graphicType);

class Sprite_Bullet : public Sprite_Following<Object_Bullet> {
public:
    using Sprite_Following::Sprite_Following;

    // Writes the look every new bullet starts with (additive for lasers and
    // graphic types above 11, else alpha; blend value 254; no spin, no
    // mirroring, white, zoom 1, z 0) and plays the type's graphic.
    void Reset() override;
    // Frees the sprite once the bullet is dead or gone; otherwise copies its
    // position and look, turns to face the motion (or spins) and steps the
    // animation.
    void Update() override;
    // A bullet without an image shows as a filled circle of its hit radius; a
    // laser as its image stretched along the beam, or as a line while it has
    // no width.
    void Draw(int ox, int oy) override;

private:
    void DrawRound(const Object_Bullet& bullet, int px, int py);
    void DrawLaser(const Object_Bullet& bullet, int px, int py);
};
