/*
 * Keeps an enemy sprite on its enemy each frame: picks the movement animation from the velocity
 * with fallbacks, steps it, then copies the enemy's angle and look.
 */
#include "display/sprite_enemy.h"

#include "core/trig.h"

NameId GetMoveAnimationKey(double vx, double vy) {
    // A speed of exactly 1 counts as still; for example (0.5, -2) fails both x tests and gives
    // MoveUp.
    if (vx > 1) return names::kMoveRight;
    if (vx < -1) return names::kMoveLeft;
    if (vy < -1) return names::kMoveUp;
    if (vy > 1) return names::kMoveDown;
    return names::kMoveStop;
}

void Sprite_Enemy::Reset() {
    const Object_Enemy* enemy = object();
    if (!enemy) return;
    FollowObject(*enemy);
    if (!Play(enemy->GetGraphicKey(), names::kMoveStop, 0)) graph_ = 0;
    SetVisible(true);
}

void Sprite_Enemy::Update() {
    const Object_Enemy* enemy = object();
    if (!enemy) {
        Release();
        return;
    }
    FollowObject(*enemy);
    // The frame index carries over, so a turn does not restart the animation.
    if (!SetAnimation(GetMoveAnimationKey(enemy->GetVX(), enemy->GetVY()), -1) &&
        !SetAnimation(names::kMoveStop, -1)) {
        SetAnimation(names::kMain, -1);
    }
    Sprite_Animation::Update();
    // Released after the animation step but before the look is copied, so a dead enemy's final
    // angle, zoom and blend are still taken while the sprite is hidden.
    if (enemy->IsDead()) Release();
    const ObjectLook& look = enemy->look;
    angle_ = RawToRad(enemy->GetSpriteAngle());
    zoom_ = look.zoom;
    SetZ(look.z);
    SetTurn(look.turn);
    brightness_ = look.brightness;
    SetBlend(look.blendMode, look.blendValue);
}
