/*
 * Draws a background as an unrotated source rectangle; the scrolling kind keeps a float position
 * wrapped into the image height and truncates it into the source top.
 */
#include "display/sprite_background.h"

#include <cmath>

void Sprite_BackGround::Draw(int ox, int oy) {
    if (!visible_ || graph_ == 0) return;
    ApplyDrawState();
    kit::DrawRect(ox + x_, oy + y_, srcX_, srcY_, srcW_, srcH_, graph_, trans_ != 0, turn_ != 0);
}

void Sprite_BackGround_Scroll::Scroll(float step) {
    position_ -= step;
    // Wrapped whatever the step, so the source stays within the image.
    if (imageHeight_ > 0) {
        const auto h = static_cast<float>(imageHeight_);
        position_ = std::fmod(position_, h);
        // fmod keeps the sign of its input, so -10 in a 1000-high image becomes 990.
        if (position_ < 0) position_ += h;
    }
    srcY_ = TruncToInt(position_);
}

void Sprite_BackGround_Scroll::ResetScroll() {
    srcY_ = imageHeight_ - srcH_;
    position_ = static_cast<float>(srcY_);
}
