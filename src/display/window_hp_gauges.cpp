#include "display/window_hp_gauges.h"

#include "display/shared_resources.h"

namespace Window {

namespace {

int GaugeFont() { return SharedFont("Trebuchet MS", 18, 8, 2, true); }

void MakeFrameless(Base& window, int width, int height) {
    window.SetMargin(0);
    window.SetSize(width, height);
    window.SetFrame(false);
}

Sprite_CircleGauge* RingSprite(GContainer* parent, const char* path) {
    auto* ring = new Sprite_CircleGauge(parent);
    ring->SetGraph(SharedImage(path));
    // Both centred in the window, so the ring sits inside its frame.
    ring->SetPosition(RingHPGauge::kSize / 2, RingHPGauge::kSize / 2);
    ring->SetRatio(1.0);
    return ring;
}

}  // namespace

BossHPGauge::BossHPGauge(GContainer* parent) : Base(parent) {
    name_ = new Sprite_String(this);
    name_->SetFont(GaugeFont());
    name_->SetOutline(true);
    name_->SetPosition(10, 10);
    bar_ = new Sprite_Bar(this);
    bar_->SetGraph(SharedImage("data/graph/hp_bar.png"));
    bar_->SetPosition(8, 0);
    bar_->SetSize(368, 10);
    MakeFrameless(*this, kWidth, kHeight);
}

void BossHPGauge::Update() {
    GetTarget();
    bar_->SetRatio(GetRatio());
}

RingHPGauge::RingHPGauge(GContainer* parent) : Base(parent) {
    ring_ = RingSprite(this, "data/graph/hpring.png");
    frame_ = RingSprite(this, "data/graph/hpring_frame.png");
    MakeFrameless(*this, kSize, kSize);
    // Its position is the centre of the ring: the enemy's.
    SetOrigin(kSize / 2, kSize / 2);
}

void RingHPGauge::Update() {
    if (lost()) return;
    if (const Object* target = GetTarget()) {
        // Placed as the enemy's own sprite is, so the ring goes round it.
        SetPosition(Sprite_Base::TruncToInt(target->GetAbsoluteX()), Sprite_Base::TruncToInt(target->GetAbsoluteY()));
    }
    ring_->SetRatio(GetRatio());
}

}  // namespace Window
