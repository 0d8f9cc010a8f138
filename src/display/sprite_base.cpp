/*
 * Attaches sprites to a container or the default layer, pushes each sprite's blend and brightness
 * to the kit before it draws, and draws Sprite's image zoomed and turned about its origin.
 */
#include "display/sprite_base.h"

#include <limits>

#include "display/module_graphics.h"

Sprite_Base::Sprite_Base(GContainer* parent) {
    // A null parent leaves the sprite in no container.
    if (parent) parent->AddChild(this);
}

Sprite_Base::Sprite_Base() {
    if (g_graphics) g_graphics->AddToDefaultLayer(this);
}

void Sprite_Base::ApplyDrawState() const {
    ApplyBlend();
    kit::SetDrawBright(brightness_.r, brightness_.g, brightness_.b);
}

int Sprite_Base::TruncToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // The ends are tested as doubles before the cast, since casting a double outside the int range
    // is undefined behaviour.
    if (v <= lo) return std::numeric_limits<int>::min();
    if (v >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

void Sprite::Draw(int ox, int oy) {
    if (!visible_ || graph_ == 0) return;
    ApplyDrawState();
    kit::DrawRotated(ox + x_, oy + y_, originX_, originY_, zoom_, angle_, graph_, trans_ != 0, turn_ != 0);
}

void Sprite::SetCenterByRatio(double rx, double ry) {
    if (graph_ == 0) return;
    int w = 0, h = 0;
    kit::GetImageSize(graph_, &w, &h);
    SetOrigin(TruncToInt(w * rx), TruncToInt(h * ry));
}
