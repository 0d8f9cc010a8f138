#include "world/stage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/play_status.h"
#include "kit/kit.h"
#include "world/controlee_stack.h"

namespace {

// The gauge a cancelling gauge shot earns per erased bullet, by difficulty.
int32_t CancelGaugeOfDifficulty(int32_t difficulty) {
    constexpr int32_t kGauge[] = {80, 50, 20};
    return kGauge[std::clamp(difficulty, 0, 2)];
}

}  // namespace

Stage::Stage(IStageServices& owner, std::shared_ptr<Object_Player> player, const StagePoolSizes& sizes)
    : owner_(owner),
      player_(std::move(player)),
      items_(sizes.items),
      enemyBullets_(sizes.enemyBullets),
      playerShots_(sizes.playerShots) {
    player_->SetStartPosition();
}

Stage::~Stage() = default;

void Stage::Update() {
    const bool talk = owner_.IsTalkRunning();
    eventJump = false;
    player_->Update();
    UpdateEnemyBullets(talk);
    UpdatePlayerShots();
    nearestDistance = kNoNearestEnemy;
    UpdateItems();
    ++frame;
}

// Each walk takes its next position only after the current object is done with, so
// objects spawned meanwhile (appended) are reached in the same walk.
void Stage::UpdateEnemyBullets(bool talk) {
    auto& live = enemyBullets_.GetLive();
    for (auto it = live.begin(); it != live.end();) {
        Object_Bullet& bullet = **it;
        bullet.Update();
        if (bullet.IsDead()) {
            it = enemyBullets_.Release(it);
            continue;
        }
        if (!talk) {
            const int result = TestPlayerBullet(bullet);
            if (result == kHit) {
                player_->OnHitByBullet(bullet);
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
        it = enemyBullets_.Release(it);
        PlayStatus& status = GetPlayStatus();
        status.ScoreBulletCancel();
        if (shot.IsGaugeShot()) owner_.AddPlayerGauge(CancelGaugeOfDifficulty(status.difficulty));
    }
}

void Stage::UpdateItems() {
    auto& live = items_.GetLive();
    for (auto it = live.begin(); it != live.end();) {
        Object_Item& item = **it;
        if (item.IsDead()) {
            it = items_.Release(it);
            continue;
        }
        item.Update();
        const double reach = player_->GetHitRadius() + kPickUpMargin;
        const Vec2 p = player_->GetPosition();
        const Vec2 q = item.GetPosition();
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
    items_.ReleaseAll();
    enemyBullets_.ReleaseAll();
    playerShots_.ReleaseAll();
    ClearControleeStack();
}

Object_Bullet* Stage::NewBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                Object* parent) {
    Object_Bullet* bullet = (playerShot ? playerShots_ : enemyBullets_).Acquire();
    if (!bullet) return nullptr;
    bullet->RenewId();
    bullet->SetGraphicType(graphicType);
    bullet->Prepare();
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
    if (noAttraction) item->SetAttracted(false);
    return item;
}

void Stage::Effect(Vec2 at, const char* graphic, const ObjectLook& look) {
    owner_.CreateEffect(at.x, at.y, NameId(graphic), true, look);
}
