// The first ship's charge gauge in the play field's bottom-left corner: the
// bar turns red with a repeating warning sound while the charge is low, and
// the gauge fades while the ship is behind it or a conversation runs.
#pragma once

#include <cstdint>

#include "core/frame_counter.h"
#include "display/sprite_gauges.h"
#include "display/window_base.h"
#include "world/charge_gauge_source.h"
#include "world/object.h"

namespace Window {

class ChargeGauge : public Base {
public:
    // Below this share of the full charge the gauge warns.
    static constexpr double kLowCharge = 0.333;
    static constexpr int32_t kFullCharge = 10000;

    explicit ChargeGauge(GContainer* parent);

    void Update() override;

    // The ship the gauge reads; it must outlive the gauge or be replaced.
    // Null, or a ship without a charge, shows no charge of its own.
    void SetPlayer(const Object* player);
    // Fades the gauge as if the ship were behind it (during conversations).
    void SetHidden(bool hidden) { hidden_ = hidden ? 1 : 0; }
    // The HUD sets the second ship's bar itself.
    Sprite_Bar& bar() { return *bar_; }
    const Sprite& back() const { return *back_; }
    const Sprite& frameSprite() const { return *frame_; }

private:
    void ShowCharge();

    uint8_t hidden_ = 0;
    FrameCounter overheat_{20};
    Sprite_Bar* bar_;
    Sprite* back_;
    Sprite* frame_;
    const Object* player_ = nullptr;
    const IChargeGaugeSource* charge_ = nullptr;
};

}  // namespace Window
