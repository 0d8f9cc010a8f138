// A game object with a velocity and an ordered list of movers that it steps
// once a frame: the base of the player, options, enemies and bullets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <typeinfo>

#include "world/mover.h"
#include "world/object.h"
#include "world/object_look.h"

// What the movers that go by an object's class can reach on it. An answer counts
// only for an object of exactly the class named in it: a subclass that does not
// answer again gets nothing (the boss is an enemy, yet the sprite movers leave it alone).
struct MoverTargets {
    const std::type_info* exactClass = nullptr;
    ObjectLook* look = nullptr;        // zoom and blend-value ramps (enemies and bullets)
    bool rampBrightness = false;       // the brightness ramp on the look too (bullets)
    int32_t* laserLength = nullptr;    // the laser-length ramp (bullets)
    bool vanishOnDisappear = false;    // a finished Mover_Disappear vanishes rather than kills (bullets)
};

class Object_Movable : public Object, public CHasVelocity {
public:
    Object_Movable();
    ~Object_Movable() override;

    // Starts the mover with this object as it is now, then appends it; the object owns it.
    void AddMover(std::unique_ptr<Mover> mover);
    // One step of every mover, in the order they were attached.
    void UpdateMovers();
    // Deletes every mover without finishing it.
    void ClearMover();
    // Dead at once, without the SetDead override, and without movers.
    void Vanish();
    size_t GetMoverCount() const { return movers_.size(); }

    virtual MoverTargets GetMoverTargets() { return {}; }
    // GetMoverTargets, kept only when the object is exactly of the class that answered.
    MoverTargets GetExactMoverTargets();

private:
    std::list<std::unique_ptr<Mover>> movers_;
    // Raised by every ClearMover, so that a step can tell that the list it walks was emptied
    // under it (a finishing mover whose hook clears the list and adds new movers).
    uint32_t clearCount_ = 0;
};
