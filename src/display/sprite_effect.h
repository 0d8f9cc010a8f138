// A one-shot animation from the effect pool: an explosion, a spark, a wave.
// Once it has played it goes back to the pool but stays on screen showing
// its last frame, which is why every effect ends on an empty frame.
#pragma once

#include "display/sprite_animation.h"

class Sprite_Effect : public Sprite_Animation {
public:
    explicit Sprite_Effect(GContainer* parent);

    // Forgets the last animation and angle; the next animation plays once.
    void Reset() override;
    // Steps the animation; once it has finished the sprite is free again.
    void Update() override;
};
