// Our common.lua's SetHPCallback as modders write a boss's phases: each phase
// comes once the hit points go across its threshold, however the threshold was
// written, whenever it was registered and whatever else was registered there.
#include <gtest/gtest.h>

#include <string>

#include "script/enemy_module_fixture.h"

namespace {

using OurHPCallbacks = EnemyModuleTest;

TEST_F(OurHPCallbacks, EachPhaseComesOnceItsThresholdIsCrossed) {
    const struct {
        const char* name;
        int hp;
        const char* initialize;  // the type's initialize, which registers the phases
        int damage;
        int phase;  // the phase reached
    } cases[] = {
        // A hit that goes past both the phase that registers the next and the next.
        {"chained from a callback, past a big hit", 100000,
         "SetHPCallback(90000, function() phase = 2 SetHPCallback(70000, function() phase = 3 end) end)", 30000, 3},
        {"chained from a callback, short of the next", 100000,
         "SetHPCallback(90000, function() phase = 2 SetHPCallback(70000, function() phase = 3 end) end)", 29999, 2},
        // The game keeps whole hit points, cut toward zero.
        {"at half an odd HP", 100001, "SetHPCallback(GetHP() / 2, function() phase = 2 end)", 50001, 2},
        {"at 0.3 of it", 100001, "SetHPCallback(GetHP() * 0.3, function() phase = 2 end)", 70001, 2},
        {"at a fraction below zero", 10, "SetMinimumHP(-10) SetHPCallback(-2.5, function() phase = 2 end)", 12, 2},
        // Each registration is one callback, run in the order registered.
        {"two at one threshold", 100,
         "SetHPCallback(50, function() phase = phase + 1 end) SetHPCallback(50, function() phase = phase * 10 end)", 50,
         20},
        {"two at one value, written differently", 100,
         "SetHPCallback(50.7, function() phase = phase + 1 end) SetHPCallback(50, function() phase = phase * 10 end)",
         50, 20},
        {"two at one threshold with another between", 100,
         "SetHPCallback(50, function() phase = phase + 1 end) SetHPCallback(60, function() phase = phase * 10 end) "
         "SetHPCallback(50, function() phase = phase + 5 end)",
         50, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string type = std::string("phased") + std::to_string(&c - cases);
        DefineType(type, std::string("function initialize() ") + c.initialize + " end\n", c.hp);
        Run("phase = 1");
        Object_Enemy* e = Spawn(type, 100, 100);
        ASSERT_NE(e, nullptr);
        e->Damage(c.damage);
        EXPECT_EQ(Number("phase"), c.phase);
    }
}

// A modder's own callback at one of EnterAsBoss's thresholds comes beside the
// phase it starts, not in its place.
TEST_F(OurHPCallbacks, AnOwnCallbackAtAPhaseThresholdKeepsThatPhase) {
    DefineType("warden",
               "initialize = InitializeBoss\n"
               "function main() EnterAsBoss(1, 100, 100, 'BOSS', { 60, 30 })\n"
               "  SetHPCallback(60, function() helpers = true end)\n"
               "  while true do Wait(0) end end\n",
               100);
    Object_Enemy* boss = Spawn("warden", 192, 100);
    ASSERT_NE(boss, nullptr);
    Frames(5);
    const std::string phase = "getStorageElem(" + std::to_string(boss->GetId()) + ", 'phase')";
    boss->Damage(45);
    EXPECT_EQ(Number(phase), 2);
    EXPECT_EQ(Number("helpers and 1 or 0"), 1);
    boss->Damage(30);
    EXPECT_EQ(Number(phase), 3);
}

}  // namespace
