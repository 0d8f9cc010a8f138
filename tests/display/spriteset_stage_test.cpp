// The play-field sprite set: its layers, its pools and what a spawn gets when
// a pool is exhausted, checked on the recorded kit calls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "display/sprite_bullet.h"
#include "display/sprite_effect.h"
#include "display/sprite_enemy.h"
#include "display/sprite_item.h"
#include "display/sprite_player.h"
#include "display/spriteset_stage.h"
#include "display/viewport.h"
#include "play_field_fixture.h"
#include "world/object_bullet.h"
#include "world/object_enemy.h"
#include "world/object_item.h"
#include "world/test_ship.h"

namespace {

using Args = std::vector<double>;

class SpritesetStageTest : public PlayFieldTest {
protected:
    void SetUp() override {
        // The base setup runs first and the stage set is built after it. TearDown undoes the two
        // in the reverse order.
        PlayFieldTest::SetUp();
        set = std::make_unique<Spriteset_Stage>();
    }
    void TearDown() override {
        // The set is destroyed before the base teardown, while what the base prepared still
        // exists.
        set.reset();
        PlayFieldTest::TearDown();
    }

    // n live bullets of the type, at (x, y).
    std::vector<std::unique_ptr<Object_Bullet>> Bullets(int n, int type = 1, double x = 10, double y = 10) {
        // The bullets are owned by the returned vector, which each test keeps in scope for as long
        // as the set is updated and drawn.
        std::vector<std::unique_ptr<Object_Bullet>> out;
        for (int i = 0; i < n; ++i) {
            auto b = std::make_unique<Object_Bullet>();
            // The type is narrowed to int8_t for SetGraphicType.
            b->SetGraphicType(static_cast<int8_t>(type));
            b->Prepare();
            b->SetDead(false);
            b->SetPos(x, y);
            out.push_back(std::move(b));
        }
        return out;
    }
    // The handles drawn with DrawRotated, in draw order.
    std::vector<int> RotatedHandles() {
        std::vector<int> out;
        // In a DrawRotated call, args[6] is the image handle.
        for (const auto& c : Calls("DrawRotated")) out.push_back(static_cast<int>(c.args[6]));
        return out;
    }

    std::unique_ptr<Spriteset_Stage> set;
};

}  // namespace

TEST_F(SpritesetStageTest, SixFieldLayersWithTheirPools) {
    struct Layer {
        Viewport* layer;
        int z;
        size_t sprites;
    };
    for (const Layer& l : {Layer{set->enemyLayer(), 10, 100}, Layer{set->effectLayer(), 20, 200},
                           Layer{set->playerShotLayer(), 30, 150}, Layer{set->playerLayer(), 40, 5},
                           Layer{set->itemLayer(), 50, 300}, Layer{set->enemyBulletLayer(), 60, 500}}) {
        // Layers are stacked by z in tens, from enemies at 10 to enemy bullets at 60. Each is a
        // viewport over the 384 x 448 field at (128, 16).
        EXPECT_EQ(l.layer->z(), l.z);
        EXPECT_EQ((std::vector<int>{l.layer->x(), l.layer->y(), l.layer->width(), l.layer->height()}),
                  (std::vector<int>{128, 16, 384, 448}));
        // Each layer holds exactly its pool from construction on, before anything is bound.
        EXPECT_EQ(l.layer->ChildCount(), l.sprites) << l.z;
    }
    EXPECT_EQ(set->enemySprites().size(), 100u);
    EXPECT_EQ(set->itemSprites().size(), 300u);
    EXPECT_EQ(set->enemyBulletSprites().size(), 500u);
    EXPECT_EQ(set->playerShotSprites().size(), 150u);
    EXPECT_EQ(set->effectSprites().size(), 200u);
    // A new pool holds only free sprites.
    for (Sprite_Bullet* s : set->enemyBulletSprites()) ASSERT_TRUE(s->isFree());
    // The frame picture lies under everything, on the root's default layer.
    ASSERT_NE(set->frameSprite(), nullptr);
    EXPECT_TRUE(set->frameSprite()->InContainer());
    ASSERT_GT(g_graphics->ChildCount(), 6u);
    // Sorting by z puts the lowest child first. The frame picture at z 0 lies below the field
    // layers, which start at 10.
    g_graphics->SortChildren();
    EXPECT_EQ(g_graphics->ChildAt(0)->z(), 0);
    // Nothing bound: the field draws nothing but its clips.
    DrawFrame();
    EXPECT_TRUE(Calls("DrawRotated").empty());
    // The second SetDrawArea call is the field clip: 128 + 384 by 16 + 448.
    EXPECT_EQ(Calls("SetDrawArea").at(1).args, (Args{128, 16, 512, 464}));
}

TEST_F(SpritesetStageTest, ExhaustedBulletPoolSetsTheNewBulletDead) {
    auto bullets = Bullets(Spriteset_Stage::kEnemyBulletSprites + 1);
    for (int i = 0; i < Spriteset_Stage::kEnemyBulletSprites; ++i) {
        // Binding hands out the pool's sprites in order, index i for the i-th bullet.
        ASSERT_EQ(set->BindBullet(bullets[i].get(), false), set->enemyBulletSprites()[i]);
    }
    Object_Bullet& extra = *bullets.back();
    EXPECT_EQ(set->BindBullet(&extra, false), nullptr);
    // Unlike the enemies and items below, a bullet that finds no sprite is itself marked dead.
    EXPECT_TRUE(extra.IsDead());
    // The player's shots have their own pool.
    auto shot = Bullets(1);
    EXPECT_EQ(set->BindBullet(shot[0].get(), true), set->playerShotSprites()[0]);
    EXPECT_FALSE(shot[0]->IsDead());

    // A bullet gone in one frame frees its sprite, the first to be taken again;
    // a freed sprite is not updated meanwhile.
    bullets[3]->SetDead(true);
    // The update finds the dead bullet and frees its sprite.
    set->Update();
    Sprite_Bullet* freed = set->enemyBulletSprites()[3];
    EXPECT_TRUE(freed->isFree());
    // The dead bullet is moved after the free; x staying at 10 shows the freed sprite no longer
    // follows it.
    bullets[3]->SetPos(200, 200);
    set->Update();
    EXPECT_EQ(freed->x(), 10);
    extra.SetDead(false);
    // Only slot 3 is free, so the rebind gets it and shows it again.
    EXPECT_EQ(set->BindBullet(&extra, false), freed);
    EXPECT_TRUE(freed->visible());
}

TEST_F(SpritesetStageTest, ExhaustedEnemyAndItemPoolsLeaveTheObjectUndrawnButAlive) {
    std::vector<std::unique_ptr<Object_Enemy>> enemies;
    for (int i = 0; i <= Spriteset_Stage::kEnemySprites; ++i) {
        enemies.push_back(std::make_unique<Object_Enemy>());
        enemies.back()->SetDead(false);
    }
    for (int i = 0; i < Spriteset_Stage::kEnemySprites; ++i) ASSERT_NE(set->BindEnemy(enemies[i].get()), nullptr);
    // No sprite is left for one enemy more than the pool, yet the enemy stays alive; only its
    // drawing is lost.
    EXPECT_EQ(set->BindEnemy(enemies.back().get()), nullptr);
    EXPECT_FALSE(enemies.back()->IsDead());

    std::vector<std::unique_ptr<Object_Item>> items(Spriteset_Stage::kItemSprites + 1);
    for (auto& item : items) {
        item = std::make_unique<Object_Item>();
        item->SetDead(false);
    }
    for (int i = 0; i < Spriteset_Stage::kItemSprites; ++i) ASSERT_NE(set->BindItem(items[i].get()), nullptr);
    // Items behave the same way: no sprite, but still alive.
    EXPECT_EQ(set->BindItem(items.back().get()), nullptr);
    EXPECT_FALSE(items.back()->IsDead());
}

TEST_F(SpritesetStageTest, RestartedBossIsFollowedByOneSpriteOnly) {
    Object_Enemy boss;
    boss.SetDead(false);
    Sprite_Enemy* first = set->BindEnemy(&boss);
    // Spawned again while alive: the same object under a new id, one more sprite.
    boss.RenewId();
    Sprite_Enemy* second = set->BindEnemy(&boss);
    ASSERT_NE(first, second);
    // The update is expected to free the sprite bound under the old id, leaving one bound, visible
    // sprite for the object.
    set->Update();
    int shown = 0;
    // A bool adds as 0 or 1, so this counts the sprites that are visible and still bound.
    for (Sprite_Enemy* s : set->enemySprites()) shown += s->visible() && !s->isFree();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(first->isFree());
    EXPECT_EQ(set->BindEnemy(&boss), first) << "the freed sprite is the first taken again";
}

TEST_F(SpritesetStageTest, DrawOrderBySpriteZAndByLayer) {
    // Within the enemy-bullet layer: z 3 under z 5, whichever was bound first.
    auto over = Bullets(1, 1);
    auto under = Bullets(1, 2);
    set->BindBullet(over[0].get(), false);
    set->BindBullet(under[0].get(), false);
    over[0]->look.z = 5;
    under[0]->look.z = 3;
    set->Update();
    DrawFrame();
    // A bullet's handle is kBulletHandle plus its graphic type. The type 2 bullet at z 3 is drawn
    // before the type 1 bullet at z 5, although it was bound second.
    EXPECT_EQ(RotatedHandles(), (std::vector<int>{kBulletHandle + 2, kBulletHandle + 1}));

    // Across layers: items under enemy bullets, shots under the ship, whatever the z.
    GraphicRegistry::Instance().AddFrame("player1", "MoveUp", Frame(4100, 16, 24));
    TestShip ship;
    set->BindPlayer(&ship);
    auto shot = Bullets(1, 4);
    set->BindBullet(shot[0].get(), true);
    // z 1000 orders only within the shot layer; across layers, the layers' own z values decide.
    shot[0]->look.z = 1000;
    Object_Item item;
    item.SetDead(false);
    set->BindItem(&item);
    set->Update();
    DrawFrame();
    EXPECT_EQ(RotatedHandles(),
              (std::vector<int>{kBulletHandle + 4, 4100, kBulletHandle + 2, kBulletHandle + 1}));
    // Items draw with DrawImage, so the op sequence places the item between the ship and the enemy
    // bullets.
    const auto ops = kit().Ops({"DrawRotated", "DrawImage"});
    EXPECT_EQ(ops, (std::vector<std::string>{"DrawRotated", "DrawRotated", "DrawImage", "DrawRotated", "DrawRotated"}));
}

TEST_F(SpritesetStageTest, ShipAndOnlyAsManyOptionSpritesAsItHasOptions) {
    GraphicRegistry::Instance().AddFrame("player1", "MoveUp", Frame(4100, 16, 24));
    TestShip ship;
    ship.AddOption(5);
    ship.AddOption(5);
    set->BindPlayer(&ship);
    // The ship's sprite and each option sprite point at what they draw, with options matched by
    // index.
    EXPECT_EQ(set->playerSprite()->player(), &ship);
    EXPECT_EQ(set->optionSprite(0)->option(), ship.GetOptions()[0].get());
    EXPECT_EQ(set->optionSprite(1)->option(), ship.GetOptions()[1].get());
    for (int i : {2, 3}) {
        EXPECT_EQ(set->optionSprite(i)->option(), nullptr);
        EXPECT_FALSE(set->optionSprite(i)->visible());
    }
    // An update is expected to leave a sprite without an option hidden.
    set->Update();
    EXPECT_FALSE(set->optionSprite(3)->visible());
    // No ship: nothing of it shows.
    set->BindPlayer(nullptr);
    EXPECT_FALSE(set->playerSprite()->visible());
    for (int i = 0; i < Spriteset_Stage::kOptionSprites; ++i) EXPECT_FALSE(set->optionSprite(i)->visible()) << i;
}

TEST_F(SpritesetStageTest, EffectsPlayOnceAndMisspeltOnesUseNoSprite) {
    ObjectLook look;
    look.blendMode = kit::kBlendAdd;
    look.zoom = 1.5;
    look.brightness = RGBColor(10, 20, 30);
    // The fourth argument is false here and true in the random-angle loop below; false gives angle
    // 0.
    Sprite_Effect* e = set->StartEffect(30.9, 40.2, NameId("effect_spark"), false, look);
    ASSERT_EQ(e, set->effectSprites()[0]);
    // 30.9 is truncated to 30.
    EXPECT_EQ(e->x(), 30);
    EXPECT_EQ(e->graph(), kSparkHandle);
    EXPECT_EQ(e->zoom(), 1.5);
    EXPECT_EQ(e->blendMode(), kit::kBlendAdd);
    EXPECT_EQ(e->brightness(), RGBColor(10, 20, 30));
    EXPECT_EQ(e->angle(), 0.0);
    // Three frames of two updates: free after the sixth, still showing its last frame.
    for (int i = 0; i < 5; ++i) set->Update();
    EXPECT_FALSE(e->isFree());
    set->Update();
    EXPECT_TRUE(e->isFree());
    EXPECT_TRUE(e->visible());
    // The last frame's handle, kSparkHandle + 2, stays shown though the sprite is free.
    EXPECT_EQ(e->graph(), kSparkHandle + 2);

    // A misspelt name never takes a sprite, however often it is asked for.
    for (int i = 0; i < 3 * Spriteset_Stage::kEffectSprites; ++i) {
        ASSERT_EQ(set->StartEffect(0, 0, NameId("effect_sprak"), true, ObjectLook{}), nullptr);
    }
    EXPECT_TRUE(e->isFree());
    EXPECT_EQ(e->graph(), 0) << "the sprite tried shows nothing, not its last effect";

    // Random angles cover a turn; a reused sprite without one starts at 0.
    double lowest = 10, highest = -1;
    // e is free again, so these starts take every sprite in the pool, e among them.
    for (int i = 0; i < Spriteset_Stage::kEffectSprites; ++i) {
        Sprite_Effect* r = set->StartEffect(0, 0, NameId("effect_spark"), true, ObjectLook{});
        ASSERT_NE(r, nullptr);
        lowest = std::min(lowest, r->angle());
        highest = std::max(highest, r->angle());
    }
    EXPECT_GE(lowest, 0.0);
    // The angles should stay within 0..6.283. A spread above 5 shows they are not all alike.
    EXPECT_LE(highest, 31415 / 5000.0);
    EXPECT_GT(highest - lowest, 5.0);
    // Every effect sprite is busy, so one more start gets none.
    EXPECT_EQ(set->StartEffect(0, 0, NameId("effect_spark"), false, ObjectLook{}), nullptr) << "pool exhausted";
    // Six updates end every spark and free the whole pool.
    for (int i = 0; i < 6; ++i) set->Update();
    Sprite_Effect* again = set->StartEffect(0, 0, NameId("effect_spark"), false, ObjectLook{});
    ASSERT_EQ(again, set->effectSprites()[0]);
    // The angle is 0 because this start asks for no random angle, though the sprite last had one.
    EXPECT_EQ(again->angle(), 0.0);
}
