// An object that names the graphic its sprite shows. The ships' options and
// partners implement it (by their kind and the side they fly on), so that the
// option sprite needs no knowledge of their classes.
#pragma once

#include "core/name_id.h"

class SpriteGraphicSource {
public:
    virtual ~SpriteGraphicSource() = default;
    // The graphic with the "MoveUp", "MoveLeft", "MoveRight", "MoveStop" animations.
    virtual NameId GetSpriteGraphic() const = 0;
};
