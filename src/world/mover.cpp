/*
 * Implements the mover behaviours, which touch their object only through Object_Movable's
 * accessors in Start, Update and Finish. The ramps take their start value at Start and step a
 * double each Update, looking their target up again each frame through GetExactMoverTargets.
 * Mover_Move turns a displacement into a velocity profile at Start.
 */
#include "world/mover.h"

#include <cmath>
#include <limits>

#include "world/object_movable.h"
#include "world/stage_services.h"

namespace {

// Toward zero, held to the 32-bit range, so that no value a script asks for turns
// into an undefined conversion.
int32_t TruncateToInt(double value) {
    // NaN fails both range tests and would make the cast undefined, so it maps to 0 first.
    if (std::isnan(value)) return 0;
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

void AddToVelocity(Object_Movable& object, double dx, double dy) {
    object.SetVelocity(object.GetVX() + dx, object.GetVY() + dy);
}

}  // namespace

void Mover::Update(Object_Movable&) { ++count_; }
void Mover::Start(Object_Movable&) {}
void Mover::Finish(Object_Movable&) {}

void Mover_Accelerate::Update(Object_Movable& object) {
    AddToVelocity(object, ax_, ay_);
    ++count_;
}

// A duration below 1 never updates; the step stays 0 rather than a division by it.
Mover_AddVelocity::Mover_AddVelocity(int32_t duration, double vx, double vy)
    : Mover_Accelerate(duration, duration > 0 ? vx / duration : 0.0, duration > 0 ? vy / duration : 0.0) {}

void Mover_SetVelocity::Start(Object_Movable& object) {
    if (duration_ <= 0) return;
    // The step is (target − velocity at Start) / duration: a velocity of 2 brought to 5 over 3
    // frames adds 1 per frame.
    ax_ = (tx_ - object.GetVX()) / duration_;
    ay_ = (ty_ - object.GetVY()) / duration_;
}

void Mover_SetSingleParam::BeginRamp(double current) {
    current_ = current;
    // Example: from 10 to 20 over 4 frames the step is 2.5, giving 12.5, 15, 17.5 and 20.
    step_ = duration_ > 0 ? (target_ - current) / duration_ : 0.0;
}

double Mover_SetSingleParam::Advance() {
    current_ += step_;
    ++count_;
    return current_;
}

void Mover_SetLazerLength::Start(Object_Movable& object) {
    // Without a laser length the ramp is never begun, so the step stays 0 and Update only counts
    // frames.
    if (const int32_t* length = object.GetExactMoverTargets().laserLength) BeginRamp(*length);
}

void Mover_SetLazerLength::Update(Object_Movable& object) {
    const double value = Advance();
    if (int32_t* length = object.GetExactMoverTargets().laserLength) *length = TruncateToInt(value);
}

void Mover_SetHitRadius::Start(Object_Movable& object) { BeginRamp(object.GetHitRadius()); }

void Mover_SetHitRadius::Update(Object_Movable& object) { object.SetHitRadius(TruncateToInt(Advance())); }

void Mover_SetSpriteBlendParam::Start(Object_Movable& object) {
    if (const ObjectLook* look = object.GetExactMoverTargets().look) BeginRamp(look->blendValue);
}

void Mover_SetSpriteBlendParam::Update(Object_Movable& object) {
    const double value = Advance();
    if (ObjectLook* look = object.GetExactMoverTargets().look) look->blendValue = TruncateToInt(value);
}

void Mover_SetSpriteZoom::Start(Object_Movable& object) {
    if (const ObjectLook* look = object.GetExactMoverTargets().look) BeginRamp(look->zoom);
}

void Mover_SetSpriteZoom::Update(Object_Movable& object) {
    const double value = Advance();
    if (ObjectLook* look = object.GetExactMoverTargets().look) look->zoom = value;
}

void Mover_SetSpriteBright::Start(Object_Movable& object) {
    const MoverTargets targets = object.GetExactMoverTargets();
    if (!targets.look || !targets.rampBrightness) return;
    const RGBColor& c = targets.look->brightness;
    // The start is the mean of the three channels; for example 255, 0, 0 gives 85.
    BeginRamp((c.r + c.g + c.b) / 3);
}

void Mover_SetSpriteBright::Update(Object_Movable& object) {
    const double value = Advance();
    const MoverTargets targets = object.GetExactMoverTargets();
    if (!targets.look || !targets.rampBrightness) return;
    // Only the low 8 bits are kept, so 256 writes 0 and -1 writes 255.
    const auto grey = static_cast<uint8_t>(TruncateToInt(value) & 0xFF);
    targets.look->brightness.Set(grey, grey, grey);
}

Mover_Move::Mover_Move(int32_t duration, double dx, double dy, double cruiseRatio)
    : Mover(duration), dx_(dx), dy_(dy), ratio_(cruiseRatio >= 0.0 ? std::fmin(cruiseRatio, 1.0) : 0.0) {}

void Mover_Move::Start(Object_Movable&) { SetUpProfile(); }

void Mover_Move::SetUpProfile() {
    const int32_t n = duration_;
    const int32_t cruise = n > 0 ? static_cast<int32_t>(n * ratio_) : 0;
    // Constant mode: Update adds dx/n on frame 0 only and holds it to the end, where Finish
    // subtracts it; for example, n = 4 and dx = 8 move 2 per frame.
    if (n < 1 || n - cruise < 2) {
        constantSpeed_ = true;
        ratio_ = 1.0;
        dx_ = n > 0 ? dx_ / n : 0.0;
        dy_ = n > 0 ? dy_ / n : 0.0;
        accelerationEnd_ = 1;
        decelerationStart_ = n;
        return;
    }
    constantSpeed_ = false;
    ratio_ = static_cast<double>(cruise) / n;
    // Example: n = 10 and ratio 0.4 give cruise 4, divisor 6 × 14 = 84 and a step a = 4dx/84; the
    // speeds a, 2a, 3a, 3a, 3a, 3a, 3a, 2a, a, 0 sum to 21a = dx.
    const double divisor = static_cast<double>(n - cruise) * (n + cruise);
    dx_ = 4.0 * dx_ / divisor;
    dy_ = 4.0 * dy_ / divisor;
    accelerationEnd_ = (n - cruise) / 2;
    decelerationStart_ = n - accelerationEnd_;
}

void Mover_Move::Update(Object_Movable& object) {
    if (count_ < accelerationEnd_) {
        AddToVelocity(object, dx_, dy_);
    } else if (count_ >= decelerationStart_) {
        AddToVelocity(object, -dx_, -dy_);
    }
    ++count_;
}

void Mover_Move::Finish(Object_Movable& object) {
    if (constantSpeed_) AddToVelocity(object, -dx_, -dy_);
}

void Mover_MoveTo::Start(Object_Movable& object) {
    // The target minus the position at Start becomes the displacement, so the move ends at the
    // target wherever the object then is.
    dx_ -= object.GetX();
    dy_ -= object.GetY();
    SetUpProfile();
}

void Mover_Delay::Finish(Object_Movable& object) { object.AddMover(std::move(held_)); }

void Mover_Disappear::Finish(Object_Movable& object) {
    if (object.GetExactMoverTargets().vanishOnDisappear) {
        object.Vanish();
    } else {
        object.SetDead(true);
    }
}

void Mover_Sound::Finish(Object_Movable&) {
    if (IStageServices* stage = GetObjectStageScene()) stage->PlaySE(key_);
}
