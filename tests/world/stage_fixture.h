// A Stage in a test: a recording stage scene whose spawns come from the stage's own
// pools (as the stage scene's do, less the sprites), the test ship as the player,
// the score table, and headless input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/input.h"
#include "core/play_status.h"
#include "core/script_host.h"
#include "core/setting_tables.h"
#include "core/trig.h"
#include "kit/headless/headless.h"
#include "support/test_dirs.h"
#include "world/controlee_stack.h"
#include "script/enemy_definitions.h"
#include "script/script_modules.h"
#include "world/fake_stage_services.h"
#include "world/stage.h"
#include "world/test_ship.h"

class PoolStageServices : public FakeStageServices {
public:
    Object_Bullet* CreateBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                Object* parent) override {
        FakeStageServices::CreateBullet(x, y, graphicType, playerShot, power, parent);
        return world->NewBullet(x, y, graphicType, playerShot, power, parent);
    }
    Object_Bullet* CreateLaser(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                               Object* parent) override {
        FakeStageServices::CreateLaser(x, y, graphicType, playerShot, power, parent);
        Object_Bullet* laser = world->NewBullet(x, y, graphicType, playerShot, power, parent);
        if (laser) laser->SetLaserFlag(true);
        return laser;
    }
    Object_Item* CreateItem(double x, double y, int32_t kind, bool noAttraction) override {
        return world->NewItem(x, y, kind, noAttraction);
    }
    Object* GetPlayer() override { return &world->GetPlayer(); }
    Object* GetHomingTarget() override { return world->GetHomingTarget(); }
    int32_t GetPowerLevel() const override { return GetPlayStatus().GetPowerLevel(); }

    Stage* world = nullptr;
};

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        ObjectRegistry::ResetForTests();
        ClearControleeStack();
        ResetInput();
        SetDefaultKeyConfig();
        kit::SeedRandom(12345);
        // The game's own score values: the play status keeps what it read first.
        dir.Write("data/setting/Score.tsv", "GetItem\t100\nKillEnemy\t500\nGraze\t10\nShotHit\t1\n");
        LoadAllSettingTables();
        GetPlayStatus().ResetForNewGame();
        GetPlayStatus().player = 0;
        GetPlayStatus().difficulty = 1;
        SetObjectStageScene(&services);
        MakeStage({});
    }
    void TearDown() override {
        world.reset();
        SetObjectStageScene(nullptr);
        ResetInput();
    }

    void MakeStage(const StagePoolSizes& sizes) {
        world.reset();
        ship = std::make_shared<TestShip>();
        world = std::make_unique<Stage>(services, ship, sizes);
        services.world = world.get();
    }
    // One frame with exactly these keys down.
    void Frame(std::initializer_list<int> keys = {}) {
        std::fill_n(kit.keys, 256, 0);
        for (int k : keys) kit.keys[k] = 1;
        UpdateInput();
        world->Update();
    }
    // An enemy bullet at the absolute position, still.
    Object_Bullet* EnemyBullet(double x, double y, int8_t graphicType = 2) {
        Object_Bullet* b = world->NewBullet(x, y, graphicType, false, 1, nullptr);
        if (b) b->SetStaysInArea(true);
        return b;
    }
    Object_Bullet* EnemyLaser(double x, double y, int32_t halfWidth, int32_t length, int32_t angle) {
        Object_Bullet* b = EnemyBullet(x, y, 10);
        if (b) b->SetLaser(halfWidth, length, angle);
        return b;
    }
    Object_Bullet* PlayerShot(double x, double y, int32_t radius) {
        Object_Bullet* b = world->NewBullet(x, y, 4, true, 1, nullptr);
        if (b) {
            b->SetHitRadius(radius);
            b->SetStaysInArea(true);
        }
        return b;
    }
    int SoundCount(const char* name) const {
        return static_cast<int>(std::count(services.sounds.begin(), services.sounds.end(), NameId(name)));
    }
    int EffectCount(const char* name) const {
        int n = 0;
        for (const auto& e : services.effects) n += e.graphic == NameId(name);
        return n;
    }

    kit::headless::HeadlessBackend& kit = kit::headless::Install();
    ScopedTempDir dir;
    PoolStageServices services;
    std::shared_ptr<TestShip> ship;
    std::unique_ptr<Stage> world;
};

// Enemies need their types: our start-up scripts in a fresh global state and one
// small type, "blob" (3 hit points, radius 8, one power item), whose script does nothing.
class StageEnemyTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        ClearEnemyDefinitions();
        OpenScriptState();
        for (const char* file : {"/data/script/common.lua", "/data/script/system.lua"})
            ASSERT_TRUE(RunScriptFile(std::string(ORVENNA_SOURCE_DIR) + file, GetScriptState()))
                << GetLastScriptError();
        dir.Write("data/enemy/blob.lua",
                  "setting = { name = 'blob', hp = 3, r = 8, item = { 1, 0, 0, 0 } }\nfunction main() end\n");
        LoadEnemyDefinition("data/enemy/blob.lua");
        ASSERT_TRUE(EnemyTypeExists(NameId("blob")));
    }
    void TearDown() override {
        world.reset();
        CloseScriptState();
        ClearEnemyDefinitions();
        StageTest::TearDown();
    }
    Object_Enemy* Enemy(double x, double y) { return world->NewEnemy(x, y, NameId("blob"), {}); }

    // The ship bombs, and an enemy that the bomb cannot kill is kept on it every
    // frame until the bomb's last one: the ship is alive and bombing still, with
    // its lives. Kept there on, the enemy kills it once nothing protects it any
    // more, so the two did touch.
    void BombOnAnEnemy(Object_Player& ship, int bombKey) {
        constexpr int kBound = 2000;  // frames, far beyond any bomb
        GetPlayStatus().bombs = 1;
        Frame();
        ASSERT_FALSE(ship.IsInvincible());
        const int32_t lives = GetPlayStatus().lives;
        Frame({bombKey});
        ASSERT_EQ(ship.GetState(), Object_Player::kBombing);
        Object_Enemy* enemy = Enemy(ship.GetX(), ship.GetY());
        ASSERT_NE(enemy, nullptr);
        enemy->SetHP(std::numeric_limits<int32_t>::max());
        enemy->SetAntiBomb(true);
        const auto frameOnTheShip = [&] {
            const Vec2 at = ship.GetPosition();
            enemy->SetPos(at.x, at.y);
            Frame();
        };
        // The bomb ends at the start of the frame after its timer runs out.
        int frames = 0;
        for (; frames < kBound && ship.GetState() == Object_Player::kBombing && !ship.GetStateTimer().IsExpired();
             ++frames)
            frameOnTheShip();
        EXPECT_GT(frames, 30);
        EXPECT_EQ(ship.GetState(), Object_Player::kBombing);
        EXPECT_EQ(GetPlayStatus().lives, lives);
        for (frames = 0; frames < kBound && ship.GetState() != Object_Player::kDying && !enemy->IsDead(); ++frames)
            frameOnTheShip();
        EXPECT_EQ(ship.GetState(), Object_Player::kDying) << "the enemy was not on the ship";
    }
};

// Runs a function on the object in its first mover step: a stand-in for what an
// object's script may do in the middle of the stage's walk.
class CallOnce : public Mover {
public:
    explicit CallOnce(std::function<void(Object_Movable&)> call) : Mover(1), call_(std::move(call)) {}
    void Update(Object_Movable& object) override {
        Mover::Update(object);
        call_(object);
    }

private:
    std::function<void(Object_Movable&)> call_;
};
