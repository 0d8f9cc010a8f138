// The stage scene's spawn and effect services on a started scene: objects
// from the stage's pools with sprites from the play-field sprite set, what
// each spawn does when the sprites run out, effects, deleting every enemy,
// the player gauge, the HP and charge gauges, and the stage start resets.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/play_status.h"
#include "display/sprite_bullet.h"
#include "display/sprite_effect.h"
#include "display/sprite_enemy.h"
#include "display/sprite_item.h"
#include "display/sprite_player.h"
#include "display/module_graphics.h"
#include "display/shared_resources.h"
#include "display/spriteset_hp_gauge.h"
#include "display/spriteset_stage.h"
#include "display/spriteset_stage_backs.h"
#include "display/spriteset_stage_system.h"
#include "display/window_charge_gauge.h"
#include "scenes/stage_scene_fixture.h"
#include "script/common_module.h"
#include "script/stage_module.h"
#include "world/stage.h"

namespace {

using Scene::StageScene;

// Counts the sprites of a set that are in use and bound to the given object. 0 means the object
// plays with no sprite; 1 means exactly one sprite draws it.
template <class Sprites, class Object>
int BoundTo(const Sprites& sprites, const Object* object) {
    return static_cast<int>(std::count_if(sprites.begin(), sprites.end(),
                                          [&](const auto* s) { return !s->isFree() && s->object() == object; }));
}

class StageServicesTest : public StartedStageTest {
protected:
    void SetUp() override {
        StartedStageTest::SetUp();
        // An enemy that spawns another when it is finalized.
        WriteEnemy("heir", "setting = { name = 'heir', graph = 'enemy1', hp = 10, r = 8, item = { 0, 0, 0, 0 } }\n"
                           "function main() end\n"
                           "function finalize() CreateEnemy(GetX(), GetY(), 'drone') end\n");
        // LoadGame must follow WriteEnemy, or 'heir' is not among the enemy definitions.
        LoadGame();
        // The stage number is set before StartScene because the scene reads it when it starts,
        // which is why nextStage reads 2 below.
        GetPlayStatus().stage = 1;
        StartScene();
    }
    Stage& world() { return scene->stage(); }
    Spriteset_Stage& sprites() { return scene->fieldSprites(); }
};

TEST_F(StageServicesTest, StartPublishesTheSceneAndEndClearsIt) {
    EXPECT_EQ(GetObjectStageScene(), scene.get());
    EXPECT_NE(CommonModule::CurrentScene(), nullptr);
    EXPECT_EQ(StageModule::CurrentScene(), CommonModule::CurrentScene());
    EXPECT_TRUE(g_graphics->showFps);
    EXPECT_EQ(scene->state(), StageScene::kPlay);
    EXPECT_EQ(scene->nextStage(), 2);
    // The ship is bound to its sprite; the charge gauge reads it from the HUD's field layer.
    EXPECT_EQ(sprites().playerSprite()->player(), &world().GetPlayer());
    // The recorded calls are cleared so that only the draws of this one update and frame are
    // counted.
    kit().calls.clear();
    scene->Update();
    g_graphics->Draw(0, 0);
    const int frame = SharedImage("data/graph/charge_frame.png");
    int drawn = 0;
    for (const auto& c : kit().calls) {
        // The seventh argument of a DrawRotated call carries the image handle, so only the charge
        // gauge's frame is kept.
        if (c.op != "DrawRotated" || static_cast<int>(c.args[6]) != frame) continue;
        ++drawn;
        // Inside the gauge window at (2, 426) of the field, which starts at (128, 16).
        EXPECT_EQ(c.area, (kit::Rect{131, 443, 249, 461}));
    }
    // Exactly one frame is drawn. Its area, from (131, 443) to (249, 461), lies one pixel inside
    // (130, 442), the field origin (128, 16) plus the window offset (2, 426).
    EXPECT_EQ(drawn, 1);
    EndScene();
    // Ending the scene takes it out of all three lookups and turns the frame counter off again,
    // undoing what the start set.
    EXPECT_EQ(GetObjectStageScene(), nullptr);
    EXPECT_EQ(CommonModule::CurrentScene(), nullptr);
    EXPECT_EQ(StageModule::CurrentScene(), nullptr);
    EXPECT_FALSE(g_graphics->showFps);
}

TEST_F(StageServicesTest, ABulletWithoutASpriteIsSetDeadAndGoesBackToItsPool) {
    auto& pool = world().GetEnemyBullets();
    for (int i = 0; i < Spriteset_Stage::kEnemyBulletSprites; ++i)
        ASSERT_NE(scene->CreateBullet(10, 10, 1, false, 1, nullptr), nullptr);
    EXPECT_EQ(scene->CreateBullet(10, 10, 1, false, 1, nullptr), nullptr) << "no bullet object free";
    // The objects die and go back; their sprites stay bound until the sprite set's update.
    for (Object_Bullet* b : pool.GetLive()) b->SetDead(true);
    // One stage update returns the dead bullets to the pool, so every object is free while their
    // sprites still hold them.
    world().Update();
    ASSERT_EQ(pool.GetFreeCount(), static_cast<size_t>(pool.GetSize()));
    // With free objects but no free sprite, both spawns still return null. Each still takes a pool
    // object and leaves it live and dead, which is why two live objects are seen next.
    EXPECT_EQ(scene->CreateBullet(10, 10, 1, false, 1, nullptr), nullptr);
    EXPECT_EQ(scene->CreateLaser(10, 10, 1, false, 1, nullptr), nullptr);
    ASSERT_EQ(pool.GetLive().size(), 2u);
    EXPECT_TRUE(pool.GetLive().front()->IsDead());
    // The next stage update reclaims those two objects.
    world().Update();
    EXPECT_TRUE(pool.GetLive().empty());
    // Once the sprites have freed themselves, bullets spawn again, lasers as lasers.
    sprites().Update();
    Object_Bullet* laser = scene->CreateLaser(10, 10, 1, false, 1, nullptr);
    ASSERT_NE(laser, nullptr);
    EXPECT_TRUE(laser->IsLaser());
    EXPECT_EQ(BoundTo(sprites().enemyBulletSprites(), laser), 1);
    // With true as the fourth argument the bullet is a player shot, bound to the player shot set
    // rather than the enemy bullet set. Its power comes from the fifth argument.
    Object_Bullet* shot = scene->CreateBullet(10, 10, 4, true, 3, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(BoundTo(sprites().playerShotSprites(), shot), 1);
    EXPECT_EQ(shot->GetPower(), 3);
}

TEST_F(StageServicesTest, EnemiesTheBossAndItemsWithoutASpritePlayUndrawn) {
    std::vector<Object_Enemy*> enemies;
    for (int i = 0; i < Spriteset_Stage::kEnemySprites; ++i)
        enemies.push_back(scene->CreateEnemy(20, 20, NameId("drone"), {}));
    // Every enemy sprite is now bound, one enemy to each.
    ASSERT_EQ(std::count(enemies.begin(), enemies.end(), nullptr), 0);
    EXPECT_EQ(scene->CreateEnemy(20, 20, NameId("drone"), {}), nullptr) << "the pool is empty";
    // An unknown type name yields null.
    EXPECT_EQ(scene->CreateEnemy(20, 20, NameId("no such type"), {}), nullptr);
    // Unlike the enemy above, the boss is made though no enemy sprite is free. It sets bossActive
    // and plays bound to no sprite.
    Object_Boss* boss = scene->CreateBoss(100, 50, NameId("boss_warden"), {});
    ASSERT_NE(boss, nullptr);
    EXPECT_TRUE(world().bossActive);
    EXPECT_EQ(BoundTo(sprites().enemySprites(), static_cast<Object_Enemy*>(boss)), 0);

    const int items = Spriteset_Stage::kItemSprites;
    for (int i = 0; i < items; ++i) ASSERT_NE(scene->CreateItem(50, 50, kItemPoint, true), nullptr);
    // Releasing the item objects refills the pool while their sprites stay bound, so the next item
    // gets an object but no sprite. It is still made, with its kind kept, unlike a bullet in the
    // same state.
    world().GetItems().ReleaseAll();
    Object_Item* item = scene->CreateItem(50, 50, kItemPower, false);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKind(), kItemPower);
    EXPECT_EQ(BoundTo(sprites().itemSprites(), item), 0);
}

TEST_F(StageServicesTest, ABossSpawnedWhileActiveIsTheSameObjectMadeNewWithOneMoreSprite) {
    Object_Boss* first = scene->CreateBoss(100, 50, NameId("boss_warden"), {});
    ASSERT_NE(first, nullptr);
    const ObjectId id = first->GetId();
    // Spawning again while the boss is active returns the same object under a fresh id.
    Object_Boss* again = scene->CreateBoss(120, 60, NameId("boss_warden"), {});
    EXPECT_EQ(again, first);
    EXPECT_NE(again->GetId(), id);
    // The old sprite lets go of the boss's old life at its next update.
    EXPECT_EQ(BoundTo(sprites().enemySprites(), static_cast<Object_Enemy*>(again)), 1);
    // An unknown type still returns null while a boss is active, not the active boss.
    EXPECT_EQ(scene->CreateBoss(0, 0, NameId("no such type"), {}), nullptr);
}

TEST_F(StageServicesTest, EffectsRunOutAndAMisspeltNameUsesNoSprite) {
    const ObjectLook look;
    Sprite_Effect* plain = scene->StartEffect(10.9, -3.9, NameId("effect_explode"), false, look);
    ASSERT_NE(plain, nullptr);
    // Positions are truncated toward zero: 10.9 becomes 10, and -3.9 becomes -3, not -4.
    EXPECT_EQ(plain->x(), 10);
    EXPECT_EQ(plain->y(), -3);
    // With the turn flag false the angle is 0. With it true, each effect gets an angle from 0 to
    // 31415 / 5000, about 6.283.
    EXPECT_EQ(plain->angle(), 0.0);
    for (int i = 0; i < 20; ++i) {
        Sprite_Effect* turned = scene->StartEffect(0, 0, NameId("effect_explode"), true, look);
        ASSERT_NE(turned, nullptr);
        EXPECT_GE(turned->angle(), 0.0);
        EXPECT_LE(turned->angle(), 31415 / 5000.0);
    }
    // A name with no effect definition makes CreateEffect return false without taking a sprite, so
    // a typo cannot end the loop below.
    EXPECT_FALSE(scene->CreateEffect(0, 0, NameId("effect_typo"), false, look));
    // Sparks are created until CreateEffect fails, which leaves every effect sprite busy.
    while (scene->CreateEffect(0, 0, NameId("effect_spark"), false, look)) {
    }
    const auto& effects = sprites().effectSprites();
    EXPECT_TRUE(std::none_of(effects.begin(), effects.end(), [](const auto* s) { return s->isFree(); }));
    // StartEffect then returns null instead of a sprite.
    EXPECT_EQ(scene->StartEffect(0, 0, NameId("effect_spark"), false, look), nullptr);
}

TEST_F(StageServicesTest, DeleteAllEnemyEndsThoseAliveNowAndLeavesTheBoss) {
    for (int i = 0; i < 5; ++i) ASSERT_NE(scene->CreateEnemy(20, 20, NameId("drone"), {}), nullptr);
    Object_Boss* boss = scene->CreateBoss(100, 50, NameId("boss_warden"), {});
    // The score is zeroed so that any points the sweep gave would show.
    GetPlayStatus().score = 0;
    // With every flag false, the sweep ends the five drones, drops no items and scores nothing,
    // and the boss survives it.
    scene->DeleteAllEnemy(false, false, false, false);
    EXPECT_TRUE(world().GetEnemies().GetLive().empty());
    EXPECT_TRUE(world().GetItems().GetLive().empty());
    EXPECT_EQ(GetPlayStatus().score, 0);
    EXPECT_FALSE(boss->IsDead());

    // A finalize hook that spawns: the new enemy stays.
    ASSERT_NE(scene->CreateEnemy(20, 20, NameId("heir"), {}), nullptr);
    ASSERT_NE(scene->CreateEnemy(40, 20, NameId("heir"), {}), nullptr);
    // With the third flag true, each heir's finalize runs and spawns a drone. The sweep takes only
    // the enemies alive when it began, so the two drones remain and no heir does.
    scene->DeleteAllEnemy(false, false, true, false);
    ASSERT_EQ(world().GetEnemies().GetLive().size(), 2u);
    for (Object_Enemy* e : world().GetEnemies().GetLive()) EXPECT_EQ(e->GetDefinitionName(), "drone");
}

TEST_F(StageServicesTest, HpGaugesFollowEnemiesAndGoWithThem) {
    Object_Enemy* enemy = scene->CreateEnemy(20, 20, NameId("drone"), {});
    ASSERT_NE(enemy, nullptr);
    const int hp = enemy->GetHP();
    // The boss gauge's maximum is twice the enemy's HP, so it reads 0.5; the ring gauge's maximum
    // equals the HP, so it reads 1.0.
    scene->AttachBossHPGauge(*enemy, 0, hp * 2, "Drone");
    scene->AttachRingHPGauge(*enemy, 0, hp);
    // Gauges are read after the gauge set's update, and a dead enemy's gauges are gone after the
    // next update.
    scene->hpGauges().Update();
    ASSERT_EQ(scene->hpGauges().bossGauges().size(), 1u);
    ASSERT_EQ(scene->hpGauges().ringGauges().size(), 1u);
    EXPECT_DOUBLE_EQ(scene->hpGauges().bossGauges()[0]->GetRatio(), 0.5);
    EXPECT_DOUBLE_EQ(scene->hpGauges().ringGauges()[0]->GetRatio(), 1.0);
    enemy->SetDead(true);
    scene->hpGauges().Update();
    EXPECT_TRUE(scene->hpGauges().bossGauges().empty());
    EXPECT_TRUE(scene->hpGauges().ringGauges().empty());
}

TEST_F(StageServicesTest, GotoAndThePlayerGaugeByPartner) {
    // The second ship starts a stage with an empty gauge; Galm doubles what it earns.
    for (int weapon : {2, 3}) {
        SCOPED_TRACE(weapon);
        // Each pass restarts the scene, because the player and weapon are read at start. The first
        // pass ends the scene the fixture started.
        EndScene();
        GetPlayStatus().player = 1;
        GetPlayStatus().weapon = weapon;
        StartScene();
        ASSERT_EQ(world().GetPlayer().GetGauge(), 0);
        scene->AddPlayerGauge(500);
        // 500 added shows as 1000 with weapon 2 and as 500 with weapon 3.
        EXPECT_EQ(world().GetPlayer().GetGauge(), weapon == 2 ? 1000 : 500);
    }
    // Goto sets the stage frame to its argument and raises eventJump.
    scene->Goto(300);
    EXPECT_EQ(world().frame, 300);
    EXPECT_TRUE(world().eventJump);
    EXPECT_EQ(scene->GetPlayer(), &world().GetPlayer());
    GetPlayStatus().power = 100;
    // GetPowerLevel follows the play status's power as it stands when called.
    EXPECT_EQ(scene->GetPowerLevel(), GetPlayStatus().GetPowerLevel());
}

TEST_F(StageServicesTest, TheSecondShipsChargeBarShowsTheFractionOfItsBombPercentage) {
    EndScene();
    GetPlayStatus().player = 1;
    GetPlayStatus().weapon = 4;
    StartScene();
    // The bar is read after 31 scene updates, and a gauge of 5000 then shows as 0.5.
    world().GetPlayer().AddGauge(5000);
    for (int i = 0; i < 31; ++i) scene->Update();
    EXPECT_DOUBLE_EQ(scene->hud().chargeGauge()->bar().ratio(), 0.5);
}

TEST_F(StageServicesTest, AStageStartClearsTheWorldTheGaugesAndTheFlags) {
    scene->CreateEnemy(20, 20, NameId("drone"), {});
    scene->CreateItem(20, 20, kItemPoint, false);
    Object_Enemy* enemy = scene->CreateEnemy(30, 20, NameId("drone"), {});
    scene->AttachRingHPGauge(*enemy, 0, 10);
    scene->SetClearFlag();
    scene->SetGameOver();
    // The next stage is set to -1 and the stage number to 2 just before StartStage. The 3 below
    // shows that StartStage recomputes the next stage as the stage plus one.
    scene->SetNextStage(-1);
    scene->StartTalk();
    world().frame = 77;
    GetPlayStatus().stage = 2;
    scene->StartStage();
    EXPECT_EQ(world().frame, 0);
    EXPECT_TRUE(world().GetEnemies().GetLive().empty());
    EXPECT_TRUE(world().GetItems().GetLive().empty());
    EXPECT_TRUE(scene->hpGauges().ringGauges().empty());
    EXPECT_FALSE(scene->stageClear());
    EXPECT_FALSE(scene->gameOver());
    EXPECT_FALSE(scene->IsTalkRunning());
    EXPECT_EQ(scene->nextStage(), 3);
    // The background is rebuilt as stage 2's.
    EXPECT_NE(dynamic_cast<Spriteset_Stage2_Back*>(&scene->background()), nullptr);
    const auto& enemies = sprites().enemySprites();
    // Every enemy sprite is free again, not only the world's enemy objects.
    EXPECT_TRUE(std::all_of(enemies.begin(), enemies.end(), [](const auto* s) { return s->isFree(); }));
}

}  // namespace
