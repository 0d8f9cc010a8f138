// Movers: small behaviours attached to a movable object for a number of frames.
// While one runs it changes the object each frame (velocity, a smooth move, a
// ramp of one value); when its time is up it may act once (remove the object,
// play a sound, attach a mover it held back).
//
// Timing (the stepping is Object_Movable::UpdateMovers): a mover of duration n
// gets Update on n steps and Finish on the step after, then it is deleted;
// duration 0 finishes on its first step; -1 runs until the list is cleared.
// Movers hold no reference to their object between calls.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/name_id.h"

class Object_Movable;

class Mover {
public:
    explicit Mover(int32_t duration) : duration_(duration) {}
    virtual ~Mover() = default;
    Mover(const Mover&) = delete;
    Mover& operator=(const Mover&) = delete;

    // One frame; every override counts the frame exactly once.
    virtual void Update(Object_Movable& object);
    // Once, when the mover is attached.
    virtual void Start(Object_Movable& object);
    // Once, when its time is up.
    virtual void Finish(Object_Movable& object);

    bool IsRunning() const { return duration_ == -1 || count_ < duration_; }
    int32_t GetCount() const { return count_; }
    int32_t GetDuration() const { return duration_; }

protected:
    int32_t count_ = 0;
    int32_t duration_;
};

// Adds (ax, ay) to the velocity every frame.
class Mover_Accelerate : public Mover {
public:
    Mover_Accelerate(int32_t duration, double ax, double ay) : Mover(duration), ax_(ax), ay_(ay) {}
    void Update(Object_Movable& object) override;
    double GetAX() const { return ax_; }
    double GetAY() const { return ay_; }

protected:
    double ax_;
    double ay_;
};

// Spreads a velocity change (vx, vy) evenly over its frames.
class Mover_AddVelocity : public Mover_Accelerate {
public:
    Mover_AddVelocity(int32_t duration, double vx, double vy);
};

// Brings the velocity to (tx, ty) in equal steps over its frames, from what it is at Start.
class Mover_SetVelocity : public Mover_Accelerate {
public:
    Mover_SetVelocity(int32_t duration, double tx, double ty)
        : Mover_Accelerate(duration, 0.0, 0.0), tx_(tx), ty_(ty) {}
    void Start(Object_Movable& object) override;

private:
    double tx_;
    double ty_;
};

// Ramps one value from what it is at Start to the target in equal steps. The
// running value is kept as a double; integer values get it truncated each frame.
class Mover_SetSingleParam : public Mover {
public:
    // The target counts only for a positive duration; otherwise nothing changes.
    Mover_SetSingleParam(int32_t duration, double target) : Mover(duration), target_(duration > 0 ? target : 0.0) {}

protected:
    void BeginRamp(double current);
    // Counts the frame and returns the next running value.
    double Advance();

    double target_;
    double step_ = 0.0;
    double current_ = 0.0;
};

// The laser length of a bullet; other objects have none and are left alone.
class Mover_SetLazerLength : public Mover_SetSingleParam {
public:
    using Mover_SetSingleParam::Mover_SetSingleParam;
    void Start(Object_Movable& object) override;
    void Update(Object_Movable& object) override;
};

class Mover_SetHitRadius : public Mover_SetSingleParam {
public:
    using Mover_SetSingleParam::Mover_SetSingleParam;
    void Start(Object_Movable& object) override;
    void Update(Object_Movable& object) override;
};

// The sprite blend value of exactly an enemy or a bullet; nothing on other classes.
class Mover_SetSpriteBlendParam : public Mover_SetSingleParam {
public:
    using Mover_SetSingleParam::Mover_SetSingleParam;
    void Start(Object_Movable& object) override;
    void Update(Object_Movable& object) override;
};

// The sprite zoom of exactly an enemy or a bullet; nothing on other classes.
class Mover_SetSpriteZoom : public Mover_SetSingleParam {
public:
    using Mover_SetSingleParam::Mover_SetSingleParam;
    void Start(Object_Movable& object) override;
    void Update(Object_Movable& object) override;
};

// The grey level of a bullet's sprite brightness, from the mean of its three channels.
class Mover_SetSpriteBright : public Mover_SetSingleParam {
public:
    using Mover_SetSingleParam::Mover_SetSingleParam;
    void Start(Object_Movable& object) override;
    void Update(Object_Movable& object) override;
};

// Carries the object by (dx, dy) in its frames. With a cruise ratio r the velocity
// rises for some frames, holds for about r of them and falls back to where it began;
// when fewer than two frames are left outside the cruise, the move runs at one
// constant speed instead and Finish takes that speed away again. The ratio is held
// to 0..1, and a duration below 1 moves nothing.
class Mover_Move : public Mover {
public:
    Mover_Move(int32_t duration, double dx, double dy, double cruiseRatio);
    void Start(Object_Movable& object) override;
    void Update(Object_Movable& object) override;
    void Finish(Object_Movable& object) override;

    bool IsConstantSpeed() const { return constantSpeed_; }
    double GetCruiseRatio() const { return ratio_; }
    int32_t GetAccelerationEnd() const { return accelerationEnd_; }
    int32_t GetDecelerationStart() const { return decelerationStart_; }
    // The per-frame speed (constant mode) or acceleration, once started.
    double GetStepX() const { return dx_; }
    double GetStepY() const { return dy_; }

protected:
    // Turns the displacement (dx_, dy_) into the profile.
    void SetUpProfile();

    double dx_;
    double dy_;
    bool constantSpeed_ = false;
    double ratio_;
    int32_t accelerationEnd_ = 0;
    int32_t decelerationStart_ = 0;
};

// A Mover_Move to the point (tx, ty) in the object's own (parent-relative) coordinates.
class Mover_MoveTo : public Mover_Move {
public:
    Mover_MoveTo(int32_t duration, double tx, double ty, double cruiseRatio)
        : Mover_Move(duration, tx, ty, cruiseRatio) {}
    void Start(Object_Movable& object) override;
};

// Attaches the mover it holds when its time is up. Cleared before that, the held
// mover is deleted without ever starting.
class Mover_Delay : public Mover {
public:
    Mover_Delay(int32_t duration, std::unique_ptr<Mover> held) : Mover(duration), held_(std::move(held)) {}
    void Finish(Object_Movable& object) override;

private:
    std::unique_ptr<Mover> held_;
};

// Removes the object when its time is up: a bullet vanishes, anything else gets SetDead(true).
class Mover_Disappear : public Mover {
public:
    using Mover::Mover;
    void Finish(Object_Movable& object) override;
};

// Requests a sound effect when its time is up.
class Mover_Sound : public Mover {
public:
    Mover_Sound(int32_t duration, std::string_view soundName) : Mover(duration), key_(soundName) {}
    void Finish(Object_Movable& object) override;
    NameId GetKey() const { return key_; }

private:
    NameId key_;
};
