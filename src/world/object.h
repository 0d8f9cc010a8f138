// The common base of every thing on the play field: position, velocity, id,
// dead flag, hit radius and the parent ("followee") that makes a position
// relative. Objects do not draw; their sprites read them.
//
// Positions are play-field pixels (origin top-left, y down), velocities pixels
// per frame, angles raw (2048 steps a turn).
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/object_ref.h"
#include "world/object_registry.h"
#include "world/vec2.h"

// How far a position or a velocity may reach along each axis, in pixels. Scripts
// may pass any finite number, and the game adds positions and velocities up,
// takes their differences and squares them every frame: held within this, all of
// those stay finite (and no angle made of them is NaN), where a number near the
// double's end would overflow to infinity within a frame or two. Whatever stands
// or moves that far is off the field anyway.
inline constexpr double kFarthest = 1e15;
inline double HoldFar(double v) { return std::clamp(v, -kFarthest, kFarthest); }

class CHasPosition {
public:
    void GetPos(double& x, double& y) const {
        x = x_;
        y = y_;
    }
    double GetX() const { return x_; }
    double GetY() const { return y_; }
    void SetPos(double x, double y) {
        x_ = HoldFar(x);
        y_ = HoldFar(y);
    }
    void SetX(double x) { x_ = HoldFar(x); }
    void SetY(double y) { y_ = HoldFar(y); }
    Vec2 GetPosVector() const { return {x_, y_}; }
    void SetPosVector(Vec2 p) { SetPos(p.x, p.y); }

protected:
    double x_ = 0.0;
    double y_ = 0.0;
};

class CHasVelocity {
public:
    void GetVelocity(double& vx, double& vy) const {
        vx = vx_;
        vy = vy_;
    }
    double GetVX() const { return vx_; }
    double GetVY() const { return vy_; }
    void SetVelocity(double vx, double vy) {
        vx_ = HoldFar(vx);
        vy_ = HoldFar(vy);
    }
    Vec2 GetVelocityVector() const { return {vx_, vy_}; }
    void SetVelocityVector(Vec2 v) { SetVelocity(v.x, v.y); }
    // Raw angle of the velocity, -1024..1024, fractional.
    double GetVelocityAngle() const;
    // Turns the velocity to the raw angle and keeps its speed; a zero velocity stays zero.
    void SetVelocityAngle(int32_t angle);

protected:
    double vx_ = 0.0;
    double vy_ = 0.0;
};

class Object : public CHasPosition {
public:
    // At (0, 0), dead, registered under a fresh id.
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // One frame of the object's own behaviour.
    virtual void Update() {}
    // The absolute position: the own position plus the parent's absolute position.
    virtual Vec2 GetPosition() const;
    virtual void SetDead(bool dead) { dead_ = dead; }
    // Moves the id counter on, clears hit radius and parent, sets the dead flag.
    virtual void Initialize();
    // Outside -100..740 x -100..580 (equality is inside), by the absolute position.
    virtual bool IsOutOfArea() const;

    void GetAbsolutePos(double& x, double& y) const;
    double GetAbsoluteX() const { return GetPosition().x; }
    double GetAbsoluteY() const { return GetPosition().y; }
    // Raw angle from this object's absolute position to the other's, fractional.
    double GetAngleTo(const Object& other) const;

    // Makes the object's position relative to the parent (null clears the link).
    // keepPosition: the object stays where it is on the field; otherwise its own
    // position becomes the offset from the new parent. A link that would make the
    // object its own ancestor is refused (nothing changes) and false is returned.
    bool SetFollowee(Object* parent, bool keepPosition);
    // The parent, or null when there is none or it has been reused since the link was made.
    Object* GetFollowee() const { return followee_.Get(); }
    // Whether a parent link was made, whether or not the parent is still there.
    bool HasFollowee() const { return followee_.IsSet(); }

    // Gives the object the next id and registers it; the old id no longer finds it.
    void RenewId();
    ObjectId GetId() const { return id_; }
    bool IsDead() const { return dead_; }
    int32_t GetHitRadius() const { return hitRadius_; }
    void SetHitRadius(int32_t radius) { hitRadius_ = radius; }
    int32_t GetFrameCount() const { return frameCount_; }

protected:
    ObjectId id_ = 0;
    bool dead_ = true;        // subclasses set it directly where no SetDead override may run
    int32_t frameCount_ = 0;  // counted by bullets only
    int32_t hitRadius_ = 0;
    ObjectRef<Object> followee_;
};

// (a - b) squared length, of the absolute positions.
double GetSquaredDistance(const Object& a, const Object& b);
