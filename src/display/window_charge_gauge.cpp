/*
 * The gauge is a frameless 120 by 20 window at (2, 426), holding back, bar and frame sprites added
 * in that order. Each Update refreshes the bar from the linked ship's charge, but only when the
 * play status's ship is 0. It then fades the bar and frame, and hides the back, while the ship is
 * in the corner or the gauge is hidden.
 */
#include "display/window_charge_gauge.h"

#include "core/play_status.h"
#include "core/sound.h"
#include "display/shared_resources.h"

namespace Window {

namespace {

// The gauge covers this corner of the field.
constexpr double kCornerRight = 130.0;
constexpr double kCornerTop = 406.0;
constexpr int kFadedAlpha = 60;

}  // namespace

ChargeGauge::ChargeGauge(GContainer* parent) : Base(parent) {
    back_ = new Sprite(this);
    back_->SetGraph(SharedImage("data/graph/charge_back.png"));
    back_->SetPosition(3, 4);
    bar_ = new Sprite_Bar(this);
    bar_->SetGraph(SharedImage("data/graph/charge_bar.png"));
    bar_->SetPosition(9, 6);
    bar_->SetSize(100, 8);
    SetMargin(0);
    SetSize(120, 20);
    SetFrame(false);
    // Last, so the frame is drawn over the bar.
    frame_ = new Sprite(this);
    frame_->SetGraph(SharedImage("data/graph/charge_frame.png"));
    SetPosition(2, 426);
}

void ChargeGauge::SetPlayer(const Object* player) {
    player_ = player;
    charge_ = dynamic_cast<const IChargeGaugeSource*>(player);
}

void ChargeGauge::ShowCharge() {
    // A charge of 3000 gives a ratio of 0.3, which is under 0.333, so the bar turns red.
    const double ratio = charge_->GetGauge() / static_cast<double>(kFullCharge);
    bar_->SetRatio(ratio);
    if (ratio >= kLowCharge) {
        bar_->SetBrightness(RGBColor(255, 255, 255));
        return;
    }
    bar_->SetBrightness(RGBColor(255, 60, 60));
    // While low, the warning sound plays each time the 20-frame counter expires. The counter keeps
    // its count when the charge recovers.
    overheat_.Tick();
    if (overheat_.IsExpired()) {
        overheat_.Reset();
        PlaySEByName("PLAYER_OVERHEAT");
    }
}

void ChargeGauge::Update() {
    if (GetPlayStatus().player == 0 && charge_) ShowCharge();
    // Behind means the ship is below y 406 and left of x 130; a null player never counts as
    // behind.
    const bool behind = player_ && player_->GetY() > kCornerTop && player_->GetX() < kCornerRight;
    const bool faded = behind || hidden_;
    bar_->SetBlendValue(faded ? kFadedAlpha : 255);
    frame_->SetBlendValue(faded ? kFadedAlpha : 255);
    back_->SetVisible(!faded);
}

}  // namespace Window
