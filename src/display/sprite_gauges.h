// Sprites that show an amount: a bar filled to a ratio of its width, a
// circular gauge filled clockwise from 12 o'clock, and a row of icons.
#pragma once

#include "display/sprite_animation.h"
#include "display/sprite_base.h"

class Sprite_Bar : public Sprite {
public:
    using Sprite::Sprite;

    // The image stretched over the filled part, or a box in the brightness
    // colour without an image. An empty bar draws nothing.
    void Draw(int ox, int oy) override;

    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    // Clamped to 0..1 when drawn.
    void SetRatio(double ratio) { ratio_ = ratio; }
    double ratio() const { return ratio_; }

private:
    int32_t width_ = 100;
    int32_t height_ = 16;
    double ratio_ = 0.0;
};

class Sprite_CircleGauge : public Sprite {
public:
    using Sprite::Sprite;

    // The image centred on the sprite's origin point, filled to the ratio.
    void Draw(int ox, int oy) override;

    void SetRatio(double ratio) { ratio_ = ratio; }
    double ratio() const { return ratio_; }

private:
    double ratio_ = 1.0;
};

// The current frame of an animation repeated count times, pitch pixels
// apart, at most maximum times; always at full brightness.
class Sprite_IconBar : public Sprite_Animation {
public:
    using Sprite_Animation::Sprite_Animation;

    void Draw(int ox, int oy) override;

    void SetPitch(int pitch) { pitch_ = pitch; }
    void SetCount(int count) { count_ = count; }
    void SetMaximum(int maximum) { maximum_ = maximum; }
    int count() const { return count_; }
    int maximum() const { return maximum_; }

private:
    int32_t pitch_ = 14;
    int32_t count_ = 1;
    int32_t maximum_ = 8;
};
