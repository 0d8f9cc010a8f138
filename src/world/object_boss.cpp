#include "world/object_boss.h"

#include "world/enemy_definition_table.h"
#include "world/object_bullet.h"

void Object_Boss::Update() {
    hitThisFrame_.clear();
    Object_Enemy::Update();
    // Every frame, not once: an HP callback may still shield it after its script has gone.
    if (!dead_ && IsThreadFinished()) KeepKillable();
}

void Object_Boss::KeepKillable() {
    if (hitRadius_ <= 0 && !HasHitRadiusToCome()) {
        if (const EnemyDefinition* type = FindEnemyDefinition(GetNameKey())) hitRadius_ = type->r;
    }
    if (GetMinimumHP() > 0) SetMinimumHP(0);
    SetAntiBullet(false);
}

void Object_Boss::OnHit(const Object_Bullet& bullet, float rate) {
    // Recorded before the hit is applied, so that nothing the hit sets off can apply it twice.
    if (!hitThisFrame_.insert(bullet.GetId()).second) return;
    Object_Enemy::OnHit(bullet, rate);
}
