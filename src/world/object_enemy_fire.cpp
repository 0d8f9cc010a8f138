// The enemy's cannons and the shot patterns they fire.
#include <memory>

#include "core/trig.h"
#include "kit/kit.h"
#include "world/object_bullet.h"
#include "world/object_enemy.h"
#include "world/stage_services.h"
#include "world/truncate_to_int.h"

namespace {

// Starts a column's bullet slower and attaches the ramp that brings it back to the
// cannon speed along direction c (without the deflection, as the columns are laid).
void ApplySpacingRamp(Object_Bullet& bullet, const SpacingRamp& ramp, int32_t heading, int32_t c) {
    // Replaces the cannon speed FireBullet set with the ramp's start speed, along the deflected
    // heading.
    bullet.SetVelocity(ramp.startSpeed, 0.0);
    bullet.SetVelocityAngle(heading);
    if (!ramp.ramped) return;
    bullet.AddMover(std::make_unique<Mover_Accelerate>(ramp.frames, ramp.acceleration * FastCos(c),
                                                       ramp.acceleration * FastSin(c)));
}

// 0 when nothing was fired, so callers get a number either way.
int32_t IdOf(const Object_Bullet* bullet) { return bullet ? bullet->GetId() : 0; }

}  // namespace

Cannon& Object_Enemy::GetCannon(int32_t index) {
    // Any index out of range, negative or past the end, falls back to cannon 0: GetCannon(-1) and
    // GetCannon(size) both give the first cannon.
    if (index < 0 || static_cast<size_t>(index) >= cannons_.size()) return cannons_[0];
    return cannons_[static_cast<size_t>(index)];
}

int32_t Object_Enemy::CreateCannon() {
    cannons_.emplace_back();
    return static_cast<int32_t>(cannons_.size() - 1);
}

int32_t Object_Enemy::CopyCannon(int32_t source, int32_t target) {
    // Copied by value first, so copying a cannon onto itself works, and a bad source copies cannon
    // 0.
    const Cannon copy = GetCannon(source);
    if (target >= 0 && static_cast<size_t>(target) < cannons_.size()) {
        cannons_[static_cast<size_t>(target)] = copy;
        return target;
    }
    // A target outside the list appends instead: with three cannons, CopyCannon(0, -1) returns 3.
    cannons_.push_back(copy);
    return static_cast<int32_t>(cannons_.size() - 1);
}

Object_Bullet* Object_Enemy::CreateCannonBullet(const Cannon& cannon, Vec2 muzzle) {
    IStageServices* stage = GetObjectStageScene();
    // No stage: nothing is made, and every caller treats null as a shot not fired.
    if (!stage) return nullptr;
    const auto graphic = static_cast<int8_t>(cannon.graphic);
    // A following cannon passes the bare muzzle offset with this enemy as the last argument;
    // otherwise the offset is added to the enemy's position and no object is passed.
    if (cannon.follow) return stage->CreateBullet(muzzle.x, muzzle.y, graphic, false, 1, this);
    const Vec2 at = GetPosition();
    return stage->CreateBullet(at.x + muzzle.x, at.y + muzzle.y, graphic, false, 1, nullptr);
}

Object_Bullet* Object_Enemy::FireBullet(const Cannon& cannon, Vec2 muzzle) {
    Object_Bullet* bullet = CreateCannonBullet(cannon, muzzle);
    if (!bullet) return nullptr;
    const int32_t heading = AddRawAngles(cannon.angle, cannon.deflection);
    if (cannon.kind == CannonBulletKind::Laser) {
        bullet->SetLaser(cannon.laserWidth, 0, heading);
        bullet->AddMover(std::make_unique<Mover_SetLazerLength>(cannon.expandDuration, cannon.laserLength));
    } else if (cannon.kind == CannonBulletKind::Homing) {
        bullet->SetEnemyHoming(cannon.homingWindow, cannon.homingTurn);
    }
    bullet->SetVelocity(cannon.speed, 0.0);
    bullet->SetVelocityAngle(heading);
    // A life of 0 or less adds no disappear mover.
    if (cannon.life > 0) bullet->AddMover(std::make_unique<Mover_Disappear>(cannon.life));
    bullet->look.z = cannon.z;
    bullet->SetCancelProof(cannon.proof);
    return bullet;
}

int32_t Object_Enemy::FireSingleShot(int32_t index) {
    const Cannon cannon = GetCannon(index);
    return IdOf(FireBullet(cannon, cannon.MuzzleOffset(cannon.angle)));
}

void Object_Enemy::FireStraightShot(int32_t index, int32_t count) {
    const Cannon cannon = GetCannon(index);
    const Vec2 muzzle = cannon.MuzzleOffset(cannon.angle);
    const int32_t heading = AddRawAngles(cannon.angle, cannon.deflection);
    for (int32_t i = 0; i < count; ++i) {
        Object_Bullet* bullet = FireBullet(cannon, muzzle);
        // A failed bullet ends the whole column, unlike the sprinkle shot.
        if (!bullet) return;
        // Each bullet gets the ramp for its index in the column, all from the same muzzle.
        ApplySpacingRamp(*bullet, ComputeSpacingRamp(cannon, i), heading, cannon.angle);
        // The first bullet is drawn on top.
        bullet->look.z = count - i;
    }
}

void Object_Enemy::FireSprinkleShot(int32_t index, int32_t count) {
    const Cannon cannon = GetCannon(index);
    for (int32_t n = 0; n < count; ++n) {
        // Spread across the way angle: the cannon angle minus half wayAngle, plus
        // kit::Rand(wayAngle).
        const int32_t a = AddRawAngles(AddRawAngles(cannon.angle, -(cannon.wayAngle / 2)), kit::Rand(cannon.wayAngle));
        Object_Bullet* bullet = FireBullet(cannon, cannon.MuzzleOffset(a));
        // A full pool costs this bullet only; the rest may find room.
        if (!bullet) continue;
        const int32_t heading = AddRawAngles(a, cannon.deflection);
        // FireBullet aimed along the cannon angle; the laser and the motion are both turned to
        // this bullet's own angle plus the deflection.
        bullet->SetLaserAngle(heading);
        bullet->SetVelocityAngle(heading);
    }
}

void Object_Enemy::FireNWayShot(int32_t index, int32_t ways, int32_t count) {
    const Cannon cannon = GetCannon(index);
    // Centred on the cannon angle: an odd count has a way along it, an even count
    // straddles it by half a way.
    const int64_t spread = static_cast<int64_t>(ways / 2) * cannon.wayAngle;
    // The 64-bit spread is negated and wrapped to 32 bits before it is added. Three ways of W give
    // angle - W, angle, angle + W; four start at angle - 1.5W and give ±0.5W and ±1.5W.
    int32_t c = AddRawAngles(cannon.angle, static_cast<int32_t>(static_cast<uint32_t>(-spread)));
    if (ways % 2 == 0) c = AddRawAngles(c, cannon.wayAngle / 2);
    for (int32_t way = 0; way < ways; ++way) {
        const Vec2 muzzle = cannon.MuzzleOffset(c);
        const int32_t heading = AddRawAngles(c, cannon.deflection);
        for (int32_t i = 0; i < count; ++i) {
            Object_Bullet* bullet = FireBullet(cannon, muzzle);
            // A failed bullet ends every remaining way and column.
            if (!bullet) return;
            ApplySpacingRamp(*bullet, ComputeSpacingRamp(cannon, i), heading, c);
            bullet->SetLaserAngle(heading);
            // Later ways draw above earlier ones, and within a way the first bullet is highest:
            // count 2 and three ways give z 2, 1, then 4, 3, then 6, 5.
            bullet->look.z = ClampToInt32(static_cast<int64_t>(count) * (way + 1) - i);
        }
        c = AddRawAngles(c, cannon.wayAngle);
    }
}

int32_t Object_Enemy::FireSuperLaser(int32_t index, int32_t lengthFrames, int32_t delay, int32_t widthFrames,
                                     int32_t hold, int32_t shrinkFrames) {
    const Cannon cannon = GetCannon(index);
    // A negative argument takes a default: growth and widening take expandDuration, the delay
    // waits for growth, the hold is the cannon life, and shrinking lasts as long as widening.
    const int32_t a = lengthFrames < 0 ? cannon.expandDuration : lengthFrames;
    const int32_t b = delay < 0 ? a : delay;
    const int32_t c = widthFrames < 0 ? cannon.expandDuration : widthFrames;
    const int32_t d = hold < 0 ? cannon.life : hold;
    const int32_t e = shrinkFrames < 0 ? c : shrinkFrames;

    Object_Bullet* laser = CreateCannonBullet(cannon, cannon.MuzzleOffset(cannon.angle));
    if (!laser) return 0;
    const int32_t heading = AddRawAngles(cannon.angle, cannon.deflection);
    // It grows as a harmless line (hit radius 0) before it widens.
    if (a > 0) {
        laser->SetLaser(0, 0, heading);
        laser->AddMover(std::make_unique<Mover_SetLazerLength>(a, cannon.laserLength));
    } else {
        laser->SetLaser(0, cannon.laserLength, heading);
    }
    auto widen = std::make_unique<Mover_SetHitRadius>(c, cannon.laserWidth);
    if (b > 0) {
        laser->AddMover(std::make_unique<Mover_Delay>(b, std::move(widen)));
    } else {
        laser->AddMover(std::move(widen));
    }
    // Frames until narrowing starts: delay, widening and hold, e.g. 30 + 20 + 60 = 110.
    const int32_t narrowFrom = ClampToInt32(static_cast<int64_t>(b) + c + d);
    // With no shrink time the laser keeps its width until it disappears at narrowFrom.
    if (e != 0) {
        laser->AddMover(std::make_unique<Mover_Delay>(narrowFrom, std::make_unique<Mover_SetHitRadius>(e, 0)));
    }
    // Removed once shrinking ends: 110 + 20 = 130 frames in the example above.
    laser->AddMover(std::make_unique<Mover_Disappear>(ClampToInt32(static_cast<int64_t>(narrowFrom) + e)));
    laser->SetVelocity(cannon.speed, 0.0);
    laser->SetVelocityAngle(heading);
    laser->SetCancelProof(cannon.proof);
    laser->look.z = cannon.z;
    // Its id; 0 when no laser could be made.
    return laser->GetId();
}
