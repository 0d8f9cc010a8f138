// A ship for world tests and benchmarks: the base ship with a main shot that fires
// one round shot straight up every 5 frames and counts, a settable speed, and a
// record of the hooks the base calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "world/object_bullet.h"
#include "world/object_player.h"

// An option that counts its shots and bomb hooks.
class TestOption : public Object_PlayerOption {
public:
    explicit TestOption(int32_t shotEvery) { shotTimer_.SetMax(shotEvery); }
    void Shot(Object_Player&) override { ++shots; }
    void OnBombStart() override { ++bombStarts; }
    void OnBombEnd() override { ++bombEnds; }
    int shots = 0, bombStarts = 0, bombEnds = 0;
};

class TestShip : public Object_Player {
public:
    static constexpr int8_t kShotGraphic = 4;

    TestShip() { shotTimer_.SetMax(5); }

    double GetMoveSpeed() const override { return speed; }
    void MainShot() override {
        ++mainShots;
        SpawnShot(*this, 0, -16, 0, -12, kShotGraphic, 1, 50, false);
    }
    void OnFocusStart() override { hooks.push_back("FocusStart"); }
    void OnFocusEnd() override { hooks.push_back("FocusEnd"); }
    void OnMiss() override { hooks.push_back("Miss"); }
    void OnPowerLevelChanged(int32_t oldLevel) override { levelChanges.push_back(oldLevel); }

    TestOption& AddOption(int32_t shotEvery) {
        options_.push_back(std::make_unique<TestOption>(shotEvery));
        options_.back()->SetDead(false);
        options_.back()->SetFollowee(this, false);
        return static_cast<TestOption&>(*options_.back());
    }

    double speed = 5.0;
    int mainShots = 0;
    std::vector<std::string> hooks;
    std::vector<int32_t> levelChanges;
};
