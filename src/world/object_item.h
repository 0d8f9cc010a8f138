// A pick-up (power, point, bomb, life) that bursts out where an enemy died,
// brakes, then turns and flies to the player. The stage does the pick-up.
#pragma once

#include <cstdint>

#include "world/object.h"
#include "world/object_ref.h"

class Object_Item : public Object, public CHasVelocity {
public:
    static constexpr int32_t kAttractTurnFrame = 10;    // aims at the target after this
    static constexpr int32_t kAttractStraightFrame = 20; // flies straight at it after this
    static constexpr double kAttractSpeed = 12.0;

    // The burst: a random speed of 10 to 14 in a random direction, braked by the
    // opposite aim; attracted unless the spawner clears it afterwards.
    void Launch();
    void Update() override;

    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    Object* GetTarget() const { return target_.Get(); }
    void SetTarget(Object* target) { target_ = ObjectRef<Object>(target); }
    bool IsAttracted() const { return attract_; }
    void SetAttracted(bool attract) { attract_ = attract; }
    Vec2 GetAim() const { return aim_; }
    int32_t GetFramesSinceLaunch() const { return frames_; }

private:
    int32_t frames_ = 0;
    Vec2 aim_;
    ObjectRef<Object> target_;
    bool attract_ = false;
    int32_t kind_ = 0;  // 0 Power, 1 Point, 2 Bomb, 3 Life
};
