// The play field's sprites during a stage: six clipped layers over the
// field, the player and option sprites, and fixed pools of enemy, item,
// bullet, shot and effect sprites that the stage scene binds to objects as
// they spawn. Every sprite is made once per stage; spawning never allocates.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/name_id.h"
#include "display/spriteset.h"
#include "world/object_look.h"

class Object_Bullet;
class Object_Enemy;
class Object_Item;
class Object_Player;
class Sprite;
class Sprite_Bullet;
class Sprite_Effect;
class Sprite_Enemy;
class Sprite_Item;
class Sprite_Player;
class Sprite_PlayerOption;
class Viewport;

class Spriteset_Stage : public Spriteset {
public:
    // The play field on the screen.
    static constexpr int kFieldX = 128;
    static constexpr int kFieldY = 16;
    static constexpr int kFieldWidth = 384;
    static constexpr int kFieldHeight = 448;
    // Layer order from the bottom: enemies, effects, player shots, the player
    // and options, items, enemy bullets.
    static constexpr int kEnemyLayerZ = 10;
    static constexpr int kEffectLayerZ = 20;
    static constexpr int kPlayerShotLayerZ = 30;
    static constexpr int kPlayerLayerZ = 40;
    static constexpr int kItemLayerZ = 50;
    static constexpr int kEnemyBulletLayerZ = 60;
    // Pool sizes, the same as the stage's object pools.
    static constexpr int kOptionSprites = 4;
    static constexpr int kEnemySprites = 100;
    static constexpr int kItemSprites = 300;
    static constexpr int kEnemyBulletSprites = 500;
    static constexpr int kPlayerShotSprites = 150;
    static constexpr int kEffectSprites = 200;

    Spriteset_Stage();
    // The frame sprite, then the layers with every sprite in them.
    ~Spriteset_Stage() override;

    // Steps the player and option sprites, then the bound sprites pool by
    // pool (enemies, items, enemy bullets, player shots, effects), each in
    // pool order; a freed sprite is skipped until it is bound again.
    void Update() override;

    // Shows this ship and its options, at most as many as it has; the others
    // stay unbound and show nothing (null shows no ship at all). The ship
    // must outlive the sprite set's updates.
    void BindPlayer(Object_Player* player);
    // Binds the first free enemy sprite to the enemy (or the boss); null when
    // none is free, and the enemy then plays undrawn.
    Sprite_Enemy* BindEnemy(Object_Enemy* enemy);

    // Binds the first free sprite of the bullet's side to it. With none free
    // the bullet is set dead at once (the stage takes it back at its next
    // update) and null is returned: a bullet is never in play undrawn.
    Sprite_Bullet* BindBullet(Object_Bullet* bullet, bool playerShot);
    // Binds the first free item sprite; null when none is free, and the item
    // then plays undrawn.
    Sprite_Item* BindItem(Object_Item* item);
    // Plays the graphic's "Main" animation once at (x, y) with the look's
    // blend, zoom, brightness, mirroring and z, at a random angle when asked.
    // Null when no effect sprite is free, or when the graphic has no such
    // animation: then the sprite is handed back at once, so a misspelt name
    // never uses up the pool.
    Sprite_Effect* StartEffect(double x, double y, NameId graphic, bool randomAngle, const ObjectLook& look);

    // The HUD frame picture, under everything on the default layer.
    Sprite* frameSprite() const { return frame_; }
    Sprite_Player* playerSprite() const { return player_; }
    Sprite_PlayerOption* optionSprite(int i) const { return options_[static_cast<size_t>(i)]; }
    const std::vector<Sprite_Enemy*>& enemySprites() const { return enemies_; }
    Viewport* enemyLayer() const { return enemyLayer_; }
    Viewport* effectLayer() const { return effectLayer_; }
    Viewport* playerShotLayer() const { return playerShotLayer_; }
    Viewport* playerLayer() const { return playerLayer_; }
    Viewport* itemLayer() const { return itemLayer_; }
    Viewport* enemyBulletLayer() const { return enemyBulletLayer_; }
    const std::vector<Sprite_Item*>& itemSprites() const { return items_; }
    const std::vector<Sprite_Bullet*>& enemyBulletSprites() const { return enemyBullets_; }
    const std::vector<Sprite_Bullet*>& playerShotSprites() const { return playerShots_; }
    const std::vector<Sprite_Effect*>& effectSprites() const { return effects_; }

private:
    Viewport* playerLayer_;
    Viewport* enemyLayer_;
    Viewport* enemyBulletLayer_;
    Viewport* playerShotLayer_;
    Viewport* itemLayer_;
    Viewport* effectLayer_;
    Sprite_Player* player_;
    std::array<Sprite_PlayerOption*, kOptionSprites> options_;
    Sprite* frame_;
    std::vector<Sprite_Enemy*> enemies_;
    std::vector<Sprite_Item*> items_;
    std::vector<Sprite_Bullet*> enemyBullets_;
    std::vector<Sprite_Bullet*> playerShots_;
    std::vector<Sprite_Effect*> effects_;
};
