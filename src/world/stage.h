// The world of one play: the player ship, the boss, and the fixed pools of enemies,
// items, enemy bullets and player shots. Once a frame the stage scene calls Update,
// which moves everything in a fixed order and runs the collision tests; the frame
// counter it keeps is the clock of the stage timeline. The stage scene owns the
// Stage, serves its requests (effects, sounds, the talk flag, the player gauge)
// through IStageServices, and spawns objects into its pools.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/name_id.h"
#include "world/object_boss.h"
#include "world/object_bullet.h"
#include "world/object_enemy.h"
#include "world/object_item.h"
#include "world/object_player.h"
#include "world/object_pool.h"
#include "world/object_ref.h"
#include "world/stage_services.h"

// The pools' sizes. The game plays with the defaults; tests and benchmarks choose others.
struct StagePoolSizes {
    int32_t enemies = 100;
    int32_t items = 300;
    int32_t enemyBullets = 500;
    int32_t playerShots = 150;
};

class Stage {
public:
    // Results of TestPlayerBullet.
    enum PlayerBulletResult : int { kNoContact = 0, kHit = 1, kGraze = 2 };
    static constexpr int32_t kNoNearestEnemy = 1000;
    // Items are picked up within the player's hit radius plus this.
    static constexpr int32_t kPickUpMargin = 8;

    // The pools, the player at its start position and the boss (dead); frame 0, flags
    // clear. The player is the ship of the chosen kind, built by the stage scene.
    Stage(IStageServices& owner, std::shared_ptr<Object_Player> player, const StagePoolSizes& sizes = {});
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // One frame: player; enemy bullets with hits and grazes; player shots with bullet
    // cancelling; boss and enemies; items with pick-up; frame + 1.
    void Update();
    // The reset before a stage starts or restarts: frame 0, every pool emptied.
    void Clear();

    // The object parts of spawning (the stage scene binds the sprites and answers the
    // objects' requests). An enemy of a known type from the enemy pool, made new,
    // placed and started; null for an unknown type or an empty pool.
    Object_Enemy* NewEnemy(double x, double y, NameId type, std::span<const double> arguments);
    // The one boss made new as an enemy of the type (whatever it was doing) and the
    // boss-active flag set; null for an unknown type.
    Object_Boss* NewBoss(double x, double y, NameId type, std::span<const double> arguments);
    // A bullet from the player-shot or enemy-bullet pool, new, at (x, y) relative to
    // the parent when there is one; null when the pool is empty.
    Object_Bullet* NewBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power, Object* parent);
    // An item bursting out at (x, y) towards the player; null when the pool is empty.
    Object_Item* NewItem(double x, double y, int32_t kind, bool noAttraction);

    // The enemy last found nearest to the player: null before any, or once reused;
    // it may be dead.
    Object_Enemy* GetHomingTarget() const { return nearestEnemy_.Get(); }

    // Two round objects: radii below 1 never touch; touching at exactly the sum is no hit.
    static bool TestCircleHit(const Object& a, const Object& b);
    // An object against a round bullet or a laser beam (with a hit effect on the beam).
    bool TestHit(const Object& object, const Object_Bullet& bullet);
    int TestPlayerBullet(const Object_Bullet& bullet);
    // Whether a bullet-cancelling player shot erases the enemy bullet; a laser may be
    // cut shorter (or moved on along its beam) even when it is not erased.
    bool TestShotHit(Object_Bullet& enemyBullet, const Object_Bullet& shot);
    // Body contact of an enemy with the player; it also records the nearest enemy.
    bool TestEnemyBody(Object_Enemy& enemy);
    // The player shots that touch the enemy hurt it (until it dies); then its body
    // against the player unless the player is invincible.
    void HitEnemyWithShots(Object_Enemy& enemy);

    Object_Player& GetPlayer() { return *player_; }
    Object_Boss& GetBoss() { return *boss_; }
    ObjectPool<Object_Enemy>& GetEnemies() { return enemies_; }
    ObjectPool<Object_Item>& GetItems() { return items_; }
    ObjectPool<Object_Bullet>& GetEnemyBullets() { return enemyBullets_; }
    ObjectPool<Object_Bullet>& GetPlayerShots() { return playerShots_; }

    // Read and written directly by the stage scene, the timeline and the scripts.
    int32_t frame = 0;
    int32_t nearestDistance = kNoNearestEnemy;
    bool bossActive = false;
    bool eventJump = false;

private:
    void UpdateEnemyBullets(bool talk);
    void UpdatePlayerShots();
    void CancelBullets(const Object_Bullet& shot);
    void UpdateBoss(bool talk);
    void UpdateEnemies(bool talk);
    void UpdateItems();
    void StartEnemy(Object_Enemy& enemy, double x, double y, NameId type, std::span<const double> arguments);
    bool CutLaserByCircle(Object_Bullet& laser, const Object_Bullet& circle);
    bool CutLaserByLaser(Object_Bullet& laser, const Object_Bullet& beam);
    void Effect(Vec2 at, const char* graphic, const ObjectLook& look = {});

    IStageServices& owner_;
    // Destroyed from the last: the pools, then the boss, then the player.
    std::shared_ptr<Object_Player> player_;
    std::shared_ptr<Object_Boss> boss_;
    ObjectRef<Object_Enemy> nearestEnemy_;
    ObjectPool<Object_Enemy> enemies_;
    ObjectPool<Object_Item> items_;
    ObjectPool<Object_Bullet> enemyBullets_;
    ObjectPool<Object_Bullet> playerShots_;
};
