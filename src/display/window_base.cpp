#include "display/window_base.h"

#include <algorithm>

#include "display/module_graphics.h"
#include "display/sprite_base.h"
#include "kit/kit.h"

namespace Window {

namespace {

// The window's area cut to `clip`, the area its container draws in: a window
// that reaches past its layer (a ring gauge at the field's edge) stays inside
// it. An area cut away entirely comes out reversed, which draws nothing.
void SetDrawAreaWithin(const kit::Rect& clip, int x1, int y1, int x2, int y2) {
    kit::SetDrawArea(std::max(x1, clip.x1), std::max(y1, clip.y1), std::min(x2, clip.x2), std::min(y2, clip.y2));
}

}  // namespace

Base::Base(GContainer* parent) {
    if (parent) parent->AddChild(this);
}

Base::Base() {
    if (g_graphics) g_graphics->AddChild(this);
}

void Base::Draw(int ox, int oy) {
    if (!visible_) return;
    const kit::Rect saved = kit::GetDrawArea();
    const int wx = x_ + ox - originX_;
    const int wy = y_ + oy - originY_;
    SetDrawAreaWithin(saved, wx, wy, wx + width_, wy + height_);
    kit::SetDrawBright(255, 255, 255);
    if (frame_) {
        kit::SetBlendMode(kit::kBlendAlpha, fillAlpha_);
        kit::DrawBox(wx, wy, wx + width_, wy + height_, fillColor_.ToColorCode(), true);
        kit::SetBlendMode(kit::kBlendNone, 0);
        kit::DrawBox(wx, wy, wx + width_, wy + height_, borderColor_.ToColorCode(), false);
    }
    SetDrawAreaWithin(saved, wx + 1, wy + 1, wx + width_ - 1, wy + height_ - 1);
    GContainer::Draw(margin_ + ox - Sprite_Base::TruncToInt(scrollX_),
                     margin_ + oy - Sprite_Base::TruncToInt(scrollY_));
    kit::SetDrawArea(saved.x1, saved.y1, saved.x2, saved.y2);
}

void Base::Update() {
    if (scrollCounter_.IsExpired()) return;
    scrollX_ += scrollStepX_;
    scrollY_ += scrollStepY_;
    scrollCounter_.Tick();
}

void Base::ScrollTo(float x, float y, int frames) {
    if (frames <= 0) {
        scrollX_ = x;
        scrollY_ = y;
        scrollCounter_.SetMax(0);
        scrollCounter_.Reset();
        return;
    }
    scrollCounter_.SetMax(frames);
    scrollCounter_.Reset();
    scrollStepX_ = (x - scrollX_) / frames;
    scrollStepY_ = (y - scrollY_) / frames;
}

}  // namespace Window
