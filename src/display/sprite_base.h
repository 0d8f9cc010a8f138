// The leaves of the display tree. Every sprite carries its own blend mode,
// blend value and brightness and sets them on the kit right before it draws,
// so no sprite depends on what was drawn before it.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/rgb_color.h"
#include "display/gobject.h"
#include "kit/kit.h"

class Sprite_Base : public GObject {
public:
    // Joins the parent container, or the root's default layer without one.
    explicit Sprite_Base(GContainer* parent);
    Sprite_Base();

    // Per-frame step, for sprites that animate.
    virtual void Update() {}
    // Rebinding step, for sprites taken again from a pool.
    virtual void Reset() {}

    const RGBColor& brightness() const { return brightness_; }
    void SetBrightness(const RGBColor& color) { brightness_ = color; }
    int blendMode() const { return blendMode_; }
    int blendValue() const { return blendValue_; }
    void SetBlend(int mode, int value) {
        blendMode_ = mode;
        blendValue_ = value;
    }
    void SetBlendMode(int mode) { blendMode_ = mode; }
    void SetBlendValue(int value) { blendValue_ = value; }

    // A double truncated toward zero; NaN gives 0 and values beyond the int
    // range stop at its ends, so no float reaches an int out of range.
    static int TruncToInt(double v);

protected:
    // Blend mode, blend value and brightness from the sprite.
    void ApplyDrawState() const;
    void ApplyBlend() const { kit::SetBlendMode(blendMode_, blendValue_); }

    RGBColor brightness_{255, 255, 255};
    int32_t blendMode_ = kit::kBlendAlpha;
    int32_t blendValue_ = 255;
};

// A sprite showing one image, placed so that the image's origin point lands
// on (x, y), zoomed and turned about that point.
class Sprite : public Sprite_Base {
public:
    using Sprite_Base::Sprite_Base;

    void Draw(int ox, int oy) override;

    // Places the sprite on an object's absolute position, truncated toward zero.
    template <class Object>
    void FollowObject(const Object& object) {
        SetPosition(TruncToInt(object.GetAbsoluteX()), TruncToInt(object.GetAbsoluteY()));
    }
    // Origin at a fraction of the image's size; nothing without an image.
    void SetCenterByRatio(double rx, double ry);

    int graph() const { return graph_; }
    void SetGraph(int handle) { graph_ = handle; }
    double zoom() const { return zoom_; }
    void SetZoom(double zoom) { zoom_ = zoom; }
    double angle() const { return angle_; }
    void SetAngle(double radians) { angle_ = radians; }
    bool transparent() const { return trans_ != 0; }
    void SetTransparent(bool on) { trans_ = on ? 1 : 0; }
    bool turned() const { return turn_ != 0; }
    void SetTurn(bool on) { turn_ = on ? 1 : 0; }
    bool isFree() const { return free_ != 0; }
    void SetFree(bool on) { free_ = on ? 1 : 0; }

protected:
    int32_t graph_ = 0;  // 0: no image
    double zoom_ = 1.0;
    double angle_ = 0.0;
    uint8_t trans_ = 1;
    uint8_t turn_ = 0;
    uint8_t free_ = 1;
};
