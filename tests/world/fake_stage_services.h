// A stage for world tests: records what objects ask of it. It hands out no
// bullets or items (as a stage whose pools are empty does); the player, the
// homing target and the talk flag are whatever the test sets.
#pragma once

#include <vector>

#include "world/stage_services.h"

class FakeStageServices : public IStageServices {
public:
    struct Spawn {
        double x, y;
        int graphicType;
        bool playerShot;
        int power;
        Object* parent;
        bool laser;
    };
    struct Effect {
        double x, y;
        NameId graphic;
        bool randomAngle;
        ObjectLook look;
    };

    Object_Bullet* CreateBullet(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                                Object* parent) override {
        spawns.push_back({x, y, graphicType, playerShot, power, parent, false});
        return nullptr;
    }
    Object_Bullet* CreateLaser(double x, double y, int8_t graphicType, bool playerShot, int32_t power,
                               Object* parent) override {
        spawns.push_back({x, y, graphicType, playerShot, power, parent, true});
        return nullptr;
    }
    Object_Item* CreateItem(double, double, int32_t, bool) override { return nullptr; }
    bool CreateEffect(double x, double y, NameId graphic, bool randomAngle, const ObjectLook& look) override {
        effects.push_back({x, y, graphic, randomAngle, look});
        return true;
    }
    void PlaySE(NameId key) override { sounds.push_back(key); }
    Object* GetPlayer() override { return player; }
    Object* GetHomingTarget() override { return homingTarget; }
    void AddPlayerGauge(int32_t amount) override { gauge += amount; }
    int32_t GetPowerLevel() const override { return powerLevel; }
    bool IsTalkRunning() const override { return talkRunning; }
    void SetGameOver() override { gameOver = true; }

    std::vector<Spawn> spawns;
    std::vector<Effect> effects;
    std::vector<NameId> sounds;
    Object* player = nullptr;
    Object* homingTarget = nullptr;
    int gauge = 0;
    int powerLevel = 0;
    bool talkRunning = false;
    bool gameOver = false;
};
