// What the enemy module asks of the running stage scene beyond what the game
// objects ask of it (IStageServices): spawning enemies, jumping the stage
// timeline and the HP gauges. The stage scene implements it and hands itself
// to SetEnemyScriptScene while it runs; tests implement it over a Stage.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/name_id.h"

class Object_Enemy;

class IEnemyScriptScene {
public:
    virtual ~IEnemyScriptScene() = default;

    // A new enemy of the type from the pool at (x, y) with the arguments, its sprite
    // bound and its initialise hooks run (with it on top of the controlee stack);
    // null for an unknown type or an empty pool.
    virtual Object_Enemy* CreateEnemy(double x, double y, NameId type, std::span<const double> arguments) = 0;
    // The stage frame becomes frame and the event-jump flag is set.
    virtual void Goto(int32_t frame) = 0;
    // A bar gauge of the enemy's HP within min..max (min < max), with the label.
    virtual void AttachBossHPGauge(Object_Enemy& enemy, int32_t min, int32_t max, std::string_view label) = 0;
    // A ring gauge around the enemy for its HP within min..max (min < max).
    virtual void AttachRingHPGauge(Object_Enemy& enemy, int32_t min, int32_t max) = 0;
};
