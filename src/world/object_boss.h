// The stage's one boss: an enemy kept apart from the pool and reused for every
// boss. It never leaves the area, and a bullet hurts it at most once a frame,
// however many of its children pass that bullet's hit on. Its stage waits for
// it to die, so once its script has ended, by returning or by an error, it is
// kept within the player's reach and open to ordinary shots.
#pragma once

#include <unordered_set>

#include "world/object_enemy.h"

class Object_Boss : public Object_Enemy {
public:
    // Forgets the bullets of the last frame, then behaves as an enemy.
    void Update() override;
    bool IsOutOfArea() const override { return false; }
    bool IsBoss() const override { return true; }
    // Once per bullet per frame.
    void OnHit(const Object_Bullet& bullet, float rate) override;

protected:
    bool MustBeKeptKillable() const override { return IsThreadFinished(); }
    bool MustBeHeldInReach() const override { return true; }

private:
    std::unordered_set<ObjectId> hitThisFrame_;
};
