// The stage's one boss: an enemy kept apart from the pool and reused for every
// boss. It never leaves the area, and a bullet hurts it at most once a frame,
// however many of its children pass that bullet's hit on. Its stage waits for
// it to die, so once its script has ended it can always be shot down.
#pragma once

#include <unordered_set>

#include "world/object_enemy.h"

class Object_Boss : public Object_Enemy {
public:
    // Forgets the bullets of the last frame, then behaves as an enemy; once its
    // script has ended (returned or failed), it is kept open to ordinary shots.
    void Update() override;
    bool IsOutOfArea() const override { return false; }
    bool IsBoss() const override { return true; }
    // Once per bullet per frame.
    void OnHit(const Object_Bullet& bullet, float rate) override;

private:
    // Nothing its script would have done later (lift a shield, end a last phase
    // that a floor on its HP holds up) can happen any more, and its HP callbacks
    // run only when it is hit: its own hit radius when it has none and none is
    // still to come, no floor above 0, no immunity to ordinary shots.
    void KeepKillable();

    std::unordered_set<ObjectId> hitThisFrame_;
};
