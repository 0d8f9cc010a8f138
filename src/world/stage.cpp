/*
 * Runs one stage frame and spawns into the stage's pools. Update calls the player, then each pool
 * walk in a fixed order; the walks hand finished objects back to their pools and call the hit
 * tests of stage_hits.cpp. While a talk runs, objects still move, but no collision is tested.
 * Spawning takes an object from its pool, gives it a new id and resets it, so links to its
 * previous life read as gone.
 */
#include "world/stage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/play_status.h"
#include "kit/kit.h"
#include "world/controlee_stack.h"
#include "world/enemy_definition_table.h"

namespace {

// The gauge a cancelling gauge shot earns per erased bullet, by difficulty.
int32_t CancelGaugeOfDifficulty(int32_t difficulty) {
    // The difficulty is clamped first, so a value below 0 earns 80 and one above 2 earns 20;
    // difficulty 5, for example, reads entry 2.
    constexpr int32_t kGauge[] = {80, 50, 20};
    return kGauge[std::clamp(difficulty, 0, 2)];
}

}  // namespace

Stage::Stage(IStageServices& owner, std::shared_ptr<Object_Player> player, const StagePoolSizes& sizes)
    : owner_(owner),
      player_(std::move(player)),
      boss_(std::make_shared<Object_Boss>()),
      enemies_(sizes.enemies),
      items_(sizes.items),
      enemyBullets_(sizes.enemyBullets),
      playerShots_(sizes.playerShots) {
    player_->SetStartPosition();
    // The boss starts dead, so UpdateBoss skips it until NewBoss brings it to life.
    boss_->SetDead(true);
}

Stage::~Stage() = default;

void Stage::Update() {
    // The talk flag is read once, so every walk of this frame sees the same value.
    const bool talk = owner_.IsTalkRunning();
    eventJump = false;
    player_->Update();
    UpdateEnemyBullets(talk);
    // Player shots move before the boss and enemies are tested, so hits use this frame's shot
    // positions.
    UpdatePlayerShots();
    // Only the distance is reset. TestEnemyBody renews the nearest link only when it finds a
    // closer enemy, so if no enemy is tested this frame, the old link stays.
    nearestDistance = kNoNearestEnemy;
    UpdateBoss(talk);
    UpdateEnemies(talk);
    UpdateItems();
    // The timeline reads the counter as unsigned, so it counts on from
    // 2147483647 to 2147483648 (INT32_MIN here) rather than overflowing.
    frame = static_cast<int32_t>(static_cast<uint32_t>(frame) + 1);
}

// Each walk takes its next position only after the current object is done with, so
// objects spawned meanwhile (appended) are reached in the same walk.
void Stage::UpdateEnemyBullets(bool talk) {
    auto& live = enemyBullets_.GetLive();
    for (auto it = live.begin(); it != live.end();) {
        Object_Bullet& bullet = **it;
        bullet.Update();
        // A bullet that died in its own update is released before any contact test.
        if (bullet.IsDead()) {
            it = enemyBullets_.Release(it);
            continue;
        }
        if (!talk) {
            const int result = TestPlayerBullet(bullet);
            if (result == kHit) {
                player_->OnHitByBullet(bullet);
                // A laser stays in play after hitting the player; a round bullet vanishes at once.
                if (!bullet.IsLaser()) {
                    bullet.Vanish();
                    it = enemyBullets_.Release(it);
                    continue;
                }
            } else if (result == kGraze && bullet.GetGraphicType() != 0 && !bullet.IsGrazed()) {
                Effect(player_->GetPosition(), "effect_spark");
                owner_.PlaySE(NameId("GRAZE"));
                bullet.SetGrazed(true);
                GetPlayStatus().ScoreBulletGraze();
            }
        }
        ++it;
    }
}

void Stage::UpdatePlayerShots() {
    auto& live = playerShots_.GetLive();
    for (auto it = live.begin(); it != live.end();) {
        Object_Bullet& shot = **it;
        shot.Update();
        if (shot.IsDead()) {
            it = playerShots_.Release(it);
            continue;
        }
        // The shot erases bullets at the position it has just moved to.
        if (shot.CancelsBullets()) CancelBullets(shot);
        ++it;
    }
}

void Stage::CancelBullets(const Object_Bullet& shot) {
    auto& live = enemyBullets_.GetLive();
    for (auto it = live.begin(); it != live.end();) {
        Object_Bullet& bullet = **it;
        if (bullet.IsCancelProof() || !TestShotHit(bullet, shot)) {
            ++it;
            continue;
        }
        if (bullet.IsEnemyHoming()) {
            Effect(bullet.GetPosition(), "effect_explode");
            owner_.PlaySE(NameId("ENEMY_DEAD"));
        } else {
            Effect(bullet.GetPosition(), "effect_spark");
        }
        bullet.Vanish();
        // Erasing an enemy bullet inside this walk is allowed, because the bullet walk is not
        // running here. Only a gauge shot feeds the gauge: at difficulty 1, three erased bullets
        // add 150.
        it = enemyBullets_.Release(it);
        PlayStatus& status = GetPlayStatus();
        status.ScoreBulletCancel();
        if (shot.IsGaugeShot()) owner_.AddPlayerGauge(CancelGaugeOfDifficulty(status.difficulty));
    }
}

void Stage::UpdateBoss(bool talk) {
    if (!bossActive || boss_->IsDead()) return;
    boss_->Update();
    if (boss_->IsDead()) {
        // Killed by its own script, or gone with its mother, which sets the flag
        // alone: its storage, by which its stage watches it, goes now in either
        // case, as a pool enemy's does when it is returned.
        boss_->SetDead(true);
        return;
    }
    // A hit radius of 0 or less keeps the boss from being hit and from touching the player.
    if (!talk && boss_->GetHitRadius() > 0) HitEnemyWithShots(*boss_);
}

void Stage::UpdateEnemies(bool talk) {
    auto& live = enemies_.GetLive();
    for (auto it = live.begin(); it != live.end();) {
        Object_Enemy& enemy = **it;
        enemy.Update();
        // An enemy killed by shots is released in this same frame.
        if (!enemy.IsDead() && !talk && enemy.GetHitRadius() > 0) HitEnemyWithShots(enemy);
        if (enemy.IsDead()) {
            it = enemies_.Release(it);
            continue;
        }
        ++it;
    }
}

void Stage::HitEnemyWithShots(Object_Enemy& enemy) {
    auto& live = playerShots_.GetLive();
    for (auto it = live.begin(); it != live.end();) {
        Object_Bullet& shot = **it;
        if (!TestHit(enemy, shot)) {
            ++it;
            continue;
        }
        enemy.OnHit(shot, 1.0f);
        const Vec2 at = shot.GetPosition();
        if (shot.IsGaugeShot()) {
            ObjectLook wave;
            wave.zoom = 0.5;
            wave.blendMode = kit::kBlendAdd;
            wave.blendValue = 180;
            wave.brightness = RGBColor{0, 255, 0};
            Effect(at, "effect_bluewave", wave);
        }
        // Lasers and cancel-proof shots stay and keep their place in the walk; any other shot
        // vanishes on its first hit.
        if (shot.IsLaser() || shot.IsCancelProof()) {
            owner_.PlaySE(NameId("ENEMY_HIT2"));
            ++it;
        } else {
            ObjectLook spark;
            spark.blendValue = 180;
            spark.zoom = 0.5;
            Effect(at, "effect_spark", spark);
            shot.Vanish();
            it = playerShots_.Release(it);
            owner_.PlaySE(NameId("ENEMY_HIT1"));
        }
        GetPlayStatus().ScoreShotHit();
        // Once the enemy dies, the rest of the shots are left untouched and the body test is
        // skipped.
        if (enemy.IsDead()) return;
    }
    // The body test, and with it the nearest-enemy record, runs only for an enemy that survived
    // the shots.
    if (!player_->IsInvincible() && TestEnemyBody(enemy)) player_->OnHitByEnemy(enemy);
}

void Stage::UpdateItems() {
    auto& live = items_.GetLive();
    for (auto it = live.begin(); it != live.end();) {
        Object_Item& item = **it;
        // An item already dead is released without being updated.
        if (item.IsDead()) {
            it = items_.Release(it);
            continue;
        }
        item.Update();
        const double reach = player_->GetHitRadius() + kPickUpMargin;
        const Vec2 p = player_->GetPosition();
        const Vec2 q = item.GetPosition();
        // Pick-up is a square, not a circle: with a hit radius of 3, an item within 11 on both
        // axes is collected.
        if (std::abs(q.y - p.y) <= reach && std::abs(q.x - p.x) <= reach) {
            GetPlayStatus().CollectItem(item.GetKind());
            it = items_.Release(it);
            continue;
        }
        ++it;
    }
}

void Stage::Clear() {
    frame = 0;
    bossActive = false;
    // Script storage is finalized while the enemies are still in play, before ReleaseAll marks
    // them dead.
    for (Object_Enemy* enemy : enemies_.GetLive()) enemy->CallFinalizeStorage();
    enemies_.ReleaseAll();
    items_.ReleaseAll();
    enemyBullets_.ReleaseAll();
    playerShots_.ReleaseAll();
    boss_->SetDead(true);
    ClearControleeStack();
}

void Stage::StartEnemy(Object_Enemy& enemy, double x, double y, NameId type, std::span<const double> arguments) {
    // The script storage of the object's previous life goes before its id does.
    enemy.CallFinalizeStorage();
    enemy.RenewId();
    enemy.Reset();
    enemy.ApplyDefinition(type);
    // An empty span leaves the arguments as Reset and ApplyDefinition left them.
    if (!arguments.empty()) enemy.SetArguments(arguments);
    enemy.SetPos(x, y);
    enemy.Initialize();
}

Object_Enemy* Stage::NewEnemy(double x, double y, NameId type, std::span<const double> arguments) {
    // The type is checked first, so an unknown type takes nothing from the pool.
    if (!EnemyTypeExists(type)) return nullptr;
    Object_Enemy* enemy = enemies_.Acquire();
    if (!enemy) return nullptr;
    StartEnemy(*enemy, x, y, type, arguments);
    return enemy;
}

Object_Boss* Stage::NewBoss(double x, double y, NameId type, std::span<const double> arguments) {
    if (!EnemyTypeExists(type)) return nullptr;
    // The single boss is restarted even when it is alive and mid-script.
    boss_->SetDead(false);
    StartEnemy(*boss_, x, y, type, arguments);
    bossActive = true;
    return boss_.get();
}

Object_Bullet* Stage::NewBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                Object* parent) {
    Object_Bullet* bullet = (playerShot ? playerShots_ : enemyBullets_).Acquire();
    if (!bullet) return nullptr;
    // A new id makes every ObjectRef to the bullet's previous life resolve to null.
    bullet->RenewId();
    bullet->SetGraphicType(graphicType);
    bullet->Prepare();
    // The parent may be null; then (x, y) is an absolute position.
    bullet->SetFollowee(parent, false);
    bullet->SetPos(x, y);
    bullet->SetPower(power);
    return bullet;
}

Object_Item* Stage::NewItem(double x, double y, int32_t kind, bool noAttraction) {
    Object_Item* item = items_.Acquire();
    if (!item) return nullptr;
    item->RenewId();
    item->SetKind(kind);
    item->SetPos(x, y);
    item->SetTarget(player_.get());
    item->Launch();
    // Attraction is turned off after Launch, so it overrides whatever Launch set.
    if (noAttraction) item->SetAttracted(false);
    return item;
}

void Stage::Effect(Vec2 at, const char* graphic, const ObjectLook& look) {
    owner_.CreateEffect(at.x, at.y, NameId(graphic), true, look);
}
