// The second ship in a Stage: the game's own "Player" table beside the score table,
// the chosen weapon and power, and helpers to find what it fired.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "world/object_player_mikoto.h"
#include "world/object_player_option_mikoto.h"
#include "world/stage_fixture.h"

inline constexpr int kShotKey = kKeyZ, kSlashKey = kKeyX, kBombKey = kKeyC, kSlowKey = kKeyLeftShift;

class MikotoTest : public StageEnemyTest {
protected:
    void SetUp() override {
        StageEnemyTest::SetUp();
        std::ifstream in(std::string(ORVENNA_SOURCE_DIR) + "/data/setting/Player.tsv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        dir.Write("data/setting/Player.tsv", text.str());
        LoadAllSettingTables();
        GetPlayStatus().player = 1;
    }

    // A new play and stage whose player is the second ship with the weapon, at the power; the
    // partners come in on the first frame, as the power check runs.
    void MakeMikoto(int weapon, int power, const StagePoolSizes& sizes = {}) {
        GetPlayStatus().ResetForNewGame();
        GetPlayStatus().weapon = weapon;
        GetPlayStatus().power = power;
        world.reset();
        mikoto = std::make_shared<Object_Player_Mikoto>();
        world = std::make_unique<Stage>(services, mikoto, sizes);
        services.world = world.get();
        services.spawns.clear();
        services.sounds.clear();
    }
    void Frames(int n, std::initializer_list<int> keys = {}) {
        for (int i = 0; i < n; ++i) Frame(keys);
    }
    // One frame with exactly these keys down.
    void FrameKeys(const std::vector<int>& keys) {
        std::fill_n(kit.keys, 256, 0);
        for (int k : keys) kit.keys[k] = 1;
        UpdateInput();
        world->Update();
    }
    static std::vector<int> With(std::vector<int> keys, int key) {
        keys.push_back(key);
        return keys;
    }

    // A value of the game's own "Player" table, as the ship reads it.
    static int32_t Setting(const char* row, int column) { return GetSettingInteger("Player", row, column); }

    Object_PlayerOption& Partner(size_t i) { return *mikoto->GetOptions().at(i); }
    Object_PlayerOption_Galm& Galm(size_t i) { return static_cast<Object_PlayerOption_Galm&>(Partner(i)); }
    Object_PlayerOption_Kongou& Kongou() { return static_cast<Object_PlayerOption_Kongou&>(Partner(0)); }
    int AlivePartners() {
        int n = 0;
        for (const auto& option : mikoto->GetOptions()) n += !option->IsDead();
        return n;
    }

    // The live player shots of a graphic type, in spawn order.
    std::vector<Object_Bullet*> Shots(int graphicType) {
        std::vector<Object_Bullet*> found;
        for (Object_Bullet* shot : world->GetPlayerShots().GetLive())
            if (!shot->IsDead() && shot->GetGraphicType() == graphicType) found.push_back(shot);
        return found;
    }
    // Spawn requests of a graphic type since the last clear.
    std::vector<FakeStageServices::Spawn> Spawned(int graphicType, bool laser) const {
        std::vector<FakeStageServices::Spawn> found;
        for (const auto& s : services.spawns)
            if (s.graphicType == graphicType && s.laser == laser && s.playerShot) found.push_back(s);
        return found;
    }

    std::shared_ptr<Object_Player_Mikoto> mikoto;
};
