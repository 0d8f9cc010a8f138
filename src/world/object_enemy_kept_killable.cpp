// What keeps an enemy that its stage waits for killable once its script can no
// longer end the fight: the stage always ends, whatever the script left.
#include <algorithm>

#include "world/enemy_definition_table.h"
#include "world/object_enemy.h"
#include "world/object_player.h"

static_assert(Object_Enemy::kReachLeft == Object_Player::kFieldLeft &&
                  Object_Enemy::kReachRight == Object_Player::kFieldRight &&
                  Object_Enemy::kReachTop == Object_Player::kFieldTop,
              "across and at the top, the reach is where the ship itself can go");

void Object_Enemy::KeepKillable() {
    // Its place on the field, wherever a parent it no longer follows would take it.
    const Vec2 at = GetPosition();
    followee_ = {};
    const double x = std::clamp(at.x, kReachLeft, kReachRight);
    const double y = std::clamp(at.y, kReachTop, kReachBottom);
    // Stopped at the edge: what still pushes it outward (its velocity, a mover
    // adding to it) comes to nothing, what brings it back in goes on.
    if ((x > at.x && vx_ < 0) || (x < at.x && vx_ > 0)) vx_ = 0;
    if ((y > at.y && vy_ < 0) || (y < at.y && vy_ > 0)) vy_ = 0;
    SetPos(x, y);

    if (hitRadius_ <= 0 && !HasHitRadiusToCome()) {
        const EnemyDefinition* type = FindEnemyDefinition(nameKey_);
        const int32_t r = type ? type->r : 0;
        const int32_t pictureR = type ? type->pictureR : 0;
        hitRadius_ = r > 0 ? r : pictureR > 0 ? pictureR : kBuiltHitRadius;
    }
    if (minimumHp_ > 0) minimumHp_ = 0;
    antiBullet_ = false;
}
