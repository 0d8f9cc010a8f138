// The HP gauges the stage shows for bosses and large enemies: a labelled
// bar across the play field, and a ring. Each follows one enemy and reads as
// lost once that enemy dies or is recycled; the gauge sprite set then
// removes it.
#pragma once

#include <string>

#include "display/igauge.h"
#include "display/sprite_gauges.h"
#include "display/sprite_string.h"
#include "display/window_base.h"

namespace Window {

class BossHPGauge : public Base, public IGauge {
public:
    static constexpr int kWidth = 384;
    static constexpr int kHeight = 32;

    explicit BossHPGauge(GContainer* parent);

    // The bar follows the target's hit points; it empties once the target is lost.
    void Update() override;
    void SetName(const std::string& text) { name_->SetText(text); }

    const Sprite_String& name() const { return *name_; }
    const Sprite_Bar& bar() const { return *bar_; }

private:
    Sprite_String* name_;
    Sprite_Bar* bar_;
};

class RingHPGauge : public Base, public IGauge {
public:
    static constexpr int kSize = 128;

    explicit RingHPGauge(GContainer* parent);

    // The ring is centred on the target and follows its hit points; once
    // lost it keeps its last look and place.
    void Update() override;

    const Sprite_CircleGauge& ring() const { return *ring_; }
    const Sprite_CircleGauge& ringFrame() const { return *frame_; }

private:
    Sprite_CircleGauge* ring_;
    Sprite_CircleGauge* frame_;
};

}  // namespace Window
