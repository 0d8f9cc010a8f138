#include "world/object_boss.h"

#include "world/object_bullet.h"

void Object_Boss::Update() {
    hitThisFrame_.clear();
    Object_Enemy::Update();
}

void Object_Boss::OnHit(const Object_Bullet& bullet, float rate) {
    // Recorded before the hit is applied, so that nothing the hit sets off can apply it twice.
    if (!hitThisFrame_.insert(bullet.GetId()).second) return;
    Object_Enemy::OnHit(bullet, rate);
}
