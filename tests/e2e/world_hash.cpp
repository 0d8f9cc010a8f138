/*
 * Folds the play state of a stage scene into one 64-bit FNV-1a value, fed field by field in a
 * fixed order: the scene's flags, the play record, the timeline and the ship, then the boss, the
 * enemies, both bullet pools and the items, and last the random generator. Digest takes only
 * arithmetic values and Vec2, and the helpers feed each object's shared moving fields before its
 * own.
 */
#include "e2e/world_hash.h"

#include <cstring>
#include <type_traits>

#include "core/play_status.h"
#include "kit/kit.h"
#include "scenes/stage_scene.h"
#include "world/stage.h"

namespace {

// FNV-1a over the bytes of each value: doubles count to the last bit.
class Digest {
public:
    template <class T>
    Digest& operator<<(const T& value) {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char bytes[sizeof(T)];
        // The value's own bytes are hashed, so any bit of difference, 0.0 against -0.0 included,
        // gives another digest.
        std::memcpy(bytes, &value, sizeof(T));
        // Each byte is XORed in and then multiplied, so the order in which the fields are fed is
        // part of the result.
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ull;
        return *this;
    }
    Digest& operator<<(Vec2 v) { return *this << v.x << v.y; }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

template <class T>
void AddMoving(Digest& d, const T& object) {
    d << object.GetId() << object.GetPosition() << object.GetVelocityVector() << object.GetHitRadius();
}

void AddBullets(Digest& d, ObjectPool<Object_Bullet>& pool) {
    // The count goes in before the bullets, so where one list ends and the next begins is part of
    // the digest.
    d << pool.GetLive().size();
    for (const Object_Bullet* bullet : pool.GetLive()) {
        AddMoving(d, *bullet);
        d << bullet->GetGraphicType() << bullet->GetPower() << bullet->IsLaser() << bullet->GetLaserLength()
          << bullet->GetLaserAngle();
    }
}

void AddEnemy(Digest& d, const Object_Enemy& enemy) {
    AddMoving(d, enemy);
    d << enemy.GetDefinitionId() << enemy.GetHP() << enemy.IsDead();
}

}  // namespace

uint64_t HashPlayState(Scene::StageScene& scene) {
    Digest d;
    const PlayStatus& status = GetPlayStatus();
    d << scene.state() << scene.gameOver() << scene.stageClear() << scene.IsTalkRunning();
    d << status.stage << status.lives << status.bombs << status.power << status.score << status.pointItems
      << status.grazes << status.kills << status.cancelledBullets << status.continuesUsed;

    Stage& stage = scene.stage();
    d << stage.frame << stage.bossActive << stage.nearestDistance;
    Object_Player& player = stage.GetPlayer();
    AddMoving(d, player);
    d << player.GetState() << player.IsFocused() << player.IsShooting() << player.GetGauge()
      << player.GetStateTimer().GetCount() << player.GetSecondTimer().GetCount();

    // The boss counts only while bossActive is set.
    if (stage.bossActive) AddEnemy(d, stage.GetBoss());
    d << stage.GetEnemies().GetLive().size();
    for (const Object_Enemy* enemy : stage.GetEnemies().GetLive()) AddEnemy(d, *enemy);
    AddBullets(d, stage.GetEnemyBullets());
    AddBullets(d, stage.GetPlayerShots());
    d << stage.GetItems().GetLive().size();
    for (const Object_Item* item : stage.GetItems().GetLive()) {
        AddMoving(d, *item);
        d << item->GetKind();
    }
    d << kit::PeekRandom();
    return d.value();
}
