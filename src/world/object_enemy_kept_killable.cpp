// What keeps an enemy that its stage waits for killable once its script can no
// longer end the fight: the stage always ends, whatever the script left.
#include <algorithm>
#include <cmath>

#include "world/enemy_definition_table.h"
#include "world/object_enemy.h"
#include "world/object_player.h"

static_assert(Object_Enemy::kReachLeft == Object_Player::kFieldLeft &&
                  Object_Enemy::kReachRight == Object_Player::kFieldRight &&
                  Object_Enemy::kReachTop == Object_Player::kFieldTop,
              "across and at the top, the reach is where the ship itself can go");

bool Object_Enemy::IsWithinReach() const {
    const Vec2 at = GetPosition();
    return at.x >= kReachLeft && at.x <= kReachRight && at.y >= kReachTop && at.y <= kReachBottom;
}

bool Object_Enemy::StandsStillOutOfReach() const {
    if (GetMoverCount() > 0 || IsWithinReach()) return false;
    const Vec2 at = GetPosition();
    return std::abs(at.x - lastPlace_.x) < kStillStep && std::abs(at.y - lastPlace_.y) < kStillStep;
}

bool Object_Enemy::NoteOverruled(Overruled kind) {
    const auto bit = static_cast<uint8_t>(kind);
    if (overruledNoted_ & bit) return false;
    overruledNoted_ |= bit;
    return true;
}

void Object_Enemy::KeepKillable(bool holdPlace) {
    keptKillable_ = true;
    if (holdPlace) {
        // Its place on the field, wherever a parent it no longer follows would take it.
        const Vec2 at = GetPosition();
        followee_ = {};
        // Held at the edge, its velocity left as it is: the movers that glide it
        // along add to the velocity and take off again what they added, so one
        // that ends leaves it standing where it was held, not drifting back.
        SetPos(std::clamp(at.x, kReachLeft, kReachRight), std::clamp(at.y, kReachTop, kReachBottom));
    }

    if (hitRadius_ <= 0 && !HasHitRadiusToCome()) {
        const EnemyDefinition* type = FindEnemyDefinition(nameKey_);
        const int32_t r = type ? type->r : 0;
        const int32_t pictureR = type ? type->pictureR : 0;
        hitRadius_ = r > 0 ? r : pictureR > 0 ? pictureR : kBuiltHitRadius;
    }
    if (minimumHp_ > 0) minimumHp_ = 0;
    antiBullet_ = false;
}
