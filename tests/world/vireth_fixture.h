// A Stage flown by Vireth, with the game's own "Player" table (the values are read
// once per run, so every test reads the same table) and the enemy type "blob".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/play_status.h"
#include "core/setting_tables.h"
#include "world/object_player_vireth.h"
#include "world/stage_fixture.h"

class VirethTest : public StageEnemyTest {
protected:
    static constexpr int kShot = kKeyZ, kCharge = kKeyX, kBomb = kKeyC, kSlow = kKeyLeftShift;
    // The power at the start of each level.
    static constexpr int32_t kPowerOfLevel[] = {0, 20, 50, 100, 170, 250};

    void SetUp() override {
        StageEnemyTest::SetUp();
        std::ifstream table(std::string(ORVENNA_SOURCE_DIR) + "/data/setting/Player.tsv", std::ios::binary);
        ASSERT_TRUE(table);
        dir.Write("data/setting/Player.tsv", std::string(std::istreambuf_iterator<char>(table), {}));
        LoadAllSettingTables();
        GetPlayStatus().weapon = Object_Player_Vireth::kShield;
        MakeVireth({});
    }

    void MakeVireth(const StagePoolSizes& sizes) {
        world.reset();
        vireth = std::make_shared<Object_Player_Vireth>();
        world = std::make_unique<Stage>(services, vireth, sizes);
        services.world = world.get();
    }
    void Frames(int n, std::initializer_list<int> keys = {}) {
        for (int i = 0; i < n; ++i) Frame(keys);
    }
    // Sets the power and lets the ship see it.
    void SetPowerLevel(int level) {
        GetPlayStatus().power = kPowerOfLevel[level];
        Frame();
    }
    int32_t Setting(const char* row, int column) const { return GetSettingInteger("Player", row, column); }
    int32_t First() const { return Setting("VirethChargeDecrementFirst", Column()); }
    int32_t PerFrame() const { return Setting("VirethChargeDecrementPerFrame", Column()); }
    int32_t Gain() const { return Setting("VirethChargeIncrementPerFrame", Column()); }
    int Column() const { return GetPlayStatus().weapon == 1 ? 1 : 0; }

    // The player shots in play with this sprite blend value, in spawn order.
    std::vector<Object_Bullet*> ShotsWithBlend(int32_t blend) {
        std::vector<Object_Bullet*> found;
        for (Object_Bullet* shot : world->GetPlayerShots().GetLive())
            if (shot->look.blendValue == blend) found.push_back(shot);
        return found;
    }
    Vec2 ShipAt() const { return vireth->GetPosition(); }

    std::shared_ptr<Object_Player_Vireth> vireth;
};
