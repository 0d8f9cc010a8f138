// A full-screen colour box that fades between two opacities; hidden until started.
#pragma once

#include "core/single_fader.h"
#include "display/sprite_base.h"

class Sprite_Transition : public Sprite_Base {
public:
    explicit Sprite_Transition(GContainer* parent);
    Sprite_Transition();

    // Shows the box and fades its opacity from one value to another.
    void Start(int from, int to, int frames);
    void Update() override;
    // Covers the whole screen whatever the parent's offset.
    void Draw(int ox, int oy) override;

    void SetColor(const RGBColor& color) { color_ = color; }
    const Kel::SingleFader<double>& alpha() const { return alpha_; }

private:
    Kel::SingleFader<double> alpha_;
    RGBColor color_{0, 0, 0};
};
