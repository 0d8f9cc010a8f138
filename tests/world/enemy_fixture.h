// A stage for enemy tests that hands out real bullets from a small pool (as the
// stage's spawn service does) and records the items asked for; enemies spawned
// as the stage spawns them.
#pragma once

#include <memory>
#include <vector>

#include "core/setting_tables.h"
#include "world/object_bullet.h"
#include "world/object_enemy.h"
#include "world/world_fixture.h"

class BulletPoolStage : public FakeStageServices {
public:
    struct ItemRequest {
        double x, y;
        int kind;
        bool noAttraction;
    };

    explicit BulletPoolStage(size_t capacity = 64) { SetCapacity(capacity); }
    void SetCapacity(size_t capacity) {
        pool.clear();
        for (size_t i = 0; i < capacity; ++i) pool.push_back(std::make_unique<Object_Bullet>());
        fired.clear();
    }

    Object_Bullet* CreateBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                Object* parent) override {
        FakeStageServices::CreateBullet(x, y, graphicType, playerShot, power, parent);
        if (fired.size() == pool.size()) return nullptr;
        Object_Bullet& b = *pool[fired.size()];
        b.RenewId();
        b.SetGraphicType(graphicType);
        b.Prepare();
        b.SetPower(power);
        b.SetPos(x, y);
        b.SetFollowee(parent, false);
        b.SetDead(false);
        fired.push_back(&b);
        return &b;
    }
    Object_Item* CreateItem(double x, double y, int32_t kind, bool noAttraction) override {
        items.push_back({x, y, kind, noAttraction});
        return nullptr;
    }

    std::vector<std::unique_ptr<Object_Bullet>> pool;
    std::vector<Object_Bullet*> fired;  // in the order handed out
    std::vector<ItemRequest> items;
};

class EnemyTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        SetObjectStageScene(&pool);
        // The kill score reads this on first use.
        GetSettingTables()["Score"].rows["KillEnemy"] = {{"100"}, 1};
    }

    // Taken from the pool and made new as the spawn services do, at (x, y) with hp.
    static void Spawn(Object_Enemy& e, double x, double y, int32_t hp = 100) {
        e.SetDead(false);
        e.RenewId();
        e.Reset();
        e.SetPos(x, y);
        e.SetHP(hp);
        e.SetHitRadius(10);
        e.Initialize();
    }

    BulletPoolStage pool;
};
