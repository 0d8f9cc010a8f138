/*
 * Builds the play field's six layers and every stage sprite up front, then hands pool sprites to
 * objects on demand. TakeFree marks the first free sprite as taken, the Bind and StartEffect
 * methods attach and reset it, and Update steps only sprites that are not free. An effect whose
 * animation is missing is handed back at once. The destructor deletes the frame sprite and the six
 * layers.
 */
#include "display/spriteset_stage.h"

#include "display/sprite_bullet.h"
#include "display/sprite_effect.h"
#include "display/sprite_enemy.h"
#include "display/sprite_item.h"
#include "display/sprite_player.h"
#include "display/viewport.h"
#include "kit/kit.h"

namespace {

// Random effect angles: 0 .. 31415 / 5000 radians, about a whole turn.
constexpr int kRandomAngleSteps = 31415;
constexpr double kRandomAngleDivisor = 5000.0;

// Every layer covers the field rectangle. The enemy, enemy-bullet and player-shot layers are built
// sorted; the others are not.
Viewport* NewFieldLayer(int z, bool sorted) {
    auto* layer = new Viewport(Spriteset_Stage::kFieldX, Spriteset_Stage::kFieldY, Spriteset_Stage::kFieldWidth,
                               Spriteset_Stage::kFieldHeight, z);
    layer->SetSortFlag(sorted);
    return layer;
}

template <class T>
std::vector<T*> NewPool(Viewport* layer, int count) {
    std::vector<T*> pool;
    pool.reserve(static_cast<size_t>(count));
    // Allocating every sprite here is what lets spawning run without allocating. The pool never
    // grows, so its size caps how many sprites can be bound at once.
    for (int i = 0; i < count; ++i) pool.push_back(new T(layer));
    return pool;
}

// The first free sprite, taken; the lowest index first, so recently freed
// sprites come back soonest.
template <class T>
T* TakeFree(const std::vector<T*>& pool) {
    // This is a linear scan, so a spawn into a nearly full pool of 500 bullets may check almost
    // all of them.
    for (T* sprite : pool) {
        if (sprite->isFree()) {
            sprite->SetFree(false);
            return sprite;
        }
    }
    return nullptr;
}

template <class T>
void UpdateBound(const std::vector<T*>& pool) {
    for (T* sprite : pool) {
        if (!sprite->isFree()) sprite->Update();
    }
}

}  // namespace

Spriteset_Stage::Spriteset_Stage()
    : playerLayer_(NewFieldLayer(kPlayerLayerZ, false)),
      enemyLayer_(NewFieldLayer(kEnemyLayerZ, true)),
      enemyBulletLayer_(NewFieldLayer(kEnemyBulletLayerZ, true)),
      playerShotLayer_(NewFieldLayer(kPlayerShotLayerZ, true)),
      itemLayer_(NewFieldLayer(kItemLayerZ, false)),
      effectLayer_(NewFieldLayer(kEffectLayerZ, false)),
      player_(new Sprite_Player(playerLayer_)),
      options_{new Sprite_PlayerOption(playerLayer_), new Sprite_PlayerOption(playerLayer_),
               new Sprite_PlayerOption(playerLayer_), new Sprite_PlayerOption(playerLayer_)},
      frame_(new Sprite()),
      enemies_(NewPool<Sprite_Enemy>(enemyLayer_, kEnemySprites)),
      items_(NewPool<Sprite_Item>(itemLayer_, kItemSprites)),
      enemyBullets_(NewPool<Sprite_Bullet>(enemyBulletLayer_, kEnemyBulletSprites)),
      playerShots_(NewPool<Sprite_Bullet>(playerShotLayer_, kPlayerShotSprites)),
      effects_(NewPool<Sprite_Effect>(effectLayer_, kEffectSprites)) {}

Spriteset_Stage::~Spriteset_Stage() {
    delete frame_;
    delete playerLayer_;
    delete enemyLayer_;
    delete enemyBulletLayer_;
    delete playerShotLayer_;
    delete itemLayer_;
    delete effectLayer_;
}

void Spriteset_Stage::Update() {
    player_->Update();
    for (Sprite_PlayerOption* option : options_) option->Update();
    UpdateBound(enemies_);
    UpdateBound(items_);
    UpdateBound(enemyBullets_);
    UpdateBound(playerShots_);
    UpdateBound(effects_);
}

void Spriteset_Stage::BindPlayer(Object_Player* player) {
    player_->SetPlayer(player);
    player_->Reset();
    player_->SetVisible(player != nullptr);
    // A ship with 2 options binds and shows option sprites 0 and 1, and unbinds and hides 2 and 3.
    // Options past the fourth get no sprite, and a null ship hides all four.
    const size_t options = player ? player->GetOptions().size() : 0;
    for (size_t i = 0; i < options_.size(); ++i) {
        Sprite_PlayerOption* sprite = options_[i];
        sprite->SetPlayer(player);
        sprite->BindOption(i < options ? player->GetOptions()[i].get() : nullptr);
        sprite->Reset();
        sprite->SetVisible(i < options);
    }
}

Sprite_Enemy* Spriteset_Stage::BindEnemy(Object_Enemy* enemy) {
    Sprite_Enemy* sprite = TakeFree(enemies_);
    if (!sprite) return nullptr;
    sprite->Bind(enemy);
    sprite->Reset();
    return sprite;
}

Sprite_Bullet* Spriteset_Stage::BindBullet(Object_Bullet* bullet, bool playerShot) {
    // Player shots and enemy bullets draw from separate pools, so running out of one never blocks
    // the other.
    Sprite_Bullet* sprite = TakeFree(playerShot ? playerShots_ : enemyBullets_);
    if (!sprite) {
        bullet->SetDead(true);
        return nullptr;
    }
    sprite->Bind(bullet);
    sprite->Reset();
    return sprite;
}

Sprite_Item* Spriteset_Stage::BindItem(Object_Item* item) {
    Sprite_Item* sprite = TakeFree(items_);
    if (!sprite) return nullptr;
    sprite->Bind(item);
    sprite->Reset();
    return sprite;
}

Sprite_Effect* Spriteset_Stage::StartEffect(double x, double y, NameId graphic, bool randomAngle,
                                            const ObjectLook& look) {
    Sprite_Effect* sprite = TakeFree(effects_);
    if (!sprite) return nullptr;
    sprite->Reset();
    if (!sprite->Play(graphic, names::kMain, 0)) {
        // Nothing to play: hand the sprite back, showing nothing.
        sprite->SetGraph(0);
        sprite->SetFree(true);
        return nullptr;
    }
    // Visibility is set only after Play succeeds.
    sprite->SetVisible(true);
    sprite->SetPosition(Sprite::TruncToInt(x), Sprite::TruncToInt(y));
    sprite->SetZoom(look.zoom);
    sprite->SetBlend(look.blendMode, look.blendValue);
    sprite->SetBrightness(look.brightness);
    sprite->SetTurn(look.turn);
    sprite->SetZ(look.z);
    if (randomAngle) sprite->SetAngle(kit::Rand(kRandomAngleSteps) / kRandomAngleDivisor);
    return sprite;
}
