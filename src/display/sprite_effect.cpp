#include "display/sprite_effect.h"

Sprite_Effect::Sprite_Effect(GContainer* parent) : Sprite_Animation(parent) { SetLoop(false); }

void Sprite_Effect::Reset() {
    ResetAnimation();
    SetLoop(false);
    // A reused sprite must not keep the random angle of its last effect.
    SetAngle(0.0);
}

void Sprite_Effect::Update() {
    Sprite_Animation::Update();
    if (finished()) SetFree(true);
}
