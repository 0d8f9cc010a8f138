/*
 * Implements the base play-field object. An object's absolute position is its own offset added to
 * its parent's absolute position, found by walking the followee chain. Distances, angles, area
 * tests and GetAbsolutePos here all go through the virtual GetPosition. The constructor registers
 * the object under a fresh id and the destructor unregisters that id; RenewId does both in turn.
 * SetFollowee refuses a link that would close a loop, because GetPosition recurses along the
 * chain.
 */
#include "world/object.h"

#include <cmath>

#include "core/trig.h"

double CHasVelocity::GetVelocityAngle() const { return FastATan2(vx_, vy_); }

void CHasVelocity::SetVelocityAngle(int32_t angle) {
    // Speed is read from the old components before they are replaced. For example, velocity (3, 4)
    // gives speed 5, and any new angle keeps that length. A zero velocity gives speed 0, so both
    // new components stay 0.
    const double speed = std::sqrt(vx_ * vx_ + vy_ * vy_);
    SetVelocity(FastCos(angle) * speed, FastSin(angle) * speed);
}

Object::Object() { RenewId(); }

Object::~Object() { ObjectRegistry::Unregister(id_, this); }

Vec2 Object::GetPosition() const {
    const Object* parent = GetFollowee();
    if (!parent) return {x_, y_};
    const Vec2 base = parent->GetPosition();
    return {x_ + base.x, y_ + base.y};
}

void Object::Initialize() {
    ObjectRegistry::SkipId();
    hitRadius_ = 0;
    followee_ = {};
    dead_ = true;
}

bool Object::IsOutOfArea() const {
    const Vec2 p = GetPosition();
    return p.x < -100 || p.x > 740 || p.y < -100 || p.y > 580;
}

void Object::GetAbsolutePos(double& x, double& y) const {
    const Vec2 p = GetPosition();
    x = p.x;
    y = p.y;
}

double Object::GetAngleTo(const Object& other) const {
    const Vec2 from = GetPosition();
    const Vec2 to = other.GetPosition();
    return FastATan2(to.x - from.x, to.y - from.y);
}

bool Object::SetFollowee(Object* parent, bool keepPosition) {
    // A position summed up a chain that leads back to the object would never end.
    for (const Object* o = parent; o; o = o->GetFollowee()) {
        if (o == this) return false;
    }
    if (keepPosition) {
        if (const Object* old = GetFollowee()) {
            const Vec2 base = old->GetPosition();
            x_ += base.x;
            y_ += base.y;
        }
        if (parent) {
            const Vec2 base = parent->GetPosition();
            x_ -= base.x;
            y_ -= base.y;
        }
    }
    followee_ = ObjectRef<Object>(parent);
    return true;
}

void Object::RenewId() {
    ObjectRegistry::Unregister(id_, this);
    id_ = ObjectRegistry::Register(this);
}

double GetSquaredDistance(const Object& a, const Object& b) {
    const Vec2 pa = a.GetPosition();
    const Vec2 pb = b.GetPosition();
    const double dx = pa.x - pb.x;
    const double dy = pa.y - pb.y;
    return dx * dx + dy * dy;
}
