/*
 * Runs each bullet's frame. A bullet tied to a parent dies with it. It then either flies at its
 * homing target or runs its movers, steering toward the player first when enemy homing is on.
 * Finally it moves by its velocity and dies on leaving the widened field. Prepare clears the laser
 * and behaviour flags and takes the hit radius from the stored graphic type. So SetGraphicType
 * must come before Prepare, and SetLaser, the homing setters and the flag setters after it. A
 * grazed laser becomes grazeable again after kRegrazeFrames updates.
 */
#include "world/object_bullet.h"

#include <algorithm>
#include <cmath>

#include "core/name_id.h"
#include "core/trig.h"
#include "world/stage_services.h"

namespace {

// Enemy-homing bullets leave a trail effect on frames whose count is a multiple of this, here
// every third frame count.
constexpr int kTrailEvery = 3;
// A player-homing bullet within 10 pixels of its target drops the target and keeps its last
// velocity. The value is squared so it compares with GetSquaredDistance without a square root.
constexpr double kReachedSquared = 10.0 * 10.0;

// The homing trail: a small additive burst.
ObjectLook TrailLook() {
    ObjectLook look;
    look.blendMode = kit::kBlendAdd;
    look.zoom = 0.3;
    look.blendValue = 180;
    return look;
}

}  // namespace

// This radius lasts only until Prepare, which replaces it with the graphic type's radius at each
// spawn.
Object_Bullet::Object_Bullet() { hitRadius_ = 5; }

int32_t Object_Bullet::HitRadiusOfGraphicType(int8_t graphicType) {
    switch (graphicType) {
        case 0: return 0;
        case 1:
        case 5:
        case 6: return 2;
        case 3: return 18;
        case 4:
        case 9: return 5;
        default: return 3;
    }
}

void Object_Bullet::Prepare() {
    ClearMover();
    hitRadius_ = HitRadiusOfGraphicType(graphicType_);
    staysInArea_ = false;
    cancelsBullets_ = false;
    gaugeShot_ = false;
    cancelProof_ = false;
    grazed_ = false;
    playerHoming_ = false;
    enemyHoming_ = false;
    laser_ = false;
}

void Object_Bullet::SetLaser(int32_t radius, int32_t length, int32_t angle) {
    laser_ = true;
    hitRadius_ = radius;
    laserLength_ = length;
    laserAngle_ = angle;
    look.blendMode = kit::kBlendAdd;
}

void Object_Bullet::SetEnemyHoming(int32_t window, int32_t turn) {
    enemyHoming_ = true;
    homingActive_ = true;
    homingWindow_ = window;
    homingTurn_ = turn;
}

void Object_Bullet::SetPlayerHoming(Object* target) {
    playerHoming_ = true;
    homingTarget_ = ObjectRef<Object>(target);
}

void Object_Bullet::Update() {
    if (HasFollowee()) {
        // A parent that has been reused since counts as dead.
        const Object* parent = GetFollowee();
        if (!parent || parent->IsDead()) {
            SetDead(true);
            return;
        }
    }
    if (playerHoming_) {
        StepPlayerHoming();
    } else {
        if (enemyHoming_) StepEnemyHoming();
        UpdateMovers();
    }
    // The move comes after steering and movers, so a velocity set this frame takes effect at once.
    // SetPos clamps to kFarthest.
    SetPos(x_ + vx_, y_ + vy_);
    ++frameCount_;
    if (IsOutOfArea()) SetDead(true);
    // Only lasers count down while grazed. Starting from 6, the sixth update after grazing clears
    // the flag and refills the counter. Non-laser bullets keep the flag.
    if (grazed_ && laser_ && --grazeCounter_ <= 0) {
        grazeCounter_ = kRegrazeFrames;
        grazed_ = false;
    }
}

void Object_Bullet::StepPlayerHoming() {
    const Object* target = homingTarget_.Get();
    // A target reused since the link was made reads as null. The link is cleared and the bullet
    // keeps its current velocity.
    if (!target) {
        homingTarget_ = {};
        return;
    }
    if (target->IsDead() || target->GetHitRadius() < 1 || GetSquaredDistance(*this, *target) < kReachedSquared) {
        homingTarget_ = {};
        return;
    }
    const Vec2 from = GetPosition();
    const Vec2 to = target->GetPosition();
    // The speed is fixed whatever the distance. For example, a target 30 right and 40 down gives
    // aim (0.6, 0.8) and velocity (6, 8).
    const Vec2 aim = Vec2Normalized({to.x - from.x, to.y - from.y});
    SetVelocity(aim.x * kPlayerHomingSpeed, aim.y * kPlayerHomingSpeed);
}

void Object_Bullet::StepEnemyHoming() {
    IStageServices* stage = GetObjectStageScene();
    const Object* player = stage ? stage->GetPlayer() : nullptr;
    if (homingActive_ && player) {
        const double heading = GetVelocityAngle();
        // The nearer way round: the player straight behind the seam at ±1024 is
        // a small turn away, not a whole turn.
        const double diff = std::remainder(GetAngleTo(*player) - heading, static_cast<double>(kAngleSteps));
        // Once the player lies outside the window, homing stops for good; the trail below
        // continues.
        if (std::abs(diff) >= homingWindow_) {
            homingActive_ = false;
        } else {
            // A negative turn counts as 0, so the clamp range is never inverted.
            const double limit = std::max(homingTurn_, 0);
            SetVelocityAngle(static_cast<int32_t>(heading + std::clamp(diff, -limit, limit)));
        }
    }
    if (stage && frameCount_ % kTrailEvery == 0) {
        const Vec2 at = GetPosition();
        stage->CreateEffect(at.x, at.y, NameId("effect_explode"), true, TrailLook());
    }
}

bool Object_Bullet::IsOutOfArea() const {
    if (staysInArea_) return false;
    // For example, a radius of 50 puts the bullet out beyond x < -50 or x > 434, while a radius of
    // 5 uses the 35 margin.
    const double m = std::max(hitRadius_, kMinOutMargin);
    const Vec2 p = GetPosition();
    return p.x < -m || p.x > kFieldWidth + m || p.y < -m || p.y > kFieldHeight + m;
}

MoverTargets Object_Bullet::GetMoverTargets() {
    return {&typeid(Object_Bullet), &look, true, &laserLength_, true};
}
