// Windows: containers that clip their children to a rectangle, optionally
// framed by a translucent box with a border, and that scroll their contents
// smoothly. Menus, the message window and the gauges are built on them.
#pragma once

#include <cstdint>

#include "core/frame_counter.h"
#include "core/rgb_color.h"
#include "display/gobject.h"

namespace Window {

class Base : public GContainer {
public:
    // Joins the parent, or the graphics root like a layer when there is none.
    explicit Base(GContainer* parent);
    Base();

    // The frame, then the children clipped to the inside (one pixel in from
    // every edge) and shifted by the margin less the scroll. The window's clip
    // replaces the one it is drawn in; the old one is restored afterwards.
    void Draw(int ox, int oy) override;
    // One step of a running scroll.
    virtual void Update();

    // Moves the contents to (x, y) over frames updates, or at once when
    // frames <= 0 (which also ends a scroll under way).
    void ScrollTo(float x, float y, int frames);
    double scrollX() const { return scrollX_; }
    double scrollY() const { return scrollY_; }

    int width() const { return width_; }
    int height() const { return height_; }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int margin() const { return margin_; }
    void SetMargin(int margin) { margin_ = margin; }
    bool frame() const { return frame_ != 0; }
    void SetFrame(bool on) { frame_ = on ? 1 : 0; }
    void SetFillColor(const RGBColor& color) { fillColor_ = color; }
    void SetBorderColor(const RGBColor& color) { borderColor_ = color; }
    void SetFillAlpha(int alpha) { fillAlpha_ = alpha; }

private:
    double scrollX_ = 0.0, scrollY_ = 0.0;
    double scrollStepX_ = 0.0, scrollStepY_ = 0.0;
    FrameCounter scrollCounter_{0};
    RGBColor fillColor_{0, 0, 0};
    RGBColor borderColor_{200, 200, 200};
    int32_t fillAlpha_ = 150;
    int32_t margin_ = 8;
    int32_t width_ = 64;
    int32_t height_ = 64;
    uint8_t frame_ = 1;
};

}  // namespace Window
