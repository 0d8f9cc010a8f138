/*
 * Draws amount displays: a bar drawn only over its filled width, a circular gauge given a
 * percentage, and a row of repeated icons capped at a maximum.
 */
#include "display/sprite_gauges.h"

#include <algorithm>
#include <cmath>

void Sprite_Bar::Draw(int ox, int oy) {
    if (!visible_) return;
    // NaN would pass through clamp unchanged, so it is mapped to 0 first; a width of 100 with
    // ratio 0.37 fills 37 pixels.
    const double ratio = std::isnan(ratio_) ? 0.0 : std::clamp(ratio_, 0.0, 1.0);
    const int filled = static_cast<int>(width_ * ratio);
    if (filled <= 0) return;
    ApplyDrawState();
    const int x1 = x_ + ox - originX_;
    const int y1 = y_ + oy - originY_;
    if (graph_ != 0) {
        kit::DrawStretched(x1, y1, x1 + filled, y1 + height_, graph_, trans_ != 0);
    } else {
        kit::DrawBox(x1, y1, x1 + filled, y1 + height_, brightness_.ToColorCode(), true);
    }
}

void Sprite_CircleGauge::Draw(int ox, int oy) {
    if (!visible_) return;
    ApplyDrawState();
    if (graph_ != 0) kit::DrawCircleGauge(x_ + ox - originX_, y_ + oy - originY_, ratio_ * 100.0, graph_);
}

void Sprite_IconBar::Draw(int ox, int oy) {
    if (!visible_ || graph_ == 0) return;
    ApplyBlend();
    kit::SetDrawBright(255, 255, 255);
    // A count of 11 with maximum 8 draws 8 icons; a negative count draws none.
    const int n = std::min(count_, maximum_);
    for (int i = 0; i < n; ++i) {
        kit::DrawImage(x_ + ox + i * pitch_ - originX_, y_ + oy - originY_, graph_, trans_ != 0);
    }
}
