// The sprite of one item: its kind's icon from "Item", unrotated and
// half-transparent, following the item until it is picked up, lost or reused.
#pragma once

#include <cstdint>

#include "display/sprite_following.h"
#include "world/object_item.h"

class Sprite_Item : public Sprite_Following<Object_Item> {
public:
    using Sprite_Following::Sprite_Following;

    // The icon of the item's kind (none for a kind outside Power, Point,
    // Bomb, Life), centred on (8, 8), alpha 130.
    void Reset() override;
    // Takes a new icon when the item's kind changed, follows it, and frees
    // the sprite once the item is dead or gone.
    void Update() override;
    // The icon as it is, never tinted: only the blend applies.
    void Draw(int ox, int oy) override;

    int32_t kind() const { return kind_; }

private:
    int32_t kind_ = 0;
};
