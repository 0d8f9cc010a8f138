/*
 * Moves a pick-up each frame by its velocity: while attracted, it adds its unit aim to the
 * velocity up to frame 20, re-aims at its target after frame 10, then flies straight at speed 12,
 * and an unattracted one dies on leaving the area. A power item becomes a point item once the
 * stage's power level reaches 5.
 */
#include "world/object_item.h"

#include "core/trig.h"
#include "kit/kit.h"
#include "world/stage_services.h"

namespace {

constexpr int32_t kPowerItem = 0;
constexpr int32_t kPointItem = 1;
constexpr int32_t kTopPowerLevel = 5;

}  // namespace

void Object_Item::Launch() {
    // Floating division: the speed takes every hundredth from 10.00 to 14.00.
    const float speed = 10.0f + static_cast<float>(kit::Rand(400)) / 100.0f;
    const int angle = kit::Rand(kAngleSteps);
    // Opposite the burst, so adding the aim each frame brakes it by about 1 a frame.
    aim_ = {-FastCos(angle), -FastSin(angle)};
    SetVelocity(speed * FastCos(angle), speed * FastSin(angle));
    frames_ = 0;
    attract_ = true;
}

void Object_Item::Update() {
    SetPos(x_ + vx_, y_ + vy_);
    if (attract_) {
        if (frames_ > kAttractTurnFrame) {
            // A target that is gone leaves the aim as it was.
            if (const Object* target = target_.Get()) {
                const Vec2 to = target->GetPosition();
                aim_ = Vec2Normalized({to.x - x_, to.y - y_});
            }
        }
        if (frames_ > kAttractStraightFrame) {
            SetVelocity(aim_.x * kAttractSpeed, aim_.y * kAttractSpeed);
        } else {
            SetVelocity(vx_ + aim_.x, vy_ + aim_.y);
        }
    } else if (IsOutOfArea()) {
        SetDead(true);
    }
    if (kind_ == kPowerItem) {
        const IStageServices* stage = GetObjectStageScene();
        if (stage && stage->GetPowerLevel() >= kTopPowerLevel) kind_ = kPointItem;
    }
    ++frames_;
}
