// A picture that fades in and out: its alpha and brightness are faders the
// owner drives; a new picture is invisible and black until faded in.
#pragma once

#include "core/single_fader.h"
#include "display/sprite_base.h"

class Sprite_Picture : public Sprite {
public:
    using Sprite::Sprite;

    // Steps both faders and applies them.
    void Update() override;
    // Puts the origin at the image's bottom centre.
    void Reset() override;

    Kel::SingleFader<double>& alpha() { return alpha_; }
    Kel::SingleFader<double>& bright() { return bright_; }

private:
    Kel::SingleFader<double> alpha_;
    Kel::SingleFader<double> bright_;
};
